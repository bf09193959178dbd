/*
 * Hands receipt books out of stock to a department and a recipient. BookIssue holds the stock and
 * the issue list, and the two grids mirror them, so a book's position in a list is its grid row
 * less the fixed rows. Choosing a group loads types, machines and departments; choosing a type, or
 * a machine for tax-controlled types, lists the stock; marked books move to the issue list, which
 * is then confirmed and can be printed while the issue is in progress. inProgress_ and
 * issueStarted_ decide which buttons work, and updateControls must run after a change to them or
 * to the issue list.
 */
#include "IssueWindow.h"

#include "ChosenPrinter.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "DropUpTree.h"
#include "FlexGrid.h"
#include "FreeStandingWindow.h"
#include "GridMarking.h"
#include "GroupMachines.h"
#include "HolderQueryPanel.h"
#include "IssueConfirmation.h"
#include "IssueListPage.h"
#include "IssueLists.h"
#include "IssueRecordsWindow.h"
#include "ManagerGroups.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WheelRowScroll.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor MarkedBack(187, 204, 250);
// The margin a new row's texts get when they widen a column.
constexpr int WidenMarginTwips = 90;
// This entry is added after the group's types, so its index is one past the last of them and
// chosenType() finds no type for it.
const QString AllTypes = QStringLiteral("全部");
const QString StartCaption = QStringLiteral("新增领用");
const QString CancelCaption = QStringLiteral("取消新增");

// Fills a list with books, numbered from 1, each row holding its type's fixed-amount flag.
template <class Cells>
void showBooks(FlexGrid *grid, const QList<StockBook> &books, Cells cells)
{
    QList<QStringList> rows;
    rows.reserve(books.size());
    for (qsizetype i = 0; i < books.size(); ++i)
        rows << cells(books[i], int(i + 1));
    grid->setRows(std::move(rows));
    // The flag goes on the rows once they are in the grid. Adding fixedRows() skips the heading:
    // with one heading row, book 0 is row 1.
    for (qsizetype i = 0; i < books.size(); ++i)
        grid->setRowData(grid->fixedRows() + int(i), books[i].fixedAmount ? 1 : 0);
}

QLabel *label(QWidget *parent, const QString &text)
{
    return named<QLabel>(parent, QStringLiteral("Label1"), text);
}

} // namespace

// The panels come first, because the query panel needs the issue panel and connectSignals needs
// their widgets. loadGroups comes last, since it may choose a group at once and so fill the
// controls built before it.
IssueWindow::IssueWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据领用"));
    setWindowTitle(QStringLiteral("票据领用"));

    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar2"));
    status->setPanelText(WorkStatusBar::Message, QStringLiteral("票据领用"));
    auto *main = new QVBoxLayout(this);
    main->addWidget(buildChoicePanel());
    main->addWidget(buildListsPanel(), 1);
    QWidget *issuePanel = buildIssuePanel();
    main->addWidget(issuePanel);
    main->addWidget(status);
    // The group is passed as a function and not as a number, so that the panel can ask for the
    // current one after the user has changed it.
    queryPanel_ = new HolderQueryPanel(session_, [this] { return logic_.managerId(); }, issuePanel, this);

    connectSignals();
    resize(1100, 680);
    maximiseWhenActivated(this);
    // This time of day becomes part of the issue's date and time in onConfirm. It is taken when
    // the window opens and again when a group is chosen, not at the moment of confirming.
    issueTime_ = QTime::currentTime();
    updateControls();
    loadGroups();
}

QWidget *IssueWindow::buildChoicePanel()
{
    auto *panel = new QWidget(this);
    groups_ = named<QComboBox>(panel, QStringLiteral("Combo4"));
    types_ = named<QComboBox>(panel, QStringLiteral("Combo1"));
    machines_ = named<QComboBox>(panel, QStringLiteral("Combo2"));
    for (QComboBox *box : {groups_, types_, machines_})
        box->setMinimumWidth(200);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(panel, QStringLiteral("票据管理组")));
    row->addWidget(groups_);
    row->addWidget(label(panel, QStringLiteral("票据类型")));
    row->addWidget(types_);
    row->addWidget(label(panel, QStringLiteral("请选择税控机编号")));
    row->addWidget(machines_);
    row->addStretch();
    return panel;
}

