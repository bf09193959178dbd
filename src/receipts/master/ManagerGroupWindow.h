#pragma once

#include "ManagerGroupSettings.h"
#include "PickedRowsGrid.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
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
    // Which field the shared department tree fills.
    enum class TreeTarget { MemberDepartment, DepartmentGrid };

    PickedRowsGrid *makeGrid(ManagerGroupSettings::Grid kind, const PickedRowsGrid::Names &names,
                             std::function<QString(const QString &)> deleteQuestion);
    void buildGroupPanel();
    void buildMemberEditor();
    void loadGroups();
    std::optional<int> chosenGroup() const;
    std::optional<int> chosenMember() const;
    QStringList listedGroupNames() const;

    void openGroupPanel();
    void switchGroupPanelMode();
    void saveGroup();
    void deleteGroup();

    void chooseGroup();
    void chooseMember(QListWidgetItem *item);
    void startAddingMember();
    void saveMember();
    void deleteMember();
    void loadPostList();
    void updateMemberButtons();
    QListWidgetItem *memberItem(int id) const;

    void showTree(TreeTarget target);
    void treePicked(QTreeWidgetItem *item);
    void showTypeList();
    void hidePopups();

    ManagerGroupSettings::Rights rights() const;
    void setRights(const ManagerGroupSettings::Rights &rights);
    // Runs a database action; a failure is reported and the window stays as it was.
    bool attempt(const std::function<void()> &action);

    Session &session_;
    ManagerGroupSettings logic_;
    bool addMode_ = false;
    std::optional<int> panelGroup_; // the group the panel renames or deletes
    std::optional<int> shownMember_; // the saved member post the editor shows
    TreeTarget treeTarget_ = TreeTarget::MemberDepartment;

    QComboBox *groups_;        // Combo1
    QPushButton *editGroups_;  // Command13
    QFrame *groupPanel_;       // Picture1
    QLineEdit *groupName_;     // Text5
    QPushButton *panelMode_;   // Command16
    QPushButton *saveGroup_;   // Command15
    QPushButton *deleteGroup_; // Command14
    QListWidget *members_;     // List1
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
