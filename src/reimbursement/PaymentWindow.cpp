/*
 * Runs the cashier's payment window: a filter bar picks a department and cut-off day, and
 * refresh() passes both to three list panels, one per payment method. The panels report back
 * through signals, which connectSignals() ties to the handlers for a form's detail, its return,
 * the bank file and the sheet query. The panel array is indexed by the numeric value of
 * PaymentMethod, the tab strip and stack by position, and both follow one order. Choosing a
 * department only stores its code; the lists change when refresh() runs.
 */
#include "PaymentWindow.h"

#include "AttachmentWindow.h"
#include "BankFileWriter.h"
#include "Controls.h"
#include "Database.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "DragByBackground.h"
#include "DropUpTree.h"
#include "FlexGrid.h"
#include "FormLines.h"
#include "FreeStandingWindow.h"
#include "PaymentListPanel.h"
#include "PaymentSheetWindow.h"
#include "Prompt.h"
#include "ReturnReasonPanel.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// This order fixes the order of tabs and stack pages. Each value also serves as index into
// panels_, which has three places, so a further method needs a larger array as well.
constexpr std::array Methods{PaymentMethod::Cash, PaymentMethod::Cheque, PaymentMethod::Online};
// The detail panel's size in twips.
constexpr int DetailWidthTwips = 13590;
// With 1440 twips to the inch, the panel comes to 906 by 510 pixels at 96 dpi (13590 / 15 and 7650
// / 15).
constexpr int DetailHeightTwips = 7650;
constexpr int WidenMarginTwips = 90;

} // namespace

// Builds the controls first and wires them afterwards, because connectSignals() uses the tree, the
// panels, the reason panel and the detail grid, and these pointers have no value until their
// builders ran. The department tree is filled last, after the connection check, since it needs the
// database.
PaymentWindow::PaymentWindow(Session &session, VoucherPrintRequest &vouchers, QWidget *parent)
    : QWidget(parent), session_(session), vouchers_(vouchers)
{
    setObjectName(QStringLiteral("frm报销支付确认"));
    setWindowTitle(QStringLiteral("报销支付确认"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));

    QWidget *filterBar = buildFilterBar();
    tabs_ = named<QTabBar>(this, QStringLiteral("TabStrip1"));
    stack_ = new QStackedWidget(this);
    // Tab and page are added in the same pass, so tab index and stack index agree. QTabBar makes
    // its first tab current while nothing is connected yet; the stack shows its first page by
    // itself too, so both start on cash.
    for (PaymentMethod m : Methods) {
        auto *panel = new PaymentListPanel(session_, m, vouchers, stack_);
        panel->setObjectName(QStringLiteral("Picture3(%1)").arg(int(m)));
        panels_[int(m)] = panel;
        tabs_->addTab(PaymentLists::caption(m));
        stack_->addWidget(panel);
    }
    auto *bottomBar = named<QWidget>(this, QStringLiteral("Picture2(1)"));
    bottomBar->setFixedHeight(4);
    auto *status = new WorkStatusBar(this, session.context().gDeptName, session.context().gPostName);
    status->setObjectName(QStringLiteral("StatusBar1"));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 0);
    main->setSpacing(2);
    main->addWidget(filterBar);
    main->addWidget(tabs_);
    main->addWidget(stack_, 1);
    main->addWidget(bottomBar);
    main->addWidget(status);

    // Neither this panel nor the reason panel joins the layout: they float over the lists and are
    // positioned by hand each time they open.
    detail_ = buildDetailPanel();
    reason_ = new ReturnReasonPanel(this);
    connectSignals();
    resize(1200, 720);
    maximiseWhenActivated(this);

    // The shared connection may have dropped while the window was closed.
    if (!session_.db().reconnect())
        session_.prompt().message(session_.db().lastError(), QString(), Prompt::Icon::None);
    loadDepartments();
}

// Creates the filter controls that refresh() reads. The department box is read-only, so its text
// changes through the tree and stays in step with the stored code. The cut-off day starts as
// today.
QWidget *PaymentWindow::buildFilterBar()
{
    auto *bar = named<QWidget>(this, QStringLiteral("Picture2(0)"));
    departmentBox_ = named<QLineEdit>(bar, QStringLiteral("Text10"));
    departmentBox_->setReadOnly(true);
    departmentBox_->setMinimumWidth(220);
    treeButton_ = named<QPushButton>(bar, QStringLiteral("Command11"));
    // The tree drops down from the box over the lists.
    tree_ = (new DropUpTree(this, departmentBox_, treeButton_, DropUpTree::Opens::Down))->tree();
    tree_->resize(320, 360);
    allDepartments_ = named<QCheckBox>(bar, QStringLiteral("Check1"), QStringLiteral("全部部门"));
    cutOff_ = dateBox(bar, QStringLiteral("DTPicker4"), QDate::currentDate());
    refresh_ = named<QPushButton>(bar, QStringLiteral("Command12"), QStringLiteral("刷新"));
    close_ = named<QPushButton>(bar, QStringLiteral("Command13"), QStringLiteral("退出"));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 20, 2);
    row->addWidget(new QLabel(QStringLiteral("部门"), bar));
    row->setSpacing(4);
    row->addWidget(departmentBox_);
    row->addWidget(treeButton_);
    row->addWidget(allDepartments_);
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("截止日期"), bar));
    row->addWidget(cutOff_);
    row->addWidget(refresh_);
    row->addStretch();
    row->addWidget(close_);
    return bar;
}

