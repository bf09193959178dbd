/*
 * Runs the window in which receipt books are entered into stock, edited, deleted and queried.
 * Choosing a group loads its types and machines, choosing a type readies the entry fields, and
 * saving gathers those fields into a BookInput that is checked before the logic object writes it.
 * The book returned by the write goes into the list. The list is held twice: grid row r shows
 * books_[r - 1], row 0 being the header, so both must change together. mode_, queried_, managerId_
 * and currentRow_ decide which buttons work, and updateControls() has to run after a change to
 * them.
 */
#include "StockInWindow.h"

#include "AppInfo.h"
#include "BatchGenerationDialog.h"
#include "BookDetailWindow.h"
#include "BookList.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "DigitKeys.h"
#include "DirectIssue.h"
#include "EnterAsTab.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "GroupMachines.h"
#include "ManagerGroups.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WheelRowScroll.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each tree node keeps its index into types_ under this role, so nodes and types_ must come from
// the same load.
constexpr int TypeIndexRole = Qt::UserRole;
const QColor TaxControlBlue(0, 0, 255);
// The margin a new row's texts get when they widen a column.
constexpr int WidenMarginTwips = 90;
const QString ExportTitle = QStringLiteral("票据清单");
// The query panel's caption, followed by the type chosen last.
const QString QueryTypeCaption = QStringLiteral("查询票据类型：");
// The switches of the book query's filters, Check2(0) to Check2(4).
enum QueryFilter { ByStockInDate, ByMachine, ByNumbers, ByReceipt, ByStatus };

} // namespace

// The order of the steps matters: connectSignals() needs the widgets of all the panels, the query
// panel's included, and loadGroups() fills combo boxes in both the entry area and the query panel.
StockInWindow::StockInWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据入库"));
    setWindowTitle(QStringLiteral("票据入库"));

    grid_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    grid_->setFormatString(BookList::formatString());
    // Columns after LastShown get zero width instead of being left out, so the column numbers of
    // BookList stay valid for the grid.
    for (int c = BookList::LastShown + 1; c < BookList::ColumnCount; ++c)
        grid_->setColWidthTwips(c, 0);
    grid_->setRowAlignment(0, FlexGrid::CenterCenter);
    WheelRowScroll::attach(grid_);

    auto *right = new QVBoxLayout;
    right->addWidget(grid_, 1);
    right->addWidget(buildEntryPanel());
    right->addLayout(buildButtonRow());
    auto *body = new QHBoxLayout;
    body->addLayout(buildSelectionPanel());
    body->addLayout(right, 1);
    status_ = new WorkStatusBar(this, session.context().gDeptName, session.context().gPostName);
    status_->setObjectName(QStringLiteral("StatusBar2"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(body, 1);
    main->addWidget(status_);

    // The query panel joins no layout. It floats over the window, and openQueryPanel() places it.
    buildQueryPanel();

    connectSignals();
    resize(1000, 640);
    maximiseWhenActivated(this);
    // Needed before loadGroups(): if no group ends up selected, onGroupChosen() returns early and
    // leaves the buttons as they are set here.
    updateControls();
    loadGroups();
}

QLayout *StockInWindow::buildSelectionPanel()
{
    groups_ = named<QComboBox>(this, QStringLiteral("Combo4"));
    typeTree_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    typeTree_->setHeaderHidden(true);
    typeTree_->setRootIsDecorated(false);
    auto *panel = new QVBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("票据管理组"), this));
    panel->addWidget(groups_);
    panel->addWidget(new QLabel(QStringLiteral("票据类型"), this));
    panel->addWidget(typeTree_, 1);
    // A layout cannot be given a fixed width, so the column is wrapped in a widget that can.
    auto *column = new QWidget(this);
    column->setLayout(panel);
    column->setFixedWidth(240);
    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(column);
    return outer;
}