QWidget *IssueWindow::buildListsPanel()
{
    auto *panel = new QWidget(this);
    stock_ = named<FlexGrid>(panel, QStringLiteral("MSFlexGrid1"));
    stock_->setFormatString(IssueLists::stockFormat());
    stock_->setFixedCols(1);
    // The marked rows are what onMoveIn moves and showMarkedCounts adds up.
    stock_->setMarkColumn(IssueLists::Mark, FlexGrid::MarkStyle::Picture, MarkedBack);
    marking_ = new GridMarking(stock_);
    WheelRowScroll::attach(stock_);
    issueList_ = named<FlexGrid>(panel, QStringLiteral("MSFlexGrid2"));
    issueList_->setFormatString(IssueLists::issueFormat());
    issueList_->setFixedCols(1);
    // The issue list has no mark column; its current row names the one book that goes back.
    issueList_->setRowSelection(true);
    for (FlexGrid *grid : {stock_, issueList_})
        grid->setRowAlignment(0, FlexGrid::CenterCenter);

    moveIn_ = named<QPushButton>(panel, QStringLiteral("Command6"), QStringLiteral(">"));
    moveBack_ = named<QPushButton>(panel, QStringLiteral("Command7"), QStringLiteral("<"));
    for (QPushButton *b : {moveIn_, moveBack_})
        b->setFixedWidth(36);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(moveIn_);
    buttons->addWidget(moveBack_);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(label(panel, QStringLiteral("在库票据清单（本）")));
    left->addWidget(stock_, 1);
    auto *hint = label(panel, QStringLiteral("按住[Shift]按钮，然后在列表中单击鼠标左键，可以选定多条数据。"
                                             "如果鼠标右键，则会清除所有选择。"));
    hint->setWordWrap(true);
    left->addWidget(hint);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(panel));
    right->addWidget(issueList_, 1);

    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(left, 3);
    row->addLayout(buttons);
    row->addLayout(right, 2);
    return panel;
}

