/*
 * Turns ticked salary sheets into a card list and a cash list, stores both as one payment table,
 * and reads a stored table back into the same two grids. Data runs from the tree nodes' keys
 * through SalarySheets into lists_, and fill() carries it on into the grids. listsShown_,
 * storedShown_ and tableNumber_ together tell whether the lists are new, just stored or read back,
 * and confirm() relies on them. resetLists() has to run before other lists are built or read, and
 * a changed tick calls it too. Database work goes through attempt(), and a step whose call fails
 * stops there.
 */
#include "SalaryPaymentWindow.h"

#include "Controls.h"
#include "Database.h"
#include "DbErrorBox.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "GridReport.h"
#include "ItemRoles.h"
#include "Prompt.h"
#include "SalaryConfirmation.h"
#include "SalarySheets.h"
#include "Session.h"
#include "TickTree.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Both trees are flat lists: every node is top-level, so there is no header and no expand arrow.
QTreeWidget *makeTree(QWidget *parent, const char *name)
{
    auto *tree = named<QTreeWidget>(parent, QString::fromUtf8(name));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    return tree;
}

// keyColumn must be the column in which cardRows() or cashRows() puts the stored line's ID, since
// the two lists have different columns.
FlexGrid *makeGrid(QWidget *parent, const char *name, const QString &format, int keyColumn)
{
    auto *grid = named<FlexGrid>(parent, QString::fromUtf8(name));
    grid->setFormatString(format);
    grid->setFixedCols(1);
    grid->setRowAlignment(0, FlexGrid::CenterCenter);
    grid->setKeyColumn(keyColumn);
    grid->setRowCount(2); // the heading and one empty row, until lists are built
    return grid;
}

// Fills a list from its rows, the stored lines' IDs kept with their rows as well.
template <typename Row>
void fill(FlexGrid *grid, QList<QStringList> cells, const QList<Row> &rows)
{
    // The grid is hidden while its rows change and then gets back the visibility it had, so
    // filling the list that is not in view does not bring it up.
    const bool visible = grid->isVisible();
    grid->hide();
    grid->setRows(std::move(cells));
    // The cells end with a totals row that has no entry in rows, so that row gets no ID. With one
    // heading row and three entries, the IDs go to grid rows 1 to 3 and the totals stand in row 4.
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid->setRowData(grid->fixedRows() + int(i), rows[i].id);
    grid->setVisible(visible);
}

} // namespace

// The order matters: the grids must exist before their twipsToPixels() is used for sizes, and
// load() runs last because it fills the widgets and fits the trees to the width that resize() has
// set.
SalaryPaymentWindow::SalaryPaymentWindow(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("frm工资财务处理"));
    setWindowTitle(QStringLiteral("工资财务处理（支付）"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));

    all_ = named<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("全部"));
    sheets_ = makeTree(this, "TreeView1");
    ticks_ = new TickTree(sheets_);
    tables_ = makeTree(this, "TreeView2");
    listName_ = named<QLabel>(this, QStringLiteral("Label1(1)"), QStringLiteral("入卡清单"));
    card_ = makeGrid(this, "MSFlexGrid1", SalaryListCells::cardFormat(), SalaryListCells::CardKey);
    cash_ = makeGrid(this, "MSFlexGrid2", SalaryListCells::cashFormat(), SalaryListCells::CashKey);
    // One grid is in view at a time, beginning with the card list; shownGrid() depends on this.
    cash_->hide();

    auto *left = new QVBoxLayout;
    auto *sheetsHead = new QHBoxLayout;
    sheetsHead->addWidget(named<QLabel>(this, QStringLiteral("Label1(0)"), QStringLiteral("尚未支付的工资单列表")));
    sheetsHead->addWidget(all_);
    sheetsHead->addStretch();
    left->addLayout(sheetsHead);
    left->addWidget(sheets_, 3);
    left->addWidget(named<QLabel>(this, QStringLiteral("Label1(2)"), QStringLiteral("工资支付清单")));
    left->addWidget(tables_, 2);

    auto *right = new QVBoxLayout;
    right->addWidget(listName_);
    right->addWidget(card_, 1);
    right->addWidget(cash_, 1);
    right->addWidget(buildButtonBar());

    auto *body = new QHBoxLayout;
    body->addLayout(left, 0);
    body->addLayout(right, 1);
    sheets_->setMinimumWidth(card_->twipsToPixels(4845)); // until the lists are filled

    auto *status = new WorkStatusBar(this, session.context().gDeptName, session.context().gPostName);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->addLayout(body, 1);
    main->addWidget(status);

    connectSignals();
    resize(card_->twipsToPixels(13815), card_->twipsToPixels(8625));
    CenterInMDIOnFirstShow(this);
    // Called ahead of load() so that the buttons are already off if load() returns early on a
    // failed read or a missing right.
    updateControls();
    load();
}

