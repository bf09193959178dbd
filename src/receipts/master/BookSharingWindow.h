#pragma once

#include "BookSharing.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLayout;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// Book sharing between departments (objectName "frm票据簿共用设置"): the receiving
// department across the top, the department tree on the left, the sharing list on the
// right and the buttons that move departments between them. The combo box and the
// list keep each department's code in their items' data.
class BookSharingWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookSharingWindow(Session &session, QWidget *parent = nullptr);

    // Fills the receiving-department box.
    void fillReceivingDepartments();

private:
    void buildControls();
    QLayout *buildMovePanel();
    void connectSignals();
    void LoadDepartmentTree();

    void onReceivingChosen();
    void addDepartment(QTreeWidgetItem *node);
    void onTreeDoubleClicked(QTreeWidgetItem *node);
    void onSave();

    QString receivingCode() const; // empty while none is chosen
    QStringList listedCodes() const;
    void listDepartment(const QString &code, const QString &text);

    Session &session_;
    BookSharing sharing_;

    QComboBox *receiving_;              // Combo1
    QTreeWidget *tree_;                 // TreeView1
    QListWidget *list_;                 // List1
    std::array<QPushButton *, 3> move_; // Command1(0..2): add, remove, remove all
    QPushButton *save_;                 // Command2
    QPushButton *close_;                // Command3
};
