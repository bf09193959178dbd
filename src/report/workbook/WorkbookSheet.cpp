/*
 * Gathers a sheet's values, formats, merges and columns in memory, and keeps the order its readers
 * rely on: cells in a row are sorted by column without duplicates, and merged ranges do not
 * overlap. The typed value setters all end in setValue, which alone touches rows_. Places are
 * checked before anything is stored, so a refused call leaves the sheet as it was.
 */
#include "WorkbookSheet.h"

#include <algorithm>

bool WorkbookRange::isValid() const
{
    return firstRow >= 1 && firstColumn >= 1 && firstRow <= lastRow && firstColumn <= lastColumn
        && lastRow <= WorkbookSheet::MaxRows && lastColumn <= WorkbookSheet::MaxColumns;
}

bool WorkbookRange::contains(int row, int column) const
{
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
}

bool WorkbookRange::intersects(const WorkbookRange &other) const
{
    // Ranges meet when each starts no later than the other ends, in rows and in columns. Shared
    // edges count: A1:B2 and B2:C3 intersect in B2.
    return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
        && other.firstColumn <= lastColumn;
}

bool WorkbookSheet::setText(int row, int column, const QString &text)
{
    return setValue(row, column, text);
}

bool WorkbookSheet::setNumber(int row, int column, double value)
{
    return setValue(row, column, value);
}

bool WorkbookSheet::setMoney(int row, int column, Money value)
{
    return setValue(row, column, value);
}

bool WorkbookSheet::setValue(int row, int column, Value value)
{
    if (!WorkbookRange::cell(row, column).isValid())
        return false;
    // Rows skipped over come into being empty: a first value in row 5 makes rowCount() 5.
    if (rows_.size() < static_cast<size_t>(row))
        rows_.resize(static_cast<size_t>(row));
    std::vector<Cell> &cells = rows_[static_cast<size_t>(row - 1)];
    // Exports fill rows left to right, so appending is the common case.
    if (cells.empty() || cells.back().column < column) {
        cells.push_back({column, std::move(value)});
        return true;
    }
    // Finds the first cell not left of column. With cells in columns 1, 3 and 5, column 3 is
    // replaced and column 4 goes in before 5.
    const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell &c, int col) { return c.column < col; });
    if (at != cells.end() && at->column == column)
        at->value = std::move(value);
    else
        cells.insert(at, {column, std::move(value)});
    return true;
}

bool WorkbookSheet::format(const WorkbookRange &range, const WorkbookFormat &format)
{
    if (!range.isValid())
        return false;
    formats_.push_back({range, format});
    return true;
}

bool WorkbookSheet::merge(const WorkbookRange &range)
{
    if (!range.isValid())
        return false;
    if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn)
        return true;
    if (std::any_of(merges_.begin(), merges_.end(), [&](const WorkbookRange &m) { return m.intersects(range); }))
        return false;
    merges_.push_back(range);
    return true;
}

bool WorkbookSheet::setColumnWidth(int column, double characters)
{
    // Written as !(characters >= 0) so that NaN, which fails every comparison, is refused as well.
    if (column < 1 || column > MaxColumns || !(characters >= 0) || characters > 255)
        return false;
    Column &c = columns_[column];
    c.width = characters;
    // A width above 0 shows a hidden column again, whereas setColumnHidden leaves the stored width
    // alone.
    c.hidden = characters == 0;
    return true;
}

bool WorkbookSheet::setColumnHidden(int column, bool hidden)
{
    if (column < 1 || column > MaxColumns)
        return false;
    columns_[column].hidden = hidden;
    return true;
}

double WorkbookSheet::charactersFromTwips(int twips, double twipsPerCharacter)
{
    // The divisor is a double, so fractions survive: 1050 twips are 10 characters at 105 and 10.5
    // at 100.
    return twips / twipsPerCharacter;
}
