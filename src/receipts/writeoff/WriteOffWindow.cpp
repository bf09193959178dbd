/*
 * Lists the books a department holds, lets the user mark some and writes them off. Choosing a
 * group fills the type list and the department tree; choosing a department runs loadBooks, which
 * fills the grid and proposes a record number. Marks drive the totals, and both feed the printed
 * sheet, while onConfirm passes the marked books to WriteOffConfirmation and removes them once
 * that succeeds. managerId_, departmentCode_ and serial_ carry the state between these steps. Grid
 * rows are mapped to books through books_, so code that needs a book asks it rather than reading
 * cell texts.
 */
#include "WriteOffWindow.h"

#include "BookDetailWindow.h"
#include "ChosenPrinter.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "FlexGrid.h"
#include "FreeStandingWindow.h"
#include "GridMarking.h"
#include "ManagerGroups.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"
#include "WriteOffConfirmation.h"
#include "WriteOffRecordsWindow.h"
#include "WriteOffSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Seventeen columns, matched by position with cells(). The closing "|" makes the last, unnamed
// one, which holds the issue line id and is kept at width 0.
const QString Format = QStringLiteral(
    "序  |^选择|<票据本（箱）编号|<票据类型|<领用日期|<票据起始号码|<票据终止号码|>份数|>已开票数|>作废数|>未用数"
    "|>开票金额合计|>未收款数|>未收款金额合计|>核销数|^查看|");
const QColor MarkedBack(187, 204, 250);
// Marks the unused count of a book that still has unused receipts, so that such a book stands out
// before it is written off.
const QColor BlankBack(43, 141, 201);
constexpr int WidenMarginTwips = 90;
const QString DetailMark = QStringLiteral("…");

// The boxes of the totals, in the order Text1 .. Text7, with their labels.
const QStringList TotalLabels = {QStringLiteral("核销数量"),     QStringLiteral("开票数量合计"),
                                 QStringLiteral("作废数量合计"), QStringLiteral("未用数量合计"),
                                 QStringLiteral("未收款数量合计"), QStringLiteral("开票金额合计"),
                                 QStringLiteral("未收款金额合计")};

// One text per column of Format, in the same order. The second is left empty because it is the
// mark column, which the grid fills itself.
QStringList cells(const WriteOffBooks::HeldBook &b, int index)
{
    return {QString::number(index),
            QString(),
            b.number,
            b.typeName,
            DateText::slashedDay(b.issuedOn),
            b.firstNumber,
            b.lastNumber,
            QString::number(b.receipts),
            QString::number(b.issued),
            QString::number(b.voided),
            QString::number(b.blank),
            b.issuedAmount.toString(2),
            QString::number(b.unpaid),
            b.unpaidAmount.toString(2),
            QString::number(b.writtenOff),
            DetailMark,
            QString::number(b.issueLineId)};
}

QLabel *label(QWidget *parent, const QString &text)
{
    return named<QLabel>(parent, QStringLiteral("Label1"), text);
}

} // namespace

// The grid has to exist before books_ and marking_ are attached to it, and its format is set
// before single columns are addressed. Groups are loaded last, when the combo box they go into has
// been built.
WriteOffWindow::WriteOffWindow(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("frm票据核销"));
    setWindowTitle(QStringLiteral("票据核销"));

    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar2"));
    status->setPanelText(WorkStatusBar::Message, QStringLiteral("票据核销"));
    grid_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    books_ = GridRows<WriteOffBooks::HeldBook>(grid_);
    grid_->setFormatString(Format);
    // Row number, mark, book number and type stay in view while the other columns scroll sideways.
    grid_->setFixedCols(4);
    grid_->setMarkColumn(Mark, FlexGrid::MarkStyle::Text, MarkedBack);
    grid_->setColWidthTwips(LineId, 0);
    marking_ = new GridMarking(grid_, GridMarking::Rule::DownFromCurrent);
    // Clicks in these columns do not mark a row. They arrive as asideClicked, which opens the
    // book's detail for the "…" column.
    marking_->setAsideColumns({Detail, LineId});

    auto *main = new QVBoxLayout(this);
    main->addWidget(buildTopStrip());
    main->addWidget(named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("领用的票据（本）")));
    main->addWidget(grid_, 1);
    main->addWidget(buildFrame(), 0, Qt::AlignHCenter);
    main->addWidget(buildButtons());
    main->addWidget(status);

    connectSignals();
    resize(1100, 680);
    maximiseWhenActivated(this);
    loadGroups();
}

