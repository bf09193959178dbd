#include "IssueRecordsWindow.h"

#include "Controls.h"
#include "DateText.h"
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
#include <QCloseEvent>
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

ChosenRecordPrint<IssueRecordsWindow::Chosen>::Draw IssueRecordsWindow::drawList(IssueListPage::Variant variant)
{
    return [variant](PageSurface &surface, const Chosen &chosen) {
        IssueListPage::draw(surface, variant, IssueRecordLists::issueList(chosen.record, chosen.lines));
    };
}

IssueRecordsWindow::IssueRecordsWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db()),
      printing_(session.prompt(), PrintPreview::issueRecordsTag(), drawList(IssueListPage::Variant::RecordsPrint),
                drawList(IssueListPage::Variant::Preview))
{
    setObjectName(QStringLiteral("Frm票据领用记录"));
    setWindowTitle(QStringLiteral("票据领用记录"));

    recordList_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    recordList_->setFormatString(IssueRecordLists::recordFormat());
    recordList_->setRowSelection(true);
    lineList_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid2"));
    lineList_->setFormatString(IssueRecordLists::lineFormat());
    for (FlexGrid *grid : {recordList_, lineList_}) {
        grid->setFixedCols(1);
        grid->setRowAlignment(0, FlexGrid::CenterCenter);
    }

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("领用记录"), this));
    left->addWidget(recordList_, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("领用记录明细"), this));
    right->addWidget(lineList_, 1);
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
    const int year = QDate::currentDate().year();
    from_ = named<QDateEdit>(bar, QStringLiteral("DTPicker1(0)"), QDate(year, 1, 1));
    to_ = named<QDateEdit>(bar, QStringLiteral("DTPicker1(1)"), QDate(year, 12, 31));
    for (QDateEdit *d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(DateText::dayFormat());
    }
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

void IssueRecordsWindow::connectSignals()
{
    connect(filter_, &QCheckBox::toggled, this, &IssueRecordsWindow::updateControls);
    connect(tree_, &QTreeWidget::itemClicked, this, &IssueRecordsWindow::chooseDepartment);
    connect(refresh_, &QPushButton::clicked, this, &IssueRecordsWindow::refresh);
    connect(recordList_, &FlexGrid::cellClicked, this, &IssueRecordsWindow::chooseRecord);
    connect(print_, &QPushButton::clicked, this, [this] { printing_.printChosen(); });
    connect(preview_, &QPushButton::clicked, this,
            [this] { printing_.previewChosen(PrintPreviewWindow::instance(session_), this); });
    connect(export_, &QPushButton::clicked, this, &IssueRecordsWindow::exportLines);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

void IssueRecordsWindow::updateControls()
{
    treeButton_->setEnabled(filter_->isChecked());
    print_->setEnabled(printing_.chosen().has_value());
    preview_->setEnabled(printing_.chosen().has_value());
}

void IssueRecordsWindow::setManagerId(int managerId)
{
    if (managerId == managerId_)
        return;
    managerId_ = managerId;
    // The department chosen belonged to the old group's tree.
    department_.reset();
    departmentBox_->clear();
    filter_->setChecked(false);
    tree_->clear();
    attempt(session_.prompt(), [this] { DepartmentTree::FillFlatTree(tree_, logic_.departments(managerId_)); });
}

void IssueRecordsWindow::handOverDepartment(const QString &code)
{
    if (QTreeWidgetItem *node = DepartmentTree::topLevelNode(tree_, code)) {
        tree_->setCurrentItem(node);
        department_ = DepartmentTree::picked(node);
        departmentBox_->setText(node->text(0));
    }
    filter_->setChecked(true);
}

void IssueRecordsWindow::chooseDepartment(QTreeWidgetItem *node)
{
    if (!node)
        return;
    department_ = DepartmentTree::picked(node);
    departmentBox_->setText(node->text(0));
    tree_->hide();
}

void IssueRecordsWindow::closeEvent(QCloseEvent *event)
{
    closed_ = true;
    QWidget::closeEvent(event);
}

void IssueRecordsWindow::refresh()
{
    if (filter_->isChecked() && !department_) {
        session_.prompt().message(IssueRecords::chooseDepartmentMessage(), QString(), Prompt::Icon::None);
        return;
    }
    IssueRecords::Filter filter{managerId_, std::nullopt, from_->date(), to_->date()};
    if (filter_->isChecked())
        filter.departmentCode = department_->code;
    if (attempt(session_.prompt(), [&] {
            const WaitCursor wait; // the arrow is back before any message
            records_ = logic_.records(filter);
        }))
        showRecords();
}

void IssueRecordsWindow::showRecords()
{
    QList<QStringList> rows;
    rows.reserve(records_.size());
    for (qsizetype i = 0; i < records_.size(); ++i)
        rows << IssueRecordLists::recordCells(records_[i], int(i + 1));
    recordList_->setUpdatesEnabled(false);
    recordList_->setRows(std::move(rows));
    recordList_->widenColumnsToText(recordList_->fixedRows(), recordList_->rows() - 1, WidenMarginTwips, font(), 0,
                                    IssueRecordLists::Recipient);
    recordList_->setUpdatesEnabled(true);
}

void IssueRecordsWindow::chooseRecord(int row)
{
    const int at = row - recordList_->fixedRows();
    if (at < 0 || at >= records_.size())
        return;
    recordList_->setCurrentCell(row, 0);
    recordList_->setSelectionEnd(row, recordList_->cols() - 1);
    const IssueRecords::Record record = records_[at];
    attempt(session_.prompt(), [&] {
        printing_.choose(Chosen{record, logic_.lines(record.number)});
        showLines();
        updateControls();
    });
}

void IssueRecordsWindow::showLines()
{
    QList<QStringList> rows;
    const QList<IssueRecords::Line> &lines = printing_.chosen()->lines;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << IssueRecordLists::lineCells(lines[i], int(i + 1));
    lineList_->setUpdatesEnabled(false);
    lineList_->setRows(std::move(rows));
    lineList_->widenColumnsToText(lineList_->fixedRows(), lineList_->rows() - 1, WidenMarginTwips, font());
    lineList_->setUpdatesEnabled(true);
}

QString IssueRecordsWindow::printPreviewed()
{
    return printing_.printPreviewed();
}

void IssueRecordsWindow::exportLines()
{
    ExportWindow &w = ExportWindow::instance(session_);
    w.Config(lineList_, IssueRecords::exportTitle(), IssueRecords::exportTitle());
    w.show();
}
