#include "DropUpTree.h"

#include "Controls.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

DropUpTree::DropUpTree(QWidget *window, QLineEdit *box, QPushButton *button)
    : QObject(window), window_(window), box_(box), tree_(named<QTreeWidget>(window, QStringLiteral("TreeView1")))
{
    button->setIcon(window->style()->standardIcon(QStyle::SP_ArrowUp));
    button->setFixedWidth(28);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->resize(300, 240);
    tree_->hide();
    connect(button, &QPushButton::clicked, this, &DropUpTree::toggle);
    window->installEventFilter(this);
}

bool DropUpTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        place();
    return false;
}

void DropUpTree::toggle()
{
    if (tree_->isVisible()) {
        tree_->hide();
        return;
    }
    place();
    tree_->show();
    tree_->raise();
    tree_->setFocus();
}

// Left edges aligned, the tree's lower edge on the box's upper edge, never above the
// window's top.
void DropUpTree::place()
{
    const QPoint topLeft = box_->mapTo(window_, QPoint(0, 0));
    tree_->move(topLeft.x(), std::max(0, topLeft.y() - tree_->height()));
}
