#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets a floating panel be moved with the mouse by its background: a button pressed on
// the panel itself (not on one of its controls) takes hold of the point under the
// pointer, which then follows the pointer until the button is released. The panel may
// be moved anywhere, also partly out of its parent.
class DragByBackground : public QObject {
public:
    static void attach(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DragByBackground(QWidget *panel);
    QWidget *panel_;
    bool dragging_ = false;
    QPoint grip_; // the point held, in the panel's coordinates
};
