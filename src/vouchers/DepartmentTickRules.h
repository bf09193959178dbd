#pragma once

#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;
class TickTree;

// The voucher upload's tick rules over a department tree whose branches follow their
// node (TickTree). A 衡屿中心 department is uploaded on its own: the user's tick of
// one clears every other node, and while it holds, a tick of any other department is
// taken back, until the user clears a 衡屿中心 node. Only the user's own ticks run the
// rules; ticks the program sets run nothing.
class DepartmentTickRules : public QObject {
    Q_OBJECT
public:
    DepartmentTickRules(QTreeWidget *tree, TickTree *ticks);

    // "全选": ticked, every node except the 衡屿中心 ones, which keep their state;
    // cleared, every node. The exclusive state stays as it was.
    void selectAll(bool ticked);
    // After the tree was filled again: no node holds the exclusive state.
    void reset() { exclusive_ = nullptr; }

    static bool isExclusive(const QTreeWidgetItem *node);

private:
    void userChanged(QTreeWidgetItem *node);
    void only(QTreeWidgetItem *node);

    QTreeWidget *tree_;
    TickTree *ticks_;
    QTreeWidgetItem *exclusive_ = nullptr; // the 衡屿中心 node ticked on its own
};