// Creates the buttons that connectSignals() and updateControls() use, so it has to run before
// both.
QWidget *SalaryPaymentWindow::buildButtonBar()
{
    auto *bar = named<QFrame>(this, QStringLiteral("Frame1"));
    bar->setFrameShape(QFrame::StyledPanel);
    buildButton_ = named<QPushButton>(bar, QStringLiteral("Command1"), QStringLiteral("工资单选择确定"));
    cardButton_ = named<QPushButton>(bar, QStringLiteral("Command2"), QStringLiteral("入卡清单"));
    cashButton_ = named<QPushButton>(bar, QStringLiteral("Command3"), QStringLiteral("现金清单"));
    printButton_ = named<QPushButton>(bar, QStringLiteral("Command4"), QStringLiteral("清单打印"));
    exportButton_ = named<QPushButton>(bar, QStringLiteral("Command5"), QStringLiteral("清单导出"));
    confirmButton_ = named<QPushButton>(bar, QStringLiteral("Command6"), QStringLiteral("支付确定"));
    closeButton_ = named<QPushButton>(bar, QStringLiteral("Command7"), QStringLiteral("退出"));
    auto *row = new QHBoxLayout(bar);
    for (QPushButton *b : {buildButton_, cardButton_, cashButton_, printButton_, exportButton_, confirmButton_})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(closeButton_);
    return bar;
}

