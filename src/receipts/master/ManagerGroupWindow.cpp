/*
 * Runs the window where manager groups, their member posts and the departments and receipt types
 * they manage are edited. Choosing a group loads its members and both grids; choosing a member
 * loads the editor. The handlers change a few state fields, such as the shown member, the add mode
 * and the open pickers, and then call updateControls, which derives texts, visibility and enabled
 * buttons from them. One department tree serves both the member editor and the department grid, so
 * a field remembers whom it was opened for. Database work runs inside attempt, whose result
 * decides whether dependent steps follow.
 */
#include "ManagerGroupWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "FlexGrid.h"
#include "ItemRoles.h"
#include "ManagerGroups.h"
#include "Prompt.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A post list item keeps the post's code, name and holder apart from its text; member
// list items and receipt-type items keep the member post's ID, the type's code.

ManagerGroupSettings::Post postOf(const QListWidgetItem *item)
{
    // Built from the three data roles that loadPostList sets, so the shown text never has to be
    // taken apart.
    return {item->data(ItemRole::Key).toString(), item->data(ItemRole::Name).toString(),
            item->data(ItemRole::Holder).toString()};
}

} // namespace

ManagerGroupWindow::ManagerGroupWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据管理人员设置"));
    setWindowTitle(QStringLiteral("票据管理人员设置"));

    // Built in tab order: the group bar, the member editor, the grids.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildGroupBar());
    auto *body = new QHBoxLayout;
    body->addLayout(buildMemberPanel(), 2);
    body->addLayout(buildGridPanel(), 3);
    layout->addLayout(body, 1);
    // The pickers and the group panel float over the other controls.
    buildPickers();
    buildGroupPanel();
    resize(1000, 640);

    // By now all widgets exist, which the connections and updateControls rely on. The final
    // updateControls also hides the pickers and the group panel, as none is open at the start.
    connectSignals();
    load();
    updateControls();
}

// --- building ----------------------------------------------------------------------

QLayout *ManagerGroupWindow::buildGroupBar()
{
    groups_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    groups_->setMinimumWidth(220);
    editGroups_ = named<QPushButton>(this, QStringLiteral("Command13"), QStringLiteral("管理组编辑"));
    quit_ = named<QPushButton>(this, QStringLiteral("Command8"), QStringLiteral("退出"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("票据管理组"), this));
    bar->addWidget(groups_);
    bar->addWidget(editGroups_);
    bar->addStretch();
    bar->addWidget(quit_);
    return bar;
}

QLayout *ManagerGroupWindow::buildMemberPanel()
{
    members_ = named<QListWidget>(this, QStringLiteral("List1"));
    QLayout *fields = buildMemberFields();
    // The order must be that of Rights, since rights() and setRights() pair box and right by index
    // alone.
    const QStringList captions = {QStringLiteral("入库处理"), QStringLiteral("领用处理"), QStringLiteral("核销处理"),
                                  QStringLiteral("凭证审核")};
    auto *boxes = new QHBoxLayout;
    for (size_t i = 0; i < rightBoxes_.size(); ++i) {
        rightBoxes_[i] = named<QCheckBox>(this, QStringLiteral("Check1(%1)").arg(i), captions[qsizetype(i)]);
        boxes->addWidget(rightBoxes_[i]);
    }
    addMember_ = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("添加人员"));
    saveMember_ = named<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("保存"));
    deleteMember_ = named<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("删除人员"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addMember_);
    buttons->addWidget(saveMember_);
    buttons->addWidget(deleteMember_);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("票据管理人列表"), this));
    column->addWidget(members_, 1);
    column->addLayout(fields);
    column->addLayout(boxes);
    column->addLayout(buttons);
    return column;
}

