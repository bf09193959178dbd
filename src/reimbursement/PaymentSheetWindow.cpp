/*
 * Lets the user search payment sheets, look at one sheet's head and lines, and start a reprint, an
 * export or a bank file from it. The constructor builds the widgets and then connects them;
 * showing the window runs reload(), which fills the sheet list through refresh(). Selecting a list
 * entry runs showSheet(), which reads the head and lines and stores the head in shown_. The three
 * actions work from shown_, not from the grid in front, so shown_ decides which grid and sheet
 * they use.
 */
#include "PaymentSheetWindow.h"

#include "BankFileWriter.h"
#include "BankFiles.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "PaymentSheetGrids.h"
#include "Prompt.h"
#include "Session.h"
#include "VoucherPrintRequest.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The margin a line's texts get when they widen a column.
constexpr int WidenMarginTwips = 90;

// Option1(0) .. Option1(2); Option1(3) is every method.
constexpr PaymentMethod OptionMethods[] = {PaymentMethod::Cash, PaymentMethod::Cheque, PaymentMethod::Online};
// Serves both as the index of the fourth radio button and as the number of entries in
// OptionMethods, so a loop that stops below it stays inside that array.
constexpr int AllMethods = 3;

// The item data role of List1 holding a sheet's ID.
constexpr int SheetIdRole = Qt::UserRole;

} // namespace

PaymentSheetWindow::PaymentSheetWindow(Session &session, VoucherPrintRequest &voucherPrint, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db()), voucherPrint_(voucherPrint)
{
    setObjectName(QStringLiteral("frm报销支付确认单"));
    setWindowTitle(QStringLiteral("报销支付确认单"));

    auto *left = new QVBoxLayout;
    left->addWidget(buildSheetList(), 1);
    left->addWidget(buildConditions());
    auto *right = new QVBoxLayout;
    right->addWidget(buildHead());
    right->addWidget(buildGrids(), 1);
    right->addWidget(buildButtons());
    auto *areas = new QHBoxLayout;
    areas->addLayout(left, 2);
    areas->addLayout(right, 5);

    const LoginContext &ctx = session.context();
    auto *status = new WorkStatusBar(this, ctx.gDeptName, ctx.gPostName);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(areas, 1);
    main->addWidget(status);

    // Needs department_, which buildConditions() has created by now. If the read fails, the window
    // still opens, without the departments.
    attempt(session_.prompt(), [this] {
        for (const DepartmentTree::Picked &d : logic_.departments())
            department_->addItem(codeAndName(d.code, d.name), d.code);
    });
    // Adding the first item to an empty combo box makes it current. Without this line, ticking the
    // department condition would filter by the first department though none was chosen.
    department_->setCurrentIndex(-1);

    // The widget pointers have no initial value, so both calls have to follow the build functions.
    connectSignals();
    updateControls();
    resize(1000, 600);
    CenterInMDIOnFirstShow(this);
}

QWidget *PaymentSheetWindow::buildSheetList()
{
    auto *area = new QWidget(this);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(named<QLabel>(area, QStringLiteral("Label1(0)"), QStringLiteral("支付确认单")));
    sheetList_ = named<QListWidget>(area, QStringLiteral("List1"));
    column->addWidget(sheetList_, 1);
    return area;
}

