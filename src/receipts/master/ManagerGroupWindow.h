#pragma once

#include "ManagerGroupSettings.h"
#include "PickedRowsGrid.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// Receipt manager groups: the groups themselves, their member posts with the four
// rights, and the departments and receipt types each group manages.
class ManagerGroupWindow : public QWidget {
    Q_OBJECT
public:
    explicit ManagerGroupWindow(Session &session, QWidget *parent = nullptr);

private:
    using Department = ManagerGroupSettings::Department;
    using Post = ManagerGroupSettings::Post;
    using Grid = ManagerGroupSettings::Grid;
    // Which field the shared department tree fills.
    enum class TreeTarget { MemberDepartment, DepartmentGrid };
    // The group panel renames the group chosen when it opened, or adds a new group.
    enum class PanelMode { Rename, NewGroup };

    QLayout *buildGroupBar();
    QLayout *buildMemberPanel();
    QLayout *buildMemberFields();
    QLayout *buildGridPanel();
    PickedRowsGrid *makeGrid(Grid kind, const PickedRowsGrid::Names &names, const PickedRowsGrid::Captions &captions);
    void buildPickers();
    void buildGroupPanel();
    void connectSignals();
    void load();
    // Draws every enabled state, caption, field and picker from the members below.
    void updateControls();

    void loadGroups();
    std::optional<int> chosenGroup() const;
    QStringList listedGroupNames() const;
    void openGroupPanel();
    void switchGroupPanelMode();
    void saveGroup();
    void deleteGroup();

    void chooseGroup();
    void chooseMember(QListWidgetItem *item);
    void loadPostList();
    // No member shown or chosen in the list: the editor holds nothing of a saved one.
    void clearMemberEditor();
    void startAddingMember();
    void saveMember();
    void addMember(int group);
    void deleteMember();
    QListWidgetItem *memberItem(int id) const;
    ManagerGroupSettings::Rights rights() const;
    void setRights(const ManagerGroupSettings::Rights &rights);

    void toggleTree(TreeTarget target);
    void treePicked(QTreeWidgetItem *item);
    void togglePostList();
    void postPicked(QListWidgetItem *item);
    void toggleTypeList();
    void typePicked(QListWidgetItem *item);
    void closePopups();

    Session &session_;
    ManagerGroupSettings logic_;

    bool addMode_ = false;
    bool panelOpen_ = false;
    PanelMode panelMode_ = PanelMode::Rename;
    std::optional<int> panelGroup_;  // the group the panel renames or deletes
    std::optional<int> shownMember_; // the saved member post the editor shows
    std::optional<Department> memberDepartment_; // the editor's department
    std::optional<Post> memberPost_;             // the editor's post
    std::optional<TreeTarget> treeFor_;          // the field the tree fills while it is shown
    bool postsShown_ = false;
    bool typesShown_ = false;

    QComboBox *groups_;        // Combo1
    QPushButton *editGroups_;  // Command13
    QPushButton *quit_;        // Command8
    QFrame *groupPanel_;       // Picture1
    QLineEdit *groupName_;     // Text5
    QPushButton *switchMode_;  // Command16
    QPushButton *saveGroup_;   // Command15
    QPushButton *deleteGroup_; // Command14
    QPushButton *closePanel_;  // Command17
    QListWidget *members_;     // List1
    QLabel *departmentLabel_;
    QLineEdit *department_;    // Text1
    QToolButton *pickDepartment_; // Command1
    QTreeWidget *tree_;        // TreeView1
    QLineEdit *post_;          // Text3
    QToolButton *pickPost_;    // Command9
    QListWidget *posts_;       // List2
    std::array<QCheckBox *, 4> rightBoxes_{}; // Check1(0..3)
    QPushButton *addMember_;   // Command3
    QPushButton *saveMember_;  // Command5
    QPushButton *deleteMember_; // Command6
    PickedRowsGrid *departments_; // MSFlexGrid1 and its editor and buttons
    PickedRowsGrid *types_;       // MSFlexGrid2 and its editor and buttons
    QListWidget *typeList_;    // List3
};