QLayout *ManagerGroupWindow::buildMemberFields()
{
    departmentLabel_ = named<QLabel>(this, QStringLiteral("LabelDepartment"), QStringLiteral("管理人部门"));
    department_ = named<QLineEdit>(this, QStringLiteral("Text1"));
    post_ = named<QLineEdit>(this, QStringLiteral("Text3"));
    // Both show what the pickers chose; the editor's values are the members behind them.
    department_->setReadOnly(true);
    post_->setReadOnly(true);
    pickDepartment_ = named<QToolButton>(this, QStringLiteral("Command1"));
    pickDepartment_->setText(QStringLiteral("…"));
    pickPost_ = named<QToolButton>(this, QStringLiteral("Command9"));
    pickPost_->setText(QStringLiteral("▼"));
    // It joins no layout, so togglePostList has to give it its place and size.
    posts_ = named<QListWidget>(this, QStringLiteral("List2")); // floats under the post field
    auto *fields = new QGridLayout;
    fields->addWidget(departmentLabel_, 0, 0);
    fields->addWidget(department_, 0, 1);
    fields->addWidget(pickDepartment_, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("管理人岗位"), this), 1, 0);
    fields->addWidget(post_, 1, 1);
    fields->addWidget(pickPost_, 1, 2);
    return fields;
}

QLayout *ManagerGroupWindow::buildGridPanel()
{
    departments_ = makeGrid(Grid::Departments,
                            {QStringLiteral("MSFlexGrid1"), QStringLiteral("Text2"), QStringLiteral("Command2"),
                             QStringLiteral("Command4"), QStringLiteral("Command7"), QStringLiteral("Command18")},
                            {QStringLiteral("所管理部门"), QStringLiteral("部门"), QStringLiteral("添加部门"),
                             QStringLiteral("删除部门"), QStringLiteral("部门保存")});
    types_ = makeGrid(Grid::ReceiptTypes,
                      {QStringLiteral("MSFlexGrid2"), QStringLiteral("Text4"), QStringLiteral("Command12"),
                       QStringLiteral("Command10"), QStringLiteral("Command11"), QStringLiteral("Command19")},
                      {QStringLiteral("所管理票据类型"), QStringLiteral("票据类型"), QStringLiteral("添加票据"),
                       QStringLiteral("删除票据"), QStringLiteral("票据保存")});
    auto *column = new QVBoxLayout;
    column->addWidget(departments_, 1);
    column->addWidget(types_, 1);
    return column;
}

// Serves both grids: the kind captured by the three callbacks selects the question's wording and
// the table that is deleted from or saved to.
PickedRowsGrid *ManagerGroupWindow::makeGrid(Grid kind, const PickedRowsGrid::Names &names,
                                             const PickedRowsGrid::Captions &captions)
{
    auto *grid = new PickedRowsGrid(names, captions, session_.prompt(), this);
    grid->setActions({[kind](const QString &text) { return ManagerGroupSettings::deleteRowQuestion(kind, text); },
                      [this, kind](int id) {
                          // The result of attempt goes back to the grid, which thereby learns
                          // whether the deletion succeeded.
                          return attempt(session_.prompt(), [&] { logic_.deleteGridRow(kind, id); });
                      },
                      [this, kind, grid](const QList<ManagerGroupSettings::GridRow> &rows) {
                          // Looked up at the moment of saving, since the chosen group changes
                          // during the life of the grid.
                          const auto group = chosenGroup();
                          if (!group)
                              return;
                          attempt(session_.prompt(), [&] {
                              // Reading the rows back gives the new ones their database IDs.
                              // Without that a second save would insert them again instead of
                              // updating them.
                              if (logic_.saveGrid(kind, *group, rows))
                                  grid->load(logic_.gridRows(kind, *group));
                          });
                      }});
    return grid;
}

void ManagerGroupWindow::buildPickers()
{
    // Created after the laid-out controls and kept out of the layouts; toggleTree places it for
    // the member editor or for the department grid.
    tree_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    typeList_ = named<QListWidget>(this, QStringLiteral("List3"));
}

