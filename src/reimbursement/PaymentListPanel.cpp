/*
 * Runs one payment list: it loads one method's payable forms into a grid and handles ticking,
 * voucher printing, paying and returning from there. Grid rows and forms_ run in parallel, a form
 * being found by its row less the fixed rows, so both must change together. Ticks and print marks
 * live only in the grid, while ticked_ keeps the sum of the ticked rows beside them. Database work
 * goes through attempt(), whose false result ends the handler before forms_ or the grid is
 * touched. Requests for the detail view, the bank file and the sheet query leave as signals.
 */
#include "PaymentListPanel.h"

#include "BusyOverlay.h"
#include "Controls.h"
#include "Database.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "PaymentConfirmation.h"
#include "Prompt.h"
#include "ReturnToSubmitter.h"
#include "Session.h"
#include "VoucherNumbering.h"
#include "VoucherPrintRequest.h"
#include "WaitCursor.h"

#include <QDateTimeEdit>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace {

// The controls of one list, by the list's place among the three.
struct Names {
    // The tables in namesOf() fill these fields by position, and all are plain strings, so a field
    // moved here without moving its entries there would swap control names without a compile
    // error.
    const char *grid, *unpaid, *selected, *paymentDate;
    const char *print, *confirm, *bankFile, *bankFileCaption, *sheets, *giveBack, *exportList;
};

const Names &namesOf(PaymentMethod method)
{
    static const Names cash{"MSFlexGrid1", "Label2", "Text1", "DTPicker1", "Command7", "Command2",
                            "Command1", "生成支付清单", "Command9", "Command14", "Command20"};
    static const Names cheque{"MSFlexGrid2", "Label4", "Text2", "DTPicker2", "Command23", "Command4",
                              "Command3", "打印支票开票单", "Command17", "Command15", "Command21"};
    static const Names online{"MSFlexGrid3", "Label3", "Text3", "DTPicker3", "Command8", "Command6",
                              "Command5", "打印转帐清单", "Command10", "Command16", "Command22"};
    // There is no default case, so a compiler with switch warnings on points here when a payment
    // method is added.
    switch (method) {
    case PaymentMethod::Cash:
        return cash;
    case PaymentMethod::Cheque:
        return cheque;
    case PaymentMethod::Online:
        return online;
    }
    Q_UNREACHABLE();
}

// The tables hold Chinese captions beside the ASCII names, so the bytes are decoded as UTF-8; a
// Latin-1 conversion would garble the captions.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QColor OddRowBack(208, 248, 255);
// A twip is 1/1440 inch, so 90 twips are 1/16 inch, or 6 pixels at 96 dpi.
constexpr int WidenMarginTwips = 90;

} // namespace

PaymentListPanel::PaymentListPanel(Session &session, PaymentMethod method, VoucherPrintRequest &vouchers,
                                   QWidget *parent)
    : QWidget(parent), session_(session), method_(method), vouchers_(vouchers)
{
    const Names &n = namesOf(method);
    grid_ = named<FlexGrid>(this, u8(n.grid));
    grid_->setFormatString(PaymentLists::formatString(method));
    grid_->setFixedCols(1);
    grid_->setRowAlignment(0, FlexGrid::CenterCenter);
    // The last three columns get no width but stay in the grid. The loop relies on cols(), so the
    // format string has to be set first.
    for (int c = grid_->cols() - 3; c < grid_->cols(); ++c)
        grid_->setColWidthTwips(c, 0);
    // Cash and online forms are ticked with a picture, cheque forms with "√".
    grid_->setMarkColumn(PaymentLists::Selection,
                         method == PaymentMethod::Cheque ? FlexGrid::MarkStyle::Text : FlexGrid::MarkStyle::Picture);

    // The two builders called below give the label, edit and button pointers their values; the
    // header leaves them uninitialised. The connections and the closing updateControls() therefore
    // have to follow them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildHeading());
    layout->addWidget(grid_, 1);
    layout->addWidget(buildButtons());

    connect(grid_, &FlexGrid::cellClicked, this, &PaymentListPanel::onClick);
    connect(grid_, &FlexGrid::cellDoubleClicked, this, [this](int row, int) {
        if (row >= grid_->fixedRows())
            emit detailRequested(row);
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        const QString title = PaymentLists::exportTitle(method_);
        ExportWindow &w = ExportWindow::instance(session_);
        w.setSubtitle(QString());
        w.setGrid(grid_, title, title);
        w.show();
    });
    connect(print_, &QPushButton::clicked, this, &PaymentListPanel::onPrintVouchers);
    connect(confirm_, &QPushButton::clicked, this, &PaymentListPanel::onConfirm);
    connect(bankFile_, &QPushButton::clicked, this, &PaymentListPanel::bankFileRequested);
    connect(sheets_, &QPushButton::clicked, this, &PaymentListPanel::sheetsRequested);
    // The button stays enabled once it has been offered, even if the list later becomes empty, so
    // the rows are checked again at each click.
    connect(return_, &QPushButton::clicked, this, [this] {
        if (!forms_.isEmpty())
            emit returnRequested();
    });
    updateControls();
}