// Builds the floating panel once, hidden. Both close buttons merely hide it, so showDetail()
// refills the same grid for the next form.
QFrame *PaymentWindow::buildDetailPanel()
{
    auto *panel = named<QFrame>(this, QStringLiteral("Picture5"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    lines_ = named<FlexGrid>(panel, QStringLiteral("MSFlexGrid4"));
    lines_->setFormatString(FormLines::formatString());
    lines_->setRowAlignment(0, FlexGrid::CenterCenter);
    // Zero width hides the key column but keeps its place, so the FormLines column numbers still
    // match the grid.
    lines_->setColWidthTwips(FormLines::LineKey, 0);
    panel->resize(lines_->twipsToPixels(DetailWidthTwips), lines_->twipsToPixels(DetailHeightTwips));

    auto *caption = new QLabel(QStringLiteral("报销单明细"), panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *closeIcon = named<QToolButton>(panel, QStringLiteral("Image5(0)"));
    closeIcon->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeIcon->setAutoRaise(true);
    auto *closeButton = named<QPushButton>(panel, QStringLiteral("Command24"), QStringLiteral("关闭"));
    // The list type is spelled out because the two buttons have different classes and share only
    // the base QAbstractButton.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{closeIcon, closeButton})
        connect(b, &QAbstractButton::clicked, panel, &QWidget::hide);

    auto *head = new QHBoxLayout;
    head->addWidget(caption);
    head->addStretch();
    head->addWidget(closeIcon);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(closeButton);
    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(head);
    layout->addWidget(lines_, 1);
    layout->addLayout(foot);

    DragByBackground::attach(panel);
    panel->hide();
    return panel;
}

// Connects every control once. Each list's lambdas capture their own panel pointer by value, so a
// handler knows which list asked without consulting the current tab.
void PaymentWindow::connectSignals()
{
    connect(tree_, &QTreeWidget::itemClicked, this, &PaymentWindow::chooseDepartment);
    // Qt reports a single click before the double click, so the department may be chosen already;
    // choosing it again changes nothing. The code must be set before refresh() reads it.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        chooseDepartment(node);
        refresh();
        tree_->hide();
    });
    connect(allDepartments_, &QCheckBox::toggled, this, &PaymentWindow::onAllDepartments);
    connect(refresh_, &QPushButton::clicked, this, &PaymentWindow::refresh);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    for (PaymentListPanel *panel : panels_) {
        connect(panel, &PaymentListPanel::detailRequested, this,
                [this, panel](int row) { showDetail(panel, row); });
        connect(panel, &PaymentListPanel::returnRequested, this, [this, panel] {
            // Centred at each opening because the window may have been resized. In a window of
            // 1200 by 720 with a panel of 349 by 147, the corner lands at 425, 286.
            reason_->move((width() - reason_->width()) / 2, (height() - reason_->height()) / 2);
            reason_->open(panel->method());
        });
        connect(panel, &PaymentListPanel::bankFileRequested, this, [this, panel] { writeBankFile(panel); });
        connect(panel, &PaymentListPanel::sheetsRequested, this, [this, panel] { openSheets(panel->method()); });
    }
    connect(reason_, &ReturnReasonPanel::confirmed, this, &PaymentWindow::writeReturn);
    connect(lines_, &FlexGrid::cellClicked, this, &PaymentWindow::onDetailClick);
}

// The outcome of attempt() is not looked at, so the window still opens when the tree could not be
// filled.
void PaymentWindow::loadDepartments()
{
    DepartmentTree::Options options;
    options.rule = DepartmentTree::RowRule::LatestParent;
    options.order = DepartmentTree::Order::ByDisplayPosition;
    attempt(session_.prompt(), [&] { DepartmentTree::FillDepartmentTree(tree_, session_.db(), options); });
}

// Takes the name for display and the code for the query from the same node; without a node the
// earlier choice stays.
void PaymentWindow::chooseDepartment(QTreeWidgetItem *node)
{
    if (!node)
        return;
    departmentBox_->setText(node->text(0));
    departmentCode_ = DepartmentTree::picked(node).code;
}

// Ticking the box leaves departmentCode_ alone, so clearing it again returns to the department
// chosen before. The lists keep their content until the next refresh.
void PaymentWindow::onAllDepartments()
{
    updateControls();
    tree_->hide();
}

void PaymentWindow::updateControls()
{
    // All departments leave none to choose.
    treeButton_->setEnabled(!allDepartments_->isChecked());
}

// Reloads the lists in the order cash, cheque, online. If cheque fails, cash already shows the new
// filter while online still shows the old one.
void PaymentWindow::refresh()
{
    const bool all = allDepartments_->isChecked();
    if (!all && departmentCode_.isEmpty()) {
        session_.prompt().message(QStringLiteral("请选择部门"), QString(), Prompt::Icon::Warning);
        return;
    }
    // No value means every department. An empty code never gets this far, because the check above
    // asks for a choice first.
    const std::optional<QString> department = all ? std::nullopt : std::optional<QString>(departmentCode_);
    // A list that failed to reload keeps its marks, and so its total; the lists after
    // it are left as they are, so one failure shows one box.
    for (PaymentListPanel *panel : panels_) {
        if (!panel->load(department, cutOff_->date()))
            break;
    }
}

// Reads the form's lines into a local list before touching the grid, so a failed load leaves the
// panel as it was. The row's data holds the form ID, and the heading supplies three texts that are
// passed along for every line.
void PaymentWindow::showDetail(PaymentListPanel *panel, int row)
{
    const qint64 formId = panel->grid()->rowData(row);
    const QStringList heading = panel->detailHeading(row);
    QList<FormLines::Line> lines;
    {
        WaitCursor wait;
        if (!attempt(session_.prompt(), [&] { lines = FormLines::load(session_.db(), formId); }))
            return;
    }
    // Lines are numbered from 1 and the totals row comes last. With one fixed row and two lines,
    // the lines stand in rows 1 and 2 and the totals in row 3; a form without lines shows the
    // totals alone.
    QList<QStringList> rows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << FormLines::cells(lines[i], int(i + 1), {heading[0], heading[1], heading[2]});
    rows << FormLines::totalsCells(FormLines::totalsOf(lines));
    // Painting is held back until the rows, keys, pictures and widths are all in place. Nothing
    // may return before it is switched on again, or the grid would stay frozen.
    lines_->setUpdatesEnabled(false);
    lines_->setRows(std::move(rows));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int r = lines_->fixedRows() + int(i);
        // The line's ID is kept with the row, and onDetailClick() passes it to the attachment
        // window.
        lines_->setRowData(r, lines[i].id);
        lines_->setCellPicture(r, FormLines::Attachment, FlexGrid::Picture::Attachment);
    }
    // A claim date with its time is wider than the heading.
    lines_->widenColumnsToText(lines_->fixedRows(), lines_->rows() - 1, WidenMarginTwips, font(), 0,
                               FormLines::Attachment);
    lines_->setUpdatesEnabled(true);

    // Placed anew at each showing, so a panel dragged aside comes back to the middle, and raised
    // above the lists.
    detail_->move((width() - detail_->width()) / 2, (height() - detail_->height()) / 2);
    detail_->show();
    detail_->raise();
}

