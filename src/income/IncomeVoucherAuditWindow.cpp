/*
 * Lets an auditor pick an income voucher from a department tree, read its pages and attached
 * bills, and approve, reject, print or export it. Clicking a voucher node clears the panels and
 * then loads the voucher and its bills through logic_; the loaded voucher stays in shown_, on
 * which paging, printing and the audit act. Database work runs inside attempt, whose false result
 * makes callers keep or clear what is displayed. Whatever changes shown_, the bill grid or the
 * date-range box has to be followed by updateControls, since the buttons take their state from
 * these.
 */
#include "IncomeVoucherAuditWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "GridReport.h"
#include "ItemRoles.h"
#include "ReceiptVoucherPrintWindow.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stored under ItemRole::Kind in each tree item. An item without that data reads as 0, which is
// DepartmentNode, so only an item marked as a voucher can pass for one.
enum NodeKind { DepartmentNode, VoucherNode };

// Highlight marks the clicked voucher in the tree, BillHighlight the clicked row of the bill grid,
// and AccountBack the account column of the invoice lines.
const QColor Highlight(0, 192, 192);
const QColor BillHighlight(208, 255, 253);
const QColor AccountBack(230, 210, 240);
// The bill grid's columns that the detail labels Label8(0..5) show.
constexpr std::array<int, 6> DetailColumns{3, 6, 11, 12, 10, 2};
// The bill detail panel's width as laid out; the splitter's double-click brings it back.
constexpr int DetailTwips = 5200;
// The splitter keeps the bill grid this wide and the detail panel this wide at least.
constexpr int GridMinTwips = 500;
constexpr int DetailMinTwips = 1000;
constexpr int RowMarginTwips = 90;
constexpr int SummaryMostPixels = 360; // the widest the 摘要 column grows to its texts

// Builds the object name of one control in a numbered group: "Label5" with 2 gives "Label5(2)".
QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i);
}

// The credit and debit grand totals under the paper; a voucher without lines leaves
// them cleared.
QStringList grandTotalLines(const VoucherPages &pages)
{
    if (pages.pageCount() == 0)
        return {VoucherPages::clearedTotalText(), VoucherPages::clearedTotalText()};
    // Callers pick these by position, so the credit text must stay at 0 and the debit text at 1.
    return {pages.creditTotalText(), pages.debitTotalText()};
}

// Callers pass just the horizontal alignment; vertical centring is added here. The box is
// read-only because the window displays vouchers and never edits their lines.
QLineEdit *lineBox(QWidget *parent, const QString &name, Qt::Alignment align = Qt::AlignLeft)
{
    auto *box = named<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setAlignment(align | Qt::AlignVCenter);
    return box;
}

} // namespace

