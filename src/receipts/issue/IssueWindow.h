#pragma once

#include "BookIssue.h"
#include "DepartmentTree.h"

#include <QTime>
#include <QWidget>

#include <optional>

class FlexGrid;
class GridMarking;
class HolderQueryPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;
struct Refusal;

// The issue window (objectName "frm票据领用"): the in-stock books of a manager group on
// the left, the books chosen for an issue on the right, and below them the issue's
// number, date, receiving department and recipient with the confirmation. From there
// the issue list is printed, the group's issue records opened and, over the issue
// frame, the query of who holds a receipt or a book.
class IssueWindow : public QWidget {
    Q_OBJECT
public:
    explicit IssueWindow(Session &session, QWidget *parent = nullptr);

private:
    QWidget *buildChoicePanel();
    QWidget *buildListsPanel();
    QWidget *buildIssuePanel();
    void connectSignals();
    void updateControls();

    void loadGroups();
    void onGroupChosen(int index);
    void onTypeChosen(int index);
    void onMachineChosen(int index);
    void listStock(const BookIssue::Filter &filter);
    void showStock();
    void showIssueList();
    void showCounts(int count, const Money &total);
    void showIssueCounts();
    void showMarkedCounts();
    void onMoveIn();
    void onMoveBack();
    void onNewOrCancel();
    void startIssue();
    void followAutoNumber();
    void onConfirm();
    // Sends the user back to the input a refusal of the confirmation names.
    void focusRefused(const Refusal &refusal);
    void onPrintList();
    void onOpenRecords();

    void chooseDepartment(QTreeWidgetItem *node);
    void clearDepartment();
    std::optional<ReceiptTypes::ReceiptType> chosenType() const;
    bool taxControlledChosen() const;
    QString chosenMachine() const;

    Session &session_;
    BookIssue logic_;
    bool inProgress_ = false;  // an issue is being put together
    bool issueStarted_ = false; // an issue has been started since the window opened
    std::optional<DepartmentTree::Picked> department_; // what the department box shows
    QList<Recipient> recipients_; // one per entry of the recipient box
    QTime issueTime_;             // the time of day the issue date carries

    QComboBox *groups_;        // Combo4
    QComboBox *types_;         // Combo1; the last entry is "全部"
    QComboBox *machines_;      // Combo2
    FlexGrid *stock_;          // MSFlexGrid1
    GridMarking *marking_;
    FlexGrid *issueList_;      // MSFlexGrid2
    QPushButton *moveIn_;      // Command6
    QPushButton *moveBack_;    // Command7
    QLineEdit *count_;         // Text1
    QLineEdit *total_;         // Text2
    QLineEdit *number_;        // Text3
    QCheckBox *autoNumber_;    // Check1
    QRadioButton *writeOff_;   // Option1(0)
    QRadioButton *noWriteOff_; // Option1(1)
    QDateEdit *date_;          // DTPicker1
    QLineEdit *departmentBox_; // Text5
    QPushButton *treeButton_;  // Command8
    QTreeWidget *tree_;        // TreeView1
    QComboBox *recipientBox_;  // Combo3
    QPushButton *newButton_;   // Command5
    QPushButton *confirm_;     // Command2
    QPushButton *print_;       // Command1
    QPushButton *records_;     // Command3
    QPushButton *close_;       // Command4
    QPushButton *query_;       // Command9
    HolderQueryPanel *queryPanel_; // Frame2, over Frame1 while shown
};
