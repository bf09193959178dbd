#include "DropUpTree.h"

#include "Controls.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

DropUpTree::DropUpTree(QWidget *window, QLineEdit *box, QPushButton *button, Opens opens)
    : QObject(window), window_(window), box_(box), tree_(named<QTreeWidget>(window, QStringLiteral("TreeView1"))),
      opens_(opens)
{
    button->setIcon(window->style()->standardIcon(opens == Opens::Up ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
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

// Left edges aligned; opening upwards, the tree's lower edge on the box's upper edge,
// never above the window's top; opening downwards, its upper edge on the box's lower edge.
void DropUpTree::place()
{
    const QPoint topLeft = box_->mapTo(window_, QPoint(0, 0));
    if (opens_ == Opens::Down)
        tree_->move(topLeft.x(), topLeft.y() + box_->height());
    else
        tree_->move(topLeft.x(), std::max(0, topLeft.y() - tree_->height()));
}
