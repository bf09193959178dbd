#pragma once

#include <QString>

class QFrame;
class QWidget;

// A boxed notice ("正在处理,请稍等......") centred over a widget for the lifetime of the
// object, taken down however the scope is left. It is painted at once: the action it
// announces runs on the UI thread, so no event loop turns until the action ends.
class BusyOverlay {
public:
    // textName: the objectName of the notice's text, where it has one of its own.
    BusyOverlay(QWidget *over, const QString &objectName, const QString &text, const QString &textName = QString());
    ~BusyOverlay();
    BusyOverlay(const BusyOverlay &) = delete;
    BusyOverlay &operator=(const BusyOverlay &) = delete;

private:
    QFrame *frame_;
};