// Builds the form of the issue and its buttons. A new issue starts with an automatic number,
// today's date and no write-off; count and total are read-only because they are worked out from
// the lists.
QWidget *IssueWindow::buildIssuePanel()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"));
    number_ = named<QLineEdit>(frame, QStringLiteral("Text3"), IssueConfirmation::automaticNumberText());
    number_->setReadOnly(true);
    autoNumber_ = named<QCheckBox>(frame, QStringLiteral("Check1"), QStringLiteral("自动生成编号"));
    autoNumber_->setChecked(true);
    date_ = dateBox(frame, QStringLiteral("DTPicker1"), QDate::currentDate());
    departmentBox_ = named<QLineEdit>(frame, QStringLiteral("Text5"));
    departmentBox_->setReadOnly(true);
    treeButton_ = named<QPushButton>(frame, QStringLiteral("Command8"));
    recipientBox_ = named<QComboBox>(frame, QStringLiteral("Combo3"));
    recipientBox_->setMinimumWidth(120);
    count_ = named<QLineEdit>(frame, QStringLiteral("Text1"), QStringLiteral("0"));
    total_ = named<QLineEdit>(frame, QStringLiteral("Text2"), QStringLiteral("0"));
    for (QLineEdit *box : {count_, total_}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    writeOff_ = named<QRadioButton>(frame, QStringLiteral("Option1(0)"), QStringLiteral("领用时核销"));
    noWriteOff_ = named<QRadioButton>(frame, QStringLiteral("Option1(1)"), QStringLiteral("领用时不核销"));
    noWriteOff_->setChecked(true);

    newButton_ = named<QPushButton>(frame, QStringLiteral("Command5"), StartCaption);
    confirm_ = named<QPushButton>(frame, QStringLiteral("Command2"), QStringLiteral("领用确认"));
    print_ = named<QPushButton>(frame, QStringLiteral("Command1"), QStringLiteral("领用清单打印"));
    records_ = named<QPushButton>(frame, QStringLiteral("Command3"), QStringLiteral("领用记录查询"));
    query_ = named<QPushButton>(frame, QStringLiteral("Command9"), QStringLiteral("票据查询"));
    close_ = named<QPushButton>(frame, QStringLiteral("Command4"), QStringLiteral("退出"));

    // The department tree opens upwards from the department box, over the lists.
    tree_ = (new DropUpTree(this, departmentBox_, treeButton_))->tree();

    auto *department = new QHBoxLayout;
    department->setSpacing(0);
    department->addWidget(departmentBox_, 1);
    department->addWidget(treeButton_);

    auto *form = new QGridLayout;
    form->addWidget(label(frame, QStringLiteral("记录编号")), 0, 0);
    form->addWidget(number_, 0, 1);
    form->addWidget(autoNumber_, 0, 2);
    form->addWidget(label(frame, QStringLiteral("领用日期")), 0, 3);
    form->addWidget(date_, 0, 4);
    form->addWidget(label(frame, QStringLiteral("领用部门")), 1, 0);
    form->addLayout(department, 1, 1, 1, 2);
    form->addWidget(label(frame, QStringLiteral("领用人")), 1, 3);
    form->addWidget(recipientBox_, 1, 4);
    form->addWidget(label(frame, QStringLiteral("领用数量")), 2, 0);
    form->addWidget(count_, 2, 1);
    form->addWidget(label(frame, QStringLiteral("领用票面金额合计")), 2, 3);
    form->addWidget(total_, 2, 4);
    auto *options = new QHBoxLayout;
    options->addWidget(writeOff_);
    options->addWidget(noWriteOff_);
    options->addWidget(label(frame, QStringLiteral("(只对定额票据有效）")));
    options->addStretch();
    form->addLayout(options, 3, 0, 1, 5);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {newButton_, confirm_, print_, records_, query_, close_})
        buttons->addWidget(b);
    auto *row = new QHBoxLayout(frame);
    row->addLayout(form, 1);
    row->addSpacing(24);
    row->addLayout(buttons);
    return frame;
}

// The combo boxes are connected by activated, which Qt sends for a user's choice and not for
// setCurrentIndex. The handlers can therefore reset the boxes without setting each other off, and
// loadGroups has to call onGroupChosen itself.
void IssueWindow::connectSignals()
{
    connect(groups_, &QComboBox::activated, this, &IssueWindow::onGroupChosen);
    connect(types_, &QComboBox::activated, this, &IssueWindow::onTypeChosen);
    connect(machines_, &QComboBox::activated, this, &IssueWindow::onMachineChosen);
    connect(marking_, &GridMarking::marksChanged, this, &IssueWindow::showMarkedCounts);
    connect(issueList_, &FlexGrid::cellClicked, this, [this](int row) {
        // A click on the heading is no choice of a book.
        if (row < issueList_->fixedRows())
            return;
        // The selection is stretched from the first to the last column so that the whole row shows
        // as chosen.
        issueList_->setCurrentCell(row, 0);
        issueList_->setSelectionEnd(row, issueList_->cols() - 1);
    });
    connect(moveIn_, &QPushButton::clicked, this, &IssueWindow::onMoveIn);
    connect(moveBack_, &QPushButton::clicked, this, &IssueWindow::onMoveBack);
    connect(newButton_, &QPushButton::clicked, this, &IssueWindow::onNewOrCancel);
    connect(autoNumber_, &QCheckBox::clicked, this, [this] {
        if (autoNumber_->isChecked())
            number_->setText(IssueConfirmation::automaticNumberText());
        // A number can be typed while automatic numbering is off.
        number_->setReadOnly(autoNumber_->isChecked());
    });
    connect(confirm_, &QPushButton::clicked, this, &IssueWindow::onConfirm);
    connect(print_, &QPushButton::clicked, this, &IssueWindow::onPrintList);
    connect(records_, &QPushButton::clicked, this, &IssueWindow::onOpenRecords);
    connect(tree_, &QTreeWidget::itemClicked, this, &IssueWindow::chooseDepartment);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    connect(query_, &QPushButton::clicked, queryPanel_, &HolderQueryPanel::showOver);
}

