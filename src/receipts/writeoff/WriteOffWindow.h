#pragma once

#include "GridRows.h"
#include "WriteOffBooks.h"

#include <QWidget>

class FlexGrid;
class GridMarking;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;
struct WriteOffSheetContent;

// The write-off window (objectName "frm票据核销"): the books a department of a manager
// group holds, with the states of their receipts; the books marked are written off
// under one write-off record, voiding and returning as the options say, and their
// write-off sheet is printed.
class WriteOffWindow : public QWidget {
    Q_OBJECT
public:
    explicit WriteOffWindow(Session &session, QWidget *parent = nullptr);

    // Grid columns.
    enum Col {
        Index, Mark, Number, TypeName, IssuedOn, First, Last, Receipts, Issued, Voided, Blank, IssuedAmount,
        Unpaid, UnpaidAmount, WrittenOff, Detail, LineId
    };

private:
    QWidget *buildTopStrip();
    QWidget *buildFrame();
    QWidget *buildButtons();
    void connectSignals();

    void loadGroups();
    void onGroupChosen(int index);
    void toggleDepartmentTree();
    void chooseDepartment(QTreeWidgetItem *node);
    void reloadForSelectedNode();
    void loadBooks();
    void showBooks(QList<WriteOffBooks::HeldBook> books);
    void showTotals();
    void clearTotals();
    void markAll(bool marked);
    void showDetail(int row);
    void applyPrefix();
    void showProposal(const WriteOffBooks::Proposal &proposal);
    void onConfirm();
    void removeMarkedRows();
    void onPrint();
    void onOpenRecords();
    QList<int> markedBookRows() const;
    WriteOffSheetContent sheetContent() const;

    Session &session_;
    int managerId_ = 0;
    QString departmentCode_;
    qint64 serial_ = 0; // the proposed serial
    GridRows<WriteOffBooks::HeldBook> books_{nullptr}; // MSFlexGrid1's books

    QComboBox *groups_;        // Combo3
    QLineEdit *departmentBox_; // Text10
    QPushButton *treeButton_;  // Command6
    QTreeWidget *tree_;        // TreeView1
    QComboBox *types_;         // Combo1
    QCheckBox *usedUp_;        // Check4
    QCheckBox *all_;           // Check5
    QPushButton *prefixButton_; // Command5
    QWidget *prefixEditor_;    // Picture1
    QLineEdit *prefix_;        // Text9
    QPushButton *prefixOk_;    // Command7
    FlexGrid *grid_;           // MSFlexGrid1
    GridMarking *marking_;
    QList<QLineEdit *> totals_; // Text1 .. Text7
    QDateEdit *date_;          // DTPicker1
    QComboBox *reason_;        // Combo2
    QLineEdit *number_;        // Text8
    QCheckBox *voidBlank_;     // Check1
    QCheckBox *voidUnpaid_;    // Check2
    QCheckBox *returnBooks_;   // Check3
    QPushButton *print_;       // Command1
    QPushButton *confirm_;     // Command2
    QPushButton *records_;     // Command3
    QPushButton *close_;       // Command4
};
