/*
 * Corrects the tree after each user tick: TickTree reports it once the sub-tree has followed, and
 * the boxes are then reset through setTicked(), which is not reported back.
 */
#include "DepartmentTickRules.h"

#include "TickTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

DepartmentTickRules::DepartmentTickRules(QTreeWidget *tree, TickTree *ticks)
    : QObject(tree), tree_(tree), ticks_(ticks)
{
    connect(ticks, &TickTree::changedByUser, this, &DepartmentTickRules::userChanged);
}

bool DepartmentTickRules::isExclusive(const QTreeWidgetItem *node)
{
    return node->text(0).contains(QStringLiteral("衡屿中心"));
}

void DepartmentTickRules::selectAll(bool ticked)
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (!ticked || !isExclusive(*it))
            ticks_->setTicked(*it, ticked);
}

void DepartmentTickRules::userChanged(QTreeWidgetItem *node)
{
    const bool ticked = node->checkState(0) == Qt::Checked;
    if (isExclusive(node)) {
        exclusive_ = ticked ? node : nullptr;
        if (ticked)
            only(node);
    } else if (exclusive_) {
        // Runs for a clear as well as a tick.
        only(exclusive_);
    }
}

void DepartmentTickRules::only(QTreeWidgetItem *node)
{
    // The node's own children are cleared too, though TickTree has just ticked them along with it.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        ticks_->setTicked(*it, *it == node);
}
