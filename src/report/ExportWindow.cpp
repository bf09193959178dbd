/*
 * Copies the marked columns of another window's grid into a workbook sheet. setGrid() mirrors the
 * source's headings into a two-row chooser, where a click marks a column and a double click clears
 * it. On export, exportGrid() checks the title and sheet name, then To_Execl() checks the path,
 * copies the source grid as it is at that moment and hands the copy with marks() to
 * GridExport::write(). Chooser and source are tied by column index alone, so mark i stands for
 * source column i.
 */
#include "ExportWindow.h"

#include "AppInfo.h"
#include "AutoFitColumns.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "GridExport.h"
#include "Prompt.h"
#include "Session.h"
#include "Shell.h"
#include "WaitCursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ExportGrid exportGridOf(const FlexGrid &grid)
{
    ExportGrid out;
    out.fixedRows = grid.fixedRows();
    out.rows.reserve(grid.rows());
    for (int r = 0; r < grid.rows(); ++r)
        out.rows << grid.rowTexts(r);
    for (int c = 0; c < grid.cols(); ++c)
        out.widthsTwips << grid.colWidthTwips(c);
    return out;
}

// Where the file dialog starts: the program's folder, or the user's documents when
// the program's folder cannot take files.
QString startFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    return QFileInfo(program).isWritable() ? program
                                           : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

