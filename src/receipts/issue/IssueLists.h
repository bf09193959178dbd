#pragma once

#include <QString>
#include <QStringList>

struct StockBook;

// The layout of the issue window's two lists: the in-stock list, whose second column
// holds the marks, and the issue list, which shows the same book without it.
namespace IssueLists {

enum StockColumn { Index, Mark, TypeName, Number, StockInTime, Range, Receipts, LowestBlank, FaceValue, StockColumns };
// The issue list's columns are the in-stock list's from TypeName on, one place left.
constexpr int issueColumn(StockColumn c) { return c - 1; }
constexpr int IssueColumns = StockColumns - 1;

QString stockFormat();
QString issueFormat();

// A book's cells as the index-th row (1 for the first under the heading); the mark
// column is left empty.
QStringList stockCells(const StockBook &book, int index);
QStringList issueCells(const StockBook &book, int index);

} // namespace IssueLists
