#pragma once

#include "BookSharing.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// Book sharing between departments (objectName "frm票据簿共用设置"): the receiving
// department across the top, the department tree on the left, the sharing list on the
// right and the buttons that move departments between them.
class BookSharingWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookSharingWindow(Session &session, QWidget *parent = nullptr);

    // Fills the receiving-department box.
    void DataToCombo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void LoadDepartmentTree();
    void onReceivingChosen();
    void addDepartment(QTreeWidgetItem *node);
    void onTreeDoubleClicked(QTreeWidgetItem *node);
    void onSave();
    QStringList entries() const;

    Session &session_;
    BookSharing sharing_;
    bool centred_ = false;

    QComboBox *receiving_;    // Combo1
    QTreeWidget *tree_;       // TreeView1
    QListWidget *list_;       // List1
};
