/*
 * Shows the paid forms on two tabs, cash and online, each with a department tree, a date range, a
 * grid and its buttons. Both pages come from buildPage, and buildButtonBar ties their buttons to
 * the handlers. A refresh checks the choices, reads the forms through logic_ and passes them to
 * fill, which writes the rows and the totals; printing and exporting then work on what the grid
 * holds. The cash page also has a person list, which showStaff refills when the current department
 * changes.
 */
#include "PaidReimbursementsWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "GridReport.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int RowMarginTwips = 90;
constexpr int TotalsMarginTwips = 120;
// The totals row widens the columns up to this one, in both lists.
constexpr int LastTotalsWidened = 6;

} // namespace

PaidReimbursementsWindow::PaidReimbursementsWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm报销清单"));
    setWindowTitle(QStringLiteral("报销清单"));

    tabs_ = named<QTabWidget>(this, QStringLiteral("TabStrip1"));
    // Created before the pages, because buildPage moves it into the cash page.
    staff_ = named<QListWidget>(this, QStringLiteral("List1"));
    // The names are taken by position: tree, grid, label, the two date boxes, then refresh, print,
    // export and exit. Another order would put names on the wrong controls.
    cash_ = buildPage(List::Cash, 0,
                      {"TreeView1", "MSFlexGrid1", "Label1", "DTPicker1", "DTPicker2", "Command1", "Command2",
                       "Command7", "Command5"});
    online_ = buildPage(List::Online, 1,
                        {"TreeView2", "MSFlexGrid2", "Label2", "DTPicker3", "DTPicker4", "Command4", "Command3",
                         "Command8", "Command6"});
    tabs_->addTab(cash_.page, QStringLiteral("现金报销确定"));
    tabs_->addTab(online_.page, QStringLiteral("银行报销确定"));

    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *main = new QVBoxLayout(this);
    main->addWidget(tabs_, 1);
    main->addWidget(status);
    setTabOrder(tabs_, cash_.tree);

    // The person list follows the department chosen however it was chosen, so that a
    // person is never listed under another department's code.
    connect(cash_.tree, &QTreeWidget::currentItemChanged, this, &PaidReimbursementsWindow::showStaff);
    resize(1000, 620);
    CenterInMDIOnFirstShow(this);
    // Comes last because it needs the trees of both pages, and the connection above is then
    // already in place for any change of current item.
    loadDepartmentTrees();
}

PaidReimbursementsWindow::Page PaidReimbursementsWindow::buildPage(List list, int index, const PageNames &names)
{
    Page p{list};
    p.page = named<QWidget>(this, QStringLiteral("Picture1(%1)").arg(index));
    p.tree = named<QTreeWidget>(p.page, QString::fromUtf8(names[0]));
    p.tree->setHeaderHidden(true);
    p.tree->setMinimumWidth(200);
    p.grid = named<FlexGrid>(p.page, QString::fromUtf8(names[1]));
    p.grid->setFormatString(PaidReimbursements::format(list));
    p.grid->setFixedCols(1);
    p.grid->setRowAlignment(0, FlexGrid::CenterCenter);

    auto *layout = new QGridLayout(p.page);
    if (list == List::Cash) {
        // The list was created under the window; as a child of the cash page it is shown and
        // hidden with that tab.
        staff_->setParent(p.page);
        auto *left = new QVBoxLayout;
        left->addWidget(p.tree, 1);
        left->addWidget(staff_);
        layout->addLayout(left, 0, 0);
    } else {
        layout->addWidget(p.tree, 0, 0);
    }
    layout->addWidget(p.grid, 0, 1);
    layout->setColumnStretch(1, 1);
    // The call also sets p.from and p.to, so it has to run before p is returned.
    layout->addWidget(buildButtonBar(p, index, names), 1, 0, 1, 2);
    return p;
}