void ManagerGroupWindow::buildGroupPanel()
{
    // The name field and the buttons are children of this frame, so they move, show and hide along
    // with it.
    groupPanel_ = named<QFrame>(this, QStringLiteral("Picture1"));
    groupPanel_->setFrameShape(QFrame::StyledPanel);
    groupPanel_->setAutoFillBackground(true);
    groupName_ = named<QLineEdit>(groupPanel_, QStringLiteral("Text5"));
    switchMode_ = named<QPushButton>(groupPanel_, QStringLiteral("Command16"));
    saveGroup_ = named<QPushButton>(groupPanel_, QStringLiteral("Command15"), QStringLiteral("保存"));
    deleteGroup_ = named<QPushButton>(groupPanel_, QStringLiteral("Command14"), QStringLiteral("删除"));
    closePanel_ = named<QPushButton>(groupPanel_, QStringLiteral("Command17"), QStringLiteral("关闭"));
    auto *layout = new QGridLayout(groupPanel_);
    layout->addWidget(new QLabel(QStringLiteral("管理组"), groupPanel_), 0, 0);
    layout->addWidget(groupName_, 0, 1, 1, 3);
    layout->addWidget(switchMode_, 1, 0);
    layout->addWidget(saveGroup_, 1, 1);
    layout->addWidget(deleteGroup_, 1, 2);
    layout->addWidget(closePanel_, 1, 3);
    // No layout sizes the frame itself, and openGroupPanel needs its width to centre it.
    groupPanel_->resize(360, 90);
}

void ManagerGroupWindow::connectSignals()
{
    // The user's choice, even of the group already shown: it loads the group afresh.
    connect(groups_, &QComboBox::activated, this, &ManagerGroupWindow::chooseGroup);
    connect(editGroups_, &QPushButton::clicked, this, &ManagerGroupWindow::openGroupPanel);
    connect(quit_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    connect(switchMode_, &QPushButton::clicked, this, &ManagerGroupWindow::switchGroupPanelMode);
    connect(saveGroup_, &QPushButton::clicked, this, &ManagerGroupWindow::saveGroup);
    connect(deleteGroup_, &QPushButton::clicked, this, &ManagerGroupWindow::deleteGroup);
    connect(closePanel_, &QPushButton::clicked, this, [this] {
        panelOpen_ = false;
        updateControls();
    });
    // Clicks and arrow keys alike load the member into the editor.
    connect(members_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // The signal also comes with a null item when the list is left without a current one;
        // there is no member to load then.
        if (item)
            chooseMember(item);
    });
    // The tree is told its purpose when it opens, because its click handler is shared with the
    // department grid.
    connect(pickDepartment_, &QToolButton::clicked, this, [this] { toggleTree(TreeTarget::MemberDepartment); });
    connect(pickPost_, &QToolButton::clicked, this, &ManagerGroupWindow::togglePostList);
    connect(posts_, &QListWidget::itemClicked, this, &ManagerGroupWindow::postPicked);
    connect(tree_, &QTreeWidget::itemClicked, this, &ManagerGroupWindow::treePicked);
    connect(departments_, &PickedRowsGrid::pickRequested, this, [this] { toggleTree(TreeTarget::DepartmentGrid); });
    connect(types_, &PickedRowsGrid::pickRequested, this, &ManagerGroupWindow::toggleTypeList);
    connect(typeList_, &QListWidget::itemClicked, this, &ManagerGroupWindow::typePicked);
    connect(addMember_, &QPushButton::clicked, this, &ManagerGroupWindow::startAddingMember);
    connect(saveMember_, &QPushButton::clicked, this, &ManagerGroupWindow::saveMember);
    connect(deleteMember_, &QPushButton::clicked, this, &ManagerGroupWindow::deleteMember);
}

void ManagerGroupWindow::load()
{
    // The three loads share one attempt, so an error in an earlier one skips those after it.
    attempt(session_.prompt(), [this] {
        DepartmentTree::Options tree;
        tree.order = DepartmentTree::Order::ByCode;
        DepartmentTree::FillDepartmentTree(tree_, session_.db(), tree);
        loadGroups();
        // The receipt types are read once, when the window is built; opening the picker later only
        // shows this list.
        for (const ManagerGroupSettings::Pick &type : logic_.receiptTypeChoices())
            (new QListWidgetItem(type.text, typeList_))->setData(ItemRole::Key, type.code);
    });
}

