/*
 * Gathers the inputs of a batch, has logic_ turn them into a plan, and then writes the books while
 * the dialog stays responsive on the same thread. 确定 leads to onConfirm(), which hands the raw
 * field texts to logic_.plan(); a refusal goes to focusRefused(), a plan to generate(). Events are
 * processed between books, so 取消 reaches reject() in the middle of a run. The two meet in
 * generating_, which locks the inputs and turns closing into stopping, and cancelled_, which the
 * next book's callback reads.
 */
#include "BatchGenerationDialog.h"

#include "Controls.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "GroupMachines.h"
#include "Prompt.h"
#include "Session.h"
#include "StockIn.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {


// The label's palette can't be changed in place, so a copy gets the red text colour and is set
// back. The parent owns the label.
QLabel *redNote(const QString &text, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(red);
    note->setWordWrap(true);
    return note;
}

} // namespace

// The order of the steps matters: connectSignals() and updateControls() use the widget pointers,
// so both buttons and the frame must exist before them. The lists are filled last, when the dialog
// can already react.
BatchGenerationDialog::BatchGenerationDialog(Session &session, int managerId, QWidget *parent)
    : QDialog(parent), session_(session), managerId_(managerId), logic_(session.db(), managerId)
{
    setObjectName(QStringLiteral("frm批量生成票据"));
    setWindowTitle(QStringLiteral("批量生成票据"));

    // The frame's inputs come first in the tab order.
    frame_ = buildFrame();
    progressText_ = named<QLabel>(this, QStringLiteral("Label2"), BatchGeneration::startText());
    progressBar_ = named<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    // A range of 0 to 0 would show Qt's moving busy bar, so the idle bar stands at 0 of 1.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    confirmButton_ = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("确定"));
    closeButton_ = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("取消"));
    // With auto-default off on both buttons, Enter in an input neither starts a batch nor closes
    // the dialog.
    confirmButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton_);
    buttons->addWidget(closeButton_);
    auto *main = new QVBoxLayout(this);
    main->addWidget(frame_);
    main->addWidget(progressText_);
    main->addWidget(progressBar_);
    main->addLayout(buttons);

    connectSignals();
    updateControls();
    loadLists();
}

// Sets the members for the inputs, all children of the frame, so disabling the frame disables them
// together. Tab follows the order of creation, not the grid: books_ stands in row 3 but is reached
// after first_ and last_ of row 4.
QGroupBox *BatchGenerationDialog::buildFrame()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"));
    typeList_ = named<QComboBox>(frame, QStringLiteral("Combo1"));
    machines_ = named<QComboBox>(frame, QStringLiteral("Combo2"));
    prefix_ = named<QLineEdit>(frame, QStringLiteral("Text6"));
    serialRule_ = named<QRadioButton>(frame, QStringLiteral("Option1(0)"), QStringLiteral("按流水号生成"));
    firstRule_ = named<QRadioButton>(frame, QStringLiteral("Option1(1)"), QStringLiteral("按每本首张票据编号为编号"));
    serialStartLabel_ = named<QLabel>(frame, QStringLiteral("Label1(0)"), QStringLiteral("票据本起始编号"));
    serialStart_ = named<QLineEdit>(frame, QStringLiteral("Text1(0)"));
    patternLabel_ = named<QLabel>(frame, QStringLiteral("Label1(10)"), QStringLiteral("格式"));
    pattern_ = named<QLineEdit>(frame, QStringLiteral("Text1(1)"), QStringLiteral("00000000"));
    copies_ = named<QLineEdit>(frame, QStringLiteral("Text2"));
    first_ = named<QLineEdit>(frame, QStringLiteral("Text4"));
    last_ = named<QLineEdit>(frame, QStringLiteral("Text3"));
    books_ = named<QLineEdit>(frame, QStringLiteral("Text5"));
    date_ = dateBox(frame, QStringLiteral("dtDate"), QDate::currentDate());

    auto *rules = new QHBoxLayout;
    rules->addWidget(serialRule_);
    rules->addWidget(firstRule_);
    auto *form = new QGridLayout(frame);
    const auto label = [frame](const char *text) { return new QLabel(QString::fromUtf8(text), frame); };
    form->addWidget(label("票据类型"), 0, 0);
    form->addWidget(typeList_, 0, 1);
    form->addWidget(label("税控机"), 0, 2);
    form->addWidget(machines_, 0, 3);
    form->addWidget(label("票据本编号字"), 1, 0);
    form->addWidget(prefix_, 1, 1);
    form->addWidget(label("票据本编号规则"), 1, 2);
    form->addLayout(rules, 1, 3);
    form->addWidget(serialStartLabel_, 2, 0);
    form->addWidget(serialStart_, 2, 1);
    form->addWidget(patternLabel_, 2, 2);
    form->addWidget(pattern_, 2, 3);
    form->addWidget(label("每本份数"), 3, 0);
    form->addWidget(copies_, 3, 1);
    form->addWidget(label("本数"), 3, 2);
    form->addWidget(books_, 3, 3);
    form->addWidget(label("票据起始号码"), 4, 0);
    form->addWidget(first_, 4, 1);
    form->addWidget(label("票据终止号码"), 4, 2);
    form->addWidget(last_, 4, 3);
    form->addWidget(label("入库时间"), 5, 0);
    form->addWidget(date_, 5, 1);
    form->addWidget(redNote(QStringLiteral("说明：如票选择按流水号生成，系统将按输入的票据本起始编号开始逐一编号。"), frame), 6, 0, 1, 4);
    form->addWidget(redNote(QStringLiteral("如果选择按每本首张票据编号为票据本编号，系统会自动用首张编号来编号"), frame), 7, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    return frame;
}

