#pragma once

#include <QObject>

class FlexGrid;

// Marks the rows of a FlexGrid's mark column with the mouse, on the release of a
// button over the grid:
// - a plain left click toggles the row clicked; a row it marks becomes the anchor, a
//   row it unmarks leaves no anchor;
// - a click with Shift, Ctrl or Alt marks the rows from the anchor towards the row
//   where the selection ends (the anchor itself excluded, rows already marked staying
//   marked), or from the first row when there is no anchor; the anchor stays;
// - a right click unmarks every row.
// The grid is hidden while many rows change, and gets the focus afterwards.
class GridMarking : public QObject {
    Q_OBJECT
public:
    // The grid must have its mark column.
    explicit GridMarking(FlexGrid *grid);

    // The row last marked by a plain click; 0 when there is none.
    int anchor() const { return anchor_; }
    // Forgets the anchor, as when the grid is filled anew.
    void resetAnchor() { anchor_ = 0; }

    // What a release does; the grid's releases come here.
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

signals:
    // After every change of marks the mouse made.
    void marksChanged();

private:
    void markRange(int to);
    void clearAll();

    FlexGrid *grid_;
    int anchor_ = 0;
};