// Handlers change the state fields first and call this afterwards. A handler that leaves out the
// call would keep old texts, buttons and popups on view.
void ManagerGroupWindow::updateControls()
{
    const bool group = chosenGroup().has_value();
    addMember_->setEnabled(group);
    // Saving needs a group and something to save: either a member being added or a saved one in
    // the editor.
    saveMember_->setEnabled(group && (addMode_ || shownMember_));
    deleteMember_->setEnabled(group && shownMember_.has_value());
    // A department can be picked only while adding, because saving an existing member does not
    // write its department.
    pickDepartment_->setVisible(addMode_);
    department_->setText(memberDepartment_ ? ManagerGroups::departmentText(*memberDepartment_) : QString());
    post_->setText(memberPost_ ? ManagerGroupSettings::postText(*memberPost_) : QString());
    departments_->setGroupChosen(group);
    types_->setGroupChosen(group);

    groupPanel_->setVisible(panelOpen_);
    // The caption names what a click leads to: 新增 while renaming, 取消 while a new group is being
    // entered.
    switchMode_->setText(panelMode_ == PanelMode::Rename ? QStringLiteral("新增") : QStringLiteral("取消"));
    deleteGroup_->setEnabled(panelMode_ == PanelMode::Rename);

    tree_->setVisible(treeFor_.has_value());
    posts_->setVisible(postsShown_);
    typeList_->setVisible(typesShown_);
}

// --- groups ------------------------------------------------------------------------

void ManagerGroupWindow::loadGroups()
{
    // Read before the box is emptied, so a query that throws leaves the old entries in place.
    const QList<ManagerGroupSettings::Group> groups = logic_.groups();
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    for (const auto &g : groups)
        groups_->addItem(g.name, g.id);
    // The first item added to an empty box becomes current; the reset makes chosenGroup return
    // nothing until the user chooses.
    groups_->setCurrentIndex(-1);
}

std::optional<int> ManagerGroupWindow::chosenGroup() const
{
    // An index of -1 means no group. Testing it first keeps the missing data from being read as
    // group ID 0.
    if (groups_->currentIndex() < 0)
        return std::nullopt;
    return groups_->currentData().toInt();
}

QStringList ManagerGroupWindow::listedGroupNames() const
{
    QStringList names;
    for (int i = 0; i < groups_->count(); ++i)
        names << groups_->itemText(i);
    return names;
}

void ManagerGroupWindow::openGroupPanel()
{
    // The panel remembers its group on opening; renaming and deleting act on this one.
    panelGroup_ = chosenGroup();
    if (panelGroup_)
        groupName_->setText(groups_->currentText());
    panelMode_ = panelGroup_ ? PanelMode::Rename : PanelMode::NewGroup;
    panelOpen_ = true;
    // In a window 1000 wide the panel of 360 starts at x = 320, and it sits 6 pixels below the
    // edit button.
    groupPanel_->move((width() - groupPanel_->width()) / 2, editGroups_->geometry().bottom() + 6);
    updateControls();
    // The panel overlaps its sibling controls, so it has to be lifted above them.
    groupPanel_->raise();
}

void ManagerGroupWindow::switchGroupPanelMode()
{
    // Without a chosen group there is nothing to rename, so the panel stays in the mode for a new
    // group.
    if (!chosenGroup())
        return;
    if (panelMode_ == PanelMode::Rename) {
        panelMode_ = PanelMode::NewGroup;
        groupName_->clear();
        groupName_->setFocus();
    } else {
        // Going back to renaming drops the text typed for a new group and shows the chosen group's
        // name again.
        panelMode_ = PanelMode::Rename;
        groupName_->setText(groups_->currentText());
    }
    updateControls();
}