void SalaryPaymentWindow::connectSignals()
{
    // clicked is sent for a user's click but not for setChecked(), so setting the box from code
    // would not change the ticks.
    connect(all_, &QCheckBox::clicked, this, [this](bool on) { ticks_->setAll(on); });
    // A tick by the user, or by 全部, makes the lists shown stale.
    connect(sheets_, &QTreeWidget::itemChanged, this, [this] {
        // itemChanged is also sent when a node's text, icon or key is set, so code that changes
        // the nodes itself must hold filling_ true or the lists shown are cleared.
        if (!filling_)
            resetLists();
    });
    connect(tables_, &QTreeWidget::itemClicked, this, &SalaryPaymentWindow::showStored);
    connect(buildButton_, &QPushButton::clicked, this, &SalaryPaymentWindow::build);
    connect(cardButton_, &QPushButton::clicked, this, [this] { showCardList(true); });
    connect(cashButton_, &QPushButton::clicked, this, [this] { showCardList(false); });
    connect(printButton_, &QPushButton::clicked, this, &SalaryPaymentWindow::print);
    connect(exportButton_, &QPushButton::clicked, this, &SalaryPaymentWindow::exportList);
    connect(confirmButton_, &QPushButton::clicked, this, &SalaryPaymentWindow::confirm);
    connect(closeButton_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

// Without the right, or when the check itself fails, the window stays open with empty trees and
// disabled buttons.
void SalaryPaymentWindow::load()
{
    bool allowed = false;
    if (!attempt(session_.prompt(), [&] { allowed = SalarySheets::hasRight(session_.db(), session_.context()); }))
        return;
    if (!allowed) {
        session_.prompt().message(SalarySheets::noRightMessage(), QString(), Prompt::Icon::None);
        return;
    }
    // Each of these two handles its own failure, so the payment tables are still listed when the
    // sheets could not be read.
    fillSheets();
    fillTables();
    fitListsToTexts();
    updateControls();
}

// The two lists as wide as their longest line, as far as half the window allows.
void SalaryPaymentWindow::fitListsToTexts()
{
    // This width is the least a tree asks for, also when both are empty. At 15 twips to the pixel
    // it is 323 pixels, and the window's 13815 twips are 921, so the upper bound below is 460.
    int widest = card_->twipsToPixels(4845);
    for (QTreeWidget *tree : {sheets_, tables_}) {
        const QAbstractItemView *view = tree; // the tree hides its override
        widest = std::max(widest, view->sizeHintForColumn(0) + 2 * tree->frameWidth()
                                      + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree));
    }
    sheets_->setMinimumWidth(std::min(widest, width() / 2));
}

// A failed read leaves hasSheets_ false, which keeps the build button disabled.
void SalaryPaymentWindow::fillSheets()
{
    QList<UnpaidSheet> sheets;
    if (!attempt(session_.prompt(), [&] { sheets = SalarySheets::unpaidSheets(session_.db()); }))
        return;
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    filling_ = true;
    for (const UnpaidSheet &s : sheets) {
        const QString text = SalarySheets::sheetText(s);
        auto *node = new QTreeWidgetItem(sheets_, {text});
        node->setToolTip(0, text); // the whole line where the list is too narrow for it
        node->setIcon(0, icon);
        // The number kept here is what build() passes on to read the lines and what confirm()
        // looks for when it removes paid sheets.
        node->setData(0, ItemRole::Key, s.number);
    }
    ticks_->setAll(false);
    filling_ = false;
    hasSheets_ = !sheets.isEmpty();
}

void SalaryPaymentWindow::fillTables()
{
    QList<PaymentTable> tables;
    if (!attempt(session_.prompt(),
                 [&] { tables = SalarySheets::tablesOfYear(session_.db(), QDate::currentDate().year()); }))
        return;
    for (const PaymentTable &t : tables)
        appendTable(t);
}

// Used for the tables read at load and for the one confirm() has just stored, which therefore
// lands at the end of the list. No filling_ is needed, as itemChanged of this tree is not
// connected.
void SalaryPaymentWindow::appendTable(const PaymentTable &table)
{
    const QString text = SalarySheets::tableText(table);
    auto *node = new QTreeWidgetItem(tables_, {text});
    node->setToolTip(0, text);
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    node->setData(0, ItemRole::Key, table.number);
}

// Puts the window back to having no lists. The ticks stay as they are, and so does the choice of
// grid in view; updateControls() comes last because it reads the flags cleared here.
void SalaryPaymentWindow::resetLists()
{
    listsShown_ = false;
    storedShown_ = false;
    tableNumber_.clear();
    builtFrom_.clear();
    lists_ = {};
    card_->clearRows();
    cash_->clearRows();
    updateControls();
}

// The old lists go first, so after an empty choice or a failed read nothing is left on screen that
// does not match the ticks.
void SalaryPaymentWindow::build()
{
    resetLists();
    QStringList keys;
    for (QTreeWidgetItem *node : ticks_->ticked())
        keys << node->data(0, ItemRole::Key).toString();
    if (keys.isEmpty()) {
        session_.prompt().message(SalarySheets::nothingTickedMessage(), QString(), Prompt::Icon::None);
        return;
    }
    WaitCursor wait;
    SalaryLists built;
    if (!attempt(session_.prompt(), [&] { built = SalarySheets::buildLists(session_.db(), keys); }))
        return;
    // lists_ and builtFrom_ are set together and only after a successful read, because confirm()
    // hands both on and then removes the sheets named in builtFrom_.
    lists_ = std::move(built);
    builtFrom_ = keys;
    showLists(false);
}

// stored selects how amounts are written and also blocks confirm(). The card list is brought into
// view whichever list was shown before.
void SalaryPaymentWindow::showLists(bool stored)
{
    fill(card_, SalaryListCells::cardRows(lists_, stored), lists_.card);
    fill(cash_, SalaryListCells::cashRows(lists_, stored), lists_.cash);
    listsShown_ = true;
    storedShown_ = stored;
    showCardList(true);
    updateControls();
}

void SalaryPaymentWindow::confirm()
{
    // Lists already stored, or a stored table shown, are never stored again.
    if (!listsShown_ || storedShown_ || !tableNumber_.isEmpty())
        return;
    WaitCursor wait;
    const LoginContext &login = session_.context();
    const SalaryConfirmation::Input in{QDate::currentDate(), login.operatorName(), login.gDeptCode, login.gPostCode,
                                       builtFrom_, lists_};
    // Stays empty when the call fails; the lists and ticks are then untouched and the user can
    // confirm again.
    std::optional<SalaryConfirmation::Result> done;
    attempt(session_.prompt(), [&] { done = SalaryConfirmation::confirm(session_.db(), in); });
    if (!done)
        return;
    // From here on the check at the top turns a second click away, since storedShown_ remains
    // false for lists built in this window.
    tableNumber_ = done->number;
    lists_ = done->lists;
    // Filled again because the result's lines replace the built ones, IDs included. The list in
    // view stays in view, as showCardList() is not called.
    fill(card_, SalaryListCells::cardRows(lists_, false), lists_.card);
    fill(cash_, SalaryListCells::cashRows(lists_, false), lists_.cash);
    // The new table is listed with today as both its generation and its payment date.
    appendTable({done->number, in.today, in.today});
    filling_ = true;
    // Runs backwards because taking a node out shifts the later ones down. takeTopLevelItem()
    // gives up ownership, hence the delete.
    for (int i = sheets_->topLevelItemCount() - 1; i >= 0; --i)
        if (builtFrom_.contains(sheets_->topLevelItem(i)->data(0, ItemRole::Key).toString()))
            delete sheets_->takeTopLevelItem(i);
    filling_ = false;
    updateControls();
}

// The number is read before the reset and kept only once the lines are read, so a failed read
// leaves no lists and no table number.
void SalaryPaymentWindow::showStored(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString number = node->data(0, ItemRole::Key).toString();
    resetLists();
    WaitCursor wait;
    if (!attempt(session_.prompt(), [&] { lists_ = SalarySheets::storedLists(session_.db(), number); }))
        return;
    tableNumber_ = number;
    showLists(true);
}

void SalaryPaymentWindow::showCardList(bool card)
{
    card_->setVisible(card);
    cash_->setVisible(!card);
    listName_->setText(card ? QStringLiteral("入卡清单") : QStringLiteral("现金清单"));
}

FlexGrid *SalaryPaymentWindow::shownGrid() const
{
    // isVisibleTo() asks whether the grid would show if the window did, so the answer is right
    // even while the window itself is hidden.
    return card_->isVisibleTo(this) ? card_ : cash_;
}

QString SalaryPaymentWindow::shownListName() const
{
    return shownGrid() == card_ ? QStringLiteral("入卡清单") : QStringLiteral("现金清单");
}

void SalaryPaymentWindow::print()
{
    // The key column, last, is left out.
    GridReport report(*shownGrid(), session_.context().gCompanyName, shownListName(), QString(), true, 1);
    PrintGridReport(session_.prompt(), report);
}

void SalaryPaymentWindow::exportList()
{
    ExportWindow &w = ExportWindow::instance(session_);
    // The table number is empty for lists that were built but not yet confirmed.
    w.setGrid(shownGrid(), shownListName(), tableNumber_);
    w.show();
}

// Must be called after a change to hasSheets_, listsShown_ or storedShown_, as nothing else keeps
// the buttons in step with them.
void SalaryPaymentWindow::updateControls()
{
    buildButton_->setEnabled(hasSheets_);
    for (QPushButton *b : {cardButton_, cashButton_, printButton_, exportButton_})
        b->setEnabled(listsShown_);
    confirmButton_->setEnabled(listsShown_ && !storedShown_);
}
