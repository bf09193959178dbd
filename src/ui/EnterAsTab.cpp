/*
 * Replaces each press of Return or Enter in a watched widget by a Tab press sent to the same
 * widget.
 */
#include "EnterAsTab.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

void EnterAsTab::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this filter too and goes on to the widget.
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
