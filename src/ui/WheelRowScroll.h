#pragma once

#include <QObject>

class QAbstractItemView;

// Makes the mouse wheel scroll a grid by whole rows: one row per notch, two when the
// row to uncover is the last. It takes over a grid from the first click in it until
// the grid loses the focus; in between, the grid scrolls as it always does. The filter
// is the grid's child and leaves the grid alone once the grid's destruction has begun.
class WheelRowScroll : public QObject {
public:
    static void attach(QAbstractItemView *grid);

    // One notch: down when delta < 0, else up.
    static void scroll(QAbstractItemView *grid, int delta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelRowScroll(QAbstractItemView *grid);
    bool hooked_ = false;
};
