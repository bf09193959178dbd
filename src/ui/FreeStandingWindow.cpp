/*
 * Records whether a close went through, for singleInstance to check.
 */
#include "FreeStandingWindow.h"

#include "WindowHelpers.h"

#include <QCloseEvent>

FreeStandingWindow::FreeStandingWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CenterInMDIOnFirstShow(this);
}

void FreeStandingWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Read after the base handler, which accepts the event.
    closed_ = event->isAccepted();
}
