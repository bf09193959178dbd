#pragma once

#include "FlexGrid.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The typed rows a grid shows, kept beside it: the window fills the grid through them
// and takes a clicked row's record, key and amounts from here, never from the texts
// drawn in its cells. Each data row filled here carries its record's position
// (FlexGrid::rowRecord), so rows the window adds, inserts or removes on the grid itself
// (a totals row, say) leave the others' records where they are, and have none.
template <class Row>
class GridRows {
public:
    // How a grid shows its rows: its format string, a row's cells as the index-th row
    // (1 for the first under the heading), and the margin its texts get where they
    // widen the columns up to `lastWidened` (-1: every column).
    struct Shape {
        QString format;
        QStringList (*cells)(const Row &row, int index);
        int marginTwips;
        int lastWidened = -1;
    };

    explicit GridRows(FlexGrid *grid) : grid_(grid) {}

    FlexGrid *grid() const { return grid_; }

    // The data rows become `rows`, one a grid row under the fixed rows, showing `cells`.
    void show(QList<Row> rows, QList<QStringList> cells)
    {
        rows_ = std::move(rows);
        grid_->setRows(std::move(cells));
        for (qsizetype i = 0; i < rows_.size(); ++i)
            grid_->setRowRecord(grid_->fixedRows() + int(i), int(i));
    }
    // The same, each row showing the cells `shape` gives it, the columns widened to
    // the texts as measured in `font`.
    void show(QList<Row> rows, const Shape &shape, const QFont &font)
    {
        QList<QStringList> cells;
        cells.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            cells << shape.cells(rows[i], int(i + 1));
        grid_->setUpdatesEnabled(false);
        show(std::move(rows), std::move(cells));
        grid_->widenColumnsToText(grid_->fixedRows(), grid_->rows() - 1, shape.marginTwips, font, 0,
                                  shape.lastWidened);
        grid_->setUpdatesEnabled(true);
    }
    // Only the grid's fixed rows remain, and no record.
    void clear() { show({}, QList<QStringList>{}); }

    const QList<Row> &rows() const { return rows_; }
    // The position among rows() of the record a grid row shows; -1 for a fixed row, a
    // row added on the grid itself, or one past the end.
    qsizetype indexOf(int gridRow) const
    {
        if (gridRow < grid_->fixedRows() || gridRow >= grid_->rows())
            return -1;
        const int at = grid_->rowRecord(gridRow);
        return at >= 0 && at < rows_.size() ? at : -1;
    }
    // The record a grid row shows, none where indexOf finds none.
    const Row *at(int gridRow) const
    {
        const qsizetype i = indexOf(gridRow);
        return i < 0 ? nullptr : &rows_[i];
    }
    // The records of some grid rows, in the order given; rows without one are left out.
    QList<Row> recordsAt(const QList<int> &gridRows) const
    {
        QList<Row> out;
        for (int r : gridRows)
            if (const Row *row = at(r))
                out << *row;
        return out;
    }
    // Removes grid rows together with the records they show, all in one pass.
    void remove(const QList<int> &gridRows)
    {
        std::vector<bool> dropped(size_t(rows_.size()), false);
        for (int r : gridRows)
            if (const qsizetype i = indexOf(r); i >= 0)
                dropped[size_t(i)] = true;
        grid_->removeRows(gridRows);
        std::vector<int> moved(size_t(rows_.size()), -1); // old position -> new
        QList<Row> kept;
        kept.reserve(rows_.size());
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            if (dropped[size_t(i)])
                continue;
            moved[size_t(i)] = int(kept.size());
            kept << std::move(rows_[i]);
        }
        rows_ = std::move(kept);
        for (int r = grid_->fixedRows(); r < grid_->rows(); ++r)
            if (const int old = grid_->rowRecord(r); old >= 0)
                grid_->setRowRecord(r, old < int(moved.size()) ? moved[size_t(old)] : -1);
    }

private:
    FlexGrid *grid_;
    QList<Row> rows_; // the records the grid's rows point into
};
