#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: a frame whose children are the work windows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return mdi_; }

private:
    QMdiArea *mdi_;
};
