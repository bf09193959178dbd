/*
 * Turns copies of the two grids into the sheets of the import workbook, and supplies the file
 * name, path and message texts for the export. Both sheets go through headingRow and formatBlock;
 * voucherSheet also writes the data rows between them, choosing number or text by column. Sheet
 * rows and columns count from 1 with the headings in row 1, so the grid copy's rows[0] lands in
 * sheet row 2.
 */
#include "VoucherWorkbook.h"

#include "VoucherImportLayout.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace VoucherWorkbook {

namespace {

namespace L = VoucherImportLayout;

// The old export divided the grid's twips by 110 to get a column width.
constexpr double TwipsPerCharacter = 110;

const QString Font = QStringLiteral("微软雅黑");

WorkbookFormat headingFormat()
{
    WorkbookFormat f;
    f.horizontal = WorkbookHorizontal::Center;
    f.fillColor = QColor(192, 192, 255);
    f.fontName = Font;
    f.bold = true;
    return f;
}

WorkbookFormat blockFormat()
{
    WorkbookFormat f;
    f.fontName = Font;
    f.fontSize = 9;
    f.borders = true;
    return f;
}

WorkbookFormat amountFormat()
{
    WorkbookFormat f;
    f.numberFormat = QStringLiteral("#0.00");
    f.horizontal = WorkbookHorizontal::Right;
    return f;
}

WorkbookFormat centredFormat()
{
    WorkbookFormat f;
    f.horizontal = WorkbookHorizontal::Center;
    return f;
}

// Decides two things in voucherSheet: that the text is tried as a number, and that the column gets
// the amount format.
bool isAmount(int column)
{
    return column == L::OriginalAmount || column == L::Debit || column == L::Credit;
}

// Each of these columns is also one of isCount, so what is centred is tried as a number as well.
bool isCentred(int column)
{
    return column == L::EntryNumber || column == L::ExchangeRate || column == L::Direction
        || column == L::CashFlowMark;
}

// Columns that only ever hold small counts and flags go in as the numbers a
// spreadsheet makes of them; every other text stays text, so codes and dates keep
// their leading zeros.
bool isCount(int column)
{
    static const QSet<int> counts{L::Period, L::EntryNumber, L::ExchangeRate, L::Direction, L::Quantity,
                                  L::UnitPrice, L::AttachmentCount, L::CashFlowMark};
    return counts.contains(column);
}

void headingRow(WorkbookSheet &sheet, const GridCopy &grid, int firstColumn, int lastColumn)
{
    for (int c = firstColumn; c <= lastColumn; ++c) {
        // The first column asked for becomes sheet column 1. Vouchers start at grid column 1 and
        // keep their numbers; cash flow starts at 0, so grid column 4 becomes sheet column 5.
        const int sheetColumn = c - firstColumn + 1;
        // value() gives an empty text or a width of 0 where a list is too short, instead of
        // reading past its end.
        sheet.setText(1, sheetColumn, grid.headings.value(c));
        sheet.setColumnWidth(sheetColumn, WorkbookSheet::charactersFromTwips(grid.widthsTwips.value(c),
                                                                             TwipsPerCharacter));
    }
}

void formatBlock(WorkbookSheet &sheet, int lastRow, int lastColumn)
{
    // Ranges read first row, first column, last row, last column. Row 1 gets both formats, the
    // heading's first; the block format sets neither fill, bold nor alignment.
    sheet.format({1, 1, 1, lastColumn}, headingFormat());
    sheet.format({1, 1, lastRow, lastColumn}, blockFormat());
}

} // namespace

QString voucherSheetName()
{
    return QStringLiteral("凭证");
}

QString cashFlowSheetName()
{
    return QStringLiteral("现金流量");
}

WorkbookSheet voucherSheet(const GridCopy &grid, const std::function<void(int)> &progress)
{
    constexpr int Columns = L::LastVisibleColumn; // sheet column c holds grid column c
    WorkbookSheet sheet(voucherSheetName());
    headingRow(sheet, grid, 1, Columns);
    // One more than the data rows because of the heading: 3 entries end in row 4, none in row 1.
    const int lastRow = int(grid.rows.size()) + 1;
    for (int r = 0; r < grid.rows.size(); ++r) {
        // The callback is optional, and calling an empty std::function would throw. The number
        // passed is the row's number in the grid, starting at 1.
        if (progress)
            progress(r + 1);
        const QStringList &row = grid.rows[r];
        for (int c = 1; c <= Columns && c < row.size(); ++c) {
            const QString &text = row[c];
            if (text.isEmpty())
                continue;
            if (isAmount(c) || isCount(c)) {
                // Text that does not parse falls through to setText, so it reaches the sheet as it
                // stands rather than being dropped.
                if (const std::optional<Money> m = Money::parse(text)) {
                    sheet.setMoney(r + 2, c, *m);
                    continue;
                }
            }
            sheet.setText(r + 2, c, text);
        }
    }
    // Without data lastRow is 1, and a range from row 2 to row 1 would run backwards.
    if (lastRow > 1) {
        for (int c = 1; c <= Columns; ++c) {
            if (isAmount(c))
                sheet.format({2, c, lastRow, c}, amountFormat());
            else if (isCentred(c))
                sheet.format({2, c, lastRow, c}, centredFormat());
        }
    }
    formatBlock(sheet, lastRow, Columns);
    return sheet;
}

WorkbookSheet cashFlowSheet(const GridCopy &grid)
{
    WorkbookSheet sheet(cashFlowSheetName());
    // The number of headings sets the width of this sheet; the copy's data rows are not looked at.
    const int columns = int(grid.headings.size());
    headingRow(sheet, grid, 0, columns - 1);
    formatBlock(sheet, 1, columns);
    return sheet;
}

QString proposedFileName(const QDate &from, const QDate &to)
{
    return QStringLiteral("凭证数据_") + from.toString(QStringLiteral("yyyyMMdd")) + u'_'
        + to.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xlsx");
}

QString fileFilter()
{
    return QStringLiteral("电子表 (*.xlsx)");
}

QString workbookPath(const QString &chosen)
{
    const QFileInfo info(chosen);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only a dot after the first character starts an extension: "list.old.xls" becomes
    // "list.old.xlsx", "list" becomes "list.xlsx", and ".xls" becomes ".xls.xlsx". Dots in folder
    // names do not count, as only the file name is searched.
    if (dot > 0)
        name.truncate(dot);
    return QDir(info.path()).filePath(name + QStringLiteral(".xlsx"));
}

QString cancelledText()
{
    return QStringLiteral("您取消了导出操作！");
}

QString writtenText()
{
    return QStringLiteral("凭证数据导出成功!");
}

} // namespace VoucherWorkbook
