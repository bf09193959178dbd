/*
 * Lets the user list a manager group's issue records, pick one and print, preview or export it.
 * The browser holds both grids and the chosen record; this window supplies the row layouts, the
 * drawing functions and the filter controls around them. A refresh builds a filter from those
 * controls, reads the records and hands them to the browser, and a click on a record makes it the
 * chosen one, which print and preview depend on. The department counts in a refresh while its
 * check box is on.
 */
#include "IssueRecordsWindow.h"

#include "Controls.h"
#include "DateBoxes.h"
#include "DbErrorBox.h"
#include "DropUpTree.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "IssueListPage.h"
#include "IssueRecordLists.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The margin a row's texts get when they widen a column.
constexpr int WidenMarginTwips = 110;

} // namespace

// Gives the browser a function that draws whatever record it is handed. The variant is copied into
// the function, because the parameter is gone by the time a print or preview calls it; the issue
// list is built anew at each drawing.
IssueRecordsWindow::Browser::Draw IssueRecordsWindow::drawList(IssueListPage::Variant variant)
{
    return [variant](PageSurface &surface, const Browser::Chosen &chosen) {
        IssueListPage::draw(surface, variant, IssueRecordLists::issueList(chosen.record, chosen.lines));
    };
}

// The order of the steps matters: buildBottomBar creates the department box and button that the
// drop-up tree is attached to, connectSignals needs the tree and the buttons, and updateControls
// then sets the first enabled states.
IssueRecordsWindow::IssueRecordsWindow(Session &session, QWidget *parent)
    : RecordsWindow(session,
                    {{IssueRecordLists::recordFormat(), IssueRecordLists::recordCells, WidenMarginTwips,
                      IssueRecordLists::Recipient},
                     {IssueRecordLists::lineFormat(), IssueRecordLists::lineCells, WidenMarginTwips},
                     PrintPreview::issueRecordsTag(),
                     drawList(IssueListPage::Variant::RecordsPrint),
                     drawList(IssueListPage::Variant::Preview)},
                    parent)
{
    setObjectName(QStringLiteral("Frm票据领用记录"));
    setWindowTitle(QStringLiteral("票据领用记录"));

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("领用记录"), this));
    left->addWidget(browser_.recordGrid(), 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("领用记录明细"), this));
    right->addWidget(browser_.lineGrid(), 1);
    // The lines get three fifths of the width and the records two.
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);

    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar2"));
    status->setPanelText(WorkStatusBar::Message, QStringLiteral("票据领用记录"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addWidget(buildBottomBar());
    main->addWidget(status);

    // The department tree opens upwards from the department box, over the lists.
    tree_ = (new DropUpTree(this, departmentBox_, treeButton_))->tree();

    connectSignals();
    resize(1000, 560);
    updateControls();
}

QWidget *IssueRecordsWindow::buildBottomBar()
{
    auto *bar = named<QWidget>(this, QStringLiteral("Picture2"));
    filter_ = named<QCheckBox>(bar, QStringLiteral("Check1"), QStringLiteral("选择部门"));
    departmentBox_ = named<QLineEdit>(bar, QStringLiteral("Text1"));
    departmentBox_->setReadOnly(true);
    departmentBox_->setMinimumWidth(180);
    treeButton_ = named<QPushButton>(bar, QStringLiteral("Command5"));
    // The range starts as the whole current year, 1 January to 31 December.
    const int year = QDate::currentDate().year();
    from_ = dateBox(bar, QStringLiteral("DTPicker1(0)"), QDate(year, 1, 1));
    to_ = dateBox(bar, QStringLiteral("DTPicker1(1)"), QDate(year, 12, 31));
    refresh_ = named<QPushButton>(bar, QStringLiteral("Command1"), QStringLiteral("刷新列表"));

    auto *buttons = named<QWidget>(bar, QStringLiteral("Picture1"));
    print_ = named<QPushButton>(buttons, QStringLiteral("Command2"), QStringLiteral("打印领用清单"));
    preview_ = named<QPushButton>(buttons, QStringLiteral("Command6"), QStringLiteral("打印预览"));
    export_ = named<QPushButton>(buttons, QStringLiteral("Command4"), QStringLiteral("导出至Excel"));
    close_ = named<QPushButton>(buttons, QStringLiteral("Command3"), QStringLiteral("退出"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {print_, preview_, export_, close_})
        buttonRow->addWidget(b);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(filter_);
    row->setSpacing(6);
    auto *department = new QHBoxLayout;
    department->setSpacing(0);
    department->addWidget(departmentBox_);
    department->addWidget(treeButton_);
    row->addLayout(department);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("日期范围  从"), bar));
    row->addWidget(from_);
    row->addWidget(new QLabel(QStringLiteral("到"), bar));
    row->addWidget(to_);
    row->addWidget(refresh_);
    row->addStretch();
    row->addWidget(buttons);
    return bar;
}

