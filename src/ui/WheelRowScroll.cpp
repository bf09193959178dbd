#include "WheelRowScroll.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

WheelRowScroll::WheelRowScroll(QAbstractItemView *grid) : QObject(grid)
{
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

void WheelRowScroll::attach(QAbstractItemView *grid)
{
    new WheelRowScroll(grid);
}

void WheelRowScroll::scroll(QAbstractItemView *grid, int delta)
{
    QScrollBar *bar = grid->verticalScrollBar();
    const int top = bar->value();
    if (delta < 0) {
        // The first row below the top that is not wholly in view is the one to uncover.
        const int rows = grid->model() ? grid->model()->rowCount(grid->rootIndex()) : 0;
        const QRect view = grid->viewport()->rect();
        int step = 1;
        for (int r = top; r < rows; ++r) {
            const QRect cell = grid->visualRect(grid->model()->index(r, 0, grid->rootIndex()));
            if (!view.contains(QRect(view.left(), cell.top(), 1, cell.height()))) {
                step = r == rows - 1 ? 2 : 1;
                break;
            }
        }
        bar->setValue(top + step); // the bar's own limit applies
    } else if (top > 0) {
        bar->setValue(top - 1);
    }
}

bool WheelRowScroll::eventFilter(QObject *watched, QEvent *event)
{
    // Events still come while the grid is destroyed (the focus leaves it from ~QWidget).
    // By then its dynamic type is no longer a view, so the cast fails; a static one
    // would be undefined behaviour.
    auto *grid = qobject_cast<QAbstractItemView *>(parent());
    if (!grid)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        hooked_ = true;
        break;
    case QEvent::FocusOut:
        if (watched == grid)
            hooked_ = false;
        break;
    case QEvent::Wheel:
        if (hooked_ && watched == grid->viewport()) {
            scroll(grid, static_cast<QWheelEvent *>(event)->angleDelta().y());
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