QWidget *WriteOffWindow::buildTopStrip()
{
    auto *strip = named<QFrame>(this, QStringLiteral("Shape1"));
    groups_ = named<QComboBox>(strip, QStringLiteral("Combo3"));
    groups_->setMinimumWidth(180);
    departmentBox_ = named<QLineEdit>(strip, QStringLiteral("Text10"));
    departmentBox_->setReadOnly(true);
    departmentBox_->setMinimumWidth(180);
    treeButton_ = named<QPushButton>(strip, QStringLiteral("Command6"));
    treeButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    treeButton_->setFixedWidth(28);
    types_ = named<QComboBox>(strip, QStringLiteral("Combo1"));
    types_->setMinimumWidth(180);
    usedUp_ = named<QCheckBox>(strip, QStringLiteral("Check4"), QStringLiteral("已使用完"));
    all_ = named<QCheckBox>(strip, QStringLiteral("Check5"), QStringLiteral("全选"));
    prefixButton_ = named<QPushButton>(strip, QStringLiteral("Command5"), QStringLiteral("编辑字"));
    prefixEditor_ = named<QWidget>(strip, QStringLiteral("Picture1"));
    prefix_ = named<QLineEdit>(prefixEditor_, QStringLiteral("Text9"));
    prefix_->setMaximumWidth(80);
    prefixOk_ = named<QPushButton>(prefixEditor_, QStringLiteral("Command7"), QStringLiteral("确定"));
    auto *editor = new QHBoxLayout(prefixEditor_);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->addWidget(prefix_);
    editor->addWidget(prefixOk_);
    // Hidden but still in use: loadBooks and onConfirm read the prefix from the box inside it
    // whether or not it is shown.
    prefixEditor_->hide();

    // The department drop-down opens below the department box, over the list.
    tree_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->resize(300, 300);
    tree_->hide();

    auto *row = new QHBoxLayout(strip);
    row->addWidget(label(strip, QStringLiteral("票据管理组")));
    row->addWidget(groups_);
    row->addWidget(label(strip, QStringLiteral("部门")));
    row->setSpacing(4);
    row->addWidget(departmentBox_);
    row->addWidget(treeButton_);
    row->addWidget(label(strip, QStringLiteral("票据类型")));
    row->addWidget(types_);
    row->addWidget(usedUp_);
    row->addWidget(all_);
    row->addStretch();
    row->addWidget(prefixButton_);
    row->addWidget(prefixEditor_);
    return strip;
}