IncomeVoucherAuditWindow::IncomeVoucherAuditWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm收入凭证审核"));
    setWindowTitle(QStringLiteral("收入凭证审核"));

    QWidget *strip = buildTopStrip();
    tree_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setMinimumWidth(220);
    QWidget *paper = buildPaper();
    QGroupBox *bills = buildBills();
    QWidget *buttons = buildButtons();

    const LoginContext &ctx = session_.context();
    auto *status = new WorkStatusBar(this, ctx.gUserName, ctx.gDeptName, ctx.gPostName);
    status->setObjectName(QStringLiteral("StatusBar2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(strip, 0, 0, 1, 2);
    grid->addWidget(tree_, 1, 0);
    grid->addWidget(paper, 1, 1);
    // The bill frame runs under the tree and the paper, the button column at its right.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(bills, 1);
    bottom->addWidget(buttons, 0, Qt::AlignTop);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->addWidget(status, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(2, 2);

    connect(tree_, &QTreeWidget::itemClicked, this, &IncomeVoucherAuditWindow::onNodeClicked);
    resize(1100, 720);
    maximiseWhenActivated(this);

    // The audit right is read once for the life of the window, so a right granted or withdrawn
    // later takes effect here only when a new window is built.
    attempt(session_.prompt(), [this] {
        session_.db().reconnect();
        mayAudit_ = logic_.mayAudit(session_.context().gPostCode);
    });
    // Comes after all the builders, because it writes to the paper and the bill grids and ends in
    // updateControls, which touches the buttons of the strip, the paper and the button column.
    clearVoucher();
}

QWidget *IncomeVoucherAuditWindow::buildTopStrip()
{
    auto *strip = new QWidget(this);
    keyword_ = named<QLineEdit>(strip, QStringLiteral("Text6"));
    // A child of the window and in no layout, unlike the other controls of the strip:
    // searchDepartments places it by hand below the keyword box, and as a child of the strip it
    // would be clipped at the strip's edge.
    found_ = named<QListWidget>(this, QStringLiteral("List1"));
    found_->setToolTip(QStringLiteral("双击选中部门"));
    found_->hide();
    dateRange_ = named<QCheckBox>(strip, QStringLiteral("Check1"), QStringLiteral("用于查询"));
    // Both ends start at today, so a query run without touching them covers the current day.
    from_ = dateBox(strip, indexed("DTPicker1", 0), QDate::currentDate());
    to_ = dateBox(strip, indexed("DTPicker1", 1), QDate::currentDate());
    query_ = named<QPushButton>(strip, QStringLiteral("Command6"), QStringLiteral("查询"));
    auto *exit = named<QPushButton>(strip, QStringLiteral("Command4"), QStringLiteral("退出"));

    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("待审核收入凭证"), strip));
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("部门关键字"), strip));
    row->addWidget(keyword_);
    row->addWidget(dateRange_);
    row->addWidget(new QLabel(QStringLiteral("收入凭证提交日期范围"), strip));
    row->addWidget(from_);
    row->addWidget(to_);
    row->addWidget(query_);
    row->addStretch();
    row->addWidget(exit);

    connect(keyword_, &QLineEdit::textChanged, this, &IncomeVoucherAuditWindow::searchDepartments);
    connect(found_, &QListWidget::itemDoubleClicked, this, &IncomeVoucherAuditWindow::jumpToDepartment);
    connect(dateRange_, &QCheckBox::toggled, this, &IncomeVoucherAuditWindow::onModeToggled);
    connect(query_, &QPushButton::clicked, this, [this] { reloadTree(); });
    connect(exit, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    return strip;
}