QWidget *PaymentSheetWindow::buildConditions()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("查询条件"));
    const QStringList captions{QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("网上银行"),
                               QStringLiteral("全部")};
    auto *options = new QHBoxLayout;
    // The captions stand in the order of OptionMethods, with 全部 last, because a button's index is
    // what picks the method.
    for (int i = 0; i < captions.size(); ++i) {
        methods_ << named<QRadioButton>(frame, QStringLiteral("Option1(%1)").arg(i), captions[i]);
        options->addWidget(methods_.last());
    }
    methods_[AllMethods]->setChecked(true);

    byDays_ = named<QCheckBox>(frame, QStringLiteral("Check1(0)"), QStringLiteral("日期范围"));
    byDays_->setChecked(true);
    // Both days start as today and the range is ticked, so the first list holds only sheets paid
    // today.
    from_ = dateBox(frame, QStringLiteral("DTPicker1(0)"), QDate::currentDate());
    to_ = dateBox(frame, QStringLiteral("DTPicker1(1)"), QDate::currentDate());
    byNumber_ = named<QCheckBox>(frame, QStringLiteral("Check1(2)"), QStringLiteral("支付确认单编号"));
    number_ = named<QLineEdit>(frame, QStringLiteral("Text1"));
    byDepartment_ = named<QCheckBox>(frame, QStringLiteral("Check1(1)"), QStringLiteral("部门"));
    department_ = named<QComboBox>(frame, QStringLiteral("Combo1"));
    department_->setEditable(true);
    // A typed text is not added to the list, so the entries remain the departments that were read
    // and filter() can tell a choice from free text.
    department_->setInsertPolicy(QComboBox::NoInsert);
    refresh_ = named<QPushButton>(frame, QStringLiteral("Command2"), QStringLiteral("刷新"));

    auto *grid = new QGridLayout(frame);
    grid->addLayout(options, 0, 0, 1, 3);
    grid->addWidget(byDays_, 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(to_, 1, 2);
    grid->addWidget(byNumber_, 2, 0);
    grid->addWidget(number_, 2, 1, 1, 2);
    grid->addWidget(byDepartment_, 3, 0);
    grid->addWidget(department_, 3, 1, 1, 2);
    grid->addWidget(refresh_, 4, 2);
    return frame;
}

QWidget *PaymentSheetWindow::buildHead()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame2"));
    const QStringList captions{QStringLiteral("支付确认单编号"), QStringLiteral("支付日期"), QStringLiteral("支付方式"),
                               QStringLiteral("支付确认人"), QStringLiteral("支付金额")};
    auto *row = new QHBoxLayout(frame);
    for (int i = 0; i < captions.size(); ++i) {
        auto *caption = named<QLabel>(frame, QStringLiteral("Label1(%1)").arg(i + 1), captions[i]);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        headValues_ << named<QLabel>(frame, QStringLiteral("Label2(%1)").arg(i));
        headValues_.last()->setMinimumWidth(60);
        row->addWidget(caption);
        row->addWidget(headValues_.last());
        row->addSpacing(12);
    }
    row->addStretch();
    return frame;
}

QWidget *PaymentSheetWindow::buildGrids()
{
    auto *area = new QWidget(this);
    grids_ = new QStackedLayout(area);
    cashGrid_ = named<FlexGrid>(area, QStringLiteral("MSFlexGrid1"));
    onlineGrid_ = named<FlexGrid>(area, QStringLiteral("MSFlexGrid2"));
    chequeGrid_ = named<FlexGrid>(area, QStringLiteral("MSFlexGrid3"));
    // grid() returns the three pointers, so they are created before this loop. The cash grid is
    // added first and lies in front until another is chosen.
    for (PaymentMethod m : {PaymentMethod::Cash, PaymentMethod::Online, PaymentMethod::Cheque}) {
        FlexGrid *g = grid(m);
        g->setFormatString(PaymentSheetGrids::format(m));
        g->setRowSelection(true);
        grids_->addWidget(g);
    }
    return area;
}

