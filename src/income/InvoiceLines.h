#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the invoice-line read of a bill: an invoice line of a single receipt, or
// for a range the lines of one charge item, summary, unit, amount and account together.
struct InvoiceLine {
    QString item;     // 项目
    QString summary;  // 摘要
    QString unit;     // 单位
    QString quantity; // 数量 as stored; for a range the number of lines
    Money unitPrice;  // 单价; for a range the shared amount
    Money amount;     // 金额; for a range the group's sum
    Money tax;        // 税额; for a range the group's sum
    QString account;  // 科目代号
    bool operator==(const InvoiceLine &) const = default;
};

// The invoice-line grid beside the bill grid of the audit window.
namespace InvoiceLines {

// Which receipts of its book a bill's number text names: one receipt, or the receipts
// from first to last compared as numbers. A marker in parentheses after the number, or
// after a range's end ("0001230-0001239(退票)"), is no part of it.
struct Receipts {
    QString first;
    QString last; // empty for one receipt
    bool isRange() const { return !last.isEmpty(); }
    bool operator==(const Receipts &) const = default;
};

// The receipts of a bill's number text; none when a number in it is not all digits, or
// when a range's end has more digits than a number holds (SqlDialect::MaxNumberDigits).
std::optional<Receipts> receipts(const QString &billNumber);
// Why a bill lists no lines: its number text names no receipt by digits.
QString notNumbersMessage(const QString &billNumber);

// 9 columns; column 7 has no heading and stays empty.
QString format();
constexpr int ItemColumn = 0;
constexpr int SummaryColumn = 1;
constexpr int UnitColumn = 2;
constexpr int EmptyColumn = 7;
constexpr int AccountColumn = 8;
// The starting width of the summary column at each fill.
constexpr int SummaryTwips = 700;

// The grid rows of the lines: the 摘要's months grouped, the amounts with two decimals,
// and the 合计 row with the sums of amount and tax (also when there is no line).
struct LineList {
    QList<QStringList> rows;
    QStringList totals;
};
LineList layout(const QList<InvoiceLine> &lines);

} // namespace InvoiceLines
