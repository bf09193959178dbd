/*
 * Builds the window and turns its clicks into calls on logic_. A click on a department loads
 * closings_, showClosings draws that list into the grid, and reopening takes its first element, so
 * the list is both what is shown and what is acted upon. Closing works from the ticks instead,
 * whichever department was clicked last. Database work runs through attempt, and a false result
 * from it stops a closing or reopening before closings_ is touched.
 */
#include "PeriodClosingWindow.h"

#include "AppInfo.h"
#include "AutoFitColumns.h"
#include "Controls.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "FlexGrid.h"
#include "Prompt.h"
#include "Session.h"
#include "TickTree.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// listClosings rebuilds the whole label from this caption at each click, so department names do
// not pile up in it.
const QString DepartmentCaption = QStringLiteral("封帐部门：");

} // namespace

// The session is held by reference and logic_ is built on its database, so the session must
// outlive the window.
PeriodClosingWindow::PeriodClosingWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm解封帐处理"));
    setWindowTitle(QStringLiteral("解封帐处理"));

    tree_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setFixedWidth(260);
    ticks_ = new TickTree(tree_);
    grid_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    // Four headings and a closing bar make five segments, one for each value of Col; the empty
    // fifth is the closing's ID, kept at width 0.
    grid_->setFormatString(QStringLiteral("^序|<职能部门|<封帐日期|<封帐人|"));
    grid_->setColWidthTwips(Id, 0);
    auto *status = new WorkStatusBar(this, session.context().gDeptName, session.context().gPostName);
    status->setObjectName(QStringLiteral("StatusBar1"));

    auto *right = new QVBoxLayout;
    // buildFrame also sets date_ and department_, which have no value before it runs; onClose and
    // listClosings read them.
    right->addWidget(buildFrame());
    right->addWidget(grid_, 1);
    right->addWidget(buildButtons());
    auto *panels = new QHBoxLayout;
    panels->addWidget(tree_);
    panels->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(panels, 1);
    main->addWidget(status);

    // The signal comes from mouse clicks and not from a selection made in code, so the department
    // selected by loadTree lists nothing until it is clicked. Clicking a tick box is a click on
    // its node too, and lists that department.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { listClosings(node); });

    resize(760, 520);
    CenterInMDIOnFirstShow(this);
    loadTree();
}

QWidget *PeriodClosingWindow::buildFrame()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("封帐信息"));
    date_ = dateBox(frame, QStringLiteral("dtDate"), QDate::currentDate());
    department_ = named<QLabel>(frame, QStringLiteral("Label2"), DepartmentCaption);
    auto *form = new QGridLayout(frame);
    form->addWidget(named<QLabel>(frame, QStringLiteral("Label1"), QStringLiteral("封帐日期")), 0, 0);
    form->addWidget(date_, 0, 1);
    form->addWidget(department_, 1, 0, 1, 3);
    form->addWidget(named<QLabel>(frame, QStringLiteral("Label3"),
                                  QStringLiteral("封帐人：") + session_.context().gUserName),
                    2, 0, 1, 3);
    // The spare width goes to the empty third column, so the date box keeps its own size while the
    // two labels span the full row.
    form->setColumnStretch(2, 1);
    return frame;
}

QWidget *PeriodClosingWindow::buildButtons()
{
    auto *strip = new QWidget(this);
    auto *close = named<QPushButton>(strip, QStringLiteral("Command2"), QStringLiteral("封帐"));
    auto *reopen = named<QPushButton>(strip, QStringLiteral("Command1"), QStringLiteral("解帐"));
    auto *quit = named<QPushButton>(strip, QStringLiteral("Command4"), QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &PeriodClosingWindow::onClose);
    connect(reopen, &QPushButton::clicked, this, &PeriodClosingWindow::onReopen);
    connect(quit, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(close);
    row->addWidget(reopen);
    row->addWidget(quit);
    return strip;
}

void PeriodClosingWindow::loadTree()
{
    attempt(session_.prompt(), [this] {
        DepartmentTree::Options options;
        options.order = DepartmentTree::Order::ByCode;
        options.removeLineBreaks = true;
        options.selectFirst = true;
        DepartmentTree::FillDepartmentTree(tree_, session_.db(), options);
        // Runs after the filling, when the nodes exist, so that no department starts out ticked
        // for closing.
        ticks_->setAll(false);
    }, DbErrorForm::Labelled);
}

void PeriodClosingWindow::listClosings(QTreeWidgetItem *node)
{
    department_->setText(DepartmentCaption + node->text(0));
    attempt(session_.prompt(), [&] {
        closings_ = logic_.list(DepartmentTree::picked(node).code);
    }, DbErrorForm::Labelled);
    showClosings();
}

// Redraws the grid from closings_ alone, without reading the database; call it after every change
// to the list to keep rows and closings index for index.
void PeriodClosingWindow::showClosings()
{
    QList<QStringList> rows;
    rows.reserve(closings_.size());
    // The number is taken before the row is appended: with no rows yet it is 0 + 1 = 1. After a
    // removal the remaining rows are therefore numbered from 1 again.
    for (const PeriodClosing::Closing &c : closings_)
        rows << QStringList{QString::number(rows.size() + 1), c.departmentName, DateText::day(c.date), c.closedBy,
                            QString::number(c.id)};
    grid_->setRows(rows);
    AutoFitColumns(*grid_, *this);
    // Set again after the fitting, so that a width given to the ID column there does not bring it
    // into view.
    grid_->setColWidthTwips(Id, 0);
}

void PeriodClosingWindow::onClose()
{
    QStringList codes;
    // The codes are trimmed, so padding blanks do not travel on to the closing.
    for (const QTreeWidgetItem *node : ticks_->ticked())
        codes << DepartmentTree::picked(node).code.trimmed();
    Prompt &prompt = session_.prompt();
    if (codes.isEmpty()) {
        prompt.message(PeriodClosing::nothingTickedText(), QString(), Prompt::Icon::None);
        return;
    }
    if (!prompt.question(PeriodClosing::closeQuestion(), AppInfo::fileName(), Prompt::Icon::Warning))
        return;
    const QDate date = date_->date();
    if (!attempt(prompt, [&] { logic_.close(codes, date, session_.context().gUserNo); }, DbErrorForm::Labelled))
        return;
    // The ticked departments need not be the one listed, so the list is emptied rather than
    // patched. The next click on a department reads it afresh; until then onReopen finds nothing
    // to reopen.
    closings_.clear();
    showClosings();
}

void PeriodClosingWindow::onReopen()
{
    // With nothing listed there is nothing to reopen, and the button does nothing.
    if (closings_.isEmpty())
        return;
    Prompt &prompt = session_.prompt();
    // The first element is the newest because list() orders by date, newest first. It may belong
    // to a sub-department of the clicked one, so the question is built from the closing and not
    // from the label.
    const PeriodClosing::Closing newest = closings_.first();
    if (!prompt.question(PeriodClosing::reopenQuestion(newest), AppInfo::fileName(), Prompt::Icon::Warning))
        return;
    if (!attempt(prompt, [&] { logic_.reopen(newest.id); }, DbErrorForm::Labelled))
        return;
    // The row is dropped without a new query, and the next older closing moves to the top. With
    // July, June and May listed, two reopenings remove July, then June.
    closings_.removeFirst();
    showClosings();
}