QWidget *IncomeVoucherAuditWindow::buildPaper()
{
    auto *paper = named<QWidget>(this, QStringLiteral("Picture1"));
    auto *layout = new QVBoxLayout(paper);

    auto *head = new QGridLayout;
    const QStringList captions{QStringLiteral("凭证编号"), QStringLiteral("生成日期"), QStringLiteral("收款部门"),
                               QStringLiteral("收款方式"), QStringLiteral("交审日期"), QStringLiteral("附件数量")};
    // Six caption and value pairs in two rows of three. For i = 4 the row is 4 / 3 = 1, the
    // caption goes to column (4 % 3) * 2 = 2 and the value to column 3.
    for (int i = 0; i < 6; ++i) {
        head->addWidget(named<QLabel>(paper, indexed("Label1", i), captions[i]), i / 3, (i % 3) * 2);
        header_[size_t(i)] = named<QLabel>(paper, indexed("Label5", i));
        header_[size_t(i)]->setMinimumWidth(110);
        head->addWidget(header_[size_t(i)], i / 3, (i % 3) * 2 + 1);
    }
    layout->addLayout(head);

    auto *lines = new QGridLayout;
    const QStringList headings{QStringLiteral("摘      要"), QStringLiteral("科目代码"), QStringLiteral("科目名称"),
                               QStringLiteral("借方金额"), QStringLiteral("贷方金额")};
    for (int c = 0; c < headings.size(); ++c)
        lines->addWidget(new QLabel(headings[c], paper), 0, c, Qt::AlignCenter);
    // Runs one past the last voucher line: index Rows is the totals row. It gets summary, debit
    // and credit boxes but no code or name box, so loops over codes_ and names_ have to stop
    // before Rows.
    for (int r = 0; r <= Rows; ++r) {
        const size_t i = size_t(r);
        summaries_[i] = lineBox(paper, indexed("Text1", r));
        debits_[i] = lineBox(paper, indexed("Text4", r), Qt::AlignRight);
        credits_[i] = lineBox(paper, indexed("Text5", r), Qt::AlignRight);
        if (r < Rows) {
            codes_[i] = lineBox(paper, indexed("Text2", r));
            names_[i] = lineBox(paper, indexed("Text3", r));
            lines->addWidget(summaries_[i], r + 1, 0);
            lines->addWidget(codes_[i], r + 1, 1);
            lines->addWidget(names_[i], r + 1, 2);
        } else {
            lines->addWidget(summaries_[i], r + 1, 0, 1, 3); // the totals caption
        }
        lines->addWidget(debits_[i], r + 1, 3);
        lines->addWidget(credits_[i], r + 1, 4);
    }
    lines->setColumnStretch(0, 3);
    lines->setColumnStretch(2, 2);
    layout->addLayout(lines);

    auto *bottom = named<QWidget>(paper, QStringLiteral("Picture3"));
    auto *strip = new QGridLayout(bottom);
    strip->setContentsMargins(0, 0, 0, 0);
    maker_ = named<QLabel>(bottom, QStringLiteral("Label4"));
    counter_ = named<QLabel>(bottom, QStringLiteral("Label3"));
    auditState_ = named<QLabel>(bottom, QStringLiteral("Label9"));
    auditState_->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    kind_ = named<QLabel>(bottom, QStringLiteral("Label10"));
    for (int i = 0; i < 2; ++i)
        grandTotals_[size_t(i)] = named<QLabel>(bottom, indexed("Label6", i));
    strip->addWidget(maker_, 0, 0);
    strip->addWidget(kind_, 0, 1);
    strip->addWidget(auditState_, 0, 2);
    strip->addWidget(grandTotals_[0], 1, 0);
    strip->addWidget(grandTotals_[1], 1, 1);
    strip->addWidget(counter_, 1, 2);
    const QStringList arrows{QStringLiteral("<<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">>")};
    auto *pages = new QHBoxLayout;
    // The index is the button's meaning in onPageButton: 0 first, 1 previous, 2 next, 3 last. The
    // order of the arrows must match it.
    for (int i = 0; i < 4; ++i) {
        pageButtons_[size_t(i)] = named<QPushButton>(bottom, indexed("Command1", i), arrows[i]);
        pages->addWidget(pageButtons_[size_t(i)]);
        connect(pageButtons_[size_t(i)], &QPushButton::clicked, this, [this, i] { onPageButton(i); });
    }
    strip->addLayout(pages, 0, 3, 2, 1);
    layout->addWidget(bottom);
    layout->addStretch();
    return paper;
}

QGroupBox *IncomeVoucherAuditWindow::buildBills()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("附件信息（开票信息）"));
    splitter_ = new QSplitter(Qt::Horizontal, frame);
    bills_ = named<FlexGrid>(splitter_, QStringLiteral("MSFlexGrid1"));
    billRows_ = GridRows<BillRecord>(bills_);
    bills_->setFormatString(AttachedBills::format());
    bills_->setFixedCols(1);
    bills_->setRowAlignment(0, FlexGrid::CenterCenter);
    // The key column stays in the grid at width 0. The widening calls in showBills stop at
    // KeyColumn - 1, as growing it to its text would bring it into view.
    bills_->setColWidthTwips(AttachedBills::KeyColumn, 0);
    bills_->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    bills_->setMergeCol(1, true);
    bills_->setMergeCol(2, true);

    detail_ = named<QWidget>(splitter_, QStringLiteral("Picture2"));
    auto *detail = new QGridLayout(detail_);
    const QStringList captions{QStringLiteral("付款人："), QStringLiteral("开票日期："), QStringLiteral("收款人："),
                               QStringLiteral("收款日期："), QStringLiteral("开票人："), QStringLiteral("票据编号 :")};
    // Three rows of two pairs, and label i shows grid column DetailColumns[i]. For i = 3 the
    // caption sits in row 1, column 2, its value in column 3, and the value comes from grid column
    // 12. Captions and DetailColumns must keep the same order.
    for (int i = 0; i < 6; ++i) {
        detail->addWidget(named<QLabel>(detail_, indexed("Label7", i), captions[i]), i / 2, (i % 2) * 2);
        billDetail_[size_t(i)] = named<QLabel>(detail_, indexed("Label8", i));
        detail->addWidget(billDetail_[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    invoiceLines_ = named<FlexGrid>(detail_, QStringLiteral("MSFlexGrid3"));
    invoiceLines_->setFormatString(InvoiceLines::format());
    invoiceLines_->setFixedCols(1);
    invoiceLines_->setRowAlignment(0, FlexGrid::CenterCenter);
    for (int c : {InvoiceLines::ItemColumn, InvoiceLines::SummaryColumn, InvoiceLines::AccountColumn})
        invoiceLines_->setColAlignment(c, FlexGrid::LeftCenter);
    invoiceLines_->setColAlignment(InvoiceLines::UnitColumn, FlexGrid::CenterCenter);
    connect(bills_, &FlexGrid::cellClicked, this, [this](int row, int) { onBillClicked(row); });
    detail->addWidget(invoiceLines_, 3, 0, 1, 4);

    splitter_->addWidget(bills_);
    splitter_->addWidget(detail_);
    // Extra width goes to the bill grid, while the detail panel keeps its own width when the
    // window grows.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    splitter_->setChildrenCollapsible(false);
    bills_->setMinimumWidth(bills_->twipsToPixels(GridMinTwips));
    detail_->setMinimumWidth(bills_->twipsToPixels(DetailMinTwips));
    // Handle 1 is the bar between the two panes and exists only once both are in the splitter. The
    // filter is needed because a double-click goes to the handle and not to this window.
    QSplitterHandle *bar = splitter_->handle(1);
    bar->setObjectName(QStringLiteral("Picture5"));
    bar->installEventFilter(this);

    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(splitter_);
    return frame;
}

QWidget *IncomeVoucherAuditWindow::buildButtons()
{
    auto *column = named<QWidget>(this, QStringLiteral("Picture4"));
    printVoucher_ = named<QPushButton>(column, QStringLiteral("Command5"), QStringLiteral("打印凭证"));
    exportBills_ = named<QPushButton>(column, QStringLiteral("Command8"), QStringLiteral("导出附件"));
    printBills_ = named<QPushButton>(column, QStringLiteral("Command7"), QStringLiteral("打印附件"));
    approve_ = named<QPushButton>(column, QStringLiteral("Command2"), QStringLiteral("同意"));
    reject_ = named<QPushButton>(column, QStringLiteral("Command3"), QStringLiteral("不同意"));
    auto *layout = new QVBoxLayout(column);
    for (QPushButton *b : {printVoucher_, exportBills_, printBills_, approve_, reject_})
        layout->addWidget(b);
    layout->addStretch();

    connect(printVoucher_, &QPushButton::clicked, this, &IncomeVoucherAuditWindow::printVoucher);
    connect(exportBills_, &QPushButton::clicked, this, &IncomeVoucherAuditWindow::exportBills);
    connect(printBills_, &QPushButton::clicked, this, &IncomeVoucherAuditWindow::printBills);
    connect(approve_, &QPushButton::clicked, this, [this] { audit(true); });
    connect(reject_, &QPushButton::clicked, this, [this] { audit(false); });
    return column;
}

// The tree is read again at each show event, while a voucher already on display stays. The
// splitter is sized here and not in the constructor, since its width is not settled before the
// window is laid out.
void IncomeVoucherAuditWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reloadTree();
    restoreSplitter();
}

bool IncomeVoucherAuditWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == splitter_->handle(1) && event->type() == QEvent::MouseButtonDblClick) {
        restoreSplitter();
        // Returning true ends the double-click here, so the handle does not process it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gives the detail panel its laid-out width unless that would squeeze the grid below its minimum.
// If the panes share 8000 twips, the detail gets 5200 and the grid 2800; if they share 4000, the
// detail gets 4000 - 500 = 3500 and the grid 500.
void IncomeVoucherAuditWindow::restoreSplitter()
{
    const int total = splitter_->width() - splitter_->handleWidth();
    const int detail = std::min(bills_->twipsToPixels(DetailTwips), total - bills_->twipsToPixels(GridMinTwips));
    splitter_->setSizes({total - detail, detail});
}

void IncomeVoucherAuditWindow::reloadTree()
{
    WaitCursor wait;
    QList<AuditTreeDepartment> departments;
    const bool dateRange = dateRange_->isChecked();
    // The tree is filled only after a successful read, so a failed one leaves the previous nodes
    // in place.
    if (attempt(session_.prompt(), [&] {
            departments = dateRange ? logic_.dateRangeTree(from_->date(), to_->date()) : logic_.pendingTree();
        }))
        fillTree(departments);
}

void IncomeVoucherAuditWindow::fillTree(const QList<AuditTreeDepartment> &departments)
{
    // This deletes the old items, so no item pointer may be kept across a reload.
    tree_->clear();
    QList<QTreeWidgetItem *> top;
    top.reserve(departments.size());
    for (const AuditTreeDepartment &d : departments) {
        auto *node = new QTreeWidgetItem(QStringList{d.name});
        node->setData(0, ItemRole::Kind, DepartmentNode);
        node->setData(0, ItemRole::Key, d.code);
        node->setData(0, ItemRole::Name, d.name);
        for (const AuditTreeVoucher &v : d.vouchers) {
            auto *leaf = new QTreeWidgetItem(node, QStringList{v.text});
            leaf->setData(0, ItemRole::Kind, VoucherNode);
            // Key holds a voucher ID here but a department code on the parent node. Check Kind
            // before reading Key, or a department with code 12 could be taken for voucher 12.
            leaf->setData(0, ItemRole::Key, v.id);
        }
        top << node;
    }
    // The nodes are built outside the tree and added in one step, which spares the view an update
    // for each of them.
    tree_->addTopLevelItems(top);
}

// Ticking the box empties the window and waits for the query button, as the dates still have to be
// chosen. Unticking needs no input, so the pending vouchers are loaded at once.
void IncomeVoucherAuditWindow::onModeToggled(bool dateRange)
{
    if (dateRange) {
        tree_->clear();
        clearVoucher();
        // Works only after clearVoucher, whose updateControls has just enabled this button; a
        // disabled widget does not take the focus.
        query_->setFocus();
    } else {
        reloadTree();
    }
    updateControls();
}

void IncomeVoucherAuditWindow::onNodeClicked(QTreeWidgetItem *node)
{
    // A click on a department leaves the voucher on display and its highlight as they are.
    if (!node || node->data(0, ItemRole::Kind).toInt() != VoucherNode)
        return;
    // The highlighted item is not remembered, since a reload would delete it, so the colour is
    // removed from all nodes instead.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        (*it)->setBackground(0, QBrush());
    node->setBackground(0, Highlight);

    WaitCursor wait;
    const int id = node->data(0, ItemRole::Key).toInt();
    // Clearing comes before the reads so that a failed one cannot leave the previous voucher's
    // figures under the newly highlighted node.
    clearVoucher();
    attempt(session_.prompt(), [&] {
        showVoucher(id);
        showBills(id);
    });
    // Needed again here: clearVoucher updated the controls while shown_ was empty, which left the
    // voucher's buttons disabled.
    updateControls();
}

void IncomeVoucherAuditWindow::clearVoucher()
{
    // An empty shown_ means no voucher is on display; audit, printing and paging return early on
    // it. It is reset before the updateControls call at the end, which reads it.
    shown_.reset();
    attachedSheets_.clear();
    // Pages count from 1, so 0 means that no page is shown.
    page_ = 0;
    billRows_.clear();
    // Row 0 is the heading of the bill grid, which leaves 0 free to mean that no bill is
    // highlighted.
    highlightedBill_ = 0;
    invoiceLines_->clearRows();
    for (QLabel *l : header_)
        l->clear();
    for (QLabel *l : billDetail_)
        l->clear();
    counter_->setText(VoucherPages::clearedCounterText());
    maker_->setText(VoucherPages::clearedMakerText());
    for (QLabel *l : grandTotals_)
        l->setText(VoucherPages::clearedTotalText());
    for (int r = 0; r < Rows; ++r) {
        for (LineBoxes *texts : {&summaries_, &codes_, &names_})
            (*texts)[size_t(r)]->clear();
        debits_[size_t(r)]->setText(QStringLiteral("0.00"));
        credits_[size_t(r)]->setText(QStringLiteral("0.00"));
    }
    debits_[Rows]->setText(QStringLiteral("0.00"));
    credits_[Rows]->setText(QStringLiteral("0.00"));
    summaries_[Rows]->setText(VoucherPages::clearedCapitalsText());
    auditState_->hide();
    kind_->clear();
    updateControls();
}

// Relies on clearVoucher having run, since it fills in only what the voucher has. When the voucher
// is gone, shown_ stays empty and the panels stay cleared. The attachment count, header_[5], is
// left to showBills.
void IncomeVoucherAuditWindow::showVoucher(int voucherId)
{
    shown_ = logic_.voucher(voucherId);
    if (!shown_)
        return;
    const VoucherHeader &h = shown_->header;
    auditState_->setText(h.auditState());
    auditState_->setVisible(!h.auditState().isEmpty());
    kind_->setText(h.kindText());
    // The plain number remains only for a voucher without lines; otherwise showPage replaces it
    // with the text for number and page.
    header_[0]->setText(h.number);
    header_[1]->setText(DateText::moment(h.date));
    header_[2]->setText(h.departmentName);
    header_[3]->setText(h.methodText());
    header_[4]->setText(DateText::moment(h.submitted));
    maker_->setText(h.makerText());
    // A voucher without lines keeps the zero amounts and page_ = 0 from clearVoucher, so the page
    // buttons have nothing to turn.
    if (shown_->pages.pageCount() == 0)
        return;
    fitSummaries();
    const QStringList totals = grandTotalLines(shown_->pages);
    grandTotals_[0]->setText(totals[0]);
    grandTotals_[1]->setText(totals[1]);
    showPage(1);
}

void IncomeVoucherAuditWindow::showBills(int voucherId)
{
    // The query runs before repainting is switched off, so a read that throws cannot leave the
    // grid frozen.
    QList<BillRecord> records = logic_.bills(voucherId);
    AttachedBills::BillList list = AttachedBills::layout(records);
    highlightedBill_ = 0; // the new rows carry no highlight
    bills_->setUpdatesEnabled(false);
    // Only the rows are moved out of list; its totals and sheet count are still used below. The
    // layout has to be made before this line, while records still holds the bills.
    billRows_.show(std::move(records), std::move(list.rows));
    if (!billRows_.rows().isEmpty()) {
        bills_->widenColumnsToText(1, bills_->rows() - 1, RowMarginTwips, font(), 0, AttachedBills::KeyColumn - 1);
        // The totals row goes into the grid alone and not into billRows_, so it has no bill behind
        // it. It is added after the bill rows were measured and therefore gets its own widening.
        const int totals = bills_->addRow(list.totals);
        bills_->widenColumnsToText(totals, totals, RowMarginTwips, font(), 0, AttachedBills::KeyColumn - 1);
        // Stays empty when the voucher has no bills, and printVoucher passes it on in that form.
        attachedSheets_ = QString::number(list.sheets);
        header_[5]->setText(attachedSheets_);
    }
    bills_->setUpdatesEnabled(true);
}

void IncomeVoucherAuditWindow::onBillClicked(int row)
{
    const BillRecord *bill = billRows_.at(row); // none for the heading and the totals row
    if (!bill)
        return;
    highlightBill(row);
    // Without a number there are no receipts to look up, so the row is highlighted and the detail
    // panel keeps its content.
    if (bill->number.isEmpty())
        return;
    // highlightBill has put the current cell at column 0 of this row; the selection is extended
    // from there up to the last column but one. Called in the other order, setting the current
    // cell would come after the selection.
    bills_->setSelectionEnd(row, bills_->cols() - 2);
    for (int i = 0; i < 6; ++i)
        billDetail_[size_t(i)]->setText(bills_->text(row, DetailColumns[size_t(i)]));
    showInvoiceLines(bill->book, bill->number);
}

void IncomeVoucherAuditWindow::highlightBill(int row)
{
    bills_->setUpdatesEnabled(false);
    const int last = bills_->cols() - 1;
    // The old row is reset before the new one is coloured; the other way round, a second click on
    // the same row would wipe its highlight. Colouring starts at column 1 to spare the fixed
    // column.
    if (highlightedBill_ != 0)
        bills_->setRowBackColor(highlightedBill_, 1, last, QColor());
    highlightedBill_ = row;
    bills_->setRowBackColor(row, 1, last, BillHighlight);
    bills_->setCurrentCell(row, 0);
    bills_->setUpdatesEnabled(true);
}

void IncomeVoucherAuditWindow::showInvoiceLines(const QString &book, const QString &number)
{
    const std::optional<InvoiceLines::Receipts> receipts = InvoiceLines::receipts(number);
    QList<InvoiceLine> lines;
    // For a number that cannot be read as receipts, lines stays empty and the code goes on to the
    // layout, so the previous bill's invoice lines do not remain beside this bill's details.
    if (!receipts) {
        session_.prompt().message(InvoiceLines::notNumbersMessage(number), AppInfo::title(), Prompt::Icon::Information);
    } else {
        WaitCursor wait;
        if (!attempt(session_.prompt(), [&] { lines = logic_.invoiceLines(book, *receipts); }))
            return; // the lines of the bill before stay on display
    }
    const InvoiceLines::LineList list = InvoiceLines::layout(lines);
    invoiceLines_->setUpdatesEnabled(false);
    invoiceLines_->setRows(list.rows);
    // Runs before the totals row is added, so only the invoice lines get the account colour.
    for (int r = invoiceLines_->fixedRows(); r < invoiceLines_->rows(); ++r)
        invoiceLines_->setCellBackColor(r, InvoiceLines::AccountColumn, AccountBack);
    const int totals = invoiceLines_->addRow(list.totals);
    // The width is set back first, so a long summary of the bill before does not keep the column
    // wide for this one.
    invoiceLines_->setColWidthTwips(InvoiceLines::SummaryColumn, InvoiceLines::SummaryTwips);
    // Every column but the empty one grows to its texts, its heading among them: the
    // summary's fresh width is narrower than its heading.
    invoiceLines_->widenColumnsToText(0, totals, RowMarginTwips, font(), 0, InvoiceLines::EmptyColumn - 1);
    invoiceLines_->widenColumnsToText(0, totals, RowMarginTwips, font(), InvoiceLines::AccountColumn,
                                      InvoiceLines::AccountColumn);
    invoiceLines_->setUpdatesEnabled(true);
}

// The 摘要 column takes the width of the voucher's widest summary, up to a limit, so
// that on a screen with room no summary is cut; a longer one shows its beginning.
void IncomeVoucherAuditWindow::fitSummaries()
{
    const VoucherPages &pages = shown_->pages;
    int widest = 0;
    // Measures the summaries of all pages and not just the first, so the column keeps its width
    // while the user turns pages.
    for (int page = 1; page <= pages.pageCount(); ++page)
        for (const QStringList &cells : pages.pageRows(page))
            if (!cells.isEmpty())
                widest = std::max(widest, wholeTextWidth(summaries_[0], cells[0]));
    // A widest text of 250 pixels gives a minimum of 250, one of 500 gives 360. It is only a
    // minimum: the column's stretch can still make the boxes wider.
    for (int r = 0; r < Rows; ++r)
        summaries_[size_t(r)]->setMinimumWidth(std::min(widest, SummaryMostPixels));
}

// Expects a voucher in shown_ and a page from 1 to its page count. showVoucher calls it only when
// there are pages, and onPageButton limits its target to that range.
void IncomeVoucherAuditWindow::showPage(int page)
{
    page_ = page;
    const VoucherPages &pages = shown_->pages;
    const QList<QStringList> rows = pages.pageRows(page);
    for (int r = 0; r < Rows; ++r) {
        const QStringList &cells = rows[r];
        showFromStart(summaries_[size_t(r)], cells[0]);
        codes_[size_t(r)]->setText(cells[1]);
        names_[size_t(r)]->setText(cells[2]);
        debits_[size_t(r)]->setText(cells[3]);
        credits_[size_t(r)]->setText(cells[4]);
    }
    // These are the totals of this page alone; the grand totals under the paper cover the whole
    // voucher and do not change with the page.
    debits_[Rows]->setText(pages.pageDebit(page).toString(2));
    credits_[Rows]->setText(pages.pageCredit(page).toString(2));
    summaries_[Rows]->setText(pages.capitalsText(page));
    header_[0]->setText(VoucherPages::numberText(shown_->header.number, page));
    counter_->setText(VoucherPages::counterText(page, pages.pageCount()));
}

void IncomeVoucherAuditWindow::onPageButton(int index)
{
    if (!shown_ || page_ == 0)
        return;
    const int last = shown_->pages.pageCount();
    // The steps are limited to the existing pages: on page 3 of 3 the next button gives min(3, 4)
    // = 3, and on page 1 the previous button gives max(1, 0) = 1, so the same page is shown again.
    const int target = index == 0 ? 1 : index == 1 ? std::max(1, page_ - 1) : index == 2 ? std::min(last, page_ + 1) : last;
    showPage(target);
}

// Asks first, then writes the result through logic_, which either writes it or returns a refusal
// text. A database failure, a refusal and a success each leave the window in a different state.
void IncomeVoucherAuditWindow::audit(bool approve)
{
    if (!shown_)
        return;
    const QString question = approve ? IncomeVoucherAudit::approveQuestion() : IncomeVoucherAudit::rejectQuestion();
    if (!session_.prompt().question(question, AppInfo::title(), Prompt::Icon::Information))
        return;
    // A copy, because clearVoucher empties shown_ before the voucher's ID is needed to find its
    // node.
    const VoucherHeader shown = shown_->header;
    std::optional<QString> refusal;
    const bool ran = attempt(session_.prompt(), [&] {
        session_.db().reconnect();
        refusal = approve ? logic_.approve(shown) : logic_.reject(shown);
    });
    if (!ran)
        return; // nothing written: the voucher stays on display for another try
    if (refusal) {
        session_.prompt().message(*refusal, AppInfo::title(), Prompt::Icon::Information);
        clearVoucher();
        // After a refusal the display no longer matches the database, so the tree is read anew.
        reloadTree();
        return;
    }
    // After a success only the audited voucher's node is removed. Without a reload, the other
    // departments stay expanded as the user left them.
    clearVoucher();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, ItemRole::Kind).toInt() == VoucherNode
            && (*it)->data(0, ItemRole::Key).toInt() == shown.id) {
            // Deleting a QTreeWidgetItem also takes it out of its parent. The loop ends at once,
            // as the item it stood on is gone.
            delete *it;
            break;
        }
    }
    // The tree would carry its selection on to the next node, which shows nothing.
    tree_->selectionModel()->clear();
}

