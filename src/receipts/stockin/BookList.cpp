/*
 * Builds the book list's format string and the cells of one row. Both follow the Column enum, so a
 * column added there needs a heading and a cell here, in the same place.
 */
#include "BookList.h"

#include "DateText.h"
#include "StockIn.h"

namespace BookList {

QString formatString()
{
    struct Heading {
        char16_t align;
        const char16_t *text;
        int blanks; // after the text: the column's starting width
    };
    // One entry for each column from Index to LastShown, in enum order; the loop below pads the
    // rest.
    static const Heading headings[] = {
        {u'<', u"序", 2},          {u'<', u"票据类型", 19}, {u'<', u"票据本编号", 5}, {u'<', u"税控机编号", 6},
        {u'>', u"份数", 0},        {u'<', u"票据号码范围", 20}, {u'<', u"入库时间", 6}, {u'<', u"领用时间", 6},
        {u'<', u"核销时间", 6},    {u'<', u"税务注销时间", 0}, {u'^', u"查看", 0},     {u'<', u"备注", 10},
        {u'^', u"状态", 7},
    };
    QStringList segments;
    for (const Heading &h : headings)
        segments << QChar(h.align) + QString::fromUtf16(h.text) + QString(h.blanks, u' ');
    // The hidden columns have no heading, so the export leaves them out.
    for (int c = LastShown + 1; c < ColumnCount; ++c)
        segments << QString();
    // Joined without a closing bar, so 13 headings and 5 empty segments make exactly ColumnCount
    // columns.
    return segments.join(u'|');
}

QStringList cells(const BookRow &book, int index)
{
    QStringList c(ColumnCount);
    c[Index] = QString::number(index);
    c[TypeName] = book.typeName;
    c[Number] = book.number;
    c[Machine] = book.machine;
    c[Copies] = QString::number(book.copies);
    // For display only, such as "001 - 100"; the hidden First and Last cells carry the two ends
    // separately.
    c[Range] = book.first + QStringLiteral(" - ") + book.last;
    c[StockInDate] = DateText::day(book.stockInDate);
    c[IssueDate] = DateText::day(book.issueDate);
    c[WriteOffDate] = DateText::day(book.writeOffDate);
    c[TaxCancelDate] = DateText::day(book.taxCancelDate);
    c[View] = QStringLiteral("…");
    c[Remark] = book.remark;
    c[Status] = book.statusText();
    // Grid cells hold text, so the flag is kept as one of these two words.
    c[Used] = book.used ? QStringLiteral("True") : QStringLiteral("False");
    c[First] = book.first;
    c[Last] = book.last;
    c[TypeCode] = book.typeCode;
    c[Id] = QString::number(book.id);
    return c;
}

} // namespace BookList