QWidget *PaymentSheetWindow::buildButtons()
{
    auto *frame = named<QWidget>(this, QStringLiteral("Frame3"));
    reprint_ = named<QPushButton>(frame, QStringLiteral("Command4"), QStringLiteral("打印支付凭证"));
    export_ = named<QPushButton>(frame, QStringLiteral("Command5"), QStringLiteral("导出支付凭证"));
    // The caption speaks of printing the sheet; a click runs writeBankFile().
    bankFile_ = named<QPushButton>(frame, QStringLiteral("Command1"), QStringLiteral("打印支付确认单"));
    close_ = named<QPushButton>(frame, QStringLiteral("Command3"), QStringLiteral("退出"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (QPushButton *b : {reprint_, export_, bankFile_, close_})
        row->addWidget(b);
    return frame;
}

void PaymentSheetWindow::connectSignals()
{
    connect(refresh_, &QPushButton::clicked, this, &PaymentSheetWindow::refresh);
    // The chosen sheet is the selected one: focus alone makes an item current, unchosen.
    connect(sheetList_, &QListWidget::itemSelectionChanged, this, [this] {
        if (const QList<QListWidgetItem *> chosen = sheetList_->selectedItems(); !chosen.isEmpty())
            showSheet(chosen.first()->data(SheetIdRole).toLongLong());
    });
    // A click selects the whole line, from column 0 to the last, and makes its row current;
    // reprintVoucher() takes the form from that row.
    for (FlexGrid *g : {cashGrid_, onlineGrid_, chequeGrid_})
        connect(g, &FlexGrid::cellClicked, g, [g](int row, int) {
            g->setCurrentCell(row, 0);
            g->setSelectionEnd(row, g->cols() - 1);
        });
    connect(reprint_, &QPushButton::clicked, this, &PaymentSheetWindow::reprintVoucher);
    connect(export_, &QPushButton::clicked, this, &PaymentSheetWindow::exportLines);
    connect(bankFile_, &QPushButton::clicked, this, &PaymentSheetWindow::writeBankFile);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

// The bank file is written for the sheet chosen in the list once its head is shown, and
// only for the three methods that have a file.
void PaymentSheetWindow::updateControls()
{
    // The IDs can differ: when reading a newly chosen sheet fails, shown_ still holds the one
    // before it, and its file would not match the selection.
    const QList<QListWidgetItem *> chosen = sheetList_->selectedItems();
    bankFile_->setEnabled(shown_ && shown_->paymentMethod() && !chosen.isEmpty()
                          && chosen.first()->data(SheetIdRole).toLongLong() == shown_->id);
}

void PaymentSheetWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
}

void PaymentSheetWindow::closeEvent(QCloseEvent *event)
{
    closed_ = true;
    QWidget::closeEvent(event);
}

void PaymentSheetWindow::openFor(PaymentMethod method)
{
    openedFor_ = method;
    for (int i = 0; i < AllMethods; ++i)
        if (OptionMethods[i] == method)
            methods_[i]->setChecked(true);
    if (isVisible()) // else its showing reloads
        reload();
}

void PaymentSheetWindow::reload()
{
    // refresh() leaves the front grid as it is, so the opener's grid is put in front here, even
    // after showSheet() has brought another one forward.
    refresh();
    if (openedFor_)
        grids_->setCurrentWidget(grid(*openedFor_));
}

void PaymentSheetWindow::refresh()
{
    // Emptied before the read, so after a failed read the grids are empty while the list keeps its
    // old entries.
    clearGrids();
    QList<PaymentSheets::Item> items;
    if (!attempt(session_.prompt(), [&] {
            const WaitCursor wait; // the arrow is back before any message
            items = logic_.sheets(filter());
        }))
        return;
    const QSignalBlocker quiet(sheetList_); // a new list has no sheet chosen
    sheetList_->clear();
    for (const PaymentSheets::Item &item : items) {
        auto *entry = new QListWidgetItem(item.text(), sheetList_);
        entry->setData(SheetIdRole, item.id);
    }
    // The list's signals are still blocked, so the button state is updated by hand: nothing is
    // selected now and the bank file button goes off.
    updateControls();
}

PaymentSheets::Filter PaymentSheetWindow::filter() const
{
    PaymentSheets::Filter f;
    // With 全部 chosen, no button below AllMethods is checked and f.method stays empty, which means
    // no condition on the method.
    for (int i = 0; i < AllMethods; ++i)
        if (methods_[i]->isChecked())
            f.method = OptionMethods[i];
    if (byDays_->isChecked())
        f.days = PaymentSheets::Days{from_->date(), to_->date()};
    // A department counts only when one of the list is chosen, not a text typed over it.
    const int chosen = department_->currentIndex();
    // The index can outlast the text: choose entry 2, type something else, and currentIndex() may
    // still be 2 while the texts differ, so no department is set.
    if (byDepartment_->isChecked() && chosen >= 0 && department_->currentText() == department_->itemText(chosen))
        f.departmentCode = department_->itemData(chosen).toString();
    if (byNumber_->isChecked())
        f.number = number_->text();
    return f;
}

void PaymentSheetWindow::showSheet(qint64 id)
{
    attempt(session_.prompt(), [&] {
        const WaitCursor wait;
        const std::optional<PaymentSheets::Head> head = logic_.head(id);
        // A sheet can be gone since the list was read; its entry then stays in the list and the
        // grids are emptied.
        if (!head) {
            clearGrids();
            return;
        }
        const QList<PaymentSheets::Line> lines = logic_.lines(head->number);
        // Set only after both reads, so that a failure in either leaves everything shown before as
        // it was.
        shown_ = head;
        const QStringList labels = head->labels();
        for (int i = 0; i < headValues_.size(); ++i)
            headValues_[i]->setText(labels[i]);
        grids_->setCurrentWidget(grid(PaymentSheetGrids::shownFor(*head)));
        if (const std::optional<PaymentMethod> method = head->paymentMethod())
            showLines(*method, lines);
    });
    updateControls();
}

void PaymentSheetWindow::showLines(PaymentMethod method, const QList<PaymentSheets::Line> &lines)
{
    FlexGrid *g = grid(method);
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << PaymentSheetGrids::cells(method, lines[i], int(i + 1));
    // Repainting is held back while rows, row data and widths change; the matching call at the end
    // turns it on again.
    g->setUpdatesEnabled(false);
    g->setRows(std::move(rows));
    for (qsizetype i = 0; i < lines.size(); ++i)
        g->setRowData(g->fixedRows() + int(i), lines[i].formId.value_or(0));
    g->widenColumnsToText(g->fixedRows(), g->rows() - 1, WidenMarginTwips, font());
    // The last line becomes current. With no lines that is the heading row, which reprintVoucher()
    // turns away.
    g->setCurrentCell(g->rows() - 1, 0);
    g->setUpdatesEnabled(true);
}

void PaymentSheetWindow::clearGrids()
{
    for (FlexGrid *g : {cashGrid_, onlineGrid_, chequeGrid_})
        g->clearRows();
}

FlexGrid *PaymentSheetWindow::grid(PaymentMethod method) const
{
    switch (method) {
    case PaymentMethod::Cash:
        return cashGrid_;
    case PaymentMethod::Online:
        return onlineGrid_;
    case PaymentMethod::Cheque:
        return chequeGrid_;
    }
    Q_UNREACHABLE();
}

void PaymentSheetWindow::reprintVoucher()
{
    const std::optional<PaymentMethod> method = shown_ ? shown_->paymentMethod() : std::nullopt;
    if (!method)
        return;
    const FlexGrid *g = grid(*method);
    // The heading row, or a line whose voucher number names no form, has no form.
    const qint64 formId = g->row() >= g->fixedRows() ? g->rowData(g->row()) : 0;
    if (formId == 0)
        return;
    // One form is sent, that of the current row. The reload below empties the grids and the
    // selection, so a sheet has to be chosen again before the next reprint.
    voucherPrint_.showVouchers(session_, this, {VoucherPrintJob::Mode::Single, {formId}});
    reload(); // back from the voucher print window
}

void PaymentSheetWindow::exportLines()
{
    const std::optional<PaymentMethod> method = shown_ ? shown_->paymentMethod() : std::nullopt;
    if (!method)
        return;
    // The grid is handed over before the window is shown. It follows the shown sheet's method, so
    // it need not be the one in front.
    ExportWindow &w = ExportWindow::instance(session_);
    w.setGrid(grid(*method), PaymentSheets::exportTitle(), PaymentSheets::exportTitle());
    w.show();
    w.raise();
    w.activateWindow();
}

void PaymentSheetWindow::writeBankFile()
{
    // This check also covers the dereferences below: updateControls() enables the button only when
    // shown_ is set and its method is known.
    if (!bankFile_->isEnabled())
        return;
    const BankFiles files(session_.db(), BankFileSettings::fromUserSettings());
    BankFileWriter::writeSheet(session_, files, shown_->number, *shown_->paymentMethod(),
                               BankFiles::sheetDateStamp(shown_->paidAt.date()));
}
