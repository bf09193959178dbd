/*
 * Lists the written-off books that can still be cancelled for tax, lets the user mark some and
 * saves them as one cancellation record. A type choice reloads the list and the number proposal;
 * marking updates the count. Confirming turns the marked rows into an Input, passes it through
 * check() and then save(), and takes the saved books off the list. books_ runs parallel to the
 * grid's data rows, so whatever changes one must change the other.
 */
#include "TaxCancellationWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "GridMarking.h"
#include "Prompt.h"
#include "ReceiptTypes.h"
#include "Session.h"
#include "StretchColumns.h"
#include "TaxCancellationRecordsWindow.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The trailing bar opens a fifteenth column without a title, which holds the book's ID.
const QString Format = QStringLiteral(
    "序|^选择|<票据本（箱）编号|<票据类型|<票据起始号码|<票据终止号码|>份数|<入库日期|<领用日期|领用部门|<领用人"
    "|<归还日期|<核销日期|<核销说明|");
const QColor MarkedBack(187, 204, 250);
constexpr int StretchMarginTwips = 40;

// One text per column of Format, in its order. The second stays empty because it belongs to the
// mark column.
QStringList cells(const TaxCancellation::Book &b, int index)
{
    return {QString::number(index), QString(), b.number, b.typeName, b.firstNumber, b.lastNumber,
            QString::number(b.receipts), DateText::day(b.storedOn), DateText::day(b.issuedOn), b.department, b.recipient,
            DateText::day(b.returnedOn), DateText::day(b.writtenOffOn), b.writeOffNote, QString::number(b.id)};
}

} // namespace

