#pragma once

#include <QList>
#include <QObject>

class FlexGrid;

// Marks the rows of a FlexGrid's mark column with the mouse, by one of two rules.
//
// Rule::Anchored, on the release of a button over the grid:
// - a plain left click toggles the row clicked; a row it marks becomes the anchor, a
//   row it unmarks leaves no anchor;
// - a click with Shift, Ctrl or Alt marks the rows from the anchor towards the row
//   where the selection ends (the anchor itself excluded, rows already marked staying
//   marked), or from the first row when there is no anchor; the anchor stays;
// - a right click unmarks every row.
//
// Rule::DownFromCurrent:
// - a click toggles the current row, except on the columns set aside, whose clicks
//   are passed on through asideClicked;
// - a release with Shift, Ctrl or Alt marks the rows from the one after the current
//   row down to the row where the selection ends (rows already marked staying
//   marked; a selection ending at or above the current row marks nothing), and the
//   click that follows it is swallowed;
// - the right button does nothing.
//
// The grid is hidden while many rows change, and gets the focus afterwards.
class GridMarking : public QObject {
    Q_OBJECT
public:
    enum class Rule { Anchored, DownFromCurrent };

    // The grid must have its mark column.
    explicit GridMarking(FlexGrid *grid, Rule rule = Rule::Anchored);

    // Columns whose clicks change no mark (DownFromCurrent only).
    void setAsideColumns(const QList<int> &columns) { aside_ = columns; }

    // The row last marked by a plain click; 0 when there is none.
    int anchor() const { return anchor_; }
    // Forgets the anchor, as when the grid is filled anew.
    void resetAnchor() { anchor_ = 0; }

    // What a release does; the grid's releases come here.
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

signals:
    // After every change of marks the mouse made.
    void marksChanged();
    // A click, not swallowed, on a column set aside.
    void asideClicked(int row, int col);

private:
    void anchoredRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void currentRowClick(int col);
    void markRange(int to);
    void markBelowCurrent();
    void clearAll();

    FlexGrid *grid_;
    Rule rule_;
    int anchor_ = 0;
    bool swallowClick_ = false;
    QList<int> aside_;
};