QWidget *PaidReimbursementsWindow::buildButtonBar(Page &page, int index, const PageNames &names)
{
    auto *bar = named<QWidget>(page.page, QStringLiteral("Picture2(%1)").arg(index));
    const auto name = [&](int i) { return QString::fromUtf8(names[size_t(i)]); };
    page.from = dateBox(bar, name(3), QDate::currentDate());
    page.to = dateBox(bar, name(4), QDate::currentDate());
    auto *refresh = named<QPushButton>(bar, name(5), QStringLiteral("刷新"));
    auto *print = named<QPushButton>(bar, name(6), QStringLiteral("打印"));
    auto *exportButton = named<QPushButton>(bar, name(7), QStringLiteral("导出EXCEL"));
    auto *exit = named<QPushButton>(bar, name(8), QStringLiteral("退出"));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(named<QLabel>(bar, name(2), QStringLiteral("日期范围")));
    row->addWidget(page.from);
    row->addWidget(page.to);
    for (QPushButton *b : {refresh, print, exportButton})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(exit);

    // The pages live as long as the window, so the members' addresses hold.
    Page *p = page.list == List::Cash ? &cash_ : &online_;
    // The handlers capture p and not page, since page refers to the local variable of buildPage,
    // which is gone once the member has been assigned. The local buttons named refresh and print
    // hide the methods of the same names, hence the explicit this.
    connect(refresh, &QPushButton::clicked, this, [this, p] { this->refresh(*p); });
    connect(print, &QPushButton::clicked, this, [this, p] { this->print(*p); });
    connect(exportButton, &QPushButton::clicked, this, [this, p] { exportGrid(*p); });
    connect(exit, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    return bar;
}

void PaidReimbursementsWindow::loadDepartmentTrees()
{
    // One read fills both trees: the bank tree takes copies of the cash tree's nodes.
    attempt(session_.prompt(), [this] {
        DepartmentTree::Options options;
        options.order = DepartmentTree::Order::ByDisplayPosition;
        DepartmentTree::FillDepartmentTree(cash_.tree, session_.db(), options);
    });
    // Emptied first so that a repeated load would not add the departments twice.
    online_.tree->clear();
    // A tree item belongs to one tree only, so the nodes cannot be shared. Cloning a top-level
    // node copies its whole subtree, which is why walking the top level is enough.
    for (int i = 0; i < cash_.tree->topLevelItemCount(); ++i)
        online_.tree->addTopLevelItem(cash_.tree->topLevelItem(i)->clone());
}

void PaidReimbursementsWindow::showStaff(QTreeWidgetItem *node)
{
    // Cleared before anything else, so that a null node or a failed read leaves an empty list and
    // not the persons of the previous department.
    staff_->clear();
    if (!node)
        return;
    QList<StaffPost> posts;
    attempt(session_.prompt(),
            [&] { posts = logic_.staff(DepartmentTree::picked(node).code); });
    for (const StaffPost &post : posts) {
        // The row shows number and name together, but refresh needs the bare name to match 报销人, so
        // that is kept under UserRole.
        auto *item = new QListWidgetItem(post.text(), staff_);
        item->setData(Qt::UserRole, post.name);
    }
}

void PaidReimbursementsWindow::tell(const QString &text)
{
    session_.prompt().message(text, AppInfo::fileName(), Prompt::Icon::Information);
}

void PaidReimbursementsWindow::refresh(Page &page)
{
    // The choices are checked before the grid is touched, so a refresh turned down for a missing
    // department or person leaves the earlier rows in place. Only the cash list needs a person.
    const QList<QTreeWidgetItem *> departments = page.tree->selectedItems();
    if (departments.isEmpty()) {
        tell(PaidReimbursements::noDepartmentMessage());
        return;
    }
    const QString department = DepartmentTree::picked(departments.first()).code;
    QString claimant;
    if (page.list == List::Cash) {
        const QList<QListWidgetItem *> persons = staff_->selectedItems();
        if (persons.isEmpty()) {
            tell(PaidReimbursements::noClaimantMessage());
            return;
        }
        claimant = persons.first()->data(Qt::UserRole).toString();
    }

    WaitCursor wait;
    // The old rows go before the read starts. If it fails, fill is not called and the grid stays
    // empty, so rows of an earlier choice cannot pass for the result of this one.
    page.grid->clearRows();
    QList<PaidForm> forms;
    const bool read = attempt(
        session_.prompt(),
        [&] {
            forms = page.list == List::Cash
                ? logic_.cashForms(department, claimant, page.from->date(), page.to->date())
                : logic_.onlineForms(department, page.from->date(), page.to->date());
        },
        DbErrorForm::DescriptionOnly);
    if (read)
        fill(page, forms);
}

void PaidReimbursementsWindow::fill(Page &page, const QList<PaidForm> &forms)
{
    FlexGrid *grid = page.grid;
    QList<QStringList> rows;
    rows.reserve(forms.size());
    for (qsizetype i = 0; i < forms.size(); ++i)
        rows << PaidReimbursements::cells(page.list, forms[i], int(i + 1));
    // Painting is held back while rows, widths and totals change, and has to be switched on again
    // at the end or the grid would stop redrawing.
    grid->setUpdatesEnabled(false);
    grid->setRows(std::move(rows));
    // An empty list gets no totals row and keeps its column widths.
    if (!forms.isEmpty()) {
        // Columns only grow: to the rows' texts, then to the totals row's.
        grid->widenColumnsToText(grid->fixedRows(), grid->rows() - 1, RowMarginTwips, font());
        const int totals =
            grid->addRow(PaidReimbursements::totalsRow(page.list, PaidReimbursements::total(page.list, forms)));
        // The range 0 to 6 takes in all seven columns of the online list. The cash list has nine,
        // so its last two, 受款人 and the card number, keep the width the form rows gave them.
        grid->widenColumnsToText(totals, totals, TotalsMarginTwips, font(), 0, LastTotalsWidened);
    }
    grid->setUpdatesEnabled(true);
}

void PaidReimbursementsWindow::print(Page &page)
{
    // The report takes its rows from the grid as it stands, totals row included, and does not read
    // the database again.
    GridReport report(*page.grid, session_.context().gCompanyName, PaidReimbursements::title(page.list),
                      PaidReimbursements::subtitle(page.from->date(), page.to->date()), true, 0);
    PrintGridReport(session_.prompt(), report);
}

void PaidReimbursementsWindow::exportGrid(Page &page)
{
    const QString title = PaidReimbursements::title(page.list);
    // The export window may have been used for another grid before, so subtitle, grid and titles
    // are all set again before it is shown.
    ExportWindow &w = ExportWindow::instance(session_);
    w.setSubtitle(QString());
    w.setGrid(page.grid, title, title);
    w.show();
}
