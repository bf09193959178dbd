#pragma once

#include "ChosenRecordPrint.h"
#include "DepartmentTree.h"
#include "PreviewSource.h"
#include "WriteOffListPage.h"
#include "WriteOffRecords.h"

#include <QWidget>

#include <optional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Session;

// The write-off records window (objectName "frm票据核销记录"): a manager group's
// write-off records of a typed date range, for every department or for one; a click on
// a record lists its lines, a click on a line's "…" opens the book, and the record's
// write-off list is previewed and printed. Preview and print take the record last
// clicked, header and lines together; a refresh clears the lines and disables both
// until a record is clicked again. The write-off window opens it with its group and,
// when it has one, its department.
class WriteOffRecordsWindow : public QWidget, public PreviewSource {
    Q_OBJECT
public:
    explicit WriteOffRecordsWindow(Session &session, QWidget *parent = nullptr);

    // The group whose records are listed; another group reloads the department list.
    void setManagerId(int managerId);
    int managerId() const { return managerId_; }
    // The department handed over by the opener: chosen in the list, and the filter on.
    void handOverDepartment(const QString &code);
    // Command1: the record list read anew.
    void refresh();

    QString printPreviewed() override;

    bool isClosed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Chosen {
        WriteOffRecords::Record record;
        QList<WriteOffRecords::Line> lines;
    };
    static ChosenRecordPrint<Chosen>::Draw drawList(WriteOffListPage::Variant variant);

    QWidget *buildFilter();
    QWidget *buildButtons();
    void connectSignals();
    void updateControls();
    std::optional<WriteOffRecords::Filter> filterFromBoxes();
    void showRecords();
    void chooseRecord(int row);
    void showLines();
    void openBook(int row, int col);

    Session &session_;
    WriteOffRecords logic_;
    int managerId_ = 0;
    QList<DepartmentTree::Picked> departments_; // one per entry of the department list
    QList<WriteOffRecords::Record> records_;    // one per record row
    ChosenRecordPrint<Chosen> printing_;        // of the record clicked last
    bool closed_ = false;

    FlexGrid *recordList_;     // MSFlexGrid1
    FlexGrid *lineList_;       // MSFlexGrid2
    QLineEdit *from_;          // Text1(0)
    QLineEdit *to_;            // Text1(1)
    QCheckBox *filter_;        // Check1
    QComboBox *department_;    // Combo1
    QPushButton *refresh_;     // Command1
    QPushButton *preview_;     // Command2
    QPushButton *print_;       // Command4
    QPushButton *close_;       // Command3
};
