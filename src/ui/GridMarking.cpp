/*
 * Turns mouse releases and clicks on a grid into changes of its row marks. Under Anchored the
 * release does the work; under DownFromCurrent a release with a modifier marks a range, while
 * toggling a single row waits for the grid's cellClicked. swallowClick_ links those two paths, and
 * the rows to change come from the grid's current row and the end of its selection.
 */
#include "GridMarking.h"

#include "FlexGrid.h"

#include <algorithm>
#include <utility>

namespace {

// Hides a grid while it changes many rows, and gives it the focus afterwards.
class HiddenWhileMarking {
public:
    explicit HiddenWhileMarking(FlexGrid *grid) : grid_(grid) { grid_->setUpdatesEnabled(false); }
    ~HiddenWhileMarking()
    {
        grid_->setUpdatesEnabled(true);
        grid_->setFocus();
    }
    HiddenWhileMarking(const HiddenWhileMarking &) = delete;
    HiddenWhileMarking &operator=(const HiddenWhileMarking &) = delete;

private:
    FlexGrid *grid_;
};

constexpr Qt::KeyboardModifiers RangeKeys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

GridMarking::GridMarking(FlexGrid *grid, Rule rule) : QObject(grid), grid_(grid), rule_(rule)
{
    connect(grid, &FlexGrid::mouseReleased, this,
            [this](int, int, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) { release(button, modifiers); });
    if (rule_ == Rule::DownFromCurrent)
        connect(grid, &FlexGrid::cellClicked, this, [this](int, int col) { currentRowClick(col); });
}

void GridMarking::release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (rule_ == Rule::Anchored) {
        anchoredRelease(button, modifiers);
    } else if (button == Qt::LeftButton && (modifiers & RangeKeys)) {
        // Set even when the range turns out empty, since the click that follows would otherwise
        // toggle the current row.
        swallowClick_ = true;
        markBelowCurrent();
    }
}

void GridMarking::anchoredRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (grid_->rows() <= grid_->fixedRows())
        return;
    if (button == Qt::RightButton) {
        clearAll();
    } else if (modifiers & RangeKeys) {
        markRange(grid_->rowSel());
    } else {
        const int row = grid_->row();
        // With a fixed row current, no mark changes, the anchor stays and no signal goes out.
        if (row < grid_->fixedRows())
            return;
        const bool mark = !grid_->isMarked(row);
        grid_->setMarked(row, mark);
        anchor_ = mark ? row : 0;
    }
    emit marksChanged();
}

void GridMarking::markRange(int to)
{
    // Without an anchor the range starts at the first row, the anchor row counting as 0.
    const int from = std::max(anchor_, grid_->fixedRows() - 1);
    if (to == from || to < grid_->fixedRows())
        return;
    const HiddenWhileMarking hidden(grid_);
    const int step = to < from ? -1 : 1;
    // Runs in either direction and leaves out the start: anchor 5 with the selection ending at 2
    // marks 4, 3 and 2. With no anchor and one fixed row, from is 0, so marking begins at row 1.
    for (int r = from + step; r != to + step; r += step)
        grid_->setMarked(r, true);
}

void GridMarking::currentRowClick(int col)
{
    // Reads and clears the flag in one step, so a single click is dropped.
    if (std::exchange(swallowClick_, false))
        return;
    const int row = grid_->row();
    if (row < grid_->fixedRows() || row >= grid_->rows())
        return;
    if (aside_.contains(col)) {
        emit asideClicked(row, col);
        return;
    }
    grid_->toggleMark(row);
    emit marksChanged();
}

void GridMarking::markBelowCurrent()
{
    const int to = std::min(grid_->rowSel(), grid_->rows() - 1);
    if (to <= grid_->row())
        return;
    {
        // The inner block ends the guard before marksChanged, so listeners run with the grid's
        // updates back on.
        const HiddenWhileMarking hidden(grid_);
        for (int r = std::max(grid_->row() + 1, grid_->fixedRows()); r <= to; ++r)
            grid_->setMarked(r, true);
    }
    emit marksChanged();
}

void GridMarking::clearAll()
{
    const HiddenWhileMarking hidden(grid_);
    grid_->setAllMarked(false);
}
