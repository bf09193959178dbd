#pragma once

#include "DepartmentTree.h"
#include "RecordsWindow.h"
#include "WriteOffListPage.h"
#include "WriteOffRecords.h"

#include <optional>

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
class WriteOffRecordsWindow : public RecordsWindow<WriteOffRecords> {
    Q_OBJECT
public:
    explicit WriteOffRecordsWindow(Session &session, QWidget *parent = nullptr);

    // The department handed over by the opener: chosen in the list, and the filter on.
    void handOverDepartment(const QString &code);
    // Command1: the record list read anew.
    void refresh();

protected:
    // The group's department list anew, no entry chosen and the filter off.
    void loadDepartments() override;

private:
    static Browser::Draw drawList(WriteOffListPage::Variant variant);

    QWidget *buildFilter();
    QWidget *buildButtons();
    void connectSignals();
    void updateControls();
    std::optional<WriteOffRecords::Filter> filterFromBoxes();
    void openBook(int row, int col);

    QList<DepartmentTree::Picked> departments_; // one per entry of the department list

    QLineEdit *from_;          // Text1(0)
    QLineEdit *to_;            // Text1(1)
    QCheckBox *filter_;        // Check1
    QComboBox *department_;    // Combo1
    QPushButton *refresh_;     // Command1
    QPushButton *preview_;     // Command2
    QPushButton *print_;       // Command4
    QPushButton *close_;       // Command3
};
