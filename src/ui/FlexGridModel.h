#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

// The cells of a FlexGrid: texts stored row by row, so a whole list moves in with one
// call and a row is inserted or removed without touching the others. Cell looks
// (colours, bold, picture, alignment) are few distinct values shared by many cells:
// each cell holds the index of its look in a small table, and a row holds no look at
// all until one of its cells gets one.
class FlexGridModel final : public QAbstractTableModel {
public:
    // Box and Tick: a mark off and on; Attachment: the paper-clip of a row's attached files.
    enum class Picture : quint8 { None, Box, Tick, Attachment };

    struct CellStyle {
        QColor back;          // invalid: the grid's colour
        QColor fore;          // invalid: the grid's colour
        bool bold = false;
        Picture picture = Picture::None;
        int alignment = -1;   // alignment code; -1: the column's
        bool operator==(const CellStyle &) const = default;
    };

    explicit FlexGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // New rows are empty; cells beyond a smaller column count are dropped.
    void resize(int rows, int cols);
    // Rows from `from` on are replaced by `rows` (a view reset: one call for any count).
    void replaceRows(int from, QList<QStringList> rows);
    void insertRow(int at, QStringList cells);
    void removeRow(int row);
    // Removes the rows `rows` (ascending, each once, all in range) in one pass and one
    // view reset, however scattered they are.
    void removeRowsAt(const QList<int> &rows);

    // Out-of-range cells read as empty.
    const QString &text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    QStringList rowTexts(int row) const;
    // Replaces a row's texts from column `from` on with one change signal.
    void setRowTexts(int row, const QStringList &cells, int from);

    const CellStyle &style(int row, int col) const;
    void setStyle(int row, int col, const CellStyle &style);
    // Edits the look of every cell of a row with one change signal; `edit` runs once
    // per distinct look the row holds, not once per cell.
    void editRowStyles(int row, const std::function<void(CellStyle &)> &edit);

    qint64 rowData(int row) const;
    void setRowData(int row, qint64 value);
    int rowRecord(int row) const;
    void setRowRecord(int row, int record);

private:
    struct Row {
        QStringList cells;            // may be shorter than the column count
        std::vector<quint32> styles;  // empty until a cell of the row gets a look
        qint64 data = 0;
        int record = -1;
    };
    bool valid(int row, int col) const { return row >= 0 && row < int(rows_.size()) && col >= 0 && col < cols_; }
    quint32 styleIndex(const CellStyle &style);
    struct StyleHash {
        size_t operator()(const CellStyle &s) const;
    };

    std::vector<Row> rows_;
    int cols_ = 0;
    std::vector<CellStyle> styles_; // [0] is the plain look
    std::unordered_map<CellStyle, quint32, StyleHash> styleIds_;
};