QWidget *PaymentListPanel::buildHeading()
{
    auto *strip = named<QWidget>(this, QStringLiteral("Picture4(%1)").arg(int(method_)));
    auto *caption = new QLabel(PaymentLists::caption(method_), strip);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // Shows a zero amount until the first load puts in the list's total.
    unpaid_ = named<QLabel>(strip, u8(namesOf(method_).unpaid), PaymentLists::unpaidLabel(Money()));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(caption);
    row->addStretch();
    row->addWidget(unpaid_);
    return strip;
}

QWidget *PaymentListPanel::buildButtons()
{
    const Names &n = namesOf(method_);
    auto *bar = new QWidget(this);
    // The box keeps this time of day when another day is picked: the payment date and the
    // bank file's stamp carry it.
    paymentDate_ = dateTimeBox(bar, u8(n.paymentDate), QDateTime::currentDateTime());
    selected_ = named<QLineEdit>(bar, u8(n.selected));
    // The text is output only: updateControls() writes it from ticked_, and nothing reads it back.
    selected_->setReadOnly(true);
    selected_->setAlignment(Qt::AlignRight);
    selected_->setMaximumWidth(120);
    print_ = named<QPushButton>(bar, u8(n.print), QStringLiteral("财务凭证打印"));
    confirm_ = named<QPushButton>(bar, u8(n.confirm), QStringLiteral("支付确认"));
    bankFile_ = named<QPushButton>(bar, u8(n.bankFile), u8(n.bankFileCaption));
    sheets_ = named<QPushButton>(bar, u8(n.sheets));
    sheets_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return_ = named<QPushButton>(bar, u8(n.giveBack), QStringLiteral("出纳退单"));
    export_ = named<QPushButton>(bar, u8(n.exportList), QStringLiteral("输出EXCEL"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("支付日期"), bar));
    row->addWidget(paymentDate_);
    row->addWidget(new QLabel(QStringLiteral("所选凭证金额合计"), bar));
    row->addWidget(selected_);
    row->addStretch();
    for (QPushButton *b : {print_, confirm_, bankFile_, sheets_, return_, export_})
        row->addWidget(b);
    return bar;
}

// Fetches into a local first and changes the list only on success, so after a failed query the
// rows, marks and total still belong together.
bool PaymentListPanel::load(const std::optional<QString> &departmentCode, const QDate &cutOff)
{
    WaitCursor wait;
    // onConfirm() passes these same members back in, which makes both lines self-assignments.
    // Clearing the members before this point would wipe the arguments too.
    departmentCode_ = departmentCode;
    cutOff_ = cutOff;
    PaymentLists::Loaded loaded;
    if (!attempt(session_.prompt(),
                 [&] { loaded = PaymentLists::load(session_.db(), {method_, departmentCode, cutOff}); },
                 DbErrorForm::Untitled))
        return false;
    showForms(loaded);
    // showForms() has just taken every tick off, so the running sum has to start again with it.
    ticked_.reset();
    updateControls();
    return true;
}

void PaymentListPanel::showForms(const PaymentLists::Loaded &loaded)
{
    forms_ = loaded.forms;
    QList<QStringList> rows;
    rows.reserve(forms_.size());
    // Position i becomes number i + 1 in the first column, so forms_[0] is listed as 1.
    for (qsizetype i = 0; i < forms_.size(); ++i)
        rows << PaymentLists::cells(method_, forms_[i], int(i + 1));

    // Repainting is held back while rows, marks, pictures and widths are replaced, so the
    // half-built list is not drawn.
    grid_->setUpdatesEnabled(false);
    grid_->setRows(std::move(rows));
    grid_->setAllMarked(false);
    const int first = grid_->fixedRows();
    const int lastVisible = PaymentLists::detailColumn(method_);
    for (qsizetype i = 0; i < forms_.size(); ++i) {
        const int r = first + int(i);
        grid_->setRowData(r, forms_[i].id);
        grid_->setCellPicture(r, PaymentLists::PrintMark, FlexGrid::Picture::Box);
        // The 1st, 3rd, 5th … data row is shaded from the voucher number on.
        if (i % 2 == 0)
            grid_->setRowBackColor(r, PaymentLists::Voucher, lastVisible, OddRowBack);
    }
    // Measured after all texts are in. The range ends at the detail column because widening the
    // zero-width columns behind it would bring them into view.
    grid_->widenColumnsToText(first, grid_->rows() - 1, WidenMarginTwips, font(), 0, lastVisible);
    grid_->setUpdatesEnabled(true);
    unpaid_->setText(PaymentLists::unpaidLabel(loaded.unpaid));
}

