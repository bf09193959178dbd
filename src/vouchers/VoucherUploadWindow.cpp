/*
 * Drives the window that lists vouchers, exports them to a workbook and hands them to the upload
 * panel. The constructor builds and wires the parts; the first show event checks the settings,
 * then either fills the department tree or closes the window. Listing passes the date range and
 * ticked departments to logic_, and showEntries stores the result in entries_ and the grid
 * together: the export reads the grid, the upload panel gets entries_. The flags uploadOpen_ and
 * exporting_ say what is under way, and updateControls turns them into button states, so it must
 * be called after either changes.
 */
#include "VoucherUploadWindow.h"

#include "BusyOverlay.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "Database.h"
#include "DepartmentTickRules.h"
#include "DepartmentTree.h"
#include "FlexGrid.h"
#include "Prompt.h"
#include "Session.h"
#include "TickTree.h"
#include "VoucherUploadPanel.h"
#include "VoucherWorkbook.h"
#include "WaitCursor.h"
#include "Workbook.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace L = VoucherImportLayout;

namespace {

// Texts widen their columns by this much beyond their own width.
constexpr int ColumnMarginTwips = 90;

// The headings, rows and widths of a grid as they stand.
VoucherWorkbook::GridCopy copyOf(const FlexGrid &grid)
{
    VoucherWorkbook::GridCopy copy;
    copy.headings = grid.rowTexts(0);
    // Row 0 is the heading row, so data starts at 1 and grid row r ends up at rows[r - 1]. Columns
    // of width 0 are copied as well; leaving them out is up to the function that builds the sheet.
    for (int r = 1; r < grid.rows(); ++r)
        copy.rows << grid.rowTexts(r);
    for (int c = 0; c < grid.cols(); ++c)
        copy.widthsTwips << grid.colWidthTwips(c);
    return copy;
}

} // namespace

VoucherUploadWindow::VoucherUploadWindow(Session &session, QWidget *parent)
    : VoucherUploadWindow(session, VoucherUploadClient::Options::fromUserSettings(), parent)
{
}

// The widget pointers have no initial values, so each build function must run before anything uses
// what it sets. The connections at the end, for example, need upload_ from buildButtons.
VoucherUploadWindow::VoucherUploadWindow(Session &session, VoucherUploadClient::Options upload, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm财务凭证上传"));
    setWindowTitle(QStringLiteral("财务凭证上传"));

    const LoginContext &ctx = session.context();
    auto *statusBar = new WorkStatusBar(this, ctx.gUserName, ctx.gDeptName, ctx.gPostName);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));

    auto *panels = new QHBoxLayout;
    panels->addWidget(buildChoice());
    auto *right = new QVBoxLayout;
    right->addWidget(buildList(), 1);
    right->addWidget(buildButtons());
    panels->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addWidget(buildTitle());
    main->addLayout(panels, 1);
    main->addWidget(statusBar);

    // The upload panel floats over the window, outside the layout; the list can be
    // neither listed again nor exported while it is open.
    uploadPanel_ = new VoucherUploadPanel(session, upload, this);
    // The panel gets entries_ as it stands at the moment of the click, an empty list included.
    connect(upload_, &QPushButton::clicked, this, [this] { uploadPanel_->open(entries_); });
    connect(uploadPanel_, &VoucherUploadPanel::opened, this, [this] {
        uploadOpen_ = true;
        updateControls();
    });
    connect(uploadPanel_, &VoucherUploadPanel::closed, this, [this] {
        uploadOpen_ = false;
        updateControls();
    });
    // After an upload the entries leave the list, so the same ones can be neither exported nor
    // sent again from here until the user lists them anew.
    connect(uploadPanel_, &VoucherUploadPanel::uploaded, this, &VoucherUploadWindow::clearEntries);

    resize(1000, 640);
    CenterInMDIOnFirstShow(this);
}