void IncomeVoucherAuditWindow::printBills()
{
    if (!shown_ || bills_->rows() <= bills_->fixedRows())
        return;
    // Headed by the company the system serves, whatever company the login names.
    GridReport report(*bills_, session_.context().companyFullName, AttachedBills::printTitle(shown_->header.number),
                      QString(), true, 1);
    PrintGridReport(session_.prompt(), report);
}

void IncomeVoucherAuditWindow::exportBills()
{
    const QString title = AttachedBills::exportTitle();
    ExportWindow &w = ExportWindow::instance(session_);
    // The export window is obtained through instance and not created here, so a subtitle from
    // another use is cleared before the grid is handed over.
    w.setSubtitle(QString());
    w.setGrid(bills_, title, title);
    w.show();
}

// Runs at each change of the keyword text, so the list follows the typing. An empty keyword hides
// the list without asking the database.
void IncomeVoucherAuditWindow::searchDepartments(const QString &keyword)
{
    if (keyword.isEmpty()) {
        found_->hide();
        return;
    }
    QStringList names;
    if (!attempt(session_.prompt(), [&] { names = logic_.findDepartments(keyword); }))
        return;
    found_->clear();
    for (const QString &name : names)
        (new QListWidgetItem(name, found_))->setData(ItemRole::Name, name);
    if (names.isEmpty())
        return;
    // The list belongs to the window while the keyword box sits in the strip, so the position is
    // converted to window coordinates, one pixel below the box.
    const QPoint below = keyword_->mapTo(this, QPoint(0, keyword_->height() + 1));
    found_->setGeometry(below.x(), below.y(), std::max(keyword_->width(), 200), 160);
    found_->show();
    // The list overlaps the tree and the paper, which are its siblings, and must be brought in
    // front of them.
    found_->raise();
}