void BatchGenerationDialog::connectSignals()
{
    // activated comes only from a choice by the user, so filling the list and clearing its
    // selection in loadLists() proposes no serial.
    connect(typeList_, &QComboBox::activated, this, &BatchGenerationDialog::onTypeChosen);
    // A prefix typed after the type choice gets its own serial proposed.
    connect(prefix_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field without an edit keeps the serial as it is, even one the user typed
        // over the proposal.
        if (prefix_->isModified())
            proposeSerial();
    });
    connect(serialRule_, &QRadioButton::clicked, this, &BatchGenerationDialog::updateControls);
    connect(firstRule_, &QRadioButton::clicked, this, &BatchGenerationDialog::updateControls);
    // The last number follows every input it is computed from, so that it never shows
    // a batch other than the one 确定 would write.
    for (QLineEdit *box : {books_, copies_, first_})
        connect(box, &QLineEdit::textChanged, this, &BatchGenerationDialog::recomputeLast);
    connect(confirmButton_, &QPushButton::clicked, this, &BatchGenerationDialog::onConfirm);
    // reject is virtual, so this connection reaches the override below, and a click during a run
    // stops the batch instead of closing the dialog.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void BatchGenerationDialog::updateControls()
{
    // The serial and its pattern belong to the serial rule alone.
    const bool serial = !firstRule_->isChecked();
    // The serial inputs go grey only when the first-number rule is checked; with neither rule
    // chosen they stay open. The casts give the braced list the single element type it needs.
    for (QWidget *w : {static_cast<QWidget *>(serialStartLabel_), static_cast<QWidget *>(serialStart_),
                       static_cast<QWidget *>(patternLabel_), static_cast<QWidget *>(pattern_)})
        w->setEnabled(serial);
    // Neither a second run nor other inputs under the running one; 取消 stops it.
    frame_->setEnabled(!generating_);
    confirmButton_->setEnabled(!generating_);
}

void BatchGenerationDialog::loadLists()
{
    attempt(
        session_.prompt(),
        [this] {
            // types_ and the list are filled in the same order, so a list index is also an index
            // into types_; onTypeChosen() and input() rely on that.
            types_ = ReceiptTypes::LoadReceiptTypes(session_.db(), StockIn::typeColumns(), managerId_);
            for (const ReceiptTypes::ReceiptType &t : types_)
                typeList_->addItem(t.name);
            // A combo box selects its first entry when it is added. Clearing that makes the user
            // choose a type, and input() leaves the type empty until then.
            typeList_->setCurrentIndex(-1);
            machines_->addItem(QStringLiteral("[无]"));
            for (const GroupMachines::Machine &m : GroupMachines::inService(session_.db(), managerId_, QDate::currentDate()))
                machines_->addItem(m.number);
            machines_->setCurrentIndex(0);
        },
        DbErrorForm::Untitled);
}

void BatchGenerationDialog::onTypeChosen(int index)
{
    // The text change also runs recomputeLast(), so the last number follows the new type's book
    // size at once.
    if (index >= 0)
        copies_->setText(QString::number(types_[index].perBook));
    proposeSerial();
    first_->setFocus();
}

void BatchGenerationDialog::proposeSerial()
{
    // Cleared before the query: editingFinished can come once for Enter and again on leaving the
    // field, and the second must not replace a serial typed meanwhile.
    prefix_->setModified(false);
    attempt(session_.prompt(), [this] { serialStart_->setText(logic_.proposedSerial(prefix_->text())); });
}

void BatchGenerationDialog::recomputeLast()
{
    if (const std::optional<QString> last = BatchGeneration::lastNumber(first_->text(), copies_->text(), books_->text()))
        last_->setText(*last);
}