// Sets captions and enabled states from the two flags, the issue list and the chosen type.
// issueStarted_ is separate from inProgress_: cancelling or confirming ends the progress but
// leaves issueStarted_ set, so books can still be moved in once an issue has been started.
void IssueWindow::updateControls()
{
    newButton_->setText(inProgress_ ? CancelCaption : StartCaption);
    confirm_->setEnabled(inProgress_);
    moveIn_->setEnabled(issueStarted_);
    moveBack_->setEnabled(!logic_.issueList().isEmpty());
    // A tax-control book goes to its machine's using department: the machine is
    // chosen instead of the department.
    machines_->setEnabled(taxControlledChosen());
    treeButton_->setEnabled(!taxControlledChosen());
    print_->setEnabled(inProgress_);
}

void IssueWindow::loadGroups()
{
    date_->setDate(QDate::currentDate());
    attempt(session_.prompt(), [this] {
        ManagerGroups::LoadManagerGroups(groups_, session_.db(), session_.context().gPostCode,
                                         ManagerGroups::Right::Issue, true);
    });
    // A single group stands chosen.
    onGroupChosen(groups_->currentIndex());
}

// Makes the chosen group the one the window works on. What belonged to the former group is cleared
// before the reads, so a failure does not leave its types, machines or departments to choose from.
void IssueWindow::onGroupChosen(int index)
{
    if (index < 0)
        return;
    // The department shown belonged to the group left; the department must be chosen again.
    clearDepartment();
    tree_->clear();
    types_->clear();
    machines_->clear();
    attempt(session_.prompt(), [this, index] {
        // The group must be set first: the types, the machines and the departments below are asked
        // for by it.
        logic_.chooseGroup(groups_->itemData(index).toInt());
        // A combo box selects its first entry when it is filled. The blocker keeps that change
        // quiet until the index is put to -1, where the user has yet to choose.
        const QSignalBlocker quiet(types_);
        for (const ReceiptTypes::ReceiptType &t : logic_.types())
            types_->addItem(t.name);
        types_->addItem(AllTypes);
        types_->setCurrentIndex(-1);
        const QSignalBlocker quietMachines(machines_);
        // The box shows the machine's text and carries its number as data, which chosenMachine()
        // returns.
        for (const GroupMachines::Machine &m : GroupMachines::inService(session_.db(), logic_.managerId(),
                                                                        QDate::currentDate()))
            machines_->addItem(m.text(), m.number);
        machines_->setCurrentIndex(-1);
        DepartmentTree::FillFlatTree(tree_, logic_.departments());
    });
    recipientBox_->clear();
    recipients_.clear();
    count_->setText(QStringLiteral("0"));
    total_->setText(QStringLiteral("0"));
    date_->setDate(QDate::currentDate());
    issueTime_ = QTime::currentTime();
    showStock();
    showIssueList();
    updateControls();
}

// Gives the chosen type, or nothing when none is chosen or 全部 is. With three types, indices 0 to 2
// give a type, while index 3 is 全部 and fails the size test.
std::optional<ReceiptTypes::ReceiptType> IssueWindow::chosenType() const
{
    const int i = types_->currentIndex();
    return i >= 0 && i < logic_.types().size() ? std::optional(logic_.types()[i]) : std::nullopt;
}

// No type and 全部 both count as not tax-controlled.
bool IssueWindow::taxControlledChosen() const
{
    const std::optional<ReceiptTypes::ReceiptType> type = chosenType();
    return type && type->taxControlled;
}

QString IssueWindow::chosenMachine() const
{
    return machines_->currentIndex() >= 0 ? machines_->currentData().toString() : QString();
}

