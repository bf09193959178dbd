#pragma once

#include <QList>
#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

// Check boxes on the nodes of a tree the user ticks a choice in. Ticking or clearing a
// node gives its whole sub-tree the same state; nothing reaches the node's parent, so
// a parent stays as the user left it whatever its children hold.
class TickTree : public QObject {
    Q_OBJECT
public:
    explicit TickTree(QTreeWidget *tree);

    // Every node, boxes shown, ticked or cleared at once (after filling the tree, and for
    // "全选").
    void setAll(bool ticked);
    // The ticked nodes in tree order, each node before its children.
    QList<QTreeWidgetItem *> ticked() const;

private:
    void passOn(QTreeWidgetItem *node);

    QTreeWidget *tree_;
    bool quiet_ = false; // states set here are not passed on
};
