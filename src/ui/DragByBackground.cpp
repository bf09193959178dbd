/*
 * An event filter on the panel turns press, move and release into moves of the panel, with the
 * held point as the state between them.
 */
#include "DragByBackground.h"

#include <QMouseEvent>
#include <QWidget>

void DragByBackground::attach(QWidget *panel)
{
    new DragByBackground(panel);
}

DragByBackground::DragByBackground(QWidget *panel) : QObject(panel), panel_(panel)
{
    panel->installEventFilter(this);
}

bool DragByBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != panel_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        dragging_ = true;
        grip_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        return true;
    case QEvent::MouseMove:
        if (!dragging_)
            return false;
        // Held at (10, 5) with the pointer now at (13, 9), the panel moves by (3, 4).
        panel_->move(panel_->pos() + static_cast<QMouseEvent *>(event)->position().toPoint() - grip_);
        return true;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return false;
    default:
        return false;
    }
}
