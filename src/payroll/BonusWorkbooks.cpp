/*
 * Builds two workbook sheets in memory from rows the caller holds, and supplies the texts that go
 * with saving them. Both builders fill the cells first, counting rows and columns from 1, then lay
 * formats over ranges given as first row, first column, last row, last column. The payment list
 * writes its amounts as text, while the detail sheet turns numeric cells into amounts outside two
 * text columns.
 */
#include "BonusWorkbooks.h"

#include <QColor>

namespace BonusWorkbooks {

namespace {

const QString Font = QStringLiteral("微软雅黑");
const QString TextFormat = QStringLiteral("@");
// The brown of the detailed list's heading and first column (&H336699).
const QColor Brown(153, 102, 51);

WorkbookFormat centred()
{
    WorkbookFormat f;
    f.horizontal = WorkbookHorizontal::Center;
    f.vertical = WorkbookVertical::Center;
    return f;
}

WorkbookFormat textCells()
{
    WorkbookFormat f;
    f.numberFormat = TextFormat;
    return f;
}

WorkbookFormat ruledBlock(double size)
{
    WorkbookFormat f;
    f.fontName = Font;
    f.fontSize = size;
    f.borders = true;
    return f;
}

WorkbookFormat brown()
{
    WorkbookFormat f;
    f.fillColor = Brown;
    f.fontColor = QColor(Qt::white);
    return f;
}

// Counted from 1 like the sheet's columns, so these are cells 4 and 7 of a grid row; detailSheet
// passes c + 1.
constexpr int IdColumn = 5;
constexpr int IdentityColumn = 8;

// A cell outside the text columns takes a number as a spreadsheet reads a typed one
// (the row number, the amount); anything else stays text.
void setAsTyped(WorkbookSheet &sheet, int row, int column, const QString &text)
{
    if (column != IdColumn && column != IdentityColumn) {
        if (const std::optional<Money> m = Money::parse(text)) {
            sheet.setMoney(row, column, *m);
            return;
        }
    }
    sheet.setText(row, column, text);
}

} // namespace

QString listSheetName()
{
    return QStringLiteral("清单");
}

QString detailSheetName()
{
    return QStringLiteral("详细清单");
}

WorkbookSheet listSheet(const QList<BonusListRow> &rows)
{
    WorkbookSheet sheet(listSheetName());
    sheet.setText(1, 1, QStringLiteral("姓名"));
    sheet.setText(1, 2, QStringLiteral("卡号"));
    sheet.setText(1, 3, QStringLiteral("金额"));
    // Row 1 holds the headings, so entry i lands on row i + 2: three entries fill rows 2 to 4 and
    // last is 4.
    const int last = int(rows.size()) + 1;
    for (int i = 0; i < rows.size(); ++i) {
        sheet.setText(i + 2, 1, rows[i].name);
        sheet.setText(i + 2, 2, rows[i].card);
        sheet.setText(i + 2, 3, rows[i].amount.toString(2));
    }
    sheet.format({1, 1, 1, 3}, centred());
    // With no entries last is 1, and this range would run backwards from row 2 to row 1.
    if (last > 1)
        sheet.format({2, 2, last, 3}, textCells());
    sheet.format({1, 1, last, 3}, ruledBlock(9));
    sheet.setColumnWidth(2, 20);
    return sheet;
}

WorkbookSheet detailSheet(const QList<QStringList> &gridRows)
{
    constexpr int Columns = 8;
    WorkbookSheet sheet(detailSheetName());
    // The heading is already counted in gridRows, so five rows end at row 5. An empty list still
    // gives 1, which keeps the ranges below from ending at row 0.
    const int last = std::max(1, int(gridRows.size()));
    // Cells past the eighth are dropped, and a shorter row leaves its remaining cells unset.
    for (int i = 0; i < gridRows.size(); ++i)
        for (int c = 0; c < Columns && c < gridRows[i].size(); ++c)
            setAsTyped(sheet, i + 1, c + 1, gridRows[i][c]);
    WorkbookFormat heading = brown();
    heading.overlay(centred());
    sheet.format({1, 1, 1, Columns}, heading);
    sheet.format({1, 1, last, 1}, brown());
    // 工号 and 身份证 stay text, as the grid shows them (leading zeros, 18 digits).
    sheet.format({1, IdColumn, last, IdColumn}, textCells());
    sheet.format({1, IdentityColumn, last, IdentityColumn}, textCells());
    sheet.format({1, 1, last, Columns}, ruledBlock(10.5));
    for (auto [column, width] : {std::pair{1, 4}, {2, 24}, {3, 28}, {4, 31}, {8, 22}})
        sheet.setColumnWidth(column, width);
    return sheet;
}

QString fileFilter()
{
    return QStringLiteral("Excel文件 (*.xlsx)");
}

QString failedMessage(const QString &reason)
{
    return QStringLiteral("导出失败：") + reason;
}

} // namespace BonusWorkbooks