void ManagerGroupWindow::saveGroup()
{
    const QString name = groupName_->text();
    // Both conditions are needed: a remembered group alone may belong to a panel that has been
    // switched to entering a new one.
    const bool renaming = panelMode_ == PanelMode::Rename && panelGroup_;
    const bool done = attempt(session_.prompt(), [&] {
        if (renaming) {
            logic_.renameGroup(*panelGroup_, name, listedGroupNames());
            // The entry is found by its ID, so its position in the box does not matter.
            groups_->setItemText(groups_->findData(*panelGroup_), name);
            return;
        }
        // Appended, not chosen.
        const ManagerGroupSettings::Group group = logic_.addGroup(name, listedGroupNames());
        const QSignalBlocker quiet(groups_);
        // Qt makes an item added to an empty box current. Putting the old index back keeps the
        // choice as it was: -1 stays -1, and 2 stays 2.
        const int current = groups_->currentIndex();
        groups_->addItem(group.name, group.id);
        groups_->setCurrentIndex(current);
    });
    // After a refused name or a database error the panel stays open with the typed text, ready to
    // be corrected.
    if (done) {
        panelOpen_ = false;
        updateControls();
    }
}

void ManagerGroupWindow::deleteGroup()
{
    if (!panelGroup_)
        return;
    if (!session_.prompt().question(ManagerGroupSettings::deleteGroupQuestion(groupName_->text()), AppInfo::title()))
        return;
    if (!attempt(session_.prompt(), [&] {
            // Reloading the groups afterwards leaves none chosen, which the clearing below relies
            // on.
            logic_.deleteGroup(*panelGroup_);
            loadGroups();
        }))
        return;
    // With no group chosen, nothing of the deleted group stays on view to act on.
    {
        // Keeps currentItemChanged from loading a member into the editor while the rows are being
        // removed.
        const QSignalBlocker quiet(members_);
        members_->clear();
    }
    clearMemberEditor();
    departments_->clear();
    types_->clear();
    addMode_ = false;
    panelOpen_ = false;
    closePopups();
    updateControls();
}

// --- member posts ------------------------------------------------------------------

void ManagerGroupWindow::chooseGroup()
{
    // Empties the member list and both grids before loading, so rows of the former group never
    // stand beside those of the new one.
    const auto group = chosenGroup();
    if (!group)
        return;
    {
        const QSignalBlocker quiet(members_);
        members_->clear();
    }
    // With no shown member, and add mode switched off below, saving and deleting stay disabled
    // until a member is picked.
    shownMember_.reset();
    departments_->clear();
    types_->clear();
    const bool loaded = attempt(session_.prompt(), [&] {
        const QList<ManagerGroupSettings::Member> members = logic_.members(*group);
        const QSignalBlocker quiet(members_);
        for (const auto &m : members)
            (new QListWidgetItem(ManagerGroupSettings::listText(m.department, m.post), members_))
                ->setData(ItemRole::Key, m.id);
        // No member is preselected: the first click on a row then counts as a change and loads it.
        members_->setCurrentItem(nullptr);
        // The grids load in the same attempt as the members, so a failure in any of the three
        // discards them all.
        departments_->load(logic_.gridRows(Grid::Departments, *group));
        types_->load(logic_.gridRows(Grid::ReceiptTypes, *group));
    });
    if (!loaded) {
        // Nothing half-loaded stays to be saved under this group.
        const QSignalBlocker quiet(groups_);
        // Without a chosen group updateControls disables the member buttons and tells both grids
        // that no group is there.
        groups_->setCurrentIndex(-1);
        members_->clear();
        departments_->clear();
        types_->clear();
    }
    addMode_ = false;
    closePopups();
    updateControls();
}

void ManagerGroupWindow::chooseMember(QListWidgetItem *item)
{
    const int id = item->data(ItemRole::Key).toInt();
    attempt(session_.prompt(), [&] {
        // The list item holds just the ID, so the department, post and rights are read afresh from
        // the database.
        const auto m = logic_.member(id);
        if (!m)
            return;
        memberDepartment_ = m->department;
        memberPost_ = m->post;
        setRights(m->rights);
        // Set before the posts are read: if that query fails, the member already in the editor is
        // still the shown one.
        shownMember_ = id;
        loadPostList();
    });
    updateControls();
}

void ManagerGroupWindow::loadPostList()
{
    posts_->clear();
    // A member without a department leaves the post list empty, since posts are looked up by
    // department code.
    if (!memberDepartment_)
        return;
    for (const Post &p : logic_.postsOfDepartment(memberDepartment_->code)) {
        auto *item = new QListWidgetItem(ManagerGroupSettings::postText(p), posts_);
        // The three parts are stored separately for postOf, which rebuilds the post when the item
        // is clicked.
        item->setData(ItemRole::Key, p.code);
        item->setData(ItemRole::Name, p.name);
        item->setData(ItemRole::Holder, p.holder);
    }
}

