#pragma once

#include "IssueSummary.h"

#include <QWidget>

class FlexGrid;
class QTreeWidget;
class Session;
class TickTree;
class WorkStatusBar;

// The department issue summary window (objectName "frm部门票据领用汇总"): the books
// the ticked departments hold at present, by ticked receipt type, with a totals row,
// for export.
class IssueSummaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit IssueSummaryWindow(Session &session, QWidget *parent = nullptr);

private:
    QWidget *buildChoicePanel();
    void loadTrees();
    void runSummary();

    Session &session_;
    IssueSummary logic_;
    QTreeWidget *departments_; // TreeView1, ticked all at once by Check1
    TickTree *departmentTicks_;
    QTreeWidget *types_; // TreeView2, ticked all at once by Check2
    TickTree *typeTicks_;
    FlexGrid *grid_;        // MSFlexGrid1
    WorkStatusBar *status_; // StatusBar1
};