ExportWindow::ExportWindow(Session &session) : session_(session)
{
    setObjectName(QStringLiteral("frmToExcel"));
    setWindowTitle(QStringLiteral("输出到Excel表"));

    QToolBar *toolbar = buildToolbar();
    QWidget *filePanel = buildFilePanel();
    chooser_ = named<FlexGrid>(this, QStringLiteral("Grid1"));
    // Row 0 holds the headings and row 1 the marks; there are no columns until setGrid() supplies
    // them.
    chooser_->setFixedRows(1);
    chooser_->setRowCount(2);
    chooser_->setColCount(0);
    connect(chooser_, &FlexGrid::cellClicked, this, &ExportWindow::markCurrentColumn);
    connect(chooser_, &FlexGrid::cellDoubleClicked, this, &ExportWindow::unmarkCurrentColumn);
    auto *status = named<QStatusBar>(this, QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(filePanel);
    layout->addWidget(chooser_, 1);
    layout->addWidget(status);
    resize(620, 330);
}

QToolBar *ExportWindow::buildToolbar()
{
    auto *toolbar = named<QToolBar>(this, QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction *exportAction = namedAction(toolbar, QStringLiteral("输出"), QStringLiteral("输出"),
                                        QStringLiteral("x-office-spreadsheet"), QStyle::SP_DialogSaveButton);
    QAction *closeAction = namedAction(toolbar, QStringLiteral("退出"), QStringLiteral("退出"),
                                       QStringLiteral("window-close"), QStyle::SP_DialogCloseButton);
    connect(exportAction, &QAction::triggered, this, &ExportWindow::exportGrid);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    return toolbar;
}

// Also sets path_, title_, sheetName_ and openAfter_, which have no initialisers, so the
// constructor calls this before anything can read them.
QWidget *ExportWindow::buildFilePanel()
{
    auto *panel = named<QWidget>(this, QStringLiteral("Picture1"));
    path_ = named<QLineEdit>(panel, QStringLiteral("Text1(0)"));
    title_ = named<QLineEdit>(panel, QStringLiteral("Text1(1)"));
    sheetName_ = named<QLineEdit>(panel, QStringLiteral("Text1(2)"));
    auto *browse = named<QToolButton>(panel, QStringLiteral("Command1"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(browse, &QToolButton::clicked, this, &ExportWindow::chooseFile);
    openAfter_ = named<QCheckBox>(panel, QStringLiteral("Check1"), QStringLiteral("输出时启动Microsoft Excel程序"));
    auto *form = new QGridLayout(panel);
    form->addWidget(new QLabel(QStringLiteral("Excel文件路径和名称"), panel), 0, 0);
    form->addWidget(path_, 0, 1);
    form->addWidget(browse, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("文档标题"), panel), 1, 0);
    form->addWidget(title_, 1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("工作表名称"), panel), 2, 0);
    form->addWidget(sheetName_, 2, 1, 1, 2);
    form->addWidget(openAfter_, 3, 1, 1, 2);
    return panel;
}

ExportWindow &ExportWindow::instance(Session &session)
{
    return singleInstance<ExportWindow>(session);
}

void ExportWindow::setGrid(FlexGrid *grid, const QString &sheetName, const QString &title)
{
    source_ = grid;
    // A null grid is accepted: the chooser is left without columns, and an export is then refused
    // in To_Execl().
    const int cols = grid ? grid->cols() : 0;
    chooser_->setColCount(0); // no mark alignment of an earlier grid stays
    chooser_->setColCount(cols);
    for (int i = 0; i < cols; ++i) {
        chooser_->setText(0, i, GridExport::chooserHeading(grid->text(0, i), grid->text(1, i), grid->fixedRows()));
        chooser_->setCellAlignment(0, i, grid->cellAlignment(0, i));
        chooser_->setColWidthTwips(i, grid->colWidthTwips(i));
        chooser_->setText(1, i, GridExport::mark());
    }
    AutoFitColumns(*chooser_, *this);
    // A separate pass after the fit, so that the zero width is the last one set. With chooser
    // headings "A", "" and "B", the middle column is hidden and loses its mark, and marks() gives
    // true, false, true.
    for (int i = 0; i < cols; ++i)
        if (chooser_->text(0, i).isEmpty()) { // nothing to name it by: neither shown nor exported
            chooser_->setColWidthTwips(i, 0);
            chooser_->setText(1, i, QString());
        }
    title_->setText(title);
    sheetName_->setText(sheetName);
}

void ExportWindow::markCurrentColumn()
{
    const int col = chooser_->col();
    chooser_->setText(1, col, GridExport::mark());
    // The centring outlasts unmarkCurrentColumn(), which clears only the text; it goes when
    // setGrid() rebuilds the columns. Marks set by setGrid() itself are not centred here.
    chooser_->setCellAlignment(1, col, FlexGrid::CenterCenter);
}

void ExportWindow::unmarkCurrentColumn()
{
    chooser_->setText(1, chooser_->col(), QString());
}

QList<bool> ExportWindow::marks() const
{
    QList<bool> out;
    // Whatever text stands in row 1 counts as a mark, so clearing a mark has to leave the cell
    // empty.
    for (int i = 0; i < chooser_->cols(); ++i)
        out << !chooser_->text(1, i).isEmpty();
    return out;
}

void ExportWindow::chooseFile()
{
    // Only .xlsx is offered: the old binary format cannot be written. An existing
    // workbook keeps its other sheets, so choosing it asks nothing.
    const QString chosen = session_.prompt().saveFileName(QStringLiteral("Excel文件路径和名称"), startFolder(),
                                                          QStringLiteral("Excel Flie (*.xlsx);;All flie (*)"),
                                                          Prompt::Overwrite::Allow);
    // An empty result means the dialog was cancelled, and the path already in the box stays. A
    // path typed by hand does not pass through here, which is why To_Execl() checks the box's text
    // itself.
    if (!chosen.isEmpty())
        path_->setText(GridExport::workbookPath(chosen));
}

void ExportWindow::exportGrid()
{
    Prompt &prompt = session_.prompt();
    if (const QString error = GridExport::textsError(title_->text(), sheetName_->text()); !error.isEmpty()) {
        prompt.message(error, AppInfo::title(), Prompt::Icon::None);
        return;
    }
    QString error;
    if (!To_Execl(source_, title_->text(), sheetName_->text(), error)) {
        prompt.message(QStringLiteral("输出到Execl失败: ") + error, AppInfo::title(), Prompt::Icon::Information);
        return;
    }
    // Both values are copied out before close(), because closing discards the window and its boxes
    // with it. The failures above return earlier, so the window stays open with its entries for
    // another try.
    const QString path = path_->text();
    const bool open = openAfter_->isChecked();
    close();
    if (open)
        openWrittenFile(session_.shell(), prompt, path);
}

bool ExportWindow::To_Execl(FlexGrid *grid, const QString &title, const QString &sheetName, QString &error)
{
    const QString path = path_->text();
    if (const QString pathError = GridExport::pathError(path); !pathError.isEmpty()) {
        session_.prompt().message(pathError, AppInfo::fileName(), Prompt::Icon::None);
        error.clear();
        return false;
    }
    // Null when the source's window has gone, since source_ is a QPointer, and also when setGrid()
    // was never called or was given null.
    if (!grid) {
        error = QStringLiteral("表格所在的窗口已经关闭，请重新打开该窗口再输出");
        return false;
    }
    // Starts after the two refusals, so the path message appears under the normal cursor, and ends
    // on return, before exportGrid() reports a failure.
    const WaitCursor wait;
    // The copy has to be complete before the progress dialog is used: setValue() on a modal dialog
    // processes events, so the source's window could change or close during the write. The raw
    // pointer is not used after this line.
    const ExportGrid table = exportGridOf(*grid);
    // Shown only when the export takes a while; one step beyond the rows keeps it up
    // while the file is written.
    QProgressDialog progress(QStringLiteral("正在输出到Excel表……"), QString(), 0, int(table.rows.size()) + 1, this);
    // Being modal lets setValue() repaint the dialog during the write, which runs on this thread,
    // and blocks this window so that a second export cannot start. The empty button text above
    // leaves out the cancel button.
    progress.setWindowModality(Qt::WindowModal);
    // marks() is evaluated before write() begins, so the column choice is fixed for the whole run.
    // The callback ignores its second argument because the dialog's range is already set: 40 rows
    // give a maximum of 41.
    error = GridExport::write(path, table, marks(), {title, subtitle_, sheetName, QDate::currentDate()},
                              [&progress](int done, int) { progress.setValue(done); });
    return error.isEmpty();
}
