#include "GridExport.h"

#include "DateText.h"
#include "Workbook.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int FirstTableRow = 4; // below the title, the subtitle and the print date
constexpr int ProgressStep = 4096;
// A sheet column is as many characters wide as its grid column's twips over this.
constexpr double TwipsPerSheetCharacter = 100;

QList<int> markedColumns(const QList<bool> &marks)
{
    QList<int> columns;
    for (int j = 0; j < marks.size(); ++j)
        if (marks[j])
            columns << j;
    return columns;
}

// The number format that shows a number with the given decimals.
QString decimalsFormat(int decimals)
{
    return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
}

// The number formats of one column's numbers, laid over runs of rows with the same
// decimals, so that a column of amounts takes one format. A number format does not
// change how a text or a blank shows, so those stay inside a run: a column mixing
// amounts with blanks or codes still takes one format per change of decimals.
class ColumnFormats {
public:
    ColumnFormats(WorkbookSheet &sheet, int column) : sheet_(sheet), column_(column) {}
    void addNumber(int row, int decimals)
    {
        if (decimals == decimals_) {
            last_ = row;
            return;
        }
        flush();
        decimals_ = decimals;
        first_ = last_ = row;
    }
    void flush()
    {
        if (decimals_)
            sheet_.format({first_, column_, last_, column_}, {.numberFormat = decimalsFormat(*decimals_)});
        decimals_.reset();
    }

private:
    WorkbookSheet &sheet_;
    int column_;
    std::optional<int> decimals_;
    int first_ = 0;
    int last_ = 0;
};

} // namespace

std::optional<GridExport::PlainNumber> GridExport::plainNumber(const QString &text)
{
    // A spreadsheet keeps 15 significant digits; a longer number would lose its last ones.
    constexpr int MaxDigits = 15;
    const int n = int(text.size());
    int i = text.startsWith(u'-') ? 1 : 0;
    const int wholeStart = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    const int whole = i - wholeStart;
    if (whole == 0 || (whole > 1 && text[wholeStart] == u'0'))
        return std::nullopt;
    int decimals = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++decimals;
        }
        if (decimals == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    const bool zeroWhole = text[wholeStart] == u'0';
    int significant = (zeroWhole ? 0 : whole) + decimals;
    if (zeroWhole) { // 0.00x: the zeros after the point lead
        for (int j = wholeStart + 2; j < n && text[j] == u'0'; ++j)
            --significant;
    }
    if (significant > MaxDigits)
        return std::nullopt;
    return PlainNumber{text.toDouble(), decimals};
}

QString GridExport::mark()
{
    return QStringLiteral("√");
}

QString GridExport::chooserHeading(const QString &top, const QString &second, int fixedRows)
{
    if (fixedRows != 2 || second.trimmed() == top.trimmed())
        return top;
    return top + u'(' + second + u')';
}

QString GridExport::textsError(const QString &title, const QString &sheetName)
{
    return title.isEmpty() || sheetName.isEmpty() ? QStringLiteral("请输入标题内容") : QString();
}

QString GridExport::pathError(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("请确定输出的文件名") : QString();
}

QString GridExport::workbookPath(const QString &chosen)
{
    if (chosen.isEmpty() || chosen.section(u'/', -1).contains(u'.')) // it names its own type
        return chosen;
    return chosen + QStringLiteral(".xlsx");
}