TaxCancellationWindow::TaxCancellationWindow(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("frm票据税务注销处理"));
    setWindowTitle(QStringLiteral("票据注销处理"));

    types_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    types_->setMinimumWidth(180);
    grid_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    grid_->setFormatString(Format);
    grid_->setFixedCols(4);
    grid_->setMarkColumn(Mark, FlexGrid::MarkStyle::Text, MarkedBack);
    // Zero width hides the ID column. The stretched range below ends at cols() - 2, the note
    // column, so that stretching does not widen the ID again.
    grid_->setColWidthTwips(Id, 0);
    keepColumnsStretched(*grid_, Number, grid_->cols() - 2, StretchMarginTwips);
    marking_ = new GridMarking(grid_, GridMarking::Rule::DownFromCurrent);
    number_ = named<QLineEdit>(this, QStringLiteral("Text8"));
    date_ = dateBox(this, QStringLiteral("DTPicker1"), QDate::currentDate(), DateText::shortDayFormat());
    count_ = named<QLineEdit>(this, QStringLiteral("Text1"));
    count_->setReadOnly(true);
    count_->setMaximumWidth(60);
    note_ = named<QLineEdit>(this, QStringLiteral("Text2"));
    auto *confirm = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("注销处理确认"));
    auto *records = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("注销记录查询"));
    auto *close = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("票据类型"), this));
    top->addWidget(types_);
    top->addStretch();
    auto *frame = new QHBoxLayout;
    frame->addWidget(new QLabel(QStringLiteral("注销记录编号"), this));
    frame->addWidget(number_);
    frame->addWidget(new QLabel(QStringLiteral("税务注销日期"), this));
    frame->addWidget(date_);
    frame->addWidget(new QLabel(QStringLiteral("注销数量"), this));
    frame->addWidget(count_);
    frame->addWidget(new QLabel(QStringLiteral("注销说明"), this));
    frame->addWidget(note_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(records);
    buttons->addWidget(close);
    buttons->addStretch();
    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(new QLabel(QStringLiteral("已核销的票据（本）"), this));
    main->addWidget(grid_, 1);
    main->addLayout(frame);
    main->addLayout(buttons);
    main->addWidget(status);

    // activated fires on a user's choice only, not on setCurrentIndex(), which is why the
    // constructor calls loadBooks() itself at the end.
    connect(types_, &QComboBox::activated, this, &TaxCancellationWindow::loadBooks);
    connect(marking_, &GridMarking::marksChanged, this,
            [this] { count_->setText(QString::number(grid_->markedRows().size())); });
    connect(confirm, &QPushButton::clicked, this, &TaxCancellationWindow::onConfirm);
    // An open records window is reused and brought to the front; its activation makes it query
    // again.
    connect(records, &QPushButton::clicked, this, [this] {
        QWidget &w = singleInstance<TaxCancellationRecordsWindow>(session_);
        w.show();
        w.raise();
        w.activateWindow();
    });
    connect(close, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    resize(1100, 680);
    maximiseWhenActivated(this);

    // The entry for all types is added before the query and carries no code. If the query fails,
    // index 0 still exists and the books can be loaded.
    attempt(session_.prompt(), [this] {
        types_->addItem(QStringLiteral("全部"));
        for (const ReceiptTypes::ReceiptType &t : ReceiptTypes::standardTypes(session_.db(), ReceiptTypes::CodeOrder::Text))
            types_->addItem(t.text(), t.code);
    });
    types_->setCurrentIndex(0);
    loadBooks();
}

void TaxCancellationWindow::loadBooks()
{
    const WaitCursor wait;
    // Index 0 means no type filter; the entries after it carry their type code as item data.
    const std::optional<QString> type =
        types_->currentIndex() > 0 ? std::optional<QString>(types_->currentData().toString()) : std::nullopt;
    // The book list and the grid are emptied together before the query, so a failure leaves both
    // empty instead of showing books of the former type.
    books_.clear();
    grid_->clearRows();
    count_->clear();
    marking_->resetAnchor();
    attempt(session_.prompt(), [&] {
        books_ = TaxCancellation::list(session_.db(), type);
        QList<QStringList> rows;
        for (const TaxCancellation::Book &b : books_)
            rows << cells(b, int(rows.size()) + 1);
        grid_->setRows(rows);
        grid_->setColWidthTwips(Id, 0);
        StretchColumns(*grid_, Number, grid_->cols() - 2, StretchMarginTwips); // to the new texts
        // Each successful load proposes a number afresh, overwriting one typed by hand.
        showProposal(TaxCancellation::propose(session_.db()));
    });
}

// The proposal is kept beside its text because save() needs the prefix to read a serial from the
// typed number. With no prefix and 00012 proposed, typing 00015 stores serial 15 and leads to
// 00016; typing A7 carries no serial, so 00013 follows.
void TaxCancellationWindow::showProposal(const TaxCancellation::Proposal &proposal)
{
    proposal_ = proposal;
    number_->setText(proposal.text());
}

void TaxCancellationWindow::onConfirm()
{
    Prompt &prompt = session_.prompt();
    if (!prompt.question(TaxCancellation::question(), QStringLiteral("提醒"), Prompt::Icon::Information))
        return;
    TaxCancellation::Input in;
    // Grid rows count the fixed header rows, books_ does not: with one header row, grid row 3 is
    // books_[2].
    for (int row : grid_->markedRows())
        in.books << books_[row - grid_->fixedRows()];
    // With nothing marked the method ends without a message, even though the question was
    // answered.
    if (in.books.isEmpty())
        return;
    in.number = number_->text();
    in.proposal = proposal_;
    in.date = date_->date();
    in.today = QDate::currentDate();
    in.userNo = session_.context().gUserNo;
    in.note = note_->text();
    // check() has to come before save(), which relies on the lengths and the date having passed
    // it.
    if (const std::optional<Refusal> refusal = TaxCancellation::check(in)) {
        showRefusal(prompt, *refusal);
        return;
    }
    // The window changes only after save() has returned, that is, after the commit. If it throws,
    // the marks, note and number stay for another attempt.
    attempt(prompt, [&] {
        const TaxCancellation::Saved saved = TaxCancellation::save(session_.db(), in);
        removeMarkedRows();
        count_->clear();
        note_->clear();
        showProposal(saved.next);
        prompt.message(TaxCancellation::doneMessage(), QStringLiteral("提醒"), Prompt::Icon::Information);
    });
}

void TaxCancellationWindow::removeMarkedRows()
{
    const QList<int> marked = grid_->markedRows(); // in ascending order
    // Removal runs from the last marked row to the first, because each removal shifts the entries
    // behind it. With one header row and rows 2 and 4 marked, index 3 goes first, then index 1;
    // the other way round, index 3 would by then be a different book.
    for (qsizetype i = marked.size() - 1; i >= 0; --i)
        books_.removeAt(marked[i] - grid_->fixedRows());
    grid_->removeRows(marked);
    // The remaining rows are numbered again without gaps. The marking anchor is dropped because
    // row numbers have shifted and it could point at another book.
    grid_->numberRows(Index, grid_->fixedRows());
    marking_->resetAnchor();
}
