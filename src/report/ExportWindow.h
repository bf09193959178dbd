#pragma once

#include "FreeStandingWindow.h"

#include <QPointer>

class FlexGrid;
class QCheckBox;
class QLineEdit;
class QToolBar;
class Session;

// frmToExcel: writes the chosen columns of a work window's grid, under a title, into a
// named sheet of a workbook file. A caller takes the one window, optionally sets the
// subtitle, calls setGrid with its grid and shows it:
//
//     ExportWindow &w = ExportWindow::instance(session);
//     w.setSubtitle(...);
//     w.setGrid(grid, sheetName, title);
//     w.show();
//
// The window is free-standing, so log-off leaves it open. It reads the grid again when
// the export starts; if the grid's window has been closed by then, the export is refused.
class ExportWindow : public FreeStandingWindow {
    Q_OBJECT
public:
    explicit ExportWindow(Session &session);

    // The program's one export window, made on first use; closing it discards it.
    static ExportWindow &instance(Session &session);

    // Takes the grid to export and fills the column chooser from it, every column with
    // a heading marked; sets the title and sheet-name boxes.
    void setGrid(FlexGrid *grid, const QString &sheetName, const QString &title);
    // The line under the title (cell A2); kept until the window is closed.
    void setSubtitle(const QString &text) { subtitle_ = text; }
    const QString &subtitle() const { return subtitle_; }

private:
    QToolBar *buildToolbar();
    QWidget *buildFilePanel(); // the file path, the title and the sheet name
    void markCurrentColumn();
    void unmarkCurrentColumn();
    void chooseFile();
    void exportGrid();
    // Writes the sheet; on false `error` says why (empty when the user was already told).
    bool To_Execl(FlexGrid *grid, const QString &title, const QString &sheetName, QString &error);
    QList<bool> marks() const;

    Session &session_;
    QPointer<FlexGrid> source_; // the caller's grid; null once its window is gone
    QString subtitle_;
    FlexGrid *chooser_;     // Grid1
    QLineEdit *path_;       // Text1(0)
    QLineEdit *title_;      // Text1(1)
    QLineEdit *sheetName_;  // Text1(2)
    QCheckBox *openAfter_;  // Check1
};