BatchInput BatchGenerationDialog::input() const
{
    BatchInput in;
    // With nothing selected the index is -1 and the type stays empty, so types_ is never read out
    // of range here.
    if (const int i = typeList_->currentIndex(); i >= 0)
        in.type = types_[i];
    // Entry 0 is "[无]", and its text still lands in machineNumber. Whoever reads the input has to
    // look at machineChosen before using the number.
    in.machineChosen = machines_->currentIndex() >= 1;
    in.machineNumber = machines_->currentText();
    in.prefix = prefix_->text();
    // Neither button checked gives Rule::None, which stays distinct from both rules although the
    // serial inputs are enabled in that state.
    in.rule = serialRule_->isChecked() ? BatchInput::Rule::Serial
        : firstRule_->isChecked()      ? BatchInput::Rule::FirstNumber
                                       : BatchInput::Rule::None;
    in.serialStart = serialStart_->text();
    in.serialPattern = pattern_->text();
    in.copies = copies_->text();
    in.first = first_->text();
    in.last = last_->text();
    in.books = books_->text();
    in.stockInDate = date_->date();
    return in;
}

void BatchGenerationDialog::onConfirm()
{
    attempt(
        session_.prompt(),
        [this] {
            // The lambda is called at once so that the wait cursor lasts just for the checks: it
            // is gone before generate() starts, and also when a refusal is thrown out of plan().
            const BatchGeneration::Plan plan = [this] {
                WaitCursor wait;
                return logic_.plan(input());
            }();
            generate(plan);
        },
        DbErrorForm::Common, [this](const Refusal &refusal) { focusRefused(refusal); });
}

void BatchGenerationDialog::generate(const BatchGeneration::Plan &plan)
{
    const int total = int(plan.books.size());
    progressBar_->setRange(0, total);
    progressBar_->setValue(0);
    progressText_->setText(BatchGeneration::startText());
    // No events are processed until the first book's callback, so the start text is painted
    // directly.
    progressText_->repaint();
    const QString booksText = books_->text();
    BatchGeneration::Outcome outcome;
    {
        generating_ = true;
        updateControls();
        // The guard also runs when the write throws. Otherwise the inputs would stay locked and
        // reject() would keep setting cancelled_ without ever closing the dialog.
        const auto finished = qScopeGuard([this] {
            generating_ = false;
            updateControls();
        });
        // A stop asked for in an earlier run would otherwise end this one before its first book.
        cancelled_ = false;
        WaitCursor wait;
        // The bar shows the book about to be written, not the number stored. A click on 取消 while
        // book 2 is written waits until the callback for book 3 processes events, which then
        // returns false.
        outcome = logic_.generate(plan, [&](int book) {
            progressText_->setText(BatchGeneration::progressText(booksText, book));
            progressBar_->setValue(book);
            // The bar and its text repaint here, and a click on 取消 comes in.
            QCoreApplication::processEvents();
            return !cancelled_;
        });
    }
    Prompt &prompt = session_.prompt();
    if (outcome.end == BatchGeneration::Outcome::End::Done) {
        progressBar_->setValue(total);
        progressText_->setText(BatchGeneration::doneProgressText());
        prompt.message(BatchGeneration::doneMessage(), BatchGeneration::doneTitle(), Prompt::Icon::None);
        return;
    }
    const QString stopped = BatchGeneration::stopMessage(plan, outcome);
    // The bar may be ahead of what was stored: stopping at book 3 of 5 leaves it at 3, and this
    // takes it back to the 2 books written.
    progressBar_->setValue(outcome.written);
    progressText_->setText(stopped);
    // The database's own error comes first, then the message that tells how far the batch came.
    if (outcome.error)
        showDbError(prompt, *outcome.error);
    // A stop the user asked for is no warning; the other early ends are.
    prompt.message(stopped, BatchGeneration::doneTitle(),
                   outcome.end == BatchGeneration::Outcome::End::Cancelled ? Prompt::Icon::None : Prompt::Icon::Warning);
}

void BatchGenerationDialog::reject()
{
    // 取消, Esc or the close box under a running batch stop it after the book being
    // written; the dialog stays open to show how far it came.
    if (generating_) {
        // This runs inside generate(), under its processEvents call, so the flag is enough: the
        // same callback reads it as soon as the events are handled.
        cancelled_ = true;
        return;
    }
    QDialog::reject();
}

void BatchGenerationDialog::focusRefused(const Refusal &refusal)
{
    // A refusal whose field has no entry here yields a null pointer, and the focus stays where it
    // is.
    const QHash<QString, QWidget *> inputs{
        {StockIn::TypeField, typeList_},    {StockIn::CopiesField, copies_},        {StockIn::FirstField, first_},
        {StockIn::LastField, last_},        {BatchGeneration::BooksField, books_}, {StockIn::MachineField, machines_},
        {BatchGeneration::PrefixField, prefix_}};
    if (QWidget *focus = inputs.value(refusal.field))
        focus->setFocus();
}
