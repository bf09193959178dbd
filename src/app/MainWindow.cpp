#include "MainWindow.h"

#include "AppInfo.h"

#include <QMdiArea>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(AppInfo::title());
    setCentralWidget(mdi_);
    resize(1200, 800);
}