QWidget *VoucherUploadWindow::buildTitle()
{
    auto *panel = named<QWidget>(this, QStringLiteral("Picture1"));
    auto *title = named<QLabel>(panel, QStringLiteral("Label1(0)"), QStringLiteral("财务凭证上传处理"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    // Nothing shows the check of missing account mappings; its note stays hidden with it.
    auto *check = named<QCheckBox>(panel, QStringLiteral("Check2"), QStringLiteral("检查对应科目遗漏"));
    check->hide();
    auto *note = named<QLabel>(panel, QStringLiteral("Label1(4)"),
                               QStringLiteral("说明：凭证列表中字体为红色，表示第三方软件对应科目没有设置，所有凭证将不上传！"));
    note->setStyleSheet(QStringLiteral("color: red"));
    note->hide();
    connect(check, &QCheckBox::toggled, note, &QLabel::setVisible);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(title);
    row->addWidget(check);
    row->addWidget(note, 1);
    return panel;
}

// Sets the date boxes and the department tree with its helpers. The tree stays empty here;
// loadTree fills it once the settings have passed their check on the first show.
QWidget *VoucherUploadWindow::buildChoice()
{
    auto *panel = named<QWidget>(this, QStringLiteral("Picture2"));
    panel->setFixedWidth(300);
    // Read once, so that the proposed start and the end come from the same day even when the
    // window is built around midnight.
    const QDate today = QDate::currentDate();
    from_ = dateBox(panel, QStringLiteral("DTPicker1"), VoucherUpload::proposedStart(today));
    to_ = dateBox(panel, QStringLiteral("DTPicker2"), today);
    selectAll_ = named<QCheckBox>(panel, QStringLiteral("Check1"), QStringLiteral("全选"));
    tree_ = named<QTreeWidget>(panel, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    // The rules work on the tree through ticks_, so the TickTree has to exist before them.
    ticks_ = new TickTree(tree_);
    rules_ = new DepartmentTickRules(tree_, ticks_);
    // clicked, not toggled: only the user's own tick of the box selects.
    connect(selectAll_, &QCheckBox::clicked, rules_, &DepartmentTickRules::selectAll);

    auto *dates = new QHBoxLayout;
    dates->addWidget(named<QLabel>(panel, QStringLiteral("Label1(7)"), QStringLiteral("从")));
    dates->addWidget(from_, 1);
    dates->addWidget(named<QLabel>(panel, QStringLiteral("Label1(8)"), QStringLiteral("至")));
    dates->addWidget(to_, 1);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(named<QLabel>(panel, QStringLiteral("Label1(6)"), QStringLiteral("请设定凭证日期范围")));
    column->addLayout(dates);
    column->addWidget(named<QLabel>(panel, QStringLiteral("Label1(1)"), QStringLiteral("请选择部门")));
    column->addWidget(selectAll_);
    column->addWidget(tree_, 1);
    return panel;
}

QWidget *VoucherUploadWindow::buildList()
{
    listPanel_ = named<QWidget>(this, QStringLiteral("Picture3"));
    auto *title = named<QLabel>(listPanel_, QStringLiteral("Label1(2)"), QStringLiteral("待上传财务凭证列表"));
    title->setAlignment(Qt::AlignCenter);
    status_ = named<QLabel>(listPanel_, QStringLiteral("Label1(3)"), QStringLiteral("部门"));
    grid_ = named<FlexGrid>(listPanel_, QStringLiteral("MSFlexGrid1"));
    grid_->setFormatString(L::formatString());
    grid_->setRowAlignment(0, FlexGrid::CenterCenter);
    // Width 0 puts these two columns out of sight but keeps them in the grid, so the column
    // numbers still match the import layout.
    grid_->setColWidthTwips(L::Spare, 0);
    grid_->setColWidthTwips(L::SourceId, 0);
    // A click on a data row selects it from column 0 to the last visible column, whichever cell
    // was hit. Row 0 holds the headings and is ignored.
    connect(grid_, &FlexGrid::cellClicked, this, [this](int row, int) {
        if (row < 1)
            return;
        grid_->setCurrentCell(row, 0);
        grid_->setSelectionEnd(row, L::LastVisibleColumn);
    });
    // Kept out of the layout and hidden: it serves only as the source of the headings and column
    // widths that writeWorkbook copies for the cash-flow sheet.
    cashFlow_ = named<FlexGrid>(listPanel_, QStringLiteral("MSFlexGrid2"));
    cashFlow_->setFormatString(CashFlowImportLayout::formatString());
    cashFlow_->setRowAlignment(0, FlexGrid::CenterCenter);
    cashFlow_->hide();

    auto *column = new QVBoxLayout(listPanel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title);
    column->addWidget(status_);
    column->addWidget(grid_, 1);
    return listPanel_;
}

QWidget *VoucherUploadWindow::buildButtons()
{
    // Kept in a member because updateControls disables the bar as a whole. The upload button is
    // not connected here, since the panel it opens is made later, in the constructor.
    auto *bar = buttonBar_ = named<QWidget>(this, QStringLiteral("Picture4"));
    list_ = named<QPushButton>(bar, QStringLiteral("Command1"), QStringLiteral("凭证列表"));
    export_ = named<QPushButton>(bar, QStringLiteral("Command7"), QStringLiteral("导出Excel"));
    upload_ = named<QPushButton>(bar, QStringLiteral("Command3"), QStringLiteral("上传"));
    exit_ = named<QPushButton>(bar, QStringLiteral("Command2"), QStringLiteral("退出"));
    progress_ = named<QProgressBar>(bar, QStringLiteral("ProgressBar1"));
    progress_->hide();
    connect(list_, &QPushButton::clicked, this, &VoucherUploadWindow::listVouchers);
    connect(export_, &QPushButton::clicked, this, &VoucherUploadWindow::exportWorkbook);
    connect(exit_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(list_);
    buttons->addWidget(export_);
    buttons->addWidget(upload_);
    buttons->addStretch(1);
    buttons->addWidget(exit_);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(buttons);
    column->addWidget(progress_);
    column->addWidget(named<QLabel>(
        bar, QStringLiteral("Label1(5)"),
        QStringLiteral("重要说明：凭证数据上传前，请确保第三方财务软件所需科目都已建立对照表，否则会出现数据遗漏情况！")));
    return bar;
}

void VoucherUploadWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Switching between child windows shows nothing new: the settings and the tree are
    // read once per opening.
    if (!activated_) {
        // Set before the call, because firstActivation may show a message, and another show event
        // arriving meanwhile must not start it a second time.
        activated_ = true;
        firstActivation();
    }
}

// Has three outcomes: with no refusal the tree is loaded and the window stays; with a refusal its
// text is shown and the window closes; if the check itself fails, the window closes too.
void VoucherUploadWindow::firstActivation()
{
    Prompt &prompt = session_.prompt();
    QString refusal;
    if (attempt(prompt, [&] { refusal = logic_.checkSettings(); }, DbErrorForm::Coded)) {
        if (refusal.isEmpty()) {
            loadTree();
            return;
        }
        prompt.message(refusal, VoucherUpload::title(), Prompt::Icon::Information);
    }
    // Closed one turn later: the window is still being shown.
    QTimer::singleShot(0, this, [this] { closeWorkWindow(this); });
}

void VoucherUploadWindow::loadTree()
{
    DepartmentTree::Options options;
    options.rule = DepartmentTree::RowRule::OpenParent;
    options.order = DepartmentTree::Order::ByCodeLength;
    options.subDepartmentPicture = 2;
    options.removeLineBreaks = true;
    options.expandFirst = true;
    attempt(session_.prompt(), [&] { DepartmentTree::FillDepartmentTree(tree_, session_.db(), options); },
            DbErrorForm::Coded);
    // Comes after the fill, since the ticks can only be cleared on nodes that exist. The result of
    // the attempt is not looked at, so ticks and rules are put in their starting state in either
    // case.
    ticks_->setAll(false);
    rules_->reset();
}

// Empties both together, because entry i of entries_ belongs to grid row i + 1 and one without the
// other would break that match.
void VoucherUploadWindow::clearEntries()
{
    entries_.clear();
    grid_->clearRows();
}

void VoucherUploadWindow::listVouchers()
{
    Prompt &prompt = session_.prompt();
    // Read once, so the range that is checked is also the range that is queried.
    const QDate from = from_->date(), to = to_->date();
    if (const QString refusal = VoucherUpload::rangeRefusal(from, to); !refusal.isEmpty()) {
        prompt.message(refusal, VoucherUpload::title(), Prompt::Icon::Information);
        // The focus goes to the end date, ready for the user to correct the range.
        to_->setFocus();
        return;
    }
    QList<IncomeVoucherConversion::Department> departments;
    // Only code and name of each ticked node are taken along. With nothing ticked the list stays
    // empty and is passed on as it is; this method does not refuse it.
    for (const QTreeWidgetItem *node : ticks_->ticked()) {
        const DepartmentTree::Picked d = DepartmentTree::picked(node);
        departments.append({d.code, d.name});
    }

    // Declared outside the lambda because leftOut is still needed after the attempt has ended.
    IncomeVoucherConversion::Result result;
    // The wait panel and cursor are gone before a failure is shown.
    const bool listed = attempt(
        prompt,
        [&] {
            WaitCursor wait;
            status_->setText(VoucherUpload::readingText());
            const BusyOverlay busy(listPanel_, QStringLiteral("Picture6"),
                                   QStringLiteral("正在提取凭证数据，请稍等......"), QStringLiteral("Label4"));
            clearEntries();
            result = logic_.list(departments, from, to);
            showEntries(result.entries);
        },
        DbErrorForm::Coded);
    if (!listed) {
        // The list was emptied first: nothing half-built stays to be exported or uploaded.
        status_->setText(VoucherUpload::countText(0));
        return;
    }
    // Told last, when the list is already on screen and the wait panel is gone. The entries that
    // were found stay listed.
    if (!result.leftOut.isEmpty())
        prompt.message(IncomeVoucherConversion::leftOutText(result.leftOut), VoucherUpload::title(),
                       Prompt::Icon::Information);
}

void VoucherUploadWindow::showEntries(const QList<VoucherEntry> &entries)
{
    entries_ = entries;
    // The rows are made from entries_ in its own order, which keeps one data row per entry.
    grid_->setRows(entryRows(entries_));
    // Data rows run from 1 to rows() - 1. Three entries give 1 to 3, but an empty list would give
    // 1 to 0, so widening is skipped then.
    if (!entries_.isEmpty())
        grid_->widenColumnsToText(1, grid_->rows() - 1, ColumnMarginTwips, grid_->font(), 0, L::LastVisibleColumn);
    status_->setText(VoucherUpload::countText(int(entries_.size())));
}

void VoucherUploadWindow::exportWorkbook()
{
    if (entries_.isEmpty())
        return;
    // Covers the file dialog as well as the writing. Both branches below run on to the reset; a
    // return between the two would leave the buttons hidden.
    exporting_ = true;
    updateControls();
    const QString chosen = session_.prompt().saveFileName(
        QString(), VoucherWorkbook::proposedFileName(from_->date(), to_->date()), VoucherWorkbook::fileFilter());
    // An empty name means that the user left the dialog without choosing; nothing is written.
    if (chosen.isEmpty())
        session_.prompt().message(VoucherWorkbook::cancelledText(), VoucherUpload::title(),
                                  Prompt::Icon::Information);
    else
        writeWorkbook(VoucherWorkbook::workbookPath(chosen));
    exporting_ = false;
    updateControls();
}

void VoucherUploadWindow::writeWorkbook(const QString &path)
{
    WaitCursor wait;
    // The grid's row count includes the heading. For 1200 entries the range is 0 to 1201; the
    // callback hears 1 to 1200 and moves the bar at 500 and 1000, and the setValue after the loop
    // fills it.
    progress_->setRange(0, grid_->rows());
    progress_->setValue(0);
    progress_->show();
    // Draws at once: the work below does not return to the event loop, so an ordinary update would
    // wait until it is over.
    progress_->repaint();
    constexpr int RowsPerRepaint = 500;
    const WorkbookSheet vouchers = VoucherWorkbook::voucherSheet(copyOf(*grid_), [this](int row) {
        if (row % RowsPerRepaint == 0) {
            progress_->setValue(row);
            progress_->repaint();
        }
    });
    progress_->setValue(grid_->rows());
    const WorkbookSheet cashFlow = VoucherWorkbook::cashFlowSheet(copyOf(*cashFlow_));
    // The sheets are passed by address, so both locals must stay alive until the call returns.
    // Their order here is vouchers first, cash flow second.
    const WorkbookResult written = Workbook::write(path, {&vouchers, &cashFlow});
    progress_->hide();
    if (written)
        session_.prompt().message(VoucherWorkbook::writtenText(), VoucherUpload::title(), Prompt::Icon::Information);
    else
        showErrorParts(session_.prompt(), QString(), written.error, DbErrorForm::Coded);
}

// While an export runs its buttons and the list's are out of sight.
void VoucherUploadWindow::updateControls()
{
    // Both states are worked out anew from the flags, so repeated calls do no harm. An open upload
    // panel disables the whole bar, while an export only hides three of its buttons.
    buttonBar_->setEnabled(!uploadOpen_);
    for (QPushButton *b : {list_, exit_, export_})
        b->setVisible(!exporting_);
}

