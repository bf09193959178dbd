/*
 * Pure functions turn a receipt's state and values, or a type's fields, into the texts, colours,
 * format strings and sizes that the book detail window gives its grids. They touch no widget and
 * keep no state: the window passes in widths in twips and a measuring function, then applies what
 * comes back.
 */
#include "BookDetailLayout.h"

#include "BookDetail.h"
#include "DateText.h"
#include "VbRules.h"

namespace BookDetailLayout {

namespace {

QString amountText(const std::optional<Money> &amount)
{
    return amount ? amount->plainText() : QString();
}

} // namespace

QColor writtenOffColour()
{
    return {255, 224, 192};
}

QColor voucherDecidedColour()
{
    return {192, 255, 192};
}

QColor voidedColour()
{
    return {255, 255, 0};
}

QString receiptListFormat()
{
    return QStringLiteral("序  |<票据编号") + QString(36, u' ');
}

// The segments stand in DetailColumn order, and detailCells fills its cells by that enum, so a
// heading added or moved here needs the same change there.
QString detailFormat()
{
    return QStringLiteral("<序 |<票据号码  |<付款人               |>付款金额|<开票日期  |<收款日期  |<收款部门     |"
                          "<收款人 |<退票日期  |<作废日期  |<票据状态            ");
}

QStringList detailCells(const DetailReceipt &r, int index)
{
    QStringList c(DetailColumnCount);
    c[Index] = QString::number(index);
    c[Number] = r.number;
    c[Payer] = r.payer;
    c[Amount] = amountText(r.amount);
    c[Issued] = DateText::moment(r.issued);
    c[Paid] = DateText::moment(r.paid);
    c[Department] = r.department;
    c[Collector] = r.collector;
    c[Refunded] = DateText::moment(r.refunded);
    c[Voided] = DateText::moment(r.voided);
    // An exchanged receipt shows its exchange voucher's state here, while listCell goes by the
    // collection voucher alone.
    c[Status] = QStringLiteral(" (") + DetailReceipt::label(r.state()) + r.shownVoucher().label() + u')';
    return c;
}

ListCell listCell(const DetailReceipt &r)
{
    using State = DetailReceipt::State;
    switch (r.state()) {
    case State::WrittenOff: return {r.number, writtenOffColour()};
    case State::Voided: return {r.number, voidedColour()};
    case State::Paid:
        // The list follows the collection voucher only up to the audit's decision.
        if (r.collection.decided())
            return {r.number, voucherDecidedColour()};
        return {r.number + QStringLiteral("  ") + DetailReceipt::label(State::Paid) + r.collection.label(), {}};
    case State::Blank:
    case State::PreIssued: break;
    }
    return {r.number, {}};
}

QString lineFormat(const QStringList &fields)
{
    struct Piece {
        const char16_t *field;
        char16_t align;
        int blanks; // after the heading: the column's width
    };
    static const Piece pieces[] = {
        {u"品名", u'^', 23}, {u"规格", u'<', 5}, {u"项目", u'<', 5}, {u"摘要", u'<', 5},
        {u"单位", u'^', 0},  {u"数量", u'>', 2}, {u"单价", u'>', 2}, {u"金额", u'>', 6},
    };
    // The table sets the order, not the argument: 品名, 摘要 and 金额 give three headed columns and a
    // fourth, empty one.
    QString format;
    for (const Piece &p : pieces) {
        const QString field = QString::fromUtf16(p.field);
        if (fields.contains(field))
            format += QChar(p.align) + field + QString(p.blanks, u' ') + u'|';
    }
    return format;
}

QString fixedAmountCaption(const QString &category)
{
    return QStringLiteral("定额") + category;
}

QString faceValueText(Money faceValue)
{
    return faceValue.plainText() + QStringLiteral("元");
}

int summaryWidth(int gridWidth, int otherColumns, int heading)
{
    // With 9000 twips of grid and 5000 of other columns this gives 3700; with 8000 of others it
    // gives 700, and a heading of 900 wins.
    return std::max(gridWidth - otherColumns - 300, heading);
}

WrappedSummary wrapSummary(const QString &text, int columnWidth, int lineHeight,
                           const std::function<int(const QString &)> &width)
{
    // A text of 950 in a column of 1000 fails this test because of the margin of 90, so its commas
    // are widened even if it then still fits on one line.
    if (columnWidth <= 0 || width(text) <= columnWidth - WidenMarginTwips)
        return {text, std::nullopt};
    // Full-width commas give the wrapped text its breaks.
    QString wide = text;
    wide.replace(u',', u'，');
    const int w = width(wide);
    // Rounds up: 2500 twips in a column of 1000 make 3 lines, and a line height of 200 then gives
    // a row of 700, half a line more than the text needs.
    const int lines = w / columnWidth + (w % columnWidth ? 1 : 0);
    if (lines <= 1)
        return {wide, std::nullopt};
    return {wide, int(vbRound(lineHeight * lines + lineHeight * 0.5))};
}

} // namespace BookDetailLayout