QGroupBox *StockInWindow::buildEntryPanel()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"));
    autoNumber_ = named<QCheckBox>(frame, QStringLiteral("Check1"), QStringLiteral("自动生成编号"));
    // Ticked before connectSignals() runs, so onAutoNumberToggled() is not called here and the
    // number box stays empty until a type is chosen or a new book is begun.
    autoNumber_->setChecked(true);
    number_ = named<QLineEdit>(frame, QStringLiteral("Text1"));
    machines_ = named<QComboBox>(frame, QStringLiteral("Combo2"));
    copies_ = named<QLineEdit>(frame, QStringLiteral("Text2"));
    copies_->setFixedWidth(70);
    date_ = dateBox(frame, QStringLiteral("dtDate"), QDate::currentDate());
    first_ = named<QLineEdit>(frame, QStringLiteral("Text3"));
    last_ = named<QLineEdit>(frame, QStringLiteral("Text4"));
    remark_ = named<QLineEdit>(frame, QStringLiteral("Text5"));

    auto *form = new QGridLayout(frame);
    form->addWidget(autoNumber_, 0, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("票据本编号"), frame), 1, 0);
    form->addWidget(number_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("税控机"), frame), 1, 2);
    form->addWidget(machines_, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("每本份数"), frame), 1, 4);
    form->addWidget(copies_, 1, 5);
    form->addWidget(new QLabel(QStringLiteral("入库时间"), frame), 1, 6);
    form->addWidget(date_, 1, 7);
    form->addWidget(new QLabel(QStringLiteral("票据起始号码"), frame), 2, 0);
    form->addWidget(first_, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("终止号码"), frame), 2, 2);
    form->addWidget(last_, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("备注"), frame), 2, 4);
    form->addWidget(remark_, 2, 5, 1, 3);
    form->setColumnStretch(3, 1);

    // Enter in the first number goes to the last, and from there to the date.
    setTabOrder(first_, last_);
    setTabOrder(last_, date_);
    auto *enter = new EnterAsTab(this);
    const auto digitsOnly = [this] {
        session_.prompt().message(QStringLiteral("只能输入数字"), QString(), Prompt::Icon::None);
    };
    for (QLineEdit *box : {first_, last_}) {
        acceptDigitsOnly(box, digitsOnly);
        enter->watch(box);
    }
    return frame;
}

QLayout *StockInWindow::buildButtonRow()
{
    // No caption here, because updateControls() switches it between 新增 and 取消新增.
    newButton_ = named<QPushButton>(this, QStringLiteral("Command1"));
    saveButton_ = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("确定"));
    deleteButton_ = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("删除"));
    batchButton_ = named<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("批量生成"));
    queryButton_ = named<QPushButton>(this, QStringLiteral("Command7"), QStringLiteral("票据查询"));
    exportButton_ = named<QPushButton>(this, QStringLiteral("Command9"), QStringLiteral("输出EXCEL"));
    closeButton_ = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("退出"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {newButton_, saveButton_, deleteButton_, batchButton_, queryButton_, exportButton_, closeButton_})
        row->addWidget(b);
    return row;
}

