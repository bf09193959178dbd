/*
 * Stores the grid's rows, each with its texts, its style numbers, a number and a record position,
 * and tells the views of changes to texts, looks and shape. Rows are kept sparse: a text list may
 * be shorter than the column count, and a row without looks of its own has no style list. Looks
 * are shared through one table, where each distinct look is stored once and cells hold its index.
 * Reads outside the matrix give defaults and writes there do nothing, so callers need not check
 * ranges first.
 */
#include "FlexGridModel.h"

#include <algorithm>

// Index 0 is the default look in both the table and its lookup map. The code below relies on this:
// 0 stands for a cell without a look of its own.
FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent), styles_(1), styleIds_{{CellStyle{}, 0}} {}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    // Only the text goes through roles; looks are read through style() instead.
    if (role == Qt::DisplayRole && index.isValid())
        return text(index.row(), index.column());
    return {};
}

void FlexGridModel::resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // A new column count touches every row, hence a reset instead of row signals. Text lists are
    // only cut, since short ones are allowed, but a style list that exists must match the column
    // count exactly, because style() indexes it without a size check.
    if (cols != cols_) {
        beginResetModel();
        for (Row &r : rows_) {
            if (r.cells.size() > cols)
                r.cells.resize(cols);
            if (!r.styles.empty())
                r.styles.resize(cols, 0);
        }
        rows_.resize(rows);
        cols_ = cols;
        endResetModel();
    } else if (rows > int(rows_.size())) {
        // The last index is inclusive: growing from 3 rows to 5 announces rows 3 to 4.
        beginInsertRows({}, int(rows_.size()), rows - 1);
        rows_.resize(rows);
        endInsertRows();
    } else if (rows < int(rows_.size())) {
        beginRemoveRows({}, rows, int(rows_.size()) - 1);
        rows_.resize(rows);
        endRemoveRows();
    }
}

void FlexGridModel::replaceRows(int from, QList<QStringList> rows)
{
    from = std::clamp(from, 0, int(rows_.size()));
    beginResetModel();
    // Dropping the old rows takes their looks, numbers and records with them; the new ones start
    // with no looks, 0 and -1.
    rows_.resize(from);
    rows_.reserve(from + rows.size());
    for (QStringList &cells : rows)
        rows_.push_back(Row{std::move(cells), {}, 0, -1});
    endResetModel();
}

void FlexGridModel::insertRow(int at, QStringList cells)
{
    at = std::clamp(at, 0, int(rows_.size()));
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, Row{std::move(cells), {}, 0, -1});
    endInsertRows();
}