WorkbookSheet GridExport::sheet(const ExportGrid &grid, const QList<bool> &marks, const ExportTexts &texts,
                                const Progress &progress)
{
    const QList<int> columns = markedColumns(marks);
    const int k = int(columns.size());
    const int rowCount = int(grid.rows.size());
    const int lastRow = FirstTableRow + rowCount - 1;

    WorkbookSheet sheet(texts.sheetName);
    sheet.setText(1, 1, texts.title);
    sheet.setText(2, 1, texts.subtitle);
    sheet.setText(3, 1, QStringLiteral("打印日期：") + DateText::writtenDay(texts.printDate));
    // The sheet's widest column, for a grid column wider than any sheet can show.
    constexpr double WidestColumn = 255;
    for (int n = 0; n < k; ++n)
        sheet.setColumnWidth(n + 1, std::min(WidestColumn, WorkbookSheet::charactersFromTwips(
                                                               grid.widthsTwips.value(columns[n]), TwipsPerSheetCharacter)));
    std::vector<ColumnFormats> numberFormats;
    numberFormats.reserve(size_t(k));
    for (int n = 0; n < k; ++n)
        numberFormats.emplace_back(sheet, n + 1);
    for (int r = 0; r < rowCount; ++r) {
        const QStringList &cells = grid.rows[r];
        const int row = FirstTableRow + r;
        for (int n = 0; n < k; ++n) {
            const QString text = cells.value(columns[n]);
            const std::optional<PlainNumber> number = r < grid.fixedRows ? std::nullopt : plainNumber(text);
            if (number) {
                sheet.setNumber(row, n + 1, number->value);
                numberFormats[size_t(n)].addNumber(row, number->decimals);
            } else {
                sheet.setText(row, n + 1, text);
            }
        }
        if (progress && r % ProgressStep == 0)
            progress(r, rowCount);
    }

    for (int row = 1; row < FirstTableRow; ++row)
        sheet.merge({row, 1, row, k});
    // The heading rows' alignments and sizes cover the merged width; cells right of
    // it stay empty, so whole sheet rows would look the same.
    const WorkbookFormat centred{.horizontal = WorkbookHorizontal::Center, .vertical = WorkbookVertical::Distributed};
    sheet.format({1, 1, 1, k}, centred);
    sheet.format({1, 1, 1, k}, {.fontSize = 14});
    sheet.format({2, 1, 2, k}, centred);
    sheet.format({3, 1, 3, k}, {.horizontal = WorkbookHorizontal::Right, .vertical = WorkbookVertical::Distributed});
    sheet.format({2, 1, 3, k}, {.fontSize = 10});
    sheet.format({FirstTableRow, 1, FirstTableRow, k}, centred);
    if (rowCount > 0)
        sheet.format({FirstTableRow, 1, lastRow, k}, {.fontSize = 10.5, .borders = true});
    for (ColumnFormats &formats : numberFormats)
        formats.flush();

    if (grid.fixedRows == 2 && rowCount >= 2) {
        QStringList top, second;
        for (int j : columns) {
            top << grid.rows[0].value(j);
            second << grid.rows[1].value(j);
        }
        mergeTwoRowHeading(sheet, top, second);
    }
    if (progress)
        progress(rowCount, rowCount);
    return sheet;
}

// Equal neighbours in the upper heading row become one cell; a column outside such a
// run whose two heading cells are equal becomes one cell over both rows. Empty cells
// are equal too. Each merged cell keeps one value, its top-left one.
void GridExport::mergeTwoRowHeading(WorkbookSheet &sheet, const QStringList &top, const QStringList &second)
{
    const int upper = FirstTableRow;
    const int lower = FirstTableRow + 1;
    const int k = int(top.size());
    for (int i = 0; i < k;) {
        int end = i;
        while (end + 1 < k && top[end + 1] == top[i])
            ++end;
        if (end > i) {
            for (int j = i + 1; j <= end; ++j)
                sheet.setText(upper, j + 1, QString());
            sheet.merge({upper, i + 1, upper, end + 1});
            i = end + 1;
            continue;
        }
        if (top[i] == second[i]) {
            sheet.setText(lower, i + 1, QString());
            sheet.merge({upper, i + 1, lower, i + 1});
        }
        ++i;
    }
}

QString GridExport::write(const QString &path, const ExportGrid &grid, const QList<bool> &marks,
                          const ExportTexts &texts, const Progress &progress)
{
    if (marks.size() != grid.widthsTwips.size())
        return QStringLiteral("表格的列已改变，请重新打开输出窗口");
    if (!marks.contains(true))
        return QStringLiteral("没有选择要输出的列");
    if (FirstTableRow + grid.rows.size() - 1 > WorkbookSheet::MaxRows)
        return QStringLiteral("表格的行数超过工作表能容纳的 %1 行").arg(WorkbookSheet::MaxRows);
    return Workbook::write(path, sheet(grid, marks, texts, progress)).error;
}