void IncomeVoucherAuditWindow::jumpToDepartment(QListWidgetItem *item)
{
    const QString name = item->data(ItemRole::Name).toString();
    found_->hide();
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tree_->topLevelItem(i);
        // The list carries names and not codes, and two departments may share a name. The loop
        // therefore goes on after a match: all matching nodes are expanded and the last one
        // becomes current. A department without a node in the present tree changes nothing.
        if (node->data(0, ItemRole::Name).toString() != name)
            continue;
        tree_->setCurrentItem(node);
        tree_->setFocus();
        node->setExpanded(true);
    }
}

// The voucher on display as a receipt voucher, in a dialog over this window; its
// header and totals as they are shown here.
void IncomeVoucherAuditWindow::printVoucher()
{
    if (!shown_)
        return;
    const VoucherHeader &h = shown_->header;
    ReceiptVoucherRequest request;
    request.voucherId = h.id;
    request.number = h.number;
    request.date = h.date.date();
    request.department = h.departmentName;
    request.method = h.methodText();
    request.attachedSheets = attachedSheets_;
    request.makerLine = h.makerText();
    const QStringList totals = grandTotalLines(shown_->pages);
    request.creditTotalLine = totals[0];
    request.debitTotalLine = totals[1];
    request.transfer = h.transfer;
    auto *dialog = new ReceiptVoucherPrintWindow(session_, std::move(request), this);
    // The dialog has this window as its parent and would otherwise live until the window is
    // destroyed. open returns at once, so the dialog deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void IncomeVoucherAuditWindow::updateControls()
{
    const bool shown = shown_.has_value();
    // Three conditions together: a voucher is on display, the post holds the right, and the
    // voucher's own state allows an audit. logic_ checks the voucher again when the result is
    // written, as it may have changed meanwhile.
    const bool auditable = shown && mayAudit_ && shown_->header.mayBeAudited();
    approve_->setEnabled(auditable);
    reject_->setEnabled(auditable);
    const bool paged = shown && shown_->pages.pageCount() > 0;
    for (QPushButton *b : pageButtons_)
        b->setEnabled(paged);
    // Rows beyond the heading are required, the same test that printBills makes.
    printBills_->setEnabled(shown && bills_->rows() > bills_->fixedRows());
    printVoucher_->setEnabled(shown);
    query_->setEnabled(dateRange_->isChecked());
}