void ManagerGroupWindow::clearMemberEditor()
{
    {
        const QSignalBlocker quiet(members_);
        // Clicking the row that is already current sends no currentItemChanged. Unsetting it lets
        // the same member be chosen again afterwards.
        members_->setCurrentItem(nullptr);
    }
    shownMember_.reset();
    memberDepartment_.reset();
    memberPost_.reset();
}

void ManagerGroupWindow::startAddingMember()
{
    if (!chosenGroup())
        return;
    // The editor no longer shows a saved member: nothing of one may be deleted now.
    clearMemberEditor();
    // clearMemberEditor leaves the post list and the check boxes alone, so both are reset here.
    // The posts come back once a department is picked.
    posts_->clear();
    closePopups();
    // An empty initializer makes all four rights false.
    setRights({});
    addMode_ = true;
    updateControls();
    pickDepartment_->raise();
    pickPost_->raise();
    department_->setFocus();
}

void ManagerGroupWindow::saveMember()
{
    const auto group = chosenGroup();
    if (!group)
        return;
    // Past this check both the department and the post hold a value, which the dereferences here
    // and in addMember depend on.
    if (const auto refusal = ManagerGroupSettings::checkMember(memberDepartment_, memberPost_)) {
        showRefusal(session_.prompt(), *refusal);
        return;
    }
    if (addMode_) {
        addMember(*group);
    } else if (shownMember_) {
        attempt(session_.prompt(), [&] {
            // The department is not passed, as a saved member keeps its own; here it only goes
            // into the renewed list line.
            logic_.saveMember(*shownMember_, *memberPost_, rights());
            // The line is changed in place, so the row keeps its position and stays current;
            // memberItem returns null if it is not listed.
            if (QListWidgetItem *item = memberItem(*shownMember_))
                item->setText(ManagerGroupSettings::listText(memberDepartment_, *memberPost_));
            departments_->hideEditor();
            types_->hideEditor();
        });
    }
    updateControls();
}

void ManagerGroupWindow::addMember(int group)
{
    // Called from saveMember after its check, so the department and the post are known to be set.
    // A failing insert skips all steps below it and leaves add mode on, with the entries still in
    // the editor.
    attempt(session_.prompt(), [&] {
        const int id = logic_.addMember(group, *memberDepartment_, *memberPost_, rights());
        auto *item = new QListWidgetItem(ManagerGroupSettings::listText(memberDepartment_, *memberPost_),
                                         members_);
        item->setData(ItemRole::Key, id);
        {
            // Without the blocker, making the new row current would run chooseMember and read back
            // what was just written.
            const QSignalBlocker quiet(members_);
            members_->setCurrentItem(item);
        }
        // The new member becomes the shown one and add mode ends, so the next save updates this
        // row instead of inserting another.
        shownMember_ = id;
        addMode_ = false;
        closePopups();
    });
}

void ManagerGroupWindow::deleteMember()
{
    // The question names the post, so the post must be set as well as the shown member.
    if (!shownMember_ || !memberPost_)
        return;
    if (!session_.prompt().question(ManagerGroupSettings::deleteMemberQuestion(*memberPost_), AppInfo::title()))
        return;
    const int member = *shownMember_;
    if (!attempt(session_.prompt(), [&] { logic_.deleteMember(member); }))
        return;
    {
        // When the current row is deleted, Qt makes a neighbour current. Unblocked, that would
        // load another member into the editor. If memberItem finds nothing, deleting the null
        // pointer does nothing.
        const QSignalBlocker quiet(members_);
        delete memberItem(member);
    }
    clearMemberEditor();
    departments_->clear();
    types_->clear();
    closePopups();
    updateControls();
}

QListWidgetItem *ManagerGroupWindow::memberItem(int id) const
{
    // Looks rows up by the stored ID rather than by position; the result is null when no row has
    // it.
    for (int i = 0; i < members_->count(); ++i)
        if (members_->item(i)->data(ItemRole::Key).toInt() == id)
            return members_->item(i);
    return nullptr;
}