void FlexGridModel::removeRow(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// The list must be ascending, without duplicates and within range, since it is walked in step with
// the rows. Removing 1 and 3 from five rows moves row 2 to 1 and row 4 to 2, then erases from 3
// on. The first row visited is itself removed, so a kept row is never moved onto itself.
void FlexGridModel::removeRowsAt(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    beginResetModel();
    auto kept = rows_.begin() + rows.front();
    auto removed = rows.cbegin();
    for (auto r = kept; r != rows_.end(); ++r) {
        if (removed != rows.cend() && *removed == int(r - rows_.begin()))
            ++removed;
        else
            *kept++ = std::move(*r);
    }
    rows_.erase(kept, rows_.end());
    endResetModel();
}

const QString &FlexGridModel::text(int row, int col) const
{
    // The result is a reference, so the empty text must outlive the call.
    static const QString empty;
    if (!valid(row, col))
        return empty;
    const QStringList &cells = rows_[row].cells;
    return col < cells.size() ? cells[col] : empty;
}

void FlexGridModel::setText(int row, int col, const QString &text)
{
    if (!valid(row, col))
        return;
    QStringList &cells = rows_[row].cells;
    // The list grows only when there is something to store; an empty text past its end already
    // reads as empty.
    if (col >= cells.size()) {
        if (text.isEmpty())
            return;
        cells.resize(col + 1);
    }
    if (cells[col] == text)
        return;
    cells[col] = text;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void FlexGridModel::setRowTexts(int row, const QStringList &cells, int from)
{
    if (!valid(row, from))
        return;
    QStringList &stored = rows_[row].cells;
    // Cells are matched by column, not counted from `from`: with 4 columns, 6 cells and `from` 1,
    // cells 1..3 are written to columns 1..3. Columns beyond a shorter list keep their texts.
    const int last = std::min(cols_, int(cells.size())) - 1;
    if (last < from)
        return;
    if (stored.size() <= last)
        stored.resize(last + 1);
    for (int c = from; c <= last; ++c)
        stored[c] = cells[c];
    emit dataChanged(index(row, from), index(row, last), {Qt::DisplayRole});
}

QStringList FlexGridModel::rowTexts(int row) const
{
    QStringList out;
    out.reserve(cols_);
    for (int c = 0; c < cols_; ++c)
        out << text(row, c);
    return out;
}

const FlexGridModel::CellStyle &FlexGridModel::style(int row, int col) const
{
    if (!valid(row, col) || rows_[row].styles.empty())
        return styles_[0];
    return styles_[rows_[row].styles[col]];
}

size_t FlexGridModel::StyleHash::operator()(const CellStyle &s) const
{
    // Validity is hashed beside the value because an invalid colour reports black components too.
    return qHashMulti(0, s.back.isValid(), s.back.rgba(), s.fore.isValid(), s.fore.rgba(), s.bold, int(s.picture),
                      s.alignment);
}

quint32 FlexGridModel::styleIndex(const CellStyle &style)
{
    // The new index is the table's size before the push, so map and table stay in step.
    const auto [at, added] = styleIds_.try_emplace(style, quint32(styles_.size()));
    if (added)
        styles_.push_back(style);
    return at->second;
}

void FlexGridModel::setStyle(int row, int col, const CellStyle &style)
{
    if (!valid(row, col))
        return;
    Row &r = rows_[row];
    const quint32 i = styleIndex(style);
    if (r.styles.empty()) {
        // The default look on a row without styles changes nothing, so no list is allocated.
        if (i == 0)
            return;
        r.styles.assign(cols_, 0);
    }
    if (r.styles[col] == i)
        return;
    r.styles[col] = i;
    const QModelIndex m = index(row, col);
    emit dataChanged(m, m);
}

void FlexGridModel::editRowStyles(int row, const std::function<void(CellStyle &)> &edit)
{
    if (row < 0 || row >= int(rows_.size()) || cols_ == 0)
        return;
    // Old look -> edited look; a row holds only a few distinct looks.
    std::vector<std::pair<quint32, quint32>> edited;
    // Runs the edit once per distinct look: ten cells sharing two looks call it twice, and the
    // rest reuse the index found.
    const auto editedIndex = [&](quint32 old) {
        for (const auto &[from, to] : edited)
            if (from == old)
                return to;
        CellStyle style = styles_[old]; // a copy: styleIndex may grow styles_
        edit(style);
        const quint32 to = styleIndex(style);
        edited.emplace_back(old, to);
        return to;
    };
    Row &r = rows_[row];
    // A row without a list counts as all default, so one edited look fills it, and the list is
    // made only if that look differs.
    if (r.styles.empty()) {
        const quint32 to = editedIndex(0);
        if (to == 0)
            return;
        r.styles.assign(cols_, to);
    } else {
        bool changed = false;
        for (quint32 &s : r.styles) {
            const quint32 to = editedIndex(s);
            changed = changed || to != s;
            s = to;
        }
        if (!changed)
            return;
    }
    emit dataChanged(index(row, 0), index(row, cols_ - 1));
}

qint64 FlexGridModel::rowData(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[row].data : 0;
}

void FlexGridModel::setRowData(int row, qint64 value)
{
    // No signal is sent, as data() doesn't expose this number.
    if (row >= 0 && row < int(rows_.size()))
        rows_[row].data = value;
}

int FlexGridModel::rowRecord(int row) const
{
    // -1 also answers for a row out of range, the same as for a row without a record.
    return row >= 0 && row < int(rows_.size()) ? rows_[row].record : -1;
}

void FlexGridModel::setRowRecord(int row, int record)
{
    if (row >= 0 && row < int(rows_.size()))
        rows_[row].record = record;
}