// The row must be a data row, since the index is not checked here: with one fixed row, row 3 gives
// forms_[2] and row 0 would give index -1. The result is a reference into forms_, so removing or
// reloading forms invalidates it.
PayableForm &PaymentListPanel::formAt(int row)
{
    return forms_[row - grid_->fixedRows()];
}

const PayableForm &PaymentListPanel::formAt(int row) const
{
    return forms_[row - grid_->fixedRows()];
}

QStringList PaymentListPanel::detailHeading(int row) const
{
    // The row is passed only to fill the number cell, which is not among the three cells returned.
    const QStringList cells = PaymentLists::cells(method_, formAt(row), row);
    return {cells[PaymentLists::Department], cells[PaymentLists::Person], cells[PaymentLists::Claimed]};
}

void PaymentListPanel::onClick(int row, int col)
{
    // Any click in a list with rows offers the return, and nothing takes it back.
    if (!forms_.isEmpty() && !returnOffered_) {
        // This comes before the range check, so a click on the heading row of a filled list counts
        // as well.
        returnOffered_ = true;
        updateControls();
    }
    if (row < grid_->fixedRows() || row >= grid_->rows())
        return;
    if (col == PaymentLists::Selection) {
        // Checked before the toggle: a refused click leaves the tick and the total alone and also
        // skips the highlighting below.
        if (const auto refusal = PaymentLists::tickRefusal(method_, formAt(row).voucherNumber)) {
            showRefusal(session_.prompt(), *refusal);
            return;
        }
        toggleSelection(row);
    } else if (col == PaymentLists::PrintMark) {
        togglePrintMark(row);
    } else if (col == PaymentLists::detailColumn(method_)) {
        emit detailRequested(row);
    }
    // Cash and online rows show highlighted across their data.
    if (method_ != PaymentMethod::Cheque) {
        grid_->setCurrentCell(row, PaymentLists::PrintMark);
        // The highlight ends on the first of the three zero-width columns.
        grid_->setSelectionEnd(row, grid_->cols() - 3);
    }
}

void PaymentListPanel::toggleSelection(int row)
{
    // The old state is read before it is changed, because it decides whether the form's total is
    // added or taken off. Every tick changed by a click must pass through here, or the sum drifts
    // from the marks.
    const bool ticking = !grid_->isMarked(row);
    grid_->setMarked(row, ticking);
    if (ticking)
        ticked_.add(formAt(row).total());
    else
        ticked_.remove(formAt(row).total());
    updateControls();
}

// The picture itself is the state; onPrintVouchers() finds its rows by looking for the tick
// picture. These marks do not affect the payment total.
void PaymentListPanel::togglePrintMark(int row)
{
    const bool on = grid_->cellPicture(row, PaymentLists::PrintMark) == FlexGrid::Picture::Box;
    grid_->setCellPicture(row, PaymentLists::PrintMark, on ? FlexGrid::Picture::Tick : FlexGrid::Picture::Box);
}

void PaymentListPanel::onPrintVouchers()
{
    QList<int> rows;
    for (int r = grid_->fixedRows(); r < grid_->rows(); ++r)
        if (grid_->cellPicture(r, PaymentLists::PrintMark) == FlexGrid::Picture::Tick)
            rows << r;
    // One marked row without a voucher number is enough to ask. If the user declines, or the
    // numbering fails, nothing is printed, not even the rows that already have numbers.
    const bool toNumber =
        std::any_of(rows.begin(), rows.end(), [this](int r) { return formAt(r).voucherNumber.isEmpty(); });
    if (toNumber) {
        if (!session_.prompt().question(PaymentLists::numberingQuestion(), QString(), Prompt::Icon::Warning))
            return;
        if (!numberVouchers(rows))
            return;
    }
    QList<qint64> ids;
    for (int r : rows)
        ids << formAt(r).id;
    vouchers_.showVouchers(session_, this, {VoucherPrintJob::Mode::List, ids});
}

// Numbers the rows' forms that have no voucher yet and shows the numbers; false when
// the numbering was refused or failed, and nothing was written.
bool PaymentListPanel::numberVouchers(const QList<int> &rows)
{
    QList<qint64> ids;
    for (int r : rows)
        ids << formAt(r).id;
    QList<VoucherNumbering::Numbered> numbered;
    // The wait cursor lives inside the action, so it is gone before attempt() reports an error.
    if (!attempt(session_.prompt(), [&] {
            WaitCursor wait;
            numbered = VoucherNumbering::number(session_.db(), ids, QDateTime::currentDateTime());
        }))
        return false;
    QHash<qint64, QString> numbers;
    for (const VoucherNumbering::Numbered &n : numbered)
        numbers.insert(n.formId, n.number);
    for (int r : rows) {
        PayableForm &form = formAt(r);
        form.voucherNumber = numbers.value(form.id);
        grid_->setText(r, PaymentLists::Voucher, form.voucherNumber);
    }
    return true;
}

