/*
 * Runs the bonus payment window, which has two faces: paying ticked sheets, and looking through
 * issues already paid. Ticked sheets become a payment list in list_, listGrid_ shows it, and edits
 * go through one floating editor back into list_ before confirm() hands sheets and rows to
 * BonusConfirmation. The paid view goes from a range of days to issues, then to an issue's sheets,
 * then to employee lines, each step filled by a click on the one before. Handlers set the flags
 * listFilled_, printable_, paidViewOpen_ and paidListsShown_ and then call updateControls(), which
 * turns them into visible and enabled controls.
 */
#include "BonusPaymentWindow.h"

#include "BonusConfirmation.h"
#include "BonusGrids.h"
#include "BonusWorkbooks.h"
#include "Controls.h"
#include "Database.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "GridReport.h"
#include "ItemRoles.h"
#include "Prompt.h"
#include "Session.h"
#include "Shell.h"
#include "TickTree.h"
#include "WaitCursor.h"
#include "Workbook.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

namespace {

// The design's lengths are twips: 15 to a pixel on a 96-dpi screen.
constexpr int TwipsPerPixel = 15;
// Whole-number division drops the remainder: 270 twips give 18 pixels, and 100 give 6.
int px(int twips)
{
    return twips / TwipsPerPixel;
}
void place(QWidget *w, int left, int top, int width, int height)
{
    // In a small window layOut() can arrive at a negative width or height; it becomes 0 here.
    w->setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}
// Turns a real size back into twips for layOut()'s sums. px(twips(n)) is n again, so no pixel is
// lost on the way.
int twips(int pixels)
{
    return pixels * TwipsPerPixel;
}

const QColor PanelColour(242, 226, 189);
const QColor LinkBlue(0, 0, 255);
const QColor EditorColour(232, 251, 255);

// Lengths in twips for place(): the bars are 37 pixels high and the date panel 71, so the date
// panel reaches above the bottom bar it covers.
constexpr int BarHeight = 555;
constexpr int LeftWidth = 5055;
constexpr int DatePanelHeight = 1065;
constexpr int EmployeePanelWidth = 10665;
constexpr int EmployeePanelHeight = 7785;
// The index of the "查看" cell that BonusIssues::sheetCells puts last. A column added before it
// there must move this number too.
constexpr int LookColumn = 14;

// Without the automatic fill a child widget lets its parent's background show through, and the
// colour set here would not be seen.
void paint(QWidget *panel, const QColor &colour)
{
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    auto *l = named<QLabel>(parent, name, text);
    place(l, left, top, width, height);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    auto *b = named<QPushButton>(parent, name, text);
    place(b, left, top, width, height);
    return b;
}

// The layout text brings both headings and column widths. The one fixed column holds the row
// numbers that the cell builders put first.
FlexGrid *grid(QWidget *parent, const QString &name, const QString &layout, bool centreHeadings)
{
    auto *g = named<FlexGrid>(parent, name);
    g->setFormatString(layout);
    g->setFixedCols(1);
    if (centreHeadings)
        g->setRowAlignment(0, FlexGrid::CenterCenter);
    return g;
}

// The rows of a grid as they stand, its heading row first.
QList<QStringList> gridTexts(const FlexGrid &g)
{
    QList<QStringList> out;
    for (int r = 0; r < g.rows(); ++r)
        out << g.rowTexts(r);
    return out;
}

} // namespace