QWidget *WriteOffWindow::buildFrame()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"));
    auto *form = new QGridLayout(frame);
    // Four boxes per column, each with its label on the left. For i = 5, 开票金额合计, the label goes to
    // row 1, column 2 and the box Text6 to row 1, column 3. The order of totals_ is fixed here,
    // and showTotals and sheetContent index into it.
    for (qsizetype i = 0; i < TotalLabels.size(); ++i) {
        auto *box = named<QLineEdit>(frame, QStringLiteral("Text%1").arg(i + 1));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        totals_ << box;
        form->addWidget(label(frame, TotalLabels[i]), int(i % 4), int(i / 4) * 2);
        form->addWidget(box, int(i % 4), int(i / 4) * 2 + 1);
    }
    date_ = dateBox(frame, QStringLiteral("DTPicker1"), QDate::currentDate());
    reason_ = named<QComboBox>(frame, QStringLiteral("Combo2"));
    // The entries are suggestions; a reason typed freely is passed on as it stands.
    reason_->setEditable(true);
    reason_->addItems({QStringLiteral("已用完"), QStringLiteral("不再使用归还"), QStringLiteral("审计"),
                       QStringLiteral("部门撤销")});
    reason_->setCurrentText(QStringLiteral("已用完"));
    number_ = named<QLineEdit>(frame, QStringLiteral("Text8"));
    voidBlank_ = named<QCheckBox>(frame, QStringLiteral("Check1"), QStringLiteral("剩余票据做作废处理"));
    voidUnpaid_ = named<QCheckBox>(frame, QStringLiteral("Check2"), QStringLiteral("未收款票据做作废处理"));
    returnBooks_ = named<QCheckBox>(frame, QStringLiteral("Check3"), QStringLiteral("做归还处理"));
    form->addWidget(label(frame, QStringLiteral("核销日期")), 0, 4);
    form->addWidget(date_, 0, 5);
    form->addWidget(label(frame, QStringLiteral("核销原因")), 1, 4);
    form->addWidget(reason_, 1, 5);
    form->addWidget(label(frame, QStringLiteral("核销记录编号")), 2, 4);
    form->addWidget(number_, 2, 5);
    form->addWidget(voidBlank_, 0, 6);
    form->addWidget(voidUnpaid_, 1, 6);
    form->addWidget(returnBooks_, 2, 6);
    return frame;
}

QWidget *WriteOffWindow::buildButtons()
{
    auto *strip = named<QWidget>(this, QStringLiteral("Picture2"));
    print_ = named<QPushButton>(strip, QStringLiteral("Command1"), QStringLiteral("打印核销处理单"));
    confirm_ = named<QPushButton>(strip, QStringLiteral("Command2"), QStringLiteral("核销处理确认"));
    records_ = named<QPushButton>(strip, QStringLiteral("Command3"), QStringLiteral("核销记录查询"));
    close_ = named<QPushButton>(strip, QStringLiteral("Command4"), QStringLiteral("退出"));
    auto *row = new QHBoxLayout(strip);
    row->addStretch();
    for (QPushButton *b : {print_, confirm_, records_})
        row->addWidget(b);
    row->addSpacing(60);
    row->addWidget(close_);
    row->addStretch();
    return strip;
}

void WriteOffWindow::connectSignals()
{
    // activated fires for a choice by the user and not for changes made in code, so filling the
    // lists does not start a load.
    connect(groups_, &QComboBox::activated, this, &WriteOffWindow::onGroupChosen);
    connect(treeButton_, &QPushButton::clicked, this, &WriteOffWindow::toggleDepartmentTree);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &WriteOffWindow::chooseDepartment);
    connect(types_, &QComboBox::activated, this, &WriteOffWindow::reloadForSelectedNode);
    connect(usedUp_, &QCheckBox::clicked, this, &WriteOffWindow::reloadForSelectedNode);
    // clicked rather than toggled, because loadBooks unticks this box in code and that must not
    // run markAll.
    connect(all_, &QCheckBox::clicked, this, &WriteOffWindow::markAll);
    connect(marking_, &GridMarking::marksChanged, this, &WriteOffWindow::showTotals);
    connect(marking_, &GridMarking::asideClicked, this, [this](int row, int col) {
        if (col == Detail)
            showDetail(row);
    });
    connect(prefixButton_, &QPushButton::clicked, this, [this] {
        prefixEditor_->show();
        prefix_->setFocus();
        prefix_->selectAll();
    });
    // Until this button is pressed, an edited prefix does not change the number shown.
    connect(prefixOk_, &QPushButton::clicked, this, &WriteOffWindow::applyPrefix);
    connect(confirm_, &QPushButton::clicked, this, &WriteOffWindow::onConfirm);
    connect(print_, &QPushButton::clicked, this, &WriteOffWindow::onPrint);
    connect(records_, &QPushButton::clicked, this, &WriteOffWindow::onOpenRecords);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

void WriteOffWindow::loadGroups()
{
    attempt(session_.prompt(), [this] {
        ManagerGroups::LoadManagerGroups(groups_, session_.db(), session_.context().gPostCode,
                                         ManagerGroups::Right::WriteOff, false);
    });
}

