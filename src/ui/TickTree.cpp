/*
 * Passes a node's new check state down to its whole subtree, then reports that node once through
 * changedByUser. The work starts from the model's dataChanged, and quiet_ mutes the changes this
 * class makes itself, which would otherwise come back through the same signal.
 */
#include "TickTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

void giveToSubTree(QTreeWidgetItem *node, Qt::CheckState state)
{
    for (int i = 0; i < node->childCount(); ++i) {
        node->child(i)->setCheckState(0, state);
        giveToSubTree(node->child(i), state);
    }
}

} // namespace

TickTree::TickTree(QTreeWidget *tree) : QObject(tree), tree_(tree)
{
    // Every change of a node comes this way; only a new check state is passed on.
    connect(tree->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                if (!quiet_ && roles.contains(Qt::CheckStateRole))
                    passOn(tree_->itemFromIndex(topLeft));
            });
}

void TickTree::setAll(bool ticked)
{
    quiet_ = true;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        (*it)->setFlags((*it)->flags() | Qt::ItemIsUserCheckable);
        (*it)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    quiet_ = false;
}

void TickTree::setTicked(QTreeWidgetItem *node, bool ticked)
{
    // Muted, so the node's descendants keep their states and changedByUser is not emitted.
    quiet_ = true;
    node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    quiet_ = false;
}

QList<QTreeWidgetItem *> TickTree::ticked() const
{
    QList<QTreeWidgetItem *> out;
    for (QTreeWidgetItemIterator it(tree_, QTreeWidgetItemIterator::Checked); *it; ++it)
        out << *it;
    return out;
}

void TickTree::passOn(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The descendants' own changes would each pass the state on again.
    quiet_ = true;
    giveToSubTree(node, node->checkState(0));
    quiet_ = false;
    // Emitted with quiet_ off again, so a check state that a listener sets directly on an item is
    // passed on as well.
    emit changedByUser(node);
}
