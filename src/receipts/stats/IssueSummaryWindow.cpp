/*
 * Shows two tick trees, departments and receipt types, beside a grid that is filled on request.
 * The constructor builds the widgets and then loads both trees. Each run reads the ticks back
 * through the keys stored on the tree nodes, has IssueSummary check and count them, and replaces
 * the grid's headings and rows. No result is stored outside the grid, which is also what the
 * export button hands on.
 */
#include "IssueSummaryWindow.h"

#include "Controls.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "Prompt.h"
#include "Session.h"
#include "StatisticsPanels.h"
#include "StretchColumns.h"
#include "TickTree.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("部门票据领用汇总表");
// These two columns match the running number and label that CountTable's gridRows() puts first;
// the stretching in runSummary() starts at column 2 because of them.
const QString LeadingColumns = QStringLiteral("<序|部门名称");
const QChar DepartmentKey = u'$';
// One character in front of the type code in a node's key; runSummary() cuts it off again with
// mid(1), so it must stay a single character.
const QChar TypeKey = u'P';
// The type columns share out the grid's width beside the number and the name, each
// less this margin.
constexpr int StretchMarginTwips = 200;

QTreeWidget *choiceTree(QWidget *parent, const QString &name)
{
    auto *tree = named<QTreeWidget>(parent, name);
    tree->setHeaderHidden(true);
    return tree;
}

// The ticked nodes whose key starts with the prefix, in tree order.
QList<QTreeWidgetItem *> tickedWithKey(const TickTree &ticks, QChar prefix)
{
    QList<QTreeWidgetItem *> out;
    // Nodes without the prefix are passed over even when ticked, so only nodes that stand for a
    // department or a type reach the count.
    for (QTreeWidgetItem *node : ticks.ticked())
        if (node->data(0, DepartmentTree::KeyRole).toString().startsWith(prefix))
            out << node;
    return out;
}

} // namespace

IssueSummaryWindow::IssueSummaryWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm部门票据领用汇总"));
    setWindowTitle(QStringLiteral("部门票据领用汇总"));

    // The grid must exist before buildChoicePanel() runs, because the button strip made there
    // copies the pointer for its export button.
    grid_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    grid_->setFormatString(LeadingColumns);
    status_ = new WorkStatusBar(this, session.context().gDeptName, session.context().gPostName);
    status_->setObjectName(QStringLiteral("StatusBar1"));

    auto *right = new QVBoxLayout;
    right->addWidget(StatisticsPanels::heading(this, Title));
    right->addWidget(grid_, 1);
    auto *panels = new QHBoxLayout;
    panels->addWidget(buildChoicePanel());
    panels->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(panels, 1);
    main->addWidget(status_);

    resize(1000, 620);
    maximiseWhenActivated(this);
    // Loading comes last, since it fills the trees and tick helpers that buildChoicePanel() has
    // created.
    loadTrees();
}

QWidget *IssueSummaryWindow::buildChoicePanel()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("选择部门"));
    departments_ = choiceTree(frame, QStringLiteral("TreeView1"));
    departmentTicks_ = new TickTree(departments_);
    auto *allDepartments = named<QCheckBox>(frame, QStringLiteral("Check1"), QStringLiteral("全选"));
    types_ = choiceTree(frame, QStringLiteral("TreeView2"));
    types_->setRootIsDecorated(false);
    typeTicks_ = new TickTree(types_);
    auto *allTypes = named<QCheckBox>(frame, QStringLiteral("Check2"), QStringLiteral("全选"));
    connect(allDepartments, &QCheckBox::clicked, departmentTicks_, &TickTree::setAll);
    connect(allTypes, &QCheckBox::clicked, typeTicks_, &TickTree::setAll);

    auto *column = new QVBoxLayout(frame);
    column->addWidget(departments_, 3);
    column->addWidget(allDepartments);
    column->addWidget(named<QLabel>(frame, QStringLiteral("Label4"), QStringLiteral("选择票据类型")));
    column->addWidget(types_, 2);
    column->addWidget(allTypes);
    column->addWidget(StatisticsPanels::buttonStrip(this, session_, grid_, Title, [this] { runSummary(); }));
    frame->setFixedWidth(260);
    return frame;
}

void IssueSummaryWindow::loadTrees()
{
    // Both trees are filled in one attempt, so when the departments cannot be read the types are
    // not tried either.
    attempt(session_.prompt(), [this] {
        DepartmentTree::Options options;
        options.order = DepartmentTree::Order::ByDisplayPosition;
        options.keyPrefix = DepartmentKey;
        options.selectFirst = true;
        options.expandFirst = true;
        DepartmentTree::FillDepartmentTree(departments_, session_.db(), options);
        // The ticks are cleared after the fill, when the nodes are there; the type tree below
        // follows the same order.
        departmentTicks_->setAll(false);

        const QIcon plain = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        const QIcon taxControlled = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        for (const ReceiptTypes::ReceiptType &t : logic_.types()) {
            auto *node = new QTreeWidgetItem(types_, {t.text()});
            node->setData(0, DepartmentTree::KeyRole, TypeKey + t.code);
            node->setIcon(0, t.taxControlled ? taxControlled : plain);
        }
        typeTicks_->setAll(false);
    });
}

void IssueSummaryWindow::runSummary()
{
    WaitCursor wait;
    status_->setPanelText(WorkStatusBar::Message, IssueSummary::runningText());
    QList<DepartmentTree::Picked> departments;
    for (const QTreeWidgetItem *node : tickedWithKey(*departmentTicks_, DepartmentKey))
        departments << DepartmentTree::picked(node);
    // Both lists grow in the same loop, so the code and the heading at one index belong to the
    // same grid column. A node with key "P03" yields the code "03".
    QStringList typeCodes, typeHeadings;
    for (const QTreeWidgetItem *node : tickedWithKey(*typeTicks_, TypeKey)) {
        typeCodes << node->data(0, DepartmentTree::KeyRole).toString().mid(1);
        typeHeadings << node->text(0);
    }
    if (const auto refusal = IssueSummary::check(int(departments.size()), int(typeCodes.size()))) {
        showRefusal(session_.prompt(), *refusal);
        return;
    }
    if (!attempt(session_.prompt(), [&] {
            // The count comes before the grid is touched, so a failing query leaves the earlier
            // headings and rows in place.
            const CountTable::Table table = logic_.count(departments, typeCodes);
            grid_->setFormatString(LeadingColumns + u'|' + typeHeadings.join(u'|'));
            grid_->setRows(table.gridRows(QStringLiteral("合计：")));
        }))
        return;
    // Column 0 is the number and column 1 the name, so three ticked types fill columns 2 to 4. The
    // check above guarantees at least one type column.
    StretchColumns(*grid_, 2, grid_->cols() - 1, StretchMarginTwips);
    status_->setPanelText(WorkStatusBar::Message, IssueSummary::doneText());
}