// managerId_ is set before the tree is filled, as the departments are looked up by it. If reading
// the receipt types fails, the steps after it are skipped and the former group stays in force.
void WriteOffWindow::onGroupChosen(int index)
{
    if (index < 0)
        return;
    attempt(session_.prompt(), [this, index] {
        ManagerGroups::LoadManagerGroupReceiptTypes(types_, session_.db(), session_.context().gPostCode);
        managerId_ = groups_->itemData(index).toInt();
        DepartmentTree::FillFlatTree(tree_, ManagerGroups::managedDepartments(session_.db(), managerId_));
    });
    // The department chosen and its list stay until a department of this group is chosen.
}

void WriteOffWindow::toggleDepartmentTree()
{
    if (tree_->isVisible()) {
        tree_->hide();
        return;
    }
    // The tree is placed in window coordinates, but the box sits inside the strip, so its lower
    // left corner is converted first.
    const QPoint below = departmentBox_->mapTo(this, QPoint(0, departmentBox_->height()));
    tree_->move(below);
    // Reaches down to the grid's lower edge, but is at least 60 pixels high. With the box ending
    // at y = 50 and the grid at y = 500, the tree is 450 high.
    tree_->resize(tree_->width(), std::max(60, grid_->geometry().bottom() - below.y()));
    tree_->show();
    // Brings the tree in front of the grid, which shares its parent and could otherwise cover it.
    tree_->raise();
    tree_->setFocus();
}

// The code is stored before loadBooks, which filters by it. A double click in the tree and
// reloadForSelectedNode both end here, so the box, the code and the list change together.
void WriteOffWindow::chooseDepartment(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const DepartmentTree::Picked picked = DepartmentTree::picked(node);
    departmentBox_->setText(node->text(0));
    departmentCode_ = picked.code;
    loadBooks();
    tree_->hide();
}

// Runs when the receipt type or the used-up box changes. With no current node in the tree nothing
// is loaded, so these filters take effect once a department is picked.
void WriteOffWindow::reloadForSelectedNode()
{
    // A node selected but not double-clicked becomes the department now.
    if (QTreeWidgetItem *node = tree_->currentItem())
        chooseDepartment(node);
}

void WriteOffWindow::loadBooks()
{
    WaitCursor wait;
    WriteOffBooks::Filter filter;
    filter.managerId = managerId_;
    filter.departmentCode = departmentCode_;
    // The first entry (index 0) and no entry (-1) both leave the type unset, so the list is not
    // narrowed by type.
    if (types_->currentIndex() > 0)
        filter.typeCode = types_->currentData().toString();
    filter.usedUpOnly = usedUp_->isChecked();
    QList<WriteOffBooks::HeldBook> books;
    // The books and the number proposal are read in one attempt. If reading the books fails, the
    // list is shown empty and the former number stays.
    attempt(session_.prompt(), [&] {
        books = WriteOffBooks::list(session_.db(), filter);
        showProposal(WriteOffBooks::propose(session_.db(), prefix_->text()));
    });
    all_->setChecked(false);
    showBooks(std::move(books));
    clearTotals();
}

// Puts book i into grid row fixedRows() + i, so with one heading row the first book is in row 1.
// The texts are made before the books are moved into books_; from then on the books have to be
// read from there.
void WriteOffWindow::showBooks(QList<WriteOffBooks::HeldBook> books)
{
    grid_->setUpdatesEnabled(false);
    QList<QStringList> rows;
    rows.reserve(books.size());
    for (qsizetype i = 0; i < books.size(); ++i)
        rows << cells(books[i], int(i + 1));
    books_.show(std::move(books), std::move(rows));
    for (qsizetype i = 0; i < books_.rows().size(); ++i) {
        if (books_.rows()[i].blank != 0) {
            const int r = grid_->fixedRows() + int(i);
            grid_->setCellBackColor(r, Blank, BlankBack);
            grid_->setCellForeColor(r, Blank, Qt::white);
        }
    }
    grid_->setAllMarked(false);
    grid_->widenColumnsToText(grid_->fixedRows(), grid_->rows() - 1, WidenMarginTwips, font());
    // Widening covers all columns and would bring the id column into view, so its width is set
    // back to 0.
    grid_->setColWidthTwips(LineId, 0);
    grid_->setUpdatesEnabled(true);
}

