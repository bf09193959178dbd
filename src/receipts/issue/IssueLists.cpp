/*
 * Turns a stock book into the texts of a grid row and gives the headings of the two grids that
 * show such rows. The issue row is built from the stock row, so a change to the stock cells
 * reaches both grids.
 */
#include "IssueLists.h"

#include "BookIssue.h"
#include "DateText.h"

namespace IssueLists {

QString stockFormat()
{
    return QStringLiteral("<序  |^选择 |<票据类型        |<票据本编号      |<入库时间    |<编号范围              "
                          "|>份数  |<可用票据起始号 |>金额      ");
}

QString issueFormat()
{
    return QStringLiteral("<序  |<票据类型        |<票据本编号      |<入库时间    |<票据号码范围          "
                          "|>份数  |<领用票据起始号码 |>金额      ");
}

QStringList stockCells(const StockBook &book, int index)
{
    QStringList c(StockColumns);
    c[Index] = QString::number(index);
    c[TypeName] = book.typeName;
    c[Number] = book.number;
    c[StockInTime] = DateText::moment(book.stockInTime);
    c[Range] = book.first + u'-' + book.last;
    c[Receipts] = QString::number(book.blankReceipts);
    c[LowestBlank] = book.lowestBlank ? QString::number(*book.lowestBlank) : QString();
    c[FaceValue] = book.faceValue.toString(2);
    return c;
}

QStringList issueCells(const StockBook &book, int index)
{
    QStringList c = stockCells(book, index);
    // With the mark cell gone the type name moves from place 2 to 1, the shift issueColumn
    // computes.
    c.removeAt(Mark);
    return c;
}

} // namespace IssueLists
