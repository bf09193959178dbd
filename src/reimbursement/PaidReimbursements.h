#pragma once

#include "ReimbursementForm.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// A paid form as the paid lists show it: the payable form's fields the lists share
// (claimant and card of a cash form, payee of an online one, the first line's 摘要),
// with what only a paid form has.
struct PaidForm : PayableForm {
    QString maker;         // 制单人
    QDateTime paid;        // 财务支付确认日期
    Money formAmount;      // 报销单表.金额 as the form states it, 0 for NULL
    bool hasLines = false; // whether `amount` (the lines' sum) and `summary` show
    QStringList contracts; // online forms: the distinct contract numbers of the lines' attachments
};

// One post of a department's staff list.
struct StaffPost {
    QString number; // 工号
    QString name;   // 姓名, as 报销人 holds it
    QString text() const { return number + u' ' + name; }
};

// The paid reimbursement lists: the paid cash forms of one person of a department and
// the paid online-banking forms of a department, claimed within a range of days, with
// the texts of their grid rows and totals. Paid means: approved with an approval date,
// payment confirmed, not voided. The lists only read.
class PaidReimbursements {
public:
    enum class List { Cash, Online };

    explicit PaidReimbursements(Database &db) : db_(db) {}

    // The posts of a department with their holders, by post code; a person holding two
    // posts comes twice.
    QList<StaffPost> staff(const QString &departmentCode) const;
    // Both lists take the days from `from` to `to`, both whole, of 报销日期, and come in
    // claim-date order.
    QList<PaidForm> cashForms(const QString &departmentCode, const QString &claimant, const QDate &from,
                              const QDate &to) const;
    QList<PaidForm> onlineForms(const QString &departmentCode, const QDate &from, const QDate &to) const;

    // The grid's layout string (headings with their trailing blanks, alignments).
    static QString format(List list);
    // The column of the amount and of the totals.
    static int amountColumn(List list);
    // One form's row; `index` counts from 1.
    static QStringList cells(List list, const PaidForm &form, int index);
    // Cash: the forms' own 金额, whatever their lines add up to. Online: the lines.
    static Money total(List list, const QList<PaidForm> &forms);
    static QStringList totalsRow(List list, const Money &total);

    // Title of the report and of the exported sheet.
    static QString title(List list);
    // The report's line under the title, with the days as the system's short date text.
    static QString subtitle(const QDate &from, const QDate &to);

    static QString noDepartmentMessage();
    static QString noClaimantMessage();

private:
    QList<PaidForm> forms(const QString &condition, const QVariantList &params) const;
    void addContracts(QList<PaidForm> &forms, const QString &condition, const QVariantList &params) const;

    Database &db_;
};