// Lists the stock of the chosen type and starts an issue when there is some. For a tax-controlled
// type it stops halfway and asks for a machine, and onMachineChosen does the listing.
void IssueWindow::onTypeChosen(int index)
{
    if (index < 0)
        return;
    logic_.clearStock();
    // While an issue is in progress its list survives a change of type, so one issue can gather
    // books of several types.
    if (!inProgress_)
        logic_.clearIssueList();
    const std::optional<ReceiptTypes::ReceiptType> type = chosenType();
    machines_->setCurrentIndex(-1);
    showStock();
    showIssueList();
    updateControls();
    if (taxControlledChosen()) {
        clearDepartment();
        session_.prompt().message(QStringLiteral("请选择税控机"), QString(), Prompt::Icon::None);
        return;
    }
    // No type code stands for 全部, and the empty text for no machine.
    listStock({type ? std::optional(type->code) : std::nullopt, QString()});
    if (logic_.stock().isEmpty())
        return;
    // This also runs when an issue is already in progress: the number field is set anew and the
    // department must be chosen again, while the books already in the list stay.
    startIssue();
    if (logic_.issueList().isEmpty())
        showCounts(0, {});
    else
        showIssueCounts();
}

// Finds the department that uses the machine today, chooses it and lists the machine's books. It
// does not start an issue; that is left to the new-issue button.
void IssueWindow::onMachineChosen(int index)
{
    if (index < 0)
        return;
    const std::optional<ReceiptTypes::ReceiptType> type = chosenType();
    clearDepartment();
    // The old stock goes first, so both early returns below leave an empty list and not another
    // machine's books.
    logic_.clearStock();
    showStock();
    std::optional<QString> code;
    if (!attempt(session_.prompt(), [&] {
            code = GroupMachines::usingDepartment(session_.db(), chosenMachine(), QDate::currentDate());
        }))
        return;
    if (!code) {
        session_.prompt().message(QStringLiteral("没有设置使用单位，不能作领用处理？"), QString(), Prompt::Icon::None);
        return;
    }
    // Choosing the node also loads the recipients. When the tree has no such department the stock
    // is still listed, with no department chosen.
    if (QTreeWidgetItem *node = DepartmentTree::topLevelNode(tree_, *code)) {
        tree_->setCurrentItem(node);
        chooseDepartment(node);
    }
    if (type)
        listStock({type->code, chosenMachine()});
}

// Reads the stock that passes the filter. The grid is filled again even after a failed read, so it
// agrees with what logic_ then holds.
void IssueWindow::listStock(const BookIssue::Filter &filter)
{
    WaitCursor wait;
    attempt(session_.prompt(), [&] { logic_.listStock(filter); });
    showStock();
}

// Fills the stock grid from logic_, with no row marked. Painting is held back until the rows,
// marks and column widths are done.
void IssueWindow::showStock()
{
    stock_->setUpdatesEnabled(false);
    showBooks(stock_, logic_.stock(), IssueLists::stockCells);
    stock_->setAllMarked(false);
    stock_->widenColumnsToText(stock_->fixedRows(), stock_->rows() - 1, WidenMarginTwips, font());
    stock_->setUpdatesEnabled(true);
    // The anchor is the row a Shift click extends from, and after a refill it would point at a row
    // of the old list.
    marking_->resetAnchor();
}

void IssueWindow::showIssueList()
{
    showBooks(issueList_, logic_.issueList(), IssueLists::issueCells);
    issueList_->widenColumnsToText(issueList_->fixedRows(), issueList_->rows() - 1, WidenMarginTwips, font());
}

// The two boxes serve both lists: they show the marked stock books after a change of marks, and
// the issue list after books are moved.
void IssueWindow::showCounts(int count, const Money &total)
{
    count_->setText(QString::number(count));
    total_->setText(total.toString(2));
}

void IssueWindow::showIssueCounts()
{
    showCounts(int(logic_.issueList().size()), logic_.issueFaceValue());
}

void IssueWindow::showMarkedCounts()
{
    QList<int> positions;
    for (int row : stock_->markedRows())
        positions << row - stock_->fixedRows();
    showCounts(int(positions.size()), logic_.stockFaceValue(positions));
}

