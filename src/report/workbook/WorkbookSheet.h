#pragma once

#include "Money.h"
#include "WorkbookFormat.h"

#include <QString>

#include <map>
#include <optional>
#include <variant>
#include <vector>

// A rectangle of cells, numbered from 1 as in a spreadsheet (A1 is row 1, column 1).
struct WorkbookRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static WorkbookRange cell(int row, int column) { return {row, column, row, column}; }
    bool isValid() const;
    bool contains(int row, int column) const;
    bool intersects(const WorkbookRange &other) const;
};

// One worksheet as it is to be written: values, formats laid over ranges, merged
// ranges and column widths. Build it, then hand it to Workbook::write.
class WorkbookSheet {
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    // A character of the default font (Calibri 11: a 7-pixel digit at 96 dpi, 15 twips
    // a pixel) is 105 twips wide.
    static constexpr double TwipsPerCharacter = 105;

    using Value = std::variant<QString, double, Money>;
    struct Cell {
        int column;
        Value value;
    };
    struct Column {
        std::optional<double> width; // characters
        bool hidden = false;
    };
    struct Format {
        WorkbookRange range;
        WorkbookFormat format;
    };

    explicit WorkbookSheet(QString name) : name_(std::move(name)) {}
    const QString &name() const { return name_; }

    // Setting a cell again replaces its value; an empty text leaves the cell blank.
    // Each setter returns false, and changes nothing, for a place outside the sheet.
    bool setText(int row, int column, const QString &text);
    bool setNumber(int row, int column, double value);
    // Written as its exact decimal, never through a double.
    bool setMoney(int row, int column, Money value);

    // Lays a format over a range; later formats win, attribute by attribute. Give whole
    // ranges (a block, a column of data), not one call per cell.
    bool format(const WorkbookRange &range, const WorkbookFormat &format);
    // The range shows as one cell with its top-left value. False for a range that
    // overlaps one merged before; a single cell is left as it is.
    bool merge(const WorkbookRange &range);

    // Width in characters of the default font, as a spreadsheet shows it; 0 hides the
    // column, as in a spreadsheet.
    bool setColumnWidth(int column, double characters);
    bool setColumnHidden(int column, bool hidden = true);
    // A width in twips as characters: twips / twipsPerCharacter. The default is the
    // true width on screen; a layout that fixes its own divisor (twips / 100) passes it.
    static double charactersFromTwips(int twips, double twipsPerCharacter = TwipsPerCharacter);

    // What the sheet writer reads.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The cells of a row (1 to rowCount()), ordered by column.
    const std::vector<Cell> &row(int row) const { return rows_[static_cast<size_t>(row - 1)]; }
    const std::vector<Format> &formats() const { return formats_; }
    const std::vector<WorkbookRange> &merges() const { return merges_; }
    const std::map<int, Column> &columns() const { return columns_; }

private:
    bool setValue(int row, int column, Value value);

    QString name_;
    std::vector<std::vector<Cell>> rows_;
    std::vector<Format> formats_;
    std::vector<WorkbookRange> merges_;
    std::map<int, Column> columns_;
};