void StockInWindow::connectSignals()
{
    // activated comes only from the user's own choice, not from a selection made in code, which is
    // why loadGroups() calls onGroupChosen() itself.
    connect(groups_, &QComboBox::activated, this, &StockInWindow::onGroupChosen);
    connect(typeTree_, &QTreeWidget::itemClicked, this, &StockInWindow::onTypeChosen);
    // The arrow keys choose too; the window's own selections run with signals blocked.
    connect(typeTree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // A mouse press changes the current item while the button is still down. This handler then
        // stays out and leaves the choice to itemClicked, otherwise one click would run
        // onTypeChosen() twice.
        if (current && QApplication::mouseButtons() == Qt::NoButton)
            onTypeChosen(current);
    });
    connect(autoNumber_, &QCheckBox::toggled, this, &StockInWindow::onAutoNumberToggled);
    // textChanged also fires when code sets the text, so filling copies_ or first_ may rewrite
    // last_. Methods that fill the entry fields therefore set last_ after these two.
    connect(copies_, &QLineEdit::textChanged, this, &StockInWindow::recomputeLast);
    connect(first_, &QLineEdit::textChanged, this, &StockInWindow::recomputeLast);
    connect(grid_, &FlexGrid::cellClicked, this, &StockInWindow::onRowClicked);
    connect(newButton_, &QPushButton::clicked, this, &StockInWindow::onNewOrCancel);
    connect(saveButton_, &QPushButton::clicked, this, &StockInWindow::onSave);
    connect(deleteButton_, &QPushButton::clicked, this, &StockInWindow::onDelete);
    connect(batchButton_, &QPushButton::clicked, this, &StockInWindow::onBatch);
    connect(queryButton_, &QPushButton::clicked, this, &StockInWindow::openQueryPanel);
    connect(runQueryButton_, &QPushButton::clicked, this, &StockInWindow::onQuery);
    connect(closeQueryButton_, &QPushButton::clicked, queryPanel_, &QWidget::hide);
    connect(exportButton_, &QPushButton::clicked, this, &StockInWindow::onExport);
    connect(closeButton_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

// True while the list is a query's result or has been emptied by deleting. In both cases no new
// book can be begun, and the next type choice clears the list and ends the state.
bool StockInWindow::listAwaitsTypeChoice() const
{
    return mode_ == Mode::Emptied || queried_;
}

// Works everything out afresh from the state fields and the tree's current node, so callers set
// their state first and then call this; calling it more than once does no harm.
void StockInWindow::updateControls()
{
    const bool groupChosen = managerId_ != 0;
    newButton_->setText(mode_ == Mode::New || mode_ == Mode::Emptied ? QStringLiteral("取消新增")
                                                                     : QStringLiteral("新增"));
    newButton_->setEnabled(groupChosen && !listAwaitsTypeChoice());
    // currentRow_ is 0 when no book is current, so it must be tested before it is used as an
    // index: books_[0 - 1] would lie outside the list.
    const bool editable = mode_ == Mode::Edit && currentRow_ > 0 && books_[currentRow_ - 1].editable();
    // In Saved mode Save is off while Delete is on, so a second press cannot add the same book
    // again, but the book just added can still be removed.
    saveButton_->setEnabled(mode_ == Mode::New || editable);
    deleteButton_->setEnabled(mode_ == Mode::Saved || editable);
    // From a query to the next type choice, also once the query's last book is deleted.
    batchButton_->setEnabled(groupChosen && !queried_);
    queryButton_->setEnabled(groupChosen);
    exportButton_->setEnabled(groupChosen);
    const std::optional<ReceiptTypes::ReceiptType> type = chosenType();
    machines_->setEnabled(type && type->taxControlled);
}

// If reading the groups fails and leaves the box without a current item, the index passed on is -1
// and onGroupChosen() does nothing.
void StockInWindow::loadGroups()
{
    attempt(session_.prompt(), [this] {
        ManagerGroups::LoadManagerGroups(groups_, session_.db(), session_.context().gPostCode,
                                         ManagerGroups::Right::StockIn, true);
    });
    // A single group stands chosen.
    onGroupChosen(groups_->currentIndex());
}

void StockInWindow::onGroupChosen(int index)
{
    if (index < 0)
        return;
    // Set before the loads, since both read the types and machines of managerId_. Item data that
    // is not a number gives 0, which updateControls() takes as no group chosen.
    managerId_ = groups_->itemData(index).toInt();
    updateControls();
    // The lists stay filled as far as they got.
    attempt(session_.prompt(), [this] {
        loadTypes();
        loadMachines();
    });
    // The second call is needed because loadTypes() may have selected a tax-control type, which
    // decides whether the machine box is enabled.
    updateControls();
}

void StockInWindow::loadTypes()
{
    // Read before the tree is cleared, so that a read that fails leaves the old nodes and the old
    // types_ together and their indexes still fit.
    const QList<ReceiptTypes::ReceiptType> types =
        ReceiptTypes::LoadReceiptTypes(session_.db(), StockIn::typeColumns(), managerId_);
    // Keeps the clearing and refilling of the tree from being taken for a choice by the user.
    const QSignalBlocker quiet(typeTree_);
    typeTree_->clear();
    types_ = types;
    const QIcon ordinary = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon taxControl = style()->standardIcon(QStyle::SP_ComputerIcon);
    for (qsizetype i = 0; i < types_.size(); ++i) {
        const ReceiptTypes::ReceiptType &t = types_[i];
        auto *node = new QTreeWidgetItem(typeTree_, {t.text()});
        node->setData(0, TypeIndexRole, i);
        node->setIcon(0, t.taxControlled ? taxControl : ordinary);
        if (t.taxControlled) {
            // The last tax-control type stands selected, without being chosen.
            node->setForeground(0, TaxControlBlue);
            // With tax-control types at indexes 1 and 3, the selection goes to 1 and then ends on
            // 3. chosenType() returns that type from now on, although onTypeChosen() has not
            // filled the entry fields.
            chooseTypeNode(i);
        }
    }
}

void StockInWindow::loadMachines()
{
    const QList<GroupMachines::Machine> machines =
        GroupMachines::inService(session_.db(), managerId_, QDate::currentDate());
    machines_->clear();
    // This entry carries no machine number and holds index 0, so real machines start at 1. input()
    // and showRow() rely on that position.
    machines_->addItem(QStringLiteral("[无]"));
    queryMachines_->clear();
    for (const GroupMachines::Machine &m : machines) {
        machines_->addItem(m.text(), m.number);
        queryMachines_->addItem(m.text(), m.number);
    }
    machines_->setCurrentIndex(0);
    // The query's list offers the same machines, none chosen.
    queryMachines_->setCurrentIndex(-1);
}

void StockInWindow::chooseTypeNode(qsizetype index)
{
    // The blocker puts back the state it found, so when loadTypes() calls this with signals
    // already blocked, they stay blocked afterwards.
    const QSignalBlocker quiet(typeTree_);
    typeTree_->setCurrentItem(typeTree_->topLevelItem(int(index)));
}

// Reads the tree's current node, whether the user clicked it or loadTypes() or showRow() selected
// it. The result is a copy and is empty when no node is current.
std::optional<ReceiptTypes::ReceiptType> StockInWindow::chosenType() const
{
    const QTreeWidgetItem *node = typeTree_->currentItem();
    return node ? std::optional(types_[node->data(0, TypeIndexRole).toInt()]) : std::nullopt;
}

// Returns the position of the first type with this code, or nothing when the chosen group's types
// do not include it, as can happen with a book's own type.
std::optional<qsizetype> StockInWindow::typeIndex(const QString &code) const
{
    for (qsizetype i = 0; i < types_.size(); ++i)
        if (types_[i].code == code)
            return i;
    return std::nullopt;
}

void StockInWindow::onTypeChosen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Only a query's result or an emptied list is cleared. Books added one after another stay
    // listed when the user moves to another type. The test reads mode_, so it has to come before
    // the reset to Idle below.
    if (listAwaitsTypeChoice()) {
        clearBooks();
        queried_ = false;
    }
    queryType_->setText(QueryTypeCaption + node->text(0));
    chooseTypeNode(node->data(0, TypeIndexRole).toInt());
    const ReceiptTypes::ReceiptType &type = types_[node->data(0, TypeIndexRole).toInt()];
    number_->setReadOnly(autoNumber_->isChecked());
    number_->setText(autoNumber_->isChecked() ? StockIn::autoNumberPlaceholder() : QString());
    copies_->setText(QString::number(type.perBook));
    first_->clear();
    // Comes after copies_ and first_ have changed, so a last number that recomputeLast() derived
    // in between does not remain.
    last_->clear();
    date_->setDate(QDate::currentDate());
    // An ordinary type goes back to the entry without a machine; a tax-control type keeps the
    // machine already selected, which spares choosing it again for each book.
    if (!type.taxControlled)
        machines_->setCurrentIndex(0);
    // Leaves New, Edit or Saved mode. Save and Delete are off until the user begins a new book or
    // clicks a row.
    mode_ = Mode::Idle;
    updateControls();
}

