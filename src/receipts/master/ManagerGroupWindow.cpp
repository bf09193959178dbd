#include "ManagerGroupWindow.h"

#include "AppInfo.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "FlexGrid.h"
#include "PickedRowsGrid.h"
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

template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

const QString NewGroupCaption = QStringLiteral("新增");
const QString CancelCaption = QStringLiteral("取消");

} // namespace

ManagerGroupWindow::ManagerGroupWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据管理人员设置"));
    setWindowTitle(QStringLiteral("票据管理人员设置"));

    groups_ = named(new QComboBox(this), "Combo1");
    groups_->setMinimumWidth(220);
    editGroups_ = named(new QPushButton(QStringLiteral("管理组编辑"), this), "Command13");
    auto *quit = named(new QPushButton(QStringLiteral("退出"), this), "Command8");

    buildMemberEditor();

    departments_ = makeGrid(ManagerGroupSettings::Grid::Departments,
                            {"MSFlexGrid1", "Text2", "Command2", "Command4", "Command7", "Command18",
                             QStringLiteral("部门")},
                            [](const QString &text) { return QStringLiteral("确认要删除 ") + text + QStringLiteral(" 这个部门"); });
    types_ = makeGrid(ManagerGroupSettings::Grid::ReceiptTypes,
                      {"MSFlexGrid2", "Text4", "Command12", "Command10", "Command11", "Command19",
                       QStringLiteral("票据类型")},
                      [](const QString &text) { return QStringLiteral("确认要删除") + text + QStringLiteral(" 这个票据类型"); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("票据管理组"), this));
    top->addWidget(groups_);
    top->addWidget(editGroups_);
    top->addStretch();
    top->addWidget(quit);

    auto *memberColumn = new QVBoxLayout;
    memberColumn->addWidget(new QLabel(QStringLiteral("票据管理人列表"), this));
    memberColumn->addWidget(members_, 1);
    auto *fields = new QGridLayout;
    auto *departmentLabel = named(new QLabel(QStringLiteral("管理人部门"), this), "LabelDepartment");
    fields->addWidget(departmentLabel, 0, 0);
    fields->addWidget(department_, 0, 1);
    fields->addWidget(pickDepartment_, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("管理人岗位"), this), 1, 0);
    fields->addWidget(post_, 1, 1);
    fields->addWidget(pickPost_, 1, 2);
    memberColumn->addLayout(fields);
    auto *boxes = new QHBoxLayout;
    for (QCheckBox *box : rightBoxes_)
        boxes->addWidget(box);
    memberColumn->addLayout(boxes);
    auto *memberButtons = new QHBoxLayout;
    memberButtons->addWidget(addMember_);
    memberButtons->addWidget(saveMember_);
    memberButtons->addWidget(deleteMember_);
    memberColumn->addLayout(memberButtons);

    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(departments_, 1);
    gridColumn->addWidget(types_, 1);

    auto *body = new QHBoxLayout;
    body->addLayout(memberColumn, 2);
    body->addLayout(gridColumn, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    // The pickers float over the other controls.
    tree_ = named(new QTreeWidget(this), "TreeView1");
    tree_->setHeaderHidden(true);
    typeList_ = named(new QListWidget(this), "List3");
    buildGroupPanel();
    hidePopups();
    resize(1000, 640);

    // The user's choice, even of the group already shown: it loads the group afresh.
    connect(groups_, &QComboBox::activated, this, &ManagerGroupWindow::chooseGroup);
    connect(editGroups_, &QPushButton::clicked, this, &ManagerGroupWindow::openGroupPanel);
    connect(quit, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    // Clicks and arrow keys alike load the member into the editor.
    connect(members_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            chooseMember(item);
    });
    connect(pickDepartment_, &QToolButton::clicked, this, [this] { showTree(TreeTarget::MemberDepartment); });
    connect(pickPost_, &QToolButton::clicked, this, [this] {
        posts_->setGeometry(QRect(post_->mapTo(this, QPoint(0, post_->height() + 1)), QSize(post_->width(), 180)));
        posts_->setVisible(!posts_->isVisible());
        posts_->raise();
    });
    connect(posts_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        post_->setText(item->text());
        posts_->hide();
    });
    connect(tree_, &QTreeWidget::itemClicked, this, &ManagerGroupWindow::treePicked);
    connect(departments_, &PickedRowsGrid::pickRequested, this, [this] { showTree(TreeTarget::DepartmentGrid); });
    connect(types_, &PickedRowsGrid::pickRequested, this, &ManagerGroupWindow::showTypeList);
    connect(typeList_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        typeList_->hide();
        types_->pick(item->text());
    });
    connect(addMember_, &QPushButton::clicked, this, &ManagerGroupWindow::startAddingMember);
    connect(saveMember_, &QPushButton::clicked, this, &ManagerGroupWindow::saveMember);
    connect(deleteMember_, &QPushButton::clicked, this, &ManagerGroupWindow::deleteMember);

    attempt([this] {
        DepartmentTree::Options tree;
        tree.order = DepartmentTree::Order::ByCode;
        DepartmentTree::FillDepartmentTree(tree_, session_.db(), tree);
        loadGroups();
        typeList_->addItems(logic_.receiptTypeChoices());
    });
    updateMemberButtons();
}

