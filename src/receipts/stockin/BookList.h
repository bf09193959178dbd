#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct BookRow;

// The layout of the stock-in window's book list: 13 shown columns and 5 hidden ones
// (empty headings, width 0) that carry the row's own values.
namespace BookList {

enum Column {
    Index, TypeName, Number, Machine, Copies, Range, StockInDate, IssueDate, WriteOffDate, TaxCancelDate, View,
    Remark, Status,
    Used, First, Last, TypeCode, Id,
    ColumnCount
};
constexpr int LastShown = Status;
// The columns a new row widens to its texts.
constexpr int LastWidened = WriteOffDate;

// The grid's format string: alignments, headings and, through the blanks after a
// heading, the starting widths.
QString formatString();

// The cells of a book listed as the index-th row (1 for the first under the heading).
QStringList cells(const BookRow &book, int index);

} // namespace BookList