// Ties the controls to their actions. Changing the filter, the dates or the department does not
// read the records again; that waits for the refresh button or for a caller of refresh().
void IssueRecordsWindow::connectSignals()
{
    connect(filter_, &QCheckBox::toggled, this, &IssueRecordsWindow::updateControls);
    connect(tree_, &QTreeWidget::itemClicked, this, &IssueRecordsWindow::chooseDepartment);
    connect(refresh_, &QPushButton::clicked, this, &IssueRecordsWindow::refresh);
    // The buttons are looked at again when choose() reports success, since print and preview
    // depend on there being a chosen record.
    connect(browser_.recordGrid(), &FlexGrid::cellClicked, this, [this](int row) {
        if (browser_.choose(row))
            updateControls();
    });
    connect(print_, &QPushButton::clicked, this, [this] { browser_.printChosen(); });
    connect(preview_, &QPushButton::clicked, this, [this] { browser_.previewChosen(this); });
    connect(export_, &QPushButton::clicked, this, &IssueRecordsWindow::exportLines);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

// Turning the filter off locks the tree button but keeps department_ and the text in its box, so
// turning it on again brings the same department back.
void IssueRecordsWindow::updateControls()
{
    treeButton_->setEnabled(filter_->isChecked());
    print_->setEnabled(browser_.chosen().has_value());
    preview_->setEnabled(browser_.chosen().has_value());
}

void IssueRecordsWindow::loadDepartments()
{
    // The old choice and tree are dropped before the read, so a failed read does not leave the
    // former group's departments on offer. Unchecking the filter also runs updateControls through
    // its toggled signal.
    department_.reset();
    departmentBox_->clear();
    filter_->setChecked(false);
    tree_->clear();
    attempt(session_.prompt(), [this] { DepartmentTree::FillFlatTree(tree_, logic_.departments(managerId())); });
}

// Setting the current item in code does not raise itemClicked, so the department and its box are
// filled here by hand. With a code the tree does not hold, the filter still goes on and
// department_ keeps what it had; if that is nothing, refresh() asks for a department.
void IssueRecordsWindow::handOverDepartment(const QString &code)
{
    if (QTreeWidgetItem *node = DepartmentTree::topLevelNode(tree_, code)) {
        tree_->setCurrentItem(node);
        department_ = DepartmentTree::picked(node);
        departmentBox_->setText(node->text(0));
    }
    filter_->setChecked(true);
}

// Takes over the clicked department and closes the tree. The records stay as they are until the
// next refresh.
void IssueRecordsWindow::chooseDepartment(QTreeWidgetItem *node)
{
    if (!node)
        return;
    department_ = DepartmentTree::picked(node);
    departmentBox_->setText(node->text(0));
    tree_->hide();
}

void IssueRecordsWindow::refresh()
{
    // A filter without a department is turned down here, which also makes the dereference of
    // department_ further down valid.
    if (filter_->isChecked() && !department_) {
        session_.prompt().message(IssueRecords::chooseDepartmentMessage(), QString(), Prompt::Icon::None);
        return;
    }
    // No department code means the records of every department in the group.
    IssueRecords::Filter filter{managerId(), std::nullopt, from_->date(), to_->date()};
    if (filter_->isChecked())
        filter.departmentCode = department_->code;
    QList<IssueRecords::Record> records;
    // The list is replaced after a successful read; when the read fails, the records shown before
    // stay.
    if (attempt(session_.prompt(), [&] {
            const WaitCursor wait; // the arrow is back before any message
            records = logic_.records(filter);
        }))
        browser_.list(std::move(records));
}

// Exports the line grid as it stands. The same text serves twice, as the title and as the sheet
// name.
void IssueRecordsWindow::exportLines()
{
    ExportWindow &w = ExportWindow::instance(session_);
    w.setGrid(browser_.lineGrid(), IssueRecords::exportTitle(), IssueRecords::exportTitle());
    w.show();
}