PickedRowsGrid *ManagerGroupWindow::makeGrid(ManagerGroupSettings::Grid kind, const PickedRowsGrid::Names &names,
                                             std::function<QString(const QString &)> deleteQuestion)
{
    auto *grid = new PickedRowsGrid(names, session_.prompt(), this);
    grid->setActions({std::move(deleteQuestion),
                      [this, kind](int id) { return attempt([&] { logic_.deleteGridRow(kind, id); }); },
                      [this, kind, grid](const QList<ManagerGroupSettings::GridRow> &rows) {
                          const auto group = chosenGroup();
                          if (!group)
                              return;
                          attempt([&] {
                              if (logic_.saveGrid(kind, *group, rows))
                                  grid->load(logic_.gridRows(kind, *group));
                          });
                      }});
    return grid;
}

void ManagerGroupWindow::buildMemberEditor()
{
    members_ = named(new QListWidget(this), "List1");
    department_ = named(new QLineEdit(this), "Text1");
    post_ = named(new QLineEdit(this), "Text3");
    // Both are filled from the pickers only, so they always hold what saving expects.
    department_->setReadOnly(true);
    post_->setReadOnly(true);
    pickDepartment_ = named(new QToolButton(this), "Command1");
    pickDepartment_->setText(QStringLiteral("…"));
    pickPost_ = named(new QToolButton(this), "Command9");
    pickPost_->setText(QStringLiteral("▼"));
    posts_ = named(new QListWidget(this), "List2");
    const char *captions[] = {"入库处理", "领用处理", "核销处理", "凭证审核"};
    for (int i = 0; i < 4; ++i)
        rightBoxes_[size_t(i)] = named(new QCheckBox(QString::fromUtf8(captions[i]), this),
                                       QStringLiteral("Check1(%1)").arg(i).toUtf8().constData());
    addMember_ = named(new QPushButton(QStringLiteral("添加人员"), this), "Command3");
    saveMember_ = named(new QPushButton(QStringLiteral("保存"), this), "Command5");
    deleteMember_ = named(new QPushButton(QStringLiteral("删除人员"), this), "Command6");
}

