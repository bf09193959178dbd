#pragma once

#include "AttachedBills.h"
#include "InvoiceLines.h"
#include "VoucherPages.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;

// A voucher node of the audit tree.
struct AuditTreeVoucher {
    int id = 0;   // 收入凭证.ID
    QString text; // the node text
    bool operator==(const AuditTreeVoucher &) const = default;
};

// A department node with its vouchers, latest submission first. Departments are told
// apart by code, so two of one name keep their own nodes.
struct AuditTreeDepartment {
    QString code; // 职能部门编号
    QString name; // 职能部门名称, the node text
    QList<AuditTreeVoucher> vouchers;
};

// A voucher as the audit shows it: its header and its pages.
struct ShownVoucher {
    VoucherHeader header;
    VoucherPages pages;
};

// The queries and writes of the income voucher audit: the department trees of the
// pending vouchers and of the submissions in a range of days, the department search,
// a voucher with its lines and attached bills, and the audit result.
class IncomeVoucherAudit {
public:
    explicit IncomeVoucherAudit(Database &db) : db_(db) {}

    // Every department that has an income voucher, each with its submitted vouchers
    // not yet audited, whatever their budget-transfer flag. In department-code order.
    QList<AuditTreeDepartment> pendingTree() const;
    // The same departments, each with its vouchers submitted from `from` to `to`, both
    // days whole, that are no budget transfer, with their audit result.
    QList<AuditTreeDepartment> dateRangeTree(const QDate &from, const QDate &to) const;

    // The names of the departments (ended ones too) whose name contains the keyword
    // literally: its LIKE wildcards match only themselves.
    QStringList findDepartments(const QString &keyword) const;

    // The voucher with its lines in their stored order; none when it is gone.
    std::optional<ShownVoucher> voucher(int id) const;
    // The bills attached to the voucher joined with their invoice lines, by issue day.
    QList<BillRecord> bills(int voucherId) const;
    // The invoice lines of a bill's receipts in its book: every line of one receipt in
    // their stored order, or for a range the lines of every receipt whose number lies
    // from first to last as a number, grouped by item, summary, unit, amount and account.
    QList<InvoiceLine> invoiceLines(const QString &book, const InvoiceLines::Receipts &receipts) const;

    // Whether the post may approve and reject: it holds the 凭证审核 right in a current
    // membership of a receipt manager group.
    bool mayAudit(const QString &postCode) const;

    // Approves or rejects the voucher as it was shown, dated today; a rejection also
    // releases every receipt booked to the voucher's number in any of the four link
    // columns. Nothing is written, and the refusal message returned, when the voucher
    // has changed since it was shown, is void or is uploaded.
    std::optional<QString> approve(const VoucherHeader &shown);
    std::optional<QString> reject(const VoucherHeader &shown);

    static QString changedMessage();
    static QString approveQuestion(); // "是否确认同意？"
    static QString rejectQuestion();  // "是否确认不同意？"

    // Node texts.
    static QString pendingText(const QString &number, const Money &amount);
    static QString dateRangeText(const QString &number, const QDate &audited, std::optional<bool> approved);

private:
    QList<AuditTreeDepartment> tree(const QString &voucherCondition, const QVariantList &params, bool pending) const;
    // Writes today's result into the voucher when it is still as shown (its number read
    // by ID with it) and neither void nor uploaded; false when it is not.
    bool writeResultAsShown(const VoucherHeader &shown, bool approved);

    Database &db_;
};
