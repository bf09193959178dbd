#pragma once

#include "PeriodClosing.h"

#include <QWidget>

class FlexGrid;
class QDateEdit;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class Session;
class TickTree;

// The period closing window (objectName "frm解封帐处理"): closes the books of the
// ticked departments for a date, lists a clicked department's closings with its
// sub-departments', newest first, and reopens the newest one listed.
class PeriodClosingWindow : public QWidget {
    Q_OBJECT
public:
    explicit PeriodClosingWindow(Session &session, QWidget *parent = nullptr);

    // Grid columns.
    enum Col { Index, Department, Date, ClosedBy, Id };

private:
    QWidget *buildFrame();
    QWidget *buildButtons();
    void loadTree();
    void listClosings(QTreeWidgetItem *node);
    void showClosings();
    void onClose();
    void onReopen();

    Session &session_;
    PeriodClosing logic_;
    QList<PeriodClosing::Closing> closings_; // one per data row, in row order

    QTreeWidget *tree_; // TreeView1
    TickTree *ticks_;
    QDateEdit *date_;   // dtDate
    QLabel *department_; // Label2
    FlexGrid *grid_;    // MSFlexGrid1
};