// Clicks on the heading rows do nothing. The attachment window runs modally, and the clicked row
// is selected after it closes, as it is for a click on any other column.
void PaymentWindow::onDetailClick(int row, int col)
{
    if (row < lines_->fixedRows())
        return;
    // Only line rows carry the picture; the totals row has none and no line.
    if (col == FormLines::Attachment && lines_->cellPicture(row, col) == FlexGrid::Picture::Attachment) {
        AttachmentWindow attachments(session_, lines_->rowData(row), AttachmentWindow::Mode::Review, this);
        attachments.exec();
    }
    lines_->setCurrentCell(row, 0);
    // The selection leaves out the last two columns: with 12 columns it runs from 0 to 9.
    lines_->setSelectionEnd(row, lines_->cols() - 3);
}

// The list arrives with the signal, so switching tabs while the reason panel is open does not
// redirect the return to another list.
void PaymentWindow::writeReturn(PaymentMethod list, const QString &reason)
{
    // A blank reason or a failed write keeps the panel open with the reason, to try
    // again; a form that went back, or may no longer go back, is done with.
    if (panels_[int(list)]->returnCurrentForm(reason) != PaymentListPanel::ReturnEnd::NotWritten)
        reason_->hide();
}

void PaymentWindow::writeBankFile(const PaymentListPanel *panel)
{
    // An empty number means this list has no confirmed sheet to write a file for.
    if (panel->lastSheetNumber().isEmpty())
        return;
    // Every list's file is stamped with the cash list's payment date and time.
    const QDateTime stamp = panels_[int(PaymentMethod::Cash)]->paymentDate();
    // The settings are read on each call, so a change to them applies to the next file.
    const BankFiles files(session_.db(), BankFileSettings::fromUserSettings());
    BankFileWriter::writeSheet(session_, files, panel->lastSheetNumber(), panel->method(),
                               BankFiles::confirmationStamp(stamp));
}

void PaymentWindow::openSheets(PaymentMethod method)
{
    // The same window the menu opens, preset to this list's method.
    PaymentSheetWindow &sheets = singleInstance<PaymentSheetWindow>(session_, vouchers_);
    // The method is set before the window is shown, so it appears with the filter already in
    // place.
    sheets.openFor(method);
    showChildWindow(this, &sheets);
}