void ManagerGroupWindow::buildGroupPanel()
{
    groupPanel_ = named(new QFrame(this), "Picture1");
    groupPanel_->setFrameShape(QFrame::StyledPanel);
    groupPanel_->setAutoFillBackground(true);
    groupName_ = named(new QLineEdit(groupPanel_), "Text5");
    panelMode_ = named(new QPushButton(NewGroupCaption, groupPanel_), "Command16");
    saveGroup_ = named(new QPushButton(QStringLiteral("保存"), groupPanel_), "Command15");
    deleteGroup_ = named(new QPushButton(QStringLiteral("删除"), groupPanel_), "Command14");
    auto *close = named(new QPushButton(QStringLiteral("关闭"), groupPanel_), "Command17");
    auto *layout = new QGridLayout(groupPanel_);
    layout->addWidget(new QLabel(QStringLiteral("管理组"), groupPanel_), 0, 0);
    layout->addWidget(groupName_, 0, 1, 1, 3);
    layout->addWidget(panelMode_, 1, 0);
    layout->addWidget(saveGroup_, 1, 1);
    layout->addWidget(deleteGroup_, 1, 2);
    layout->addWidget(close, 1, 3);
    groupPanel_->resize(360, 90);
    groupPanel_->hide();
    connect(panelMode_, &QPushButton::clicked, this, &ManagerGroupWindow::switchGroupPanelMode);
    connect(saveGroup_, &QPushButton::clicked, this, &ManagerGroupWindow::saveGroup);
    connect(deleteGroup_, &QPushButton::clicked, this, &ManagerGroupWindow::deleteGroup);
    connect(close, &QPushButton::clicked, groupPanel_, &QWidget::hide);
}

bool ManagerGroupWindow::attempt(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        showDbError(session_.prompt(), e);
        return false;
    }
}

// --- groups ------------------------------------------------------------------------

void ManagerGroupWindow::loadGroups()
{
    const QList<ManagerGroupSettings::Group> groups = logic_.groups();
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    for (const auto &g : groups)
        groups_->addItem(g.name, g.id);
    groups_->setCurrentIndex(-1);
}

std::optional<int> ManagerGroupWindow::chosenGroup() const
{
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
    panelGroup_ = chosenGroup();
    if (panelGroup_) {
        groupName_->setText(groups_->currentText());
        panelMode_->setText(NewGroupCaption);
        deleteGroup_->setEnabled(true);
    } else {
        panelMode_->setText(CancelCaption);
        deleteGroup_->setEnabled(false);
    }
    groupPanel_->move((width() - groupPanel_->width()) / 2, editGroups_->geometry().bottom() + 6);
    groupPanel_->show();
    groupPanel_->raise();
}

void ManagerGroupWindow::switchGroupPanelMode()
{
    if (!chosenGroup())
        return;
    if (panelMode_->text() == NewGroupCaption) {
        panelMode_->setText(CancelCaption);
        deleteGroup_->setEnabled(false);
        groupName_->clear();
        groupName_->setFocus();
    } else {
        panelMode_->setText(NewGroupCaption);
        groupName_->setText(groups_->currentText());
        deleteGroup_->setEnabled(true);
    }
}

void ManagerGroupWindow::saveGroup()
{
    const QString name = groupName_->text();
    const bool renaming = panelMode_->text() == NewGroupCaption && panelGroup_;
    std::optional<QString> refusal;
    const bool done = attempt([&] {
        if (renaming) {
            refusal = logic_.renameGroup(*panelGroup_, name, listedGroupNames());
            if (!refusal) {
                const int at = groups_->findData(*panelGroup_);
                groups_->setItemText(at, name);
            }
        } else {
            const auto added = logic_.addGroup(name, listedGroupNames());
            if (const auto *r = std::get_if<QString>(&added)) {
                refusal = *r;
            } else {
                const auto &group = std::get<ManagerGroupSettings::Group>(added);
                const QSignalBlocker quiet(groups_);
                const int current = groups_->currentIndex();
                groups_->addItem(group.name, group.id);
                groups_->setCurrentIndex(current);
            }
        }
    });
    if (refusal) {
        session_.prompt().message(*refusal, AppInfo::title(), Prompt::Icon::None);
        return;
    }
    if (done)
        groupPanel_->hide();
}

