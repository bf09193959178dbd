#pragma once

#include "Money.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct DetailReceipt;

// What the book detail window's grids and views show: their layouts, a receipt's
// colour and texts, and the rules that size the invoicing lines grid to its texts.
namespace BookDetailLayout {

// The legend's colours, which mark the receipt list's cells.
QColor writtenOffColour();
QColor voucherDecidedColour();
QColor voidedColour();

// The receipt list: row number and receipt number, the number's heading wide.
QString receiptListFormat();

// The detail list.
enum DetailColumn {
    Index, Number, Payer, Amount, Issued, Paid, Department, Collector, Refunded, Voided, Status,
    DetailColumnCount
};
QString detailFormat();
QStringList detailCells(const DetailReceipt &receipt, int index);

// A receipt's number cell in the receipt list: the number with a colour (written off,
// voided, paid and its voucher decided), or a paid receipt's number with its voucher
// state after it; an invalid colour leaves the grid's own.
struct ListCell {
    QString text;
    QColor back;
    bool operator==(const ListCell &) const = default;
};
ListCell listCell(const DetailReceipt &receipt);

// The invoicing lines grid for the fields a type's lines carry, in their fixed order.
// Every segment ends with "|", so one more, empty, column follows the fields.
QString lineFormat(const QStringList &fields);

// The fixed-amount view's caption ("定额" and the type's class) and face value.
QString fixedAmountCaption(const QString &category);
QString faceValueText(Money faceValue);

// A text's margin when it widens an invoicing column.
constexpr int WidenMarginTwips = 90;

// The 摘要 column's width: what the grid leaves beside the other columns, less 300
// twips, but never narrower than its heading.
int summaryWidth(int gridWidth, int otherColumns, int heading);

// A line's 摘要 as the grid shows it: a text too wide for its column gets full-width
// commas, and a row of its own height when it takes more than one line (heights in
// twips, widths measured by `width`).
struct WrappedSummary {
    QString text;
    std::optional<int> rowHeight;
    bool operator==(const WrappedSummary &) const = default;
};
WrappedSummary wrapSummary(const QString &text, int columnWidth, int lineHeight,
                           const std::function<int(const QString &)> &width);

} // namespace BookDetailLayout