// Marked rows with no book behind them are dropped. The totals, the confirmation and the removal
// all go through this, so they agree on which books are meant.
QList<int> WriteOffWindow::markedBookRows() const
{
    QList<int> out;
    for (int row : grid_->markedRows())
        if (books_.at(row))
            out << row;
    return out;
}

// The texts follow the order of TotalLabels: counts first, then the two amounts. The loop runs
// over totals_ and indexes texts, so both need the same length.
void WriteOffWindow::showTotals()
{
    const WriteOffBooks::Totals t = WriteOffBooks::totalsOf(books_.recordsAt(markedBookRows()));
    const QStringList texts = {QString::number(t.books),  QString::number(t.issued), QString::number(t.voided),
                               QString::number(t.blank),  QString::number(t.unpaid), t.issuedAmount.toString(2),
                               t.unpaidAmount.toString(2)};
    for (qsizetype i = 0; i < totals_.size(); ++i)
        totals_[i]->setText(texts[i]);
}

// Leaves the boxes empty instead of showing zeros, as a sign that nothing has been counted since
// the list changed.
void WriteOffWindow::clearTotals()
{
    for (QLineEdit *box : totals_)
        box->clear();
}

void WriteOffWindow::markAll(bool marked)
{
    grid_->setUpdatesEnabled(false);
    grid_->setAllMarked(marked);
    grid_->setUpdatesEnabled(true);
    // The marks were set on the grid directly and not by a click through marking_, so the totals
    // are worked out here.
    showTotals();
}

// Does nothing for a row without a book or a book without a number, since the detail window is
// opened by that number.
void WriteOffWindow::showDetail(int row)
{
    const WriteOffBooks::HeldBook *book = books_.at(row);
    if (!book || book->number.isEmpty())
        return;
    BookDetailWindow detail(session_, book->number, this);
    detail.exec();
}

// Joins the edited prefix to the serial of the last proposal without asking the database. This
// replaces whatever was typed into the number box.
void WriteOffWindow::applyPrefix()
{
    number_->setText(WriteOffBooks::numberText(prefix_->text(), serial_));
    prefixEditor_->hide();
}

// The serial is kept apart from the number text because applyPrefix needs it to build the number
// again under another prefix.
void WriteOffWindow::showProposal(const WriteOffBooks::Proposal &proposal)
{
    serial_ = proposal.serial;
    prefix_->setText(proposal.prefix);
    number_->setText(proposal.text());
}

// Gathers the input, asks about the two voiding options if they are ticked, then writes off.
// Answering no to either question returns before anything is written and leaves marks and boxes as
// they were. The rows are removed inside the attempt, after confirm() has returned, so a refusal
// or a database error keeps them for another try.
void WriteOffWindow::onConfirm()
{
    const QList<int> marked = markedBookRows();
    if (marked.isEmpty())
        return;
    WriteOffConfirmation::Input in;
    in.managerId = managerId_;
    in.departmentCode = departmentCode_;
    in.date = date_->date();
    in.reason = reason_->currentText();
    in.userNo = session_.context().gUserNo;
    in.prefix = prefix_->text();
    in.number = number_->text();
    in.options = {voidBlank_->isChecked(), voidUnpaid_->isChecked(), returnBooks_->isChecked()};
    // The books are taken in the order of marked, which lets a refusal's index be turned back into
    // a grid row.
    in.books = books_.recordsAt(marked);

    Prompt &prompt = session_.prompt();
    if (in.options.voidBlank
        && !prompt.question(WriteOffConfirmation::voidBlankQuestion(), QString(), Prompt::Icon::Warning))
        return;
    if (in.options.voidUnpaid
        && !prompt.question(WriteOffConfirmation::voidUnpaidQuestion(), QString(), Prompt::Icon::Warning))
        return;
    // A refusal about a book selects its row; any other sends the user to the number.
    const auto refused = [&](const Refusal &refusal) {
        if (refusal.item >= 0) {
            // item counts through the books passed in, not through the grid. With rows 3, 5 and 8
            // marked, item 1 means row 5.
            const int row = marked[refusal.item];
            grid_->setCurrentCell(row, 0);
            grid_->setSelectionEnd(row, grid_->cols() - 1);
        } else {
            number_->setFocus();
            number_->selectAll();
        }
    };
    attempt(prompt, [&] {
        // The inner function ends the wait cursor's life as soon as confirm() returns, so the
        // closing message appears with the normal cursor.
        const WriteOffConfirmation::Done done = [&] {
            WaitCursor wait;
            return WriteOffConfirmation(session_.db()).confirm(in);
        }();
        removeMarkedRows();
        clearTotals();
        // Proposes the next number under the same prefix: after serial 12 was used, 13 is shown.
        // It is computed from the result, without another read.
        showProposal({in.prefix, done.serial + 1});
        prompt.message(WriteOffConfirmation::doneMessage(), WriteOffConfirmation::doneTitle(),
                       Prompt::Icon::Information);
    }, DbErrorForm::Common, refused);
}