void ManagerGroupWindow::deleteGroup()
{
    if (!panelGroup_)
        return;
    if (!session_.prompt().question(QStringLiteral("是否要删除 ") + groupName_->text() + QStringLiteral(" 这个组？"),
                                    AppInfo::title()))
        return;
    if (!attempt([this] {
            logic_.deleteGroup(*panelGroup_);
            loadGroups();
        }))
        return;
    // With no group chosen, nothing of the deleted group stays on view to act on.
    {
        const QSignalBlocker quiet(members_);
        members_->clear();
    }
    shownMember_.reset();
    department_->clear();
    post_->clear();
    departments_->clear();
    types_->clear();
    departments_->setGroupChosen(false);
    types_->setGroupChosen(false);
    addMode_ = false;
    hidePopups();
    groupPanel_->hide();
    updateMemberButtons();
}

// --- member posts ------------------------------------------------------------------

void ManagerGroupWindow::chooseGroup()
{
    const auto group = chosenGroup();
    if (!group)
        return;
    {
        const QSignalBlocker quiet(members_);
        members_->clear();
    }
    shownMember_.reset();
    departments_->clear();
    types_->clear();
    const bool loaded = attempt([&] {
        const QList<ManagerGroupSettings::Member> members = logic_.members(*group);
        const QSignalBlocker quiet(members_);
        for (const auto &m : members) {
            auto *item = new QListWidgetItem(m.listText, members_);
            item->setData(Qt::UserRole, m.id);
        }
        members_->setCurrentItem(nullptr);
        departments_->load(logic_.gridRows(ManagerGroupSettings::Grid::Departments, *group));
        types_->load(logic_.gridRows(ManagerGroupSettings::Grid::ReceiptTypes, *group));
    });
    if (!loaded) {
        // Nothing half-loaded stays to be saved under this group.
        const QSignalBlocker quiet(groups_);
        groups_->setCurrentIndex(-1);
        members_->clear();
        departments_->clear();
        types_->clear();
    }
    departments_->setGroupChosen(loaded);
    types_->setGroupChosen(loaded);
    addMode_ = false;
    hidePopups();
    updateMemberButtons();
}

std::optional<int> ManagerGroupWindow::chosenMember() const
{
    return shownMember_;
}

void ManagerGroupWindow::updateMemberButtons()
{
    const bool group = chosenGroup().has_value();
    addMember_->setEnabled(group);
    saveMember_->setEnabled(group && (addMode_ || chosenMember()));
    deleteMember_->setEnabled(group && chosenMember().has_value());
    pickDepartment_->setVisible(addMode_);
}

void ManagerGroupWindow::chooseMember(QListWidgetItem *item)
{
    const int id = item->data(Qt::UserRole).toInt();
    attempt([&] {
        const auto m = logic_.member(id);
        if (!m)
            return;
        department_->setText(m->departmentText);
        post_->setText(m->postText);
        setRights(m->rights);
        shownMember_ = id;
        loadPostList();
    });
    updateMemberButtons();
}

void ManagerGroupWindow::loadPostList()
{
    posts_->clear();
    posts_->addItems(logic_.postsOfDepartment(DepartmentTree::codeOf(department_->text())));
}

void ManagerGroupWindow::startAddingMember()
{
    if (!chosenGroup())
        return;
    department_->clear();
    post_->clear();
    posts_->clear();
    hidePopups();
    setRights({});
    // The editor no longer shows a saved member: nothing of one may be deleted now.
    {
        const QSignalBlocker quiet(members_);
        members_->setCurrentItem(nullptr);
    }
    shownMember_.reset();
    addMode_ = true;
    updateMemberButtons();
    pickDepartment_->raise();
    pickPost_->raise();
    department_->setFocus();
}

