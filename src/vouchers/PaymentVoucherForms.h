#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The header of a reimbursement form as its payment voucher shows it (报销单表 with its
// department's name and the attachment count of one of its lines). Null texts read as
// empty.
struct PaymentVoucherHeader {
    qint64 formId = 0;
    QDateTime claimed;      // 报销日期
    QString voucherNumber;  // 凭证编号
    QString method;         // 付款方式
    QString departmentName; // 职能部门new.职能部门名称, line breaks removed
    QString cardNumber;     // 银行卡号
    QString counterparty;   // 对方单位名称
    QString account;        // 对方帐号
    QString bank;           // 对方银行
    QString maker;          // 制单人
    QString claimant;       // 报销人
    // The first line (by its key) that has attachment records: the sum of their sheet
    // counts and the line; none when no line has any. The sum may be Null or 0.
    struct Attachments {
        std::optional<qint64> sheets;
        qint64 lineId = 0;
    };
    std::optional<Attachments> attachments;

    bool isCash() const { return method == QStringLiteral("现金"); }
};

// One line of the form. A line whose account is not in the chart has an empty account
// name; a Null amount or tax is 0.
struct PaymentVoucherLine {
    QString summary;     // 摘要
    QString accountCode; // 科目代号
    QString accountName; // 财务科目.科目名称
    Money amount;        // 金额
    Money tax;           // 税额
};

// Everything a payment voucher page shows of one form.
struct PaymentVoucherForm {
    PaymentVoucherHeader header;
    QList<PaymentVoucherLine> lines;
    // The approved steps, latest first: the approving department's name, a blank and the
    // holder of the approving post on the day of the approval.
    QStringList approvals;
};

// What the kinds of LookupName look up.
enum class NameKind { Department = 1, PostHolder = 2 };

// Reads the payment voucher of a reimbursement form; nothing is written.
class PaymentVoucherForms {
public:
    explicit PaymentVoucherForms(Database &db);

    // The form, or none when the form or its department is not found. Throws DbError.
    std::optional<PaymentVoucherForm> read(qint64 formId) const;

    std::optional<PaymentVoucherHeader> header(qint64 formId) const;
    // In the order of the line key.
    QList<PaymentVoucherLine> lines(qint64 formId) const;
    QStringList approvals(qint64 formId) const;

    // A department's name by its code (its end date not tested), or the holder of a
    // post on a day (entered by that day, not left before it; the earliest entry
    // first), or with no day a current holder. Empty when there is none.
    QString LookupName(const QString &code, NameKind kind, const std::optional<QDate> &day = std::nullopt) const;

    // A department name shows on one line.
    static QString oneLine(const QString &name);

    // The statements a read sends, for running them bare beside it: the header (the
    // form's ID twice), the lines and the approval steps (its ID), a department's name
    // (its code) and the holder of a post on a day (the post, the day twice).
    struct Statements {
        QString header, lines, approvals, department, holderOnDay;
    };
    static Statements statements();

private:
    Database &db_;
};