// One button with two roles: in New mode it only returns to Idle and leaves the typed texts
// standing, otherwise it enters New mode and prepares the fields for the next book.
void StockInWindow::onNewOrCancel()
{
    if (mode_ == Mode::New) {
        mode_ = Mode::Idle;
        updateControls();
        return;
    }
    mode_ = Mode::New;
    // Also brings the machine box's enabled state up to date, which decides below where the focus
    // goes.
    updateControls();
    // The proposal follows the last number entered, before the copies change it.
    const QString lastEntered = last_->text();
    const std::optional<ReceiptTypes::ReceiptType> type = chosenType();
    if (!type) {
        session_.prompt().message(StockIn::noTypeMessage(), AppInfo::fileName(), Prompt::Icon::Information);
        return;
    }
    copies_->setText(QString::number(type->perBook));
    if (autoNumber_->isChecked()) {
        number_->setReadOnly(true);
        number_->setText(StockIn::autoNumberPlaceholder());
        (machines_->isEnabled() ? static_cast<QWidget *>(machines_) : copies_)->setFocus();
    } else {
        number_->setReadOnly(false);
        // A failure to get the proposal is reported by attempt, and the rest of the form is still
        // prepared, so the user can type a number instead.
        attempt(session_.prompt(), [this] { number_->setText(logic_.proposedTypedNumber()); });
        number_->setFocus();
        number_->selectAll();
    }
    updateControls();
    first_->setText(StockIn::nextFirst(lastEntered));
    last_->clear();
    remark_->clear();
    date_->setDate(QDate::currentDate());
}

void StockInWindow::onAutoNumberToggled(bool automatic)
{
    // A book chosen in the list shows its own number, which no save changes.
    if (mode_ == Mode::Edit || mode_ == Mode::Saved)
        return;
    // Outside a chosen book the box holds the placeholder while the tick is on, so
    // unticking leaves it empty for the user's own number.
    number_->setReadOnly(automatic);
    number_->setText(automatic ? StockIn::autoNumberPlaceholder() : QString());
}