void ManagerGroupWindow::saveMember()
{
    const auto group = chosenGroup();
    if (!group)
        return;
    if (const auto refusal = ManagerGroupSettings::checkMember(department_->text(), post_->text())) {
        session_.prompt().message(*refusal, AppInfo::title(), Prompt::Icon::None);
        return;
    }
    const QString line = ManagerGroupSettings::listText(department_->text(), post_->text());
    if (addMode_) {
        attempt([&] {
            const int id = logic_.addMember(*group, department_->text(), post_->text(), rights());
            auto *item = new QListWidgetItem(line, members_);
            item->setData(Qt::UserRole, id);
            {
                const QSignalBlocker quiet(members_);
                members_->setCurrentItem(item);
            }
            shownMember_ = id;
            addMode_ = false;
            hidePopups();
            departments_->hideEditor();
        });
    } else if (const auto member = chosenMember()) {
        attempt([&] {
            logic_.saveMember(*member, post_->text(), rights());
            if (QListWidgetItem *item = memberItem(*member))
                item->setText(line);
            departments_->hideEditor();
            types_->hideEditor();
        });
    }
    updateMemberButtons();
}

void ManagerGroupWindow::deleteMember()
{
    const auto member = chosenMember();
    if (!member)
        return;
    if (!session_.prompt().question(QStringLiteral("确认要删除 ") + post_->text() + QStringLiteral(" 这个票据管理人"),
                                    AppInfo::title()))
        return;
    if (!attempt([&] { logic_.deleteMember(*member); }))
        return;
    {
        const QSignalBlocker quiet(members_);
        delete memberItem(*member);
        members_->setCurrentItem(nullptr);
    }
    shownMember_.reset();
    departments_->clear();
    types_->clear();
    department_->clear();
    post_->clear();
    hidePopups();
    updateMemberButtons();
}

QListWidgetItem *ManagerGroupWindow::memberItem(int id) const
{
    for (int i = 0; i < members_->count(); ++i)
        if (members_->item(i)->data(Qt::UserRole).toInt() == id)
            return members_->item(i);
    return nullptr;
}

ManagerGroupSettings::Rights ManagerGroupWindow::rights() const
{
    ManagerGroupSettings::Rights r{};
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

void ManagerGroupWindow::showTree(TreeTarget target)
{
    treeTarget_ = target;
    if (target == TreeTarget::MemberDepartment) {
        const QWidget *label = findChild<QLabel *>(QStringLiteral("LabelDepartment"));
        const QPoint left = label->mapTo(this, QPoint(0, 0));
        const QPoint below = department_->mapTo(this, QPoint(department_->width(), department_->height() + 1));
        tree_->setGeometry(left.x(), below.y(), below.x() - left.x(), 407);
    } else {
        const FlexGrid *grid = departments_->grid();
        const QRect editor = departments_->editorRect(this);
        const QPoint origin = grid->mapTo(this, QPoint(0, 0));
        tree_->setGeometry(origin.x(), origin.y(), editor.right() - origin.x() + 1, grid->height());
    }
    tree_->setVisible(!tree_->isVisible());
    tree_->raise();
}

void ManagerGroupWindow::treePicked(QTreeWidgetItem *item)
{
    tree_->hide();
    if (treeTarget_ == TreeTarget::MemberDepartment) {
        department_->setText(item->text(0));
        attempt([this] { loadPostList(); });
    } else {
        departments_->pick(item->text(0));
    }
}

void ManagerGroupWindow::showTypeList()
{
    const FlexGrid *grid = types_->grid();
    const QRect editor = types_->editorRect(this);
    const QPoint origin = grid->mapTo(this, QPoint(0, 0));
    typeList_->setGeometry(origin.x(), origin.y(), editor.right() - origin.x() + 1, grid->height());
    typeList_->setVisible(!typeList_->isVisible());
    typeList_->raise();
}

void ManagerGroupWindow::hidePopups()
{
    tree_->hide();
    posts_->hide();
    typeList_->hide();
    departments_->hideEditor();
    types_->hideEditor();
}