// Moves the marked books to the issue list. Their positions are collected before logic_ changes,
// because the rows no longer match the stock afterwards. Both grids are then filled anew, which
// renumbers the remaining stock and clears the marks.
void IssueWindow::onMoveIn()
{
    QList<int> positions;
    for (int row : stock_->markedRows())
        positions << row - stock_->fixedRows();
    if (positions.isEmpty())
        return;
    logic_.moveIn(positions);
    showStock();
    showIssueList();
    showIssueCounts();
    updateControls();
}

// Returns the book of the current row to the stock. The grids are changed by one row and not
// refilled, so marks set on other stock rows stay.
void IssueWindow::onMoveBack()
{
    const int row = issueList_->row();
    if (logic_.issueList().isEmpty() || row < issueList_->fixedRows())
        return;
    logic_.moveBack(row - issueList_->fixedRows());
    // The returned book stands at the end of the stock, so its number is the new size: with five
    // books in stock it becomes number 6.
    const StockBook &book = logic_.stock().last();
    const int added = stock_->addRow(IssueLists::stockCells(book, int(logic_.stock().size())));
    stock_->setRowData(added, book.fixedAmount ? 1 : 0);
    stock_->setMarked(added, false);
    stock_->widenColumnsToText(added, added, WidenMarginTwips, font());
    issueList_->removeRow(row);
    // The rows below the removed one have moved up, so numbering starts again at its place.
    issueList_->numberRows(IssueLists::Index, row);
    showIssueCounts();
    updateControls();
}

// One button both starts and cancels. Cancelling ends the progress and leaves the issue list as it
// is; the next start empties it.
void IssueWindow::onNewOrCancel()
{
    if (inProgress_) {
        inProgress_ = false;
        updateControls();
        return;
    }
    // The list is emptied before startIssue, whose updateControls reads it to set the move-back
    // button.
    logic_.clearIssueList();
    showIssueList();
    startIssue();
    showCounts(0, {});
}

// Puts the form into the state of a new issue: number field reset, marks cleared, both flags set.
// The issue list is left to the caller, because onTypeChosen keeps it and onNewOrCancel empties
// it.
void IssueWindow::startIssue()
{
    followAutoNumber();
    stock_->setAllMarked(false);
    inProgress_ = true;
    issueStarted_ = true;
    // For a tax-controlled type the department came from the machine and must stay; otherwise it
    // is chosen anew for each issue.
    if (!taxControlledChosen())
        clearDepartment();
    updateControls();
}

// Unlike a click on the check box, this also empties a number typed for the issue before.
void IssueWindow::followAutoNumber()
{
    number_->setReadOnly(autoNumber_->isChecked());
    number_->setText(autoNumber_->isChecked() ? IssueConfirmation::automaticNumberText() : QString());
}

// Gathers the form into an input, has it checked, asks the user and stores the issue. If storing
// fails, the issue stays in progress with its books, so the user can correct it and confirm again.
void IssueWindow::onConfirm()
{
    IssueConfirmation::Input in;
    in.managerGroupId = logic_.managerId();
    if (department_)
        in.departmentCode = department_->code;
    // recipientBox_ is filled in the order of recipients_, so its index finds the employee number.
    // Without a choice the field stays unset for the check below.
    if (const int i = recipientBox_->currentIndex(); i >= 0 && i < recipients_.size())
        in.recipient = recipients_[i].employeeNo;
    in.writeOffAtIssue = writeOff_->isChecked();
    in.automaticNumber = autoNumber_->isChecked();
    in.typedNumber = number_->text();
    in.issuedAt = QDateTime(date_->date(), issueTime_);
    for (const StockBook &b : logic_.issueList())
        in.books.append({b.number, b.typeName, b.fixedAmount});

    // The receiver is checked before the question, so the user is not asked to confirm an issue
    // that would be turned down.
    if (const auto refusal = IssueConfirmation::checkReceiver(in)) {
        showRefusal(session_.prompt(), *refusal);
        focusRefused(*refusal);
        return;
    }
    if (!session_.prompt().question(IssueConfirmation::question(in.writeOffAtIssue),
                                    IssueConfirmation::questionTitle(), Prompt::Icon::Information))
        return;
    attempt(
        session_.prompt(),
        [&] {
            // The inner function limits the wait cursor to the storing, so the arrow is back
            // before the message appears.
            const IssueConfirmation::Issued issued = [&] {
                WaitCursor wait;
                return IssueConfirmation(session_.db()).confirm(in, QDateTime::currentDateTime());
            }();
            // The number actually given replaces the automatic-number text or the typed one.
            number_->setText(issued.number.text);
            session_.prompt().message(IssueConfirmation::doneMessage(), IssueConfirmation::doneTitle(),
                                      Prompt::Icon::Information);
            inProgress_ = false;
            logic_.clearIssueList();
            showIssueList();
            updateControls();
        },
        DbErrorForm::Common, [this](const Refusal &refusal) { focusRefused(refusal); });
}