QList<PayableForm> PaymentListPanel::tickedForms() const
{
    // Collects copies, so the payment works on the forms as they were listed, and the reload
    // afterwards cannot change its input.
    QList<PayableForm> out;
    for (int r : grid_->markedRows())
        out << formAt(r);
    return out;
}

void PaymentListPanel::onConfirm()
{
    PaymentConfirmation::Input in;
    in.method = method_;
    in.paymentDate = paymentDate_->dateTime();
    // Read once for the whole payment: confirm() marks the forms in batches, and all of them get
    // this one day even if midnight passes meanwhile.
    in.now = QDateTime::currentDateTime();
    in.operatorName = session_.context().operatorName();
    in.forms = tickedForms();
    std::optional<PaymentConfirmation::Result> done;
    if (!attempt(session_.prompt(), [&] {
            // Nothing ticked is refused at once: no notice flashes up for it.
            std::optional<BusyOverlay> busy;
            if (!in.forms.isEmpty())
                busy.emplace(this, QStringLiteral("Picture6"), QStringLiteral("正在处理,请稍等......"));
            WaitCursor wait;
            done = PaymentConfirmation::confirm(session_.db(), in);
        }))
        return;
    // Stored before the reload, so the bank file can be requested for this sheet even if reloading
    // fails.
    lastSheet_ = done->sheetNumber;
    // If the reload fails, the paid forms stay listed and ticked. Confirming them again is
    // refused, because confirm() marks only forms that are still payable.
    if (load(departmentCode_, cutOff_))
        ticked_.reset(method_ == PaymentMethod::Cash);
    // load() has already shown its own reset, so the text must be refreshed after the second one.
    updateControls();
}

QDateTime PaymentListPanel::paymentDate() const
{
    return paymentDate_->dateTime();
}

PaymentListPanel::ReturnEnd PaymentListPanel::returnCurrentForm(const QString &reason)
{
    // The return acts on the grid's current row, whichever rows are ticked. The range check below
    // also covers an empty list.
    const int row = grid_->row();
    if (row < grid_->fixedRows() || row >= grid_->rows())
        return ReturnEnd::NotWritten;
    if (!ReturnToSubmitter::hasReason(reason)) {
        session_.prompt().message(ReturnToSubmitter::blankReasonMessage(), QString(), Prompt::Icon::None);
        return ReturnEnd::NotWritten;
    }
    ReturnToSubmitter giveBack(session_.db(), session_.context());
    // attempt() gives false for a refusal and for a failure alike; only the refusal handler sets
    // this flag, which lets the caller tell the two apart.
    bool refused = false;
    if (!attempt(session_.prompt(), [&] {
            WaitCursor wait;
            giveBack.returnForm(formAt(row).id, reason, QDate::currentDate());
        }, DbErrorForm::Common, [&](const Refusal &) { refused = true; }))
        return refused ? ReturnEnd::Refused : ReturnEnd::NotWritten;
    // Only this row is taken out, without a reload, so the other rows keep their ticks and print
    // marks.
    removeRow(row);
    return ReturnEnd::Returned;
}

// Takes a row out, its tick out of the selected total, and numbers the rows below it
// again so that column 0 counts on without a gap.
void PaymentListPanel::removeRow(int row)
{
    // This has to come first: once the form or the row is gone, its mark and amount can no longer
    // be looked up.
    if (grid_->isMarked(row))
        ticked_.remove(formAt(row).total());
    forms_.removeAt(row - grid_->fixedRows());
    grid_->removeRow(row);
    // The rows below have moved up by one, so numbering restarts at the removed position: after
    // row 3 of 5 goes, the former row 4 is now row 3 and gets that number.
    for (int r = row; r < grid_->rows(); ++r)
        grid_->setText(r, 0, QString::number(r));
    updateControls();
}

// The bank file waits for a confirmation from this list and the return for a click in
// it; the cheque list's sheets button has nothing to open.
void PaymentListPanel::updateControls()
{
    selected_->setText(ticked_.text());
    // load() does not clear the sheet number, so the button stays enabled when the list is loaded
    // for another department or day.
    bankFile_->setEnabled(!lastSheet_.isEmpty());
    return_->setEnabled(returnOffered_);
    sheets_->setEnabled(method_ != PaymentMethod::Cheque);
}
