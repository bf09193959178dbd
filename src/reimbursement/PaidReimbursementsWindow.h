#pragma once

#include "PaidReimbursements.h"

#include <QWidget>

#include <array>

class FlexGrid;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// The paid reimbursement lists (objectName "frm报销清单"): on the first tab the paid
// cash forms of one person of a department, on the second the paid online-banking
// forms of a department, both in a range of claim days and ended by a totals row;
// either list printed as a grid report or exported. The window only reads.
class PaidReimbursementsWindow : public QWidget {
    Q_OBJECT
public:
    explicit PaidReimbursementsWindow(Session &session, QWidget *parent = nullptr);

private:
    using List = PaidReimbursements::List;

    // The controls of one tab; the cash tab also has the person list.
    struct Page {
        List list;
        QWidget *page = nullptr;     // Picture1(i)
        QTreeWidget *tree = nullptr; // TreeView1 / TreeView2
        FlexGrid *grid = nullptr;    // MSFlexGrid1 / MSFlexGrid2
        QDateEdit *from = nullptr;   // DTPicker1 / DTPicker3
        QDateEdit *to = nullptr;     // DTPicker2 / DTPicker4
    };
    // Control names of a tab, in the order tree, grid, label, from, to, refresh, print,
    // export, exit.
    using PageNames = std::array<const char *, 9>;

    Page buildPage(List list, int index, const PageNames &names);
    QWidget *buildButtonBar(Page &page, int index, const PageNames &names);
    void loadDepartmentTrees();
    void showStaff(QTreeWidgetItem *node);
    void refresh(Page &page);
    void fill(Page &page, const QList<PaidForm> &forms);
    void print(Page &page);
    void exportGrid(Page &page);
    void tell(const QString &text);

    Session &session_;
    PaidReimbursements logic_;
    QTabWidget *tabs_;  // TabStrip1
    Page cash_;
    Page online_;
    QListWidget *staff_; // List1
};