// Both build steps must come before connectSignals(), updateControls() and any resize, since these
// use the widgets without checking for null. The payment controls come first because the paid view
// puts its issue panel inside leftPanel_.
BonusPaymentWindow::BonusPaymentWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), payment_(session.db()), issues_(session.db())
{
    setObjectName(QStringLiteral("frm奖金财务处理"));
    setWindowTitle(QStringLiteral("奖金财务处理"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    buildPaymentControls();
    buildPaidView();
    connectSignals();
    updateControls();
    resize(px(16725), px(10665 + 315));
    maximiseWhenActivated(this);

    paymentDate_->setDate(QDate::currentDate());
    handler_->setText(session_.context().operatorName());
    method_->setCurrentIndex(0);
    loadSheets();
    // Both boxes start at today, but no issues are read until the user presses the load button.
    for (QLineEdit *box : dateBoxes_)
        box->setText(DateText::day(QDate::currentDate()));
}

void BonusPaymentWindow::buildPaymentControls()
{
    topBar_ = named<QWidget>(this, QStringLiteral("Picture1(0)"));
    leftPanel_ = named<QWidget>(this, QStringLiteral("Picture1(1)"));
    bottomBar_ = named<QWidget>(this, QStringLiteral("Picture1(2)"));
    for (QWidget *panel : {topBar_, leftPanel_, bottomBar_})
        paint(panel, PanelColour);

    auto *title = label(topBar_, QStringLiteral("Label1(1)"), QStringLiteral("奖金支付处理"), 270, 90, 1800, 405);
    title->setFont(QFont(QStringLiteral("微软雅黑"), 15));
    title->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0);"));
    total_ = label(topBar_, QStringLiteral("Label2"), QString(), 7860, 210, 2400, 285);
    QFont totalFont(QStringLiteral("微软雅黑"), 10);
    totalFont.setPointSizeF(10.5);
    totalFont.setBold(true);
    total_->setFont(totalFont);
    total_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    print_ = button(topBar_, QStringLiteral("Command5"), QStringLiteral("打印清单"), 11910, 120, 1125, 375);
    export_ = button(topBar_, QStringLiteral("Command6"), QStringLiteral("导出清单"), 13110, 120, 1125, 375);

    label(leftPanel_, QStringLiteral("Label1(0)"), QStringLiteral("未支付奖金单"), 240, 60, 1080, 255);
    selectAll_ = named<QCheckBox>(leftPanel_, QStringLiteral("Check1"), QStringLiteral("全选"));
    place(selectAll_, 3960, 60, 735, 255);
    tree_ = named<QTreeWidget>(leftPanel_, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    ticks_ = new TickTree(tree_);

    paidView_ = button(bottomBar_, QStringLiteral("Command2"), QStringLiteral("已支付情况"), 1410, 120, 1425, 375);
    buildList_ = button(bottomBar_, QStringLiteral("Command1"), QStringLiteral("支付清单列表"), 3240, 120, 1425, 375);
    // The labels are collected so that updateControls() can grey them together with the fields
    // they name.
    inputLabels_ << label(bottomBar_, QStringLiteral("Label1(2)"), QStringLiteral("经办人"), 5940, 180, 540, 255);
    handler_ = named<QLineEdit>(bottomBar_, QStringLiteral("Text1"));
    place(handler_, 6540, 105, 1335, 405);
    inputLabels_ << label(bottomBar_, QStringLiteral("Label1(3)"), QStringLiteral("支付方式"), 8130, 180, 720, 255);
    method_ = named<QComboBox>(bottomBar_, QStringLiteral("Combo1"));
    // The texts come from BonusConfirmation because confirm() compares the chosen text with
    // cardMethod() to decide whether cards are checked.
    method_->addItems({BonusConfirmation::cardMethod(), BonusConfirmation::cashMethod()});
    place(method_, 8940, 120, 1575, 375);
    inputLabels_ << label(bottomBar_, QStringLiteral("Label1(4)"), QStringLiteral("支付日期"), 10740, 180, 720, 255);
    paymentDate_ = dateBox(bottomBar_, QStringLiteral("DTPicker1"), QDate::currentDate());
    place(paymentDate_, 11580, 120, 1515, 375);
    confirm_ = button(bottomBar_, QStringLiteral("Command3"), QStringLiteral("支付确认"), 13380, 120, 1335, 375);
    exit_ = button(bottomBar_, QStringLiteral("Command4"), QStringLiteral("退出"), 14880, 120, 1335, 375);

    auto *status = new WorkStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_ = status;

    listGrid_ = grid(this, QStringLiteral("MSFlexGrid1"), BonusGrids::paymentList(), true);
    // Width 0 hides the stored card ID while its cell stays in the row, so the column numbers
    // still match BonusPaymentList::Column.
    listGrid_->setColWidthTwips(BonusPaymentList::StoredCardId, 0);
    // One editor serves the bank and card cells of all rows. It is a child of the window, not of
    // the grid, so openEditor() has to translate the cell's position.
    editor_ = named<QLineEdit>(this, QStringLiteral("Text2"));
    editor_->setStyleSheet(QStringLiteral("background: rgb(232, 251, 255);"));
    editor_->hide();
}

// Builds one of the two employee lists laid over the sheet grid, so sheetPanel_ must exist
// already. The returned pointers let layOut() and the handlers reach the parts; both closing
// buttons merely hide the panel, and its rows stay.
BonusPaymentWindow::EmployeePanel BonusPaymentWindow::buildEmployeePanel(const QString &name,
                                                                        const QString &captionName,
                                                                        const QString &closeIcon,
                                                                        const QString &gridName,
                                                                        const QString &exportName,
                                                                        const QString &closeName)
{
    auto *panel = named<QFrame>(sheetPanel_, name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    paint(panel, palette().color(QPalette::Base));
    place(panel, 0, 0, EmployeePanelWidth, EmployeePanelHeight);
    auto *caption = label(panel, captionName, QStringLiteral("奖金名单列表"), 240, 30, 1080, 255);
    caption->setStyleSheet(QStringLiteral("background: rgb(200, 225, 250);"));
    auto *icon = named<QToolButton>(panel, closeIcon);
    icon->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    icon->setAutoRaise(true);
    place(icon, 10140, 30, 465, 255);
    // The grid's object name picks the layout: "MSFlexGrid4" gets the single sheet's columns, any
    // other name the issue's, which also hold category and identity.
    FlexGrid *employees = grid(panel, gridName, gridName == QStringLiteral("MSFlexGrid4") ? BonusGrids::sheetEmployees()
                                                                                   : BonusGrids::issueEmployees(),
                     false);
    employees->setRows({QStringList()});
    place(employees, 60, 420, 10485, 6795);
    auto *exportButton = button(panel, exportName, QStringLiteral("导出"), 6870, 7320, 1125, 345);
    auto *close = button(panel, closeName, QStringLiteral("关闭"), 8310, 7320, 1125, 345);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{icon, close})
        connect(b, &QAbstractButton::clicked, panel, &QWidget::hide);
    panel->hide();
    return {panel, employees, exportButton, close, icon};
}

void BonusPaymentWindow::buildPaidView()
{
    // As a child of leftPanel_ it covers the tree of unpaid sheets when shown, and its coordinates
    // count from that panel's corner.
    issuePanel_ = named<QFrame>(leftPanel_, QStringLiteral("Picture2"));
    paint(issuePanel_, PanelColour);
    label(issuePanel_, QStringLiteral("Label1(5)"), QStringLiteral("已支付列表"), 240, 60, 900, 255);
    issueGrid_ = grid(issuePanel_, QStringLiteral("MSFlexGrid2"), BonusGrids::issues(), true);
    // One blank row stands under the headings until a read fills the grid. loadIssueSheets()
    // returns when paidIssues_ has no issue for the clicked row.
    issueGrid_->setRows({QStringList()});
    paidIssues_ = GridRows<PaidBonusIssue>(issueGrid_);

    datePanel_ = named<QFrame>(this, QStringLiteral("Picture3"));
    paint(datePanel_, PanelColour);
    label(datePanel_, QStringLiteral("Label1(6)"), QStringLiteral("支付日期 从                       至"), 60, 60,
          3060, 255);
    // Index 0 is the first day and 1 the last. dropCalendar() and loadIssues() rely on the same
    // numbering.
    for (int i = 0; i < 2; ++i) {
        dateBoxes_[i] = named<QLineEdit>(datePanel_, QStringLiteral("Text3(%1)").arg(i));
        place(dateBoxes_[i], i == 0 ? 1140 : 3180, 0, 1725, 375);
        dropButtons_[i] = named<QToolButton>(datePanel_, QStringLiteral("Command7(%1)").arg(i));
        dropButtons_[i]->setArrowType(Qt::DownArrow);
        place(dropButtons_[i], i == 0 ? 2580 : 4620, 30, 255, 315);
    }
    loadIssues_ = button(datePanel_, QStringLiteral("Command8"), QStringLiteral("确定"), 2070, 510, 1065, 345);
    back_ = button(datePanel_, QStringLiteral("Command9"), QStringLiteral("返回"), 3540, 510, 1065, 345);

    // A child of the window, because it opens above the date panel and would be cut off at the
    // panel's edge if it belonged there.
    calendar_ = named<QCalendarWidget>(this, QStringLiteral("MonthView1"));
    place(calendar_, 5490, 6720, 2775 + 1200, 2910);

    sheetPanel_ = named<QFrame>(this, QStringLiteral("Picture4"));
    paint(sheetPanel_, palette().color(QPalette::Base));
    label(sheetPanel_, QStringLiteral("Label1(7)"), QStringLiteral("奖金单列表"), 210, 210, 900, 255);
    allEmployees_ = button(sheetPanel_, QStringLiteral("Command12"), QStringLiteral("查看详细"), 9360, 90, 1365, 375);
    sheetGrid_ = grid(sheetPanel_, QStringLiteral("MSFlexGrid3"), BonusGrids::sheets(), true);
    sheetGrid_->setRows({QStringList()});
    paidSheets_ = GridRows<PaidBonusSheet>(sheetGrid_);

    sheetEmployees_ = buildEmployeePanel(QStringLiteral("Picture5"), QStringLiteral("Label1(8)"),
                                         QStringLiteral("Image1"), QStringLiteral("MSFlexGrid4"),
                                         QStringLiteral("Command10"), QStringLiteral("Command11"));
    issueEmployees_ = buildEmployeePanel(QStringLiteral("Picture6"), QStringLiteral("Label1(9)"),
                                         QStringLiteral("Image2"), QStringLiteral("MSFlexGrid5"),
                                         QStringLiteral("Command14"), QStringLiteral("Command13"));
    calendar_->hide();
}

void BonusPaymentWindow::connectSignals()
{
    connect(exit_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    // The flag keeps the tree's itemChanged signals quiet while the ticks are set, so the list is
    // emptied once afterwards and not again for node after node. Using clicked instead of toggled
    // limits this to the user's own action.
    connect(selectAll_, &QCheckBox::clicked, this, [this](bool ticked) {
        fillingTree_ = true;
        ticks_->setAll(ticked);
        fillingTree_ = false;
        resetPanel(false);
    });
    // A changed tick makes the list out of date, so it is emptied and has to be built again before
    // it can be paid. printable_ is left as it was.
    connect(tree_, &QTreeWidget::itemChanged, this, [this] {
        if (!fillingTree_)
            resetPanel(true);
    });
    connect(buildList_, &QPushButton::clicked, this, &BonusPaymentWindow::buildList);
    // The test also lets the hidden ID column through; openEditor() turns that one away.
    connect(listGrid_, &FlexGrid::cellClicked, this, [this](int row, int col) {
        editor_->hide();
        if (listGrid_->rows() > 1 && col >= BonusPaymentList::Bank)
            openEditor(row, col);
    });
    connect(editor_, &QLineEdit::textChanged, this, &BonusPaymentWindow::onEditorChanged);
    connect(editor_, &QLineEdit::returnPressed, this, &BonusPaymentWindow::onEditorEnter);
    connect(confirm_, &QPushButton::clicked, this, &BonusPaymentWindow::confirm);
    connect(print_, &QPushButton::clicked, this, &BonusPaymentWindow::printList);
    connect(export_, &QPushButton::clicked, this, &BonusPaymentWindow::exportList);

    connect(paidView_, &QPushButton::clicked, this, [this] { showPaidView(true); });
    connect(back_, &QPushButton::clicked, this, [this] { showPaidView(false); });
    for (int i = 0; i < 2; ++i)
        connect(dropButtons_[i], &QToolButton::clicked, this, [this, i] { dropCalendar(i); });
    // The day goes into the box whose button opened the calendar last, as dropCalendar() noted it
    // in calendarBox_.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) {
        dateBoxes_[calendarBox_]->setText(DateText::day(day));
        calendar_->hide();
    });
    connect(loadIssues_, &QPushButton::clicked, this, &BonusPaymentWindow::loadIssues);
    connect(issueGrid_, &FlexGrid::cellClicked, this, [this](int row, int) { loadIssueSheets(row); });
    connect(sheetGrid_, &FlexGrid::cellClicked, this, [this](int row, int col) {
        if (sheetGrid_->rows() <= 1)
            return;
        // showSheetEmployees() takes no row; it reads the grid's current one.
        if (col == LookColumn)
            showSheetEmployees();
        // Marks the row from its first to its last column, whichever cell was clicked.
        sheetGrid_->setCurrentCell(row, 0);
        sheetGrid_->setSelectionEnd(row, sheetGrid_->cols() - 1);
    });
    connect(sheetGrid_, &FlexGrid::cellDoubleClicked, this, &BonusPaymentWindow::showSheetEmployees);
    connect(allEmployees_, &QPushButton::clicked, this, &BonusPaymentWindow::showIssueEmployees);
    connect(issueEmployees_.exportButton, &QPushButton::clicked, this, &BonusPaymentWindow::exportIssueEmployees);
}

void BonusPaymentWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Panels along the edges, the list beside the left panel; the paid-issue view's
// panels over the left panel and the list, its date panel over the bottom bar's left end.
void BonusPaymentWindow::layOut()
{
    // Qt gives pixels while the design's lengths are twips. The status bar is taken off before
    // converting, so the remaining sums can stay in twips.
    const int statusHeight = statusBar_->sizeHint().height();
    const int width = twips(this->width());
    const int height = twips(this->height() - statusHeight);
    const int leftHeight = height - 2 * BarHeight;
    place(topBar_, 0, 0, width, BarHeight);
    place(bottomBar_, 0, height - BarHeight, width, BarHeight);
    statusBar_->setGeometry(0, this->height() - statusHeight, this->width(), statusHeight);
    place(leftPanel_, 0, BarHeight, LeftWidth, leftHeight);
    place(listGrid_, 5100, 600, width - 5100 - 45, leftHeight - 90);
    place(tree_, 90, 360, 4905, leftHeight - 360);

    place(sheetPanel_, LeftWidth, BarHeight, width - LeftWidth, leftHeight);
    place(datePanel_, 60, height - DatePanelHeight, 4905, DatePanelHeight);
    // Its top is leftPanel_'s top, one bar below the window's, so this height ends it exactly
    // where the date panel begins. That is 510 twips short of leftPanel_'s own bottom, the
    // difference between 1065 and 555.
    place(issuePanel_, 0, 0, LeftWidth, leftHeight + BarHeight - DatePanelHeight);
    // Sizes are read back from the widget because place() rounds down to pixels and stops at 0.
    const int issueInner = twips(issuePanel_->height());
    place(issueGrid_, 60, 390, 4935, issueInner - 390 - 45);

    const int sheetWidth = twips(sheetPanel_->width());
    const int sheetHeight = twips(sheetPanel_->height());
    place(sheetGrid_, 60, 510, sheetWidth - 60 - 45, sheetHeight - 510 - 45);
    // Two fifths of the spare width go to the left and a third of the spare height above: with
    // 2500 twips to spare across, the panel starts at 1000.
    place(sheetEmployees_.frame, int((sheetWidth - EmployeePanelWidth) / 2.5), (sheetHeight - EmployeePanelHeight) / 3,
          EmployeePanelWidth, EmployeePanelHeight);
    // Given in pixels, unlike the rest. Starting at -1 with one pixel added, the frame still ends
    // at the panel's right and bottom edges and covers the sheet grid completely.
    issueEmployees_.frame->setGeometry(-1, -1, sheetPanel_->width() + 1, sheetPanel_->height() + 1);
    const int inner = twips(issueEmployees_.frame->width());
    const int innerHeight = twips(issueEmployees_.frame->height());
    // Worked out from the bottom up: the buttons sit 45 twips above the edge, and the grid then
    // fills what is left between the caption and them.
    const int buttonsTop = innerHeight - 345 - 45;
    place(issueEmployees_.exportButton, inner - 3765, buttonsTop, 1125, 345);
    place(issueEmployees_.close, inner - 2325, buttonsTop, 1125, 345);
    place(issueEmployees_.grid, 60, 420, inner - 60 - 45, buttonsTop - 420 - 45);
    place(issueEmployees_.closeIcon, inner - 465 - 15, 30, 465, 255);
}

void BonusPaymentWindow::loadSheets()
{
    // Filled into a local list first, so a failed read leaves the tree, its ticks and the payment
    // list untouched.
    QList<PayableBonusSheet> sheets;
    if (!attempt(session_.prompt(), [&] { sheets = payment_.payableSheets(); }))
        return;
    // Setting a node's key, icon, flags and tick each changes an item already in the tree. The
    // flag keeps those signals from resetting the panel while it is being filled.
    fillingTree_ = true;
    tree_->clear();
    for (const PayableBonusSheet &s : sheets) {
        auto *node = new QTreeWidgetItem(tree_, {s.nodeText()});
        // The number is stored as data so that buildList() and confirm() need not cut it out of
        // the node's text, which also holds the title.
        node->setData(0, ItemRole::Key, s.number);
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
    fillingTree_ = false;
    resetPanel(false);
}

// Empties the payment list and locks the inputs that depend on it. list_ must be cleared before
// fillList(), which copies it to the grid, and the flags set before updateControls(), which reads
// them.
void BonusPaymentWindow::resetPanel(bool keepPrintButtons)
{
    editor_->hide();
    list_.clear();
    fillList();
    listFilled_ = false;
    if (!keepPrintButtons)
        printable_ = false;
    updateControls();
}

void BonusPaymentWindow::updateControls()
{
    // The handler cannot be typed: it stays the operator's name set in the constructor, and
    // confirm() passes it on.
    handler_->setEnabled(false);
    // Exporting one sheet's employees has no action: the issue's list exports.
    sheetEmployees_.exportButton->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{issuePanel_, sheetPanel_})
        w->setVisible(paidListsShown_);
    // The date panel has its own flag because buildList() hides the issue and sheet lists but
    // leaves the days in place. The confirm button stays hidden for as long as the date panel
    // shows.
    datePanel_->setVisible(paidViewOpen_);
    confirm_->setVisible(!paidViewOpen_);
    for (QLabel *l : std::as_const(inputLabels_))
        l->setEnabled(listFilled_);
    method_->setEnabled(listFilled_);
    paymentDate_->setEnabled(listFilled_);
    confirm_->setEnabled(listFilled_);
    print_->setEnabled(printable_);
    export_->setEnabled(printable_);
    total_->setText(list_.totalText());
}

void BonusPaymentWindow::fillList()
{
    const QList<BonusListRow> &rows = list_.rows();
    listGrid_->setRows(list_.gridRows());
    // Grid row 0 is the heading, so list row 0 is grid row 1. The row data repeats the saved mark,
    // which onEditorChanged() sets to 0 on an edit.
    for (int i = 0; i < rows.size(); ++i)
        listGrid_->setRowData(i + 1, rows[i].saved ? 1 : 0);
}

void BonusPaymentWindow::buildList()
{
    // The paid issues give way to the list; the days to choose them by stay.
    paidListsShown_ = false;
    updateControls();
    QStringList sheets;
    for (QTreeWidgetItem *node : ticks_->ticked())
        sheets << node->data(0, ItemRole::Key).toString();
    if (sheets.isEmpty()) {
        session_.prompt().message(BonusPayment::nothingTickedMessage(), QString(), Prompt::Icon::None);
        return;
    }
    // A failed read returns before list_ is touched, so the earlier list stays on screen.
    QList<BonusListRow> rows;
    {
        WaitCursor wait;
        if (!attempt(session_.prompt(), [&] { rows = payment_.paymentList(sheets); }))
            return;
    }
    editor_->hide();
    list_.setRows(rows);
    fillList();
    // Sheets without lines give an empty list, and the payment inputs then stay locked.
    listFilled_ = !list_.isEmpty();
    // Once set, this survives a later empty list; resetPanel(false) clears it, after select-all or
    // a reload of the sheets.
    printable_ = printable_ || listFilled_;
    updateControls();
}

void BonusPaymentWindow::openEditor(int row, int col)
{
    // The row is checked against list_, not the grid, because list_ is what gets indexed below. Of
    // the columns, only bank and card may be edited.
    if (row < 1 || row > list_.rows().size() || (col != BonusPaymentList::Bank && col != BonusPaymentList::Card))
        return;
    // The bank and the card as the list holds them, not as the cell shows them.
    const BonusListRow &listed = list_.rows()[row - 1];
    editor_->setText(col == BonusPaymentList::Bank ? listed.bank : listed.card);
    // The cell's rectangle counts from the grid's viewport, the editor's from the window. Without
    // the mapping the editor would open away from its cell.
    const QRect cell = listGrid_->visualRect(listGrid_->model()->index(row, col));
    editor_->setGeometry(QRect(listGrid_->viewport()->mapTo(this, cell.topLeft()), cell.size()));
    editor_->show();
    editor_->raise();
    editor_->selectAll();
    editor_->setFocus();
}

// Runs on every change of the text, so list_ is up to date without Enter being pressed and hiding
// the editor loses nothing. The target is the grid's current cell, not one remembered from
// openEditor().
void BonusPaymentWindow::onEditorChanged(const QString &text)
{
    const int row = listGrid_->row();
    const int col = listGrid_->col();
    if (row < 1 || row > list_.rows().size() || col < BonusPaymentList::Bank)
        return;
    listGrid_->setRowData(row, 0);
    // setCard() cleans the number, so the cell can differ from the editor: with "６２ 22" typed, the
    // editor keeps the text while list and cell hold "6222".
    if (col == BonusPaymentList::Bank)
        list_.setBank(row - 1, text);
    else
        list_.setCard(row - 1, text);
    // The cell shows what is paid and stored.
    listGrid_->setText(row, col, col == BonusPaymentList::Bank ? text : list_.rows()[row - 1].card);
}

void BonusPaymentWindow::onEditorEnter()
{
    // Enter leads from bank to card in the same row; in the card cell it closes the editor.
    if (listGrid_->col() != BonusPaymentList::Bank) {
        editor_->hide();
        return;
    }
    const int row = listGrid_->row();
    // The current cell must move before the editor is refilled. The editor's new text can fire
    // onEditorChanged(), which files it under the current column, and the card number would land
    // in the bank.
    listGrid_->setCurrentCell(row, BonusPaymentList::Card);
    openEditor(row, BonusPaymentList::Card);
}

// The ticks and the list belong together here, because a changed tick empties the list and locks
// this button until the list is built again.
void BonusPaymentWindow::confirm()
{
    editor_->hide();
    BonusConfirmation::Input in;
    in.method = method_->currentText();
    // Another method, such as cash, goes straight on: neither a missing nor an unsaved card
    // matters then.
    if (in.method == BonusConfirmation::cardMethod()) {
        if (list_.hasBlankCard()) {
            session_.prompt().message(BonusPaymentList::blankCardMessage(), QString(), Prompt::Icon::None);
            return;
        }
        // Either answer continues with the payment; it decides only whether BonusConfirmation is
        // asked to store the cards.
        if (list_.hasUnsavedCard())
            in.storeCards = session_.prompt().question(BonusPaymentList::unsavedCardsQuestion(), QString());
    }
    in.paymentDate = paymentDate_->date();
    in.today = QDate::currentDate();
    in.handler = handler_->text();
    for (QTreeWidgetItem *node : ticks_->ticked())
        in.sheets << node->data(0, ItemRole::Key).toString();
    in.rows = list_.rows();
    // On failure the ticks, the list and the typed cards stay, so the cashier can try again
    // without entering them anew.
    if (!attempt(session_.prompt(), [&] {
            WaitCursor wait;
            BonusConfirmation::confirm(session_.db(), in);
        }))
        return;
    // Reads the payable sheets afresh, which also empties the list just paid and locks the inputs.
    loadSheets();
}

// Prints the grid as it stands, whereas exportList() takes its rows from list_.
void BonusPaymentWindow::printList()
{
    GridReport report(*listGrid_, session_.context().gCompanyName, QStringLiteral("名册"), QString(), true, 1);
    PrintGridReport(session_.prompt(), report);
}

// Asks for a path, writes the sheet there and opens it. Returns false when the user cancels or the
// writing fails, and the failure has been shown by then.
bool BonusPaymentWindow::writeWorkbook(const WorkbookSheet &sheet)
{
    const QString path = session_.prompt().saveFileName(QString(), lastPath_, BonusWorkbooks::fileFilter(),
                                                        Prompt::Overwrite::Allow);
    if (path.isEmpty())
        return false;
    // Kept before writing, so the next dialog starts from this path even if the writing fails.
    lastPath_ = path;
    WorkbookResult result;
    {
        // The block ends the wait cursor before a message appears or the file is opened.
        WaitCursor wait;
        result = Workbook::write(path, sheet);
    }
    if (!result) {
        session_.prompt().message(BonusWorkbooks::failedMessage(result.error), QString(), Prompt::Icon::Warning);
        return false;
    }
    // The workbook is left open for the user, as the spreadsheet program would be.
    openWrittenFile(session_.shell(), session_.prompt(), path);
    return true;
}

void BonusPaymentWindow::exportList()
{
    writeWorkbook(BonusWorkbooks::listSheet(list_.rows()));
}

// Closing hides the panels without clearing their grids, so the issues and sheets read before are
// there when the view opens again.
void BonusPaymentWindow::showPaidView(bool open)
{
    paidViewOpen_ = paidListsShown_ = open;
    updateControls();
    if (open) {
        // Each is raised among its own siblings: the issue panel over the tree, the sheet panel
        // over the payment list, and the date panel last, over the bottom bar.
        issuePanel_->raise();
        sheetPanel_->raise();
        datePanel_->raise();
    }
}

void BonusPaymentWindow::dropCalendar(int box)
{
    calendarBox_ = box;
    // Text that is no date leaves the calendar on the day it had.
    if (const std::optional<QDate> day = DateText::typedDay(dateBoxes_[box]->text()))
        calendar_->setSelectedDate(*day);
    const QToolButton *b = dropButtons_[box];
    // The button's position counts from the date panel, so the panel's own is added. The
    // calendar's right edge meets the button's right edge and its bottom the button's top, which
    // makes it open upwards.
    calendar_->move(b->x() + datePanel_->x() + b->width() - calendar_->width(),
                    b->y() + datePanel_->y() - calendar_->height());
    // A press while the calendar is open closes it.
    calendar_->setVisible(!calendar_->isVisible());
    calendar_->raise();
}

void BonusPaymentWindow::loadIssues()
{
    QList<PaidBonusIssue> issues;
    // A text that is no date throws Refused inside the lambda; attempt() then gives false and the
    // grid keeps its rows.
    if (!attempt(session_.prompt(), [&] { issues = issues_.issues(dateBoxes_[0]->text(), dateBoxes_[1]->text()); }))
        return;
    // The cells must be made before the move on the next line, which empties the issues they are
    // built from.
    QList<QStringList> cells = BonusIssues::issueCells(issues);
    paidIssues_.show(std::move(issues), std::move(cells));
}

void BonusPaymentWindow::loadIssueSheets(int row)
{
    const PaidBonusIssue *issue = paidIssues_.at(row);
    if (!issue)
        return;
    QList<PaidBonusSheet> sheets;
    if (!attempt(session_.prompt(), [&] { sheets = issues_.sheets(issue->number); }))
        return;
    // The row is marked after the read has succeeded, so after a failure the selection is not
    // extended over an issue whose sheets are not shown.
    issueGrid_->setCurrentCell(row, 0);
    issueGrid_->setSelectionEnd(row, issueGrid_->cols() - 1);
    QList<QStringList> cells = BonusIssues::sheetCells(sheets);
    paidSheets_.show(std::move(sheets), std::move(cells));
    // Starts at 1 to leave the heading alone. The blue text marks the cell that opens the sheet's
    // employees when clicked.
    for (int r = 1; r < sheetGrid_->rows(); ++r)
        sheetGrid_->setCellForeColor(r, LookColumn, LinkBlue);
}

void BonusPaymentWindow::showSheetEmployees()
{
    // Works from the current row, which serves a click on the "查看" cell and a double click
    // anywhere in the row alike.
    const PaidBonusSheet *sheet = paidSheets_.at(sheetGrid_->row());
    if (!sheet)
        return;
    QList<BonusEmployeeLine> lines;
    if (!attempt(session_.prompt(), [&] { lines = issues_.lines(sheet->number); }))
        return;
    // False goes with lines(), which reads neither category nor identity, and with the six columns
    // of this grid.
    sheetEmployees_.grid->setRows(BonusIssues::lineCells(lines, false));
    sheetEmployees_.frame->show();
    // The issue's employee panel has the same parent and may lie over this one, so showing alone
    // would not bring it to the front.
    sheetEmployees_.frame->raise();
}

void BonusPaymentWindow::showIssueEmployees()
{
    if (paidSheets_.rows().isEmpty())
        return;
    // Takes all sheets of the issue shown, whichever row is current, and reads their lines as one
    // list.
    QStringList sheets;
    for (const PaidBonusSheet &sheet : paidSheets_.rows())
        sheets << sheet.number;
    QList<BonusEmployeeLine> lines;
    if (!attempt(session_.prompt(), [&] { lines = issues_.linesWithEmployees(sheets); }))
        return;
    issueEmployees_.grid->setRows(BonusIssues::lineCells(lines, true));
    issueEmployees_.frame->show();
    issueEmployees_.frame->raise();
}

void BonusPaymentWindow::exportIssueEmployees()
{
    // Passes the grid's texts with the heading row first, so the workbook is made from what the
    // panel shows and the database is not read again.
    writeWorkbook(BonusWorkbooks::detailSheet(gridTexts(*issueEmployees_.grid)));
}
