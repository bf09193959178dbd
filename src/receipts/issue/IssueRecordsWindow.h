#pragma once

#include "ChosenRecordPrint.h"
#include "DepartmentTree.h"
#include "IssueListPage.h"
#include "IssueRecords.h"
#include "PreviewSource.h"

#include <QWidget>

#include <optional>

class FlexGrid;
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
class IssueRecordsWindow : public QWidget, public PreviewSource {
    Q_OBJECT
public:
    explicit IssueRecordsWindow(Session &session, QWidget *parent = nullptr);

    // The group whose records are listed. Another group rebuilds the department tree
    // and drops the department chosen in the old one, with its filter.
    void setManagerId(int managerId);
    int managerId() const { return managerId_; }
    // The department handed over by the opener: chosen in the tree, and the filter on.
    void handOverDepartment(const QString &code);
    // Command1: the record list read anew.
    void refresh();

    // The record the preview shows, printed in full on a chosen printer.
    QString printPreviewed() override;

    // Closed and waiting for its deletion: not to be handed out again.
    bool isClosed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // A record as it was clicked, with the lines then read.
    struct Chosen {
        IssueRecords::Record record;
        QList<IssueRecords::Line> lines;
    };
    static ChosenRecordPrint<Chosen>::Draw drawList(IssueListPage::Variant variant);

    QWidget *buildBottomBar();
    void connectSignals();
    void updateControls();
    void chooseRecord(int row);
    void chooseDepartment(QTreeWidgetItem *node);
    void showRecords();
    void showLines();
    void exportLines();

    Session &session_;
    IssueRecords logic_;
    int managerId_ = 0;
    std::optional<DepartmentTree::Picked> department_; // what the department box shows
    QList<IssueRecords::Record> records_;              // one per record row
    ChosenRecordPrint<Chosen> printing_;               // of the record clicked last
    bool closed_ = false;

    FlexGrid *recordList_;      // MSFlexGrid1
    FlexGrid *lineList_;        // MSFlexGrid2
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
