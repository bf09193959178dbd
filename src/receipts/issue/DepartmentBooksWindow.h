#pragma once

#include "DepartmentBooks.h"

#include <QWidget>

class FlexGrid;
class QComboBox;
class QPushButton;
class Session;

// The books a department holds (objectName "frm管理处现有票据查询"): a receiving
// department chosen from the list, its books in use listed, the list exported.
class DepartmentBooksWindow : public QWidget {
    Q_OBJECT
public:
    explicit DepartmentBooksWindow(Session &session, QWidget *parent = nullptr);

private:
    void loadDepartments();
    void onDepartmentChosen(int index);
    void onExport();

    Session &session_;
    DepartmentBooks logic_;
    QComboBox *departments_;  // Combo1
    FlexGrid *books_;         // MSFlexGrid2
    QPushButton *export_;     // Command1
    QPushButton *close_;      // Command3
};