// Collects the fields as they stand, without checking them. In Edit mode currentRow_ must point at
// a book, which onRowClicked() ensures before it sets that mode.
BookInput StockInWindow::input()
{
    BookInput in;
    in.managerId = managerId_;
    in.autoNumber = autoNumber_->isChecked();
    in.number = number_->text();
    // An edit keeps the book's own type, whatever the tree shows, also when the group no
    // longer handles it.
    if (mode_ != Mode::Edit) {
        in.type = chosenType();
    } else {
        const QString code = books_[currentRow_ - 1].typeCode;
        const std::optional<qsizetype> i = typeIndex(code);
        in.type = i ? std::optional(types_[*i]) : logic_.receiptType(code);
    }
    // Index 0 is the entry without a machine and -1 is the state after a query; neither counts as
    // a choice.
    in.machineChosen = machines_->currentIndex() >= 1;
    in.machineNumber = machines_->currentData().toString();
    in.copies = copies_->text();
    in.first = first_->text();
    in.last = last_->text();
    in.stockInDate = date_->date();
    in.remark = remark_->text();
    // The day of saving goes along separately, because the stock-in date is the user's to change.
    in.savingDay = QDate::currentDate();
    return in;
}

void StockInWindow::onSave()
{
    attempt(
        session_.prompt(),
        [&] {
            const BookInput in = input();
            // Checked before anything is written; a refusal leaves the mode and all the entered
            // texts as they are, so the user can correct the field and save again.
            if (const auto refusal = StockIn::check(in)) {
                showRefusal(session_.prompt(), *refusal);
                focusRefused(*refusal);
                return;
            }
            // Kept in a variable because mode_ turns to Saved below. Whatever is not New is an
            // edit, as updateControls() enables Save only for New and for an editable book in Edit
            // mode.
            const bool adding = mode_ == Mode::New;
            if (adding)
                status_->setPanelText(1, QStringLiteral("正在生成票据..."));
            // The wait cursor covers the writing; any message after it comes with the normal one.
            const StockIn::SaveResult saved = [&] {
                WaitCursor wait;
                return adding ? logic_.addBook(in) : logic_.editBook(books_[currentRow_ - 1].id, in);
            }();
            if (adding) {
                // Replaces the placeholder, or the typed number, with the number the book was
                // saved under.
                number_->setText(saved.book.number);
                appendBook(saved.book);
                // Set, with the buttons, before the direct issue is offered. If the issue fails,
                // the rest of this block is skipped, and the window must already show the book as
                // saved, with Save off, or the user could add it a second time.
                mode_ = Mode::Saved;
                updateControls();
                if (saved.taxControlled
                    && session_.prompt().question(DirectIssue::question(), QString(), Prompt::Icon::None))
                    issueDirectly(int(books_.size()));
            } else {
                showBook(currentRow_, saved.book);
            }
            updateControls();
        },
        DbErrorForm::Common, [this](const Refusal &refusal) { focusRefused(refusal); });
}

void StockInWindow::issueDirectly(int row)
{
    // A reference into books_, so the new status lands in the list itself. It holds only as long
    // as no book is added or removed before the method ends.
    BookRow &book = books_[row - 1];
    const DirectIssue::Book issued{book.number, managerId_, book.machine, book.copies, book.first, book.stockInDate};
    // A refusal or a failure is shown by the save's attempt, which this runs inside.
    DirectIssue(session_.db()).issue(issued, QDate::currentDate());
    book.status = QStringLiteral("领用");
    showBook(row, book);
    // The book has left the stock: it can no longer be deleted.
    mode_ = Mode::Idle;
    updateControls();
    session_.prompt().message(DirectIssue::doneMessage(), QString(), Prompt::Icon::None);
}

// Looks up the widget for the refusal's field. A field that is not in the table gives a null
// pointer, and the focus then stays where it is. Text boxes are also selected in full, so typing
// replaces the refused text.
void StockInWindow::focusRefused(const Refusal &refusal)
{
    const QHash<QString, QWidget *> inputs{
        {StockIn::NumberField, number_}, {StockIn::FirstField, first_},      {StockIn::LastField, last_},
        {StockIn::CopiesField, copies_}, {StockIn::TypeField, typeTree_},    {StockIn::MachineField, machines_},
        {StockIn::RemarkField, remark_}};
    QWidget *focus = inputs.value(refusal.field);
    if (!focus)
        return;
    focus->setFocus();
    if (auto *box = qobject_cast<QLineEdit *>(focus))
        box->selectAll();
}

// Runs on each change of the first number or the copies. When no last number can be proposed,
// last_ keeps its text. Writing last_ cannot call this again, since its own textChanged is not
// connected.
void StockInWindow::recomputeLast()
{
    if (const std::optional<QString> last = StockIn::proposedLast(first_->text(), copies_->text()))
        last_->setText(*last);
}