ManagerGroupSettings::Rights ManagerGroupWindow::rights() const
{
    ManagerGroupSettings::Rights r{};
    // Box i stands for right i, the same pairing setRights uses the other way round.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = rightBoxes_[i]->isChecked();
    return r;
}

void ManagerGroupWindow::setRights(const ManagerGroupSettings::Rights &rights)
{
    for (size_t i = 0; i < rights.size(); ++i)
        rightBoxes_[i]->setChecked(rights[i]);
}

// --- pickers -----------------------------------------------------------------------

void ManagerGroupWindow::toggleTree(TreeTarget target)
{
    // An open tree is closed, whichever target it was opened for. If it is open for the grid, the
    // first click on the member's button closes it and a second one opens it there.
    if (treeFor_) {
        treeFor_.reset();
        updateControls();
        return;
    }
    treeFor_ = target;
    if (target == TreeTarget::MemberDepartment) {
        // The tree spans from the label's left edge to the field's right edge, one pixel below the
        // field. With the label at x = 10 and a field 150 wide at x = 90, below.x() is 240 and the
        // tree is 230 wide.
        const QPoint left = departmentLabel_->mapTo(this, QPoint(0, 0));
        const QPoint below = department_->mapTo(this, QPoint(department_->width(), department_->height() + 1));
        tree_->setGeometry(left.x(), below.y(), below.x() - left.x(), 407);
    } else {
        // The grid works out the place for its picker itself, given this window as the reference.
        tree_->setGeometry(departments_->pickerRect(this));
    }
    updateControls();
    // The tree covers other controls of the same window, so it must be on top of them.
    tree_->raise();
}

void ManagerGroupWindow::treePicked(QTreeWidgetItem *item)
{
    // Taken before the reset, which closes the tree and forgets the target.
    const TreeTarget target = treeFor_.value_or(TreeTarget::MemberDepartment);
    treeFor_.reset();
    const Department picked = DepartmentTree::picked(item);
    if (target == TreeTarget::MemberDepartment) {
        memberDepartment_ = picked;
        // The post list follows the department just picked, so that it offers that department's
        // posts.
        attempt(session_.prompt(), [this] { loadPostList(); });
    } else {
        // The grid takes the code together with its display text; nothing is stored until the grid
        // is saved.
        departments_->pick(ManagerGroupSettings::departmentPick(picked));
    }
    updateControls();
}

void ManagerGroupWindow::togglePostList()
{
    postsShown_ = !postsShown_;
    // Worked out on each toggle, as the field moves and widens with the window. The list starts
    // one pixel below it and has the same width.
    posts_->setGeometry(QRect(post_->mapTo(this, QPoint(0, post_->height() + 1)), QSize(post_->width(), 180)));
    updateControls();
    posts_->raise();
}

void ManagerGroupWindow::postPicked(QListWidgetItem *item)
{
    // Only the editor's value changes here; the stored member follows when the user saves.
    memberPost_ = postOf(item);
    postsShown_ = false;
    updateControls();
}

void ManagerGroupWindow::toggleTypeList()
{
    typesShown_ = !typesShown_;
    // Placed afresh each time, because the grid's picker rectangle need not be where it was at the
    // last opening.
    typeList_->setGeometry(types_->pickerRect(this));
    updateControls();
    typeList_->raise();
}

void ManagerGroupWindow::typePicked(QListWidgetItem *item)
{
    typesShown_ = false;
    updateControls();
    // The item's text goes along with the code as the text the grid shows, including any
    // fixed-amount mark.
    types_->pick({item->data(ItemRole::Key).toString(), item->text()});
}

// Resets the flags behind the tree and the two lists without hiding those widgets; a caller must
// run updateControls afterwards for them to disappear. The grid editors are told directly.
void ManagerGroupWindow::closePopups()
{
    treeFor_.reset();
    postsShown_ = false;
    typesShown_ = false;
    departments_->hideEditor();
    types_->hideEditor();
}