// Leads the user to the control that can mend the refused value. The department box is read-only,
// so the focus goes to the button that opens its tree; for other fields it stays where it is.
void IssueWindow::focusRefused(const Refusal &refusal)
{
    if (refusal.field == IssueConfirmation::NumberField) {
        number_->setFocus();
        number_->selectAll();
    } else if (refusal.field == IssueConfirmation::DepartmentField) {
        treeButton_->setFocus();
    } else if (refusal.field == IssueConfirmation::RecipientField) {
        recipientBox_->setFocus();
    }
}

// Prints the list from the form and from logic_, so it works on an issue that is not yet stored;
// the number is then whatever the number box shows.
void IssueWindow::onPrintList()
{
    if (logic_.issueList().isEmpty())
        return;
    IssueListDocument list;
    const QString department = departmentBox_->text();
    // The department box holds the code, a blank and the name: from the blank on.
    list.department = department.mid(std::max(department.indexOf(u' '), qsizetype(0)));
    list.recipient = recipientBox_->currentText();
    list.date = DateText::day(date_->date());
    list.number = number_->text();
    list.total = total_->text();
    // These rows have eight cells, the mark column being left out, as the page expects them.
    for (qsizetype i = 0; i < logic_.issueList().size(); ++i)
        list.books << IssueLists::issueCells(logic_.issueList()[i], int(i + 1));
    const PrintResult printed = printOnChosenPrinter(session_.prompt(), [&list](PageSurface &surface) {
        IssueListPage::draw(surface, IssueListPage::Variant::IssueWindowPrint, list);
    });
    if (!printed.failure.isEmpty())
        showPrintFailure(session_.prompt(), printed.failure);
}

// The group goes over before the department, which is looked up in the tree of that group. The
// refresh comes last because it reads both.
void IssueWindow::onOpenRecords()
{
    IssueRecordsWindow &records = singleInstance<IssueRecordsWindow>(session_);
    records.setManagerId(logic_.managerId());
    if (department_)
        records.handOverDepartment(department_->code);
    showChildWindow(this, &records);
    records.refresh();
}

// Takes over a department from a click or from onMachineChosen and loads its recipients. The old
// recipients are cleared before the read, so a failed read leaves the box empty and not filled
// with another department's people.
void IssueWindow::chooseDepartment(QTreeWidgetItem *node)
{
    if (!node)
        return;
    department_ = DepartmentTree::picked(node);
    departmentBox_->setText(node->text(0));
    tree_->hide();
    recipientBox_->clear();
    recipients_.clear();
    attempt(session_.prompt(), [this] { recipients_ = logic_.recipients(department_->code); });
    const QSignalBlocker quiet(recipientBox_);
    for (const Recipient &r : recipients_)
        recipientBox_->addItem(r.name);
    // Filling the box selects its first name; -1 undoes that, so the recipient has to be chosen on
    // purpose.
    recipientBox_->setCurrentIndex(-1);
}

void IssueWindow::clearDepartment()
{
    department_.reset();
    departmentBox_->clear();
    // Without a current item the tree no longer highlights the dropped department.
    tree_->setCurrentItem(nullptr);
}