void StockInWindow::appendBook(const BookRow &book)
{
    // Appended first, so that the size is already the new book's running number: after four books
    // the fifth gets 5, which is also its grid row.
    books_.append(book);
    const int row = grid_->addRow(BookList::cells(book, int(books_.size())));
    grid_->widenColumnsToText(row, row, WidenMarginTwips, font(), 0, BookList::LastWidened);
    selectRow(row);
    grid_->showCell(row, 0);
}

// Replaces the book of a row that already exists, in books_ and in the grid. The row is counted
// from 1.
void StockInWindow::showBook(int row, const BookRow &book)
{
    books_[row - 1] = book;
    // Writing starts behind the Index column, because the running number does not change when a
    // book is edited.
    grid_->setRowTexts(row, BookList::cells(book, row), BookList::Index + 1);
    grid_->widenColumnsToText(row, row, WidenMarginTwips, font(), 0, BookList::LastWidened);
    selectRow(row);
}

// Makes the row the current book and marks it across its whole width. It leaves mode_ alone, so a
// row selected this way is not open for editing until it is clicked.
void StockInWindow::selectRow(int row)
{
    currentRow_ = row;
    grid_->setCurrentCell(row, 0);
    grid_->setSelectionEnd(row, BookList::ColumnCount - 1);
}

void StockInWindow::onRowClicked()
{
    // A click on the header or in an empty list ends here in Idle mode, so Save and Delete go off
    // instead of still acting on the book chosen before.
    mode_ = Mode::Idle;
    const int row = grid_->row();
    if (books_.isEmpty() || row < 1) {
        updateControls();
        return;
    }
    // A click in 查看 shows the book's receipts first; the fields follow once it is closed.
    if (grid_->col() == BookList::View)
        showDetail(books_[row - 1].number);
    currentRow_ = row;
    showRow(books_[row - 1]);
    mode_ = Mode::Edit;
    // Called once the row, the type and the mode are all set, since Save and Delete depend on this
    // book being editable and the machine box on its type.
    updateControls();
    grid_->setCurrentCell(row, 0);
    grid_->setSelectionEnd(row, BookList::LastShown);
}

void StockInWindow::showDetail(const QString &number)
{
    if (number.isEmpty())
        return;
    BookDetailWindow detail(session_, number, this);
    // exec() returns only when the window is closed, so the object can live on the stack.
    detail.exec();
}

// Copies a book into the entry fields. If its type is not among the group's, the tree and the
// machine box stay as they are; input() finds the type through the book instead.
void StockInWindow::showRow(const BookRow &book)
{
    number_->setText(book.number);
    number_->setReadOnly(true);
    if (const auto i = typeIndex(book.typeCode)) {
        chooseTypeNode(*i);
        if (!types_[*i].taxControlled) {
            machines_->setCurrentIndex(0);
        } else {
            if (const int item = machines_->findData(book.machine); item >= 1)
                machines_->setCurrentIndex(item);
        }
    }
    copies_->setText(QString::number(book.copies));
    first_->setText(book.first);
    // The two lines above each run recomputeLast(), so the book's own last number is written after
    // them and replaces the proposal.
    last_->setText(book.last);
    date_->setDate(book.stockInDate.isValid() ? book.stockInDate : QDate::currentDate());
    remark_->setText(book.remark);
    status_->setPanelText(1, book.statusText());
}

void StockInWindow::onDelete()
{
    if (books_.isEmpty() || currentRow_ < 1)
        return;
    // A copy, because removeBook() takes the entry out of books_.
    const BookRow book = books_[currentRow_ - 1];
    // Tested again here because Saved mode enables the button without asking whether the book is
    // editable.
    if (!book.editable()) {
        session_.prompt().message(StockIn::notDeletableMessage(book.issueDate),
                                  QString(), Prompt::Icon::Warning);
        return;
    }
    if (!session_.prompt().question(StockIn::deleteQuestion(book.number), QString(), Prompt::Icon::Information))
        return;
    attempt(session_.prompt(), [&] {
        // The database comes first: if the deletion fails, the book stays in the list.
        logic_.deleteBook(book.id);
        removeBook(currentRow_);
    });
}