// Marks are read again here, so they must not change between confirming and removing. The rows
// left are renumbered to close the gaps in 序.
void WriteOffWindow::removeMarkedRows()
{
    books_.remove(markedBookRows());
    grid_->numberRows(Index, grid_->fixedRows());
}

// Takes the sheet's data from what the window shows, not from the database. onConfirm removes the
// marked rows, clears the totals and moves the number on, so the sheet for a write-off has to be
// printed before it is confirmed.
WriteOffSheetContent WriteOffWindow::sheetContent() const
{
    WriteOffSheetContent c;
    c.department = departmentBox_->text();
    c.date = DateText::slashedDay(date_->date());
    c.number = number_->text();
    // Positions from the list's own column widths, so that scrolling does not move them.
    double left = 0;
    // Starts at column 0 so that the widths of the columns before Number count too. If those take
    // 1000 twips together, the first position is 1000, and the next is 1000 plus the book number
    // column's width.
    for (int col = 0; col < Number + WriteOffSheetContent::Columns; ++col) {
        if (col >= Number) {
            c.columnLeft << left;
            c.headings << grid_->text(0, col);
        }
        left += grid_->colWidthTwips(col);
    }
    for (int row : grid_->markedRows())
        c.rows << grid_->rowTexts(row).mid(Number, WriteOffSheetContent::Columns);
    // The boxes show both amounts last, while the grid has 开票金额合计 before 未收款数. Taking box 5 before
    // box 4 puts each total under its own column.
    for (int box : {1, 2, 3, 5, 4, 6})
        c.totals << totals_[box]->text();
    c.printedOn = DateText::shortDay(QDate::currentDate());
    return c;
}

void WriteOffWindow::onPrint()
{
    const WriteOffSheetContent content = sheetContent();
    // The content is collected before this call, so every page drawn uses the same snapshot of the
    // window.
    const PrintResult printed = printOnChosenPrinter(session_.prompt(), [&content](PageSurface &surface) {
        WriteOffSheet::draw(surface, content);
    }, QPageLayout::Landscape);
    if (!printed.failure.isEmpty())
        showPrintFailure(session_.prompt(), printed.failure);
}

void WriteOffWindow::onOpenRecords()
{
    WriteOffRecordsWindow &records = singleInstance<WriteOffRecordsWindow>(session_);
    // The group goes first: handOverDepartment searches the departments already loaded, and
    // loading them afterwards would clear the choice and switch the filter off.
    records.setManagerId(managerId_);
    if (!departmentCode_.isEmpty())
        records.handOverDepartment(departmentCode_);
    showChildWindow(this, &records);
    // Runs last, since it reads the group and the filter set above. It is also needed when the
    // window was already open, as its list may predate a write-off made here.
    records.refresh();
}
