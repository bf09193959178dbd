#pragma once

#include "DepartmentTree.h"
#include "IssueListPage.h"
#include "IssueRecords.h"
#include "RecordsWindow.h"

#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// The issue records window (objectName "Frm票据领用记录"): a manager group's issue
// records of a date range, for every department or for one; a click on a record lists
// its issue lines, and the record's issue list is printed, previewed or its lines
// exported. Print and preview always show the record last clicked, header and lines
// together, whatever the list shows since; the preview's print prints the record it
// shows. The issue window opens it, handing over its group and, when it has one, its
// receiving department, then asks for a refresh; nothing else refreshes it but its
// own button.
class IssueRecordsWindow : public RecordsWindow<IssueRecords> {
    Q_OBJECT
public:
    explicit IssueRecordsWindow(Session &session, QWidget *parent = nullptr);

    // The department handed over by the opener: chosen in the tree, and the filter on.
    void handOverDepartment(const QString &code);
    // Command1: the record list read anew.
    void refresh();

protected:
    // The group's department tree anew; the department chosen in the old one is
    // dropped, with its filter.
    void loadDepartments() override;

private:
    static Browser::Draw drawList(IssueListPage::Variant variant);

    QWidget *buildBottomBar();
    void connectSignals();
    void updateControls();
    void chooseDepartment(QTreeWidgetItem *node);
    void exportLines();

    std::optional<DepartmentTree::Picked> department_; // what the department box shows

    QCheckBox *filter_;         // Check1
    QLineEdit *departmentBox_;  // Text1
    QPushButton *treeButton_;   // Command5
    QTreeWidget *tree_;         // TreeView1
    QDateEdit *from_;           // DTPicker1(0)
    QDateEdit *to_;             // DTPicker1(1)
    QPushButton *refresh_;      // Command1
    QPushButton *print_;        // Command2
    QPushButton *preview_;      // Command6
    QPushButton *export_;       // Command4
    QPushButton *close_;        // Command3
};
