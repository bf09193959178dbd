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
    // One node ticked or cleared by the program: passed on to nothing, as setAll.
    void setTicked(QTreeWidgetItem *node, bool ticked);
    // The ticked nodes in tree order, each node before its children.
    QList<QTreeWidgetItem *> ticked() const;

signals:
    // The user ticked or cleared the node, and its sub-tree has followed.
    void changedByUser(QTreeWidgetItem *node);

private:
    void passOn(QTreeWidgetItem *node);

    QTreeWidget *tree_;
    bool quiet_ = false; // states set here are not passed on
};