void StockInWindow::removeBook(int row)
{
    // With the last book gone there is no row to move to. Emptied mode keeps new books off until a
    // type is chosen.
    if (books_.size() == 1) {
        clearBooks();
        mode_ = Mode::Emptied;
        updateControls();
        return;
    }
    books_.removeAt(row - 1);
    grid_->removeRow(row);
    // The rows from here on have moved up by one: with 3 of 5 removed, the old rows 4 and 5 become
    // 3 and 4 and need new running numbers.
    grid_->numberRows(BookList::Index, row);
    // The row now current takes the fields, as a click on it would.
    grid_->setCurrentCell(std::min(row, grid_->rows() - 1), 0);
    onRowClicked();
}

// Empties both copies of the list and the current row. mode_ and queried_ are left to the caller.
void StockInWindow::clearBooks()
{
    books_.clear();
    grid_->clearRows();
    currentRow_ = 0;
}

void StockInWindow::onBatch()
{
    // Modal; the new books show in the list after the next query, nothing is refreshed.
    auto *dialog = new BatchGenerationDialog(session_, managerId_, this);
    // open() returns at once, so the dialog has to outlive this method; it lives on the heap and
    // deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void StockInWindow::onExport()
{
    ExportWindow &w = ExportWindow::instance(session_);
    w.setSubtitle(QString());
    w.setGrid(grid_, ExportTitle, ExportTitle);
    w.show();
}

void StockInWindow::buildQueryPanel()
{
    queryPanel_ = named<QFrame>(this, QStringLiteral("Picture1"));
    queryPanel_->setFrameShape(QFrame::StyledPanel);
    queryPanel_->setAutoFillBackground(true);

    auto *filters = named<QGroupBox>(queryPanel_, QStringLiteral("Frame2"), QStringLiteral("票据查询条件"));
    // The order must match the QueryFilter enum, whose values index filterOn_ here and in
    // queryFilter().
    const QStringList switches = {QStringLiteral("按入库时间"), QStringLiteral("按税控机"), QStringLiteral("按票据号码范围"),
                                  QStringLiteral("按票据号码"), QStringLiteral("按票据本状态")};
    for (qsizetype i = 0; i < switches.size(); ++i)
        filterOn_ << named<QCheckBox>(filters, QStringLiteral("Check2(%1)").arg(i), switches[i]);
    fromDay_ = dateBox(filters, QStringLiteral("DTPicker1"), QDate::currentDate());
    toDay_ = dateBox(filters, QStringLiteral("DTPicker2"), QDate::currentDate());
    queryMachines_ = named<QComboBox>(filters, QStringLiteral("Combo1"));
    queryFirst_ = named<QLineEdit>(filters, QStringLiteral("Text6"));
    queryLast_ = named<QLineEdit>(filters, QStringLiteral("Text7"));
    queryReceipt_ = named<QLineEdit>(filters, QStringLiteral("Text8"));
    queryStatus_ = named<QComboBox>(filters, QStringLiteral("Combo3"));
    queryStatus_->addItems(StockIn::queryStatuses());
    queryStatus_->setCurrentIndex(-1);
    const auto label = [filters](const QString &text) { return new QLabel(text, filters); };
    auto *form = new QGridLayout(filters);
    form->addWidget(filterOn_[ByStockInDate], 0, 0);
    form->addWidget(label(QStringLiteral("入库时间")), 0, 1);
    form->addWidget(fromDay_, 0, 2);
    form->addWidget(label(QStringLiteral("入库时间")), 0, 3);
    form->addWidget(toDay_, 0, 4);
    form->addWidget(filterOn_[ByMachine], 1, 0);
    form->addWidget(label(QStringLiteral("税控机")), 1, 1);
    form->addWidget(queryMachines_, 1, 2, 1, 3);
    form->addWidget(filterOn_[ByNumbers], 2, 0);
    form->addWidget(label(QStringLiteral("起始号码")), 2, 1);
    form->addWidget(queryFirst_, 2, 2);
    form->addWidget(label(QStringLiteral("终止号码")), 2, 3);
    form->addWidget(queryLast_, 2, 4);
    form->addWidget(filterOn_[ByReceipt], 3, 0);
    form->addWidget(label(QStringLiteral("票据号码")), 3, 1);
    form->addWidget(queryReceipt_, 3, 2);
    form->addWidget(filterOn_[ByStatus], 4, 0);
    form->addWidget(label(QStringLiteral("票据本状态")), 4, 1);
    form->addWidget(queryStatus_, 4, 2);

    auto *orders = named<QGroupBox>(queryPanel_, QStringLiteral("Frame3"), QStringLiteral("排序"));
    auto *orderRow = new QHBoxLayout(orders);
    queryOrder_ = new QButtonGroup(this);
    const QStringList orderTexts = {QStringLiteral("按票据本编号"), QStringLiteral("按入库时间"), QStringLiteral("按领用时间"),
                                    QStringLiteral("按核销时间")};
    for (qsizetype i = 0; i < orderTexts.size(); ++i) {
        auto *option = named<QRadioButton>(orders, QStringLiteral("Option1(%1)").arg(i), orderTexts[i]);
        queryOrder_->addButton(option, int(i)); // the id is the BookFilter::Order
        orderRow->addWidget(option);
    }
    // One option is checked from the start, so checkedId() does not return -1, which would be no
    // valid order.
    queryOrder_->button(int(BookFilter::Order::Number))->setChecked(true);

    queryType_ = named<QLabel>(queryPanel_, QStringLiteral("Label1(16)"), QueryTypeCaption);
    runQueryButton_ = named<QPushButton>(queryPanel_, QStringLiteral("Command6"), QStringLiteral("查询确定"));
    closeQueryButton_ = named<QPushButton>(queryPanel_, QStringLiteral("Command8"), QStringLiteral("关闭"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(runQueryButton_);
    buttons->addWidget(closeQueryButton_);
    auto *panel = new QVBoxLayout(queryPanel_);
    panel->addWidget(queryType_);
    panel->addWidget(filters);
    panel->addWidget(orders);
    panel->addLayout(buttons);
    // No layout sizes the panel from outside, and openQueryPanel() needs its width and height to
    // centre it.
    queryPanel_->adjustSize();
    queryPanel_->hide();
}

void StockInWindow::openQueryPanel()
{
    // Centred over the grid across, and in the window's height.
    const QRect grid = grid_->geometry();
    // With the grid at 250 and 740 wide, a panel 500 wide goes to 250 + (740 - 500) / 2 = 370.
    queryPanel_->move(grid.left() + (grid.width() - queryPanel_->width()) / 2, (height() - queryPanel_->height()) / 2);
    queryPanel_->show();
    queryPanel_->raise();
}

// Sets only the filters that are ticked; the others keep the defaults of BookFilter. Group, type
// and order have no switch and are passed every time.
BookFilter StockInWindow::queryFilter() const
{
    BookFilter f;
    f.managerId = managerId_;
    f.type = chosenType();
    if (filterOn_[ByStockInDate]->isChecked())
        f.stockInDays = std::pair(fromDay_->date(), toDay_->date());
    if (filterOn_[ByMachine]->isChecked())
        f.machine = queryMachines_->currentIndex() >= 0 ? queryMachines_->currentData().toString() : QString();
    if (filterOn_[ByNumbers]->isChecked())
        f.numbers = std::pair(queryFirst_->text(), queryLast_->text());
    if (filterOn_[ByReceipt]->isChecked())
        f.receiptNumber = queryReceipt_->text();
    if (filterOn_[ByStatus]->isChecked())
        f.status = queryStatus_->currentText(); // empty while none is chosen
    f.order = static_cast<BookFilter::Order>(queryOrder_->checkedId());
    return f;
}

void StockInWindow::onQuery()
{
    const BookFilter filter = queryFilter();
    if (const std::optional<Refusal> refusal = StockIn::checkQuery(filter)) {
        // A refusal without a message opens no box; the query is just not run.
        if (!refusal->message.isEmpty())
            showRefusal(session_.prompt(), *refusal);
    } else {
        attempt(session_.prompt(), [&] {
            WaitCursor wait;
            showQueryResult(logic_.books(filter));
        });
    }
    // Reached after a result, a refusal and a reported failure alike, so the panel closes each
    // time.
    queryPanel_->hide();
}

void StockInWindow::showQueryResult(const QList<BookRow> &books)
{
    QList<QStringList> rows;
    rows.reserve(books.size());
    for (qsizetype i = 0; i < books.size(); ++i)
        rows << BookList::cells(books[i], int(i + 1));
    books_ = books;
    grid_->setRows(std::move(rows));
    // For an empty result rows() - 1 is 0, so the range from 1 to 0 holds no row.
    grid_->widenColumnsToText(1, grid_->rows() - 1, WidenMarginTwips, font(), 0, BookList::LastWidened);
    currentRow_ = 0;
    if (!books_.isEmpty())
        selectRow(int(books_.size())); // the last row added stays current
    // The entry area starts empty; the panel keeps its filters for the next run.
    for (QLineEdit *box : {number_, copies_, first_, last_, remark_})
        box->clear();
    machines_->setCurrentIndex(-1);
    mode_ = Mode::Idle;
    // Keeps new books and batch generation off until a type is chosen, which also clears this
    // result from the list.
    queried_ = true;
    updateControls();
}
