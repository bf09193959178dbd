#pragma once

#include <QObject>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

// A choice tree (objectName "TreeView1") that opens upwards from a read-only box (or,
// where the box sits at the top of its window, downwards), over the window's other
// controls: the arrow button beside the box shows and hides it, and it keeps its place
// at the box while the window is resized. The window fills the tree and takes a
// clicked node.
class DropUpTree : public QObject {
public:
    enum class Opens { Up, Down };

    DropUpTree(QWidget *window, QLineEdit *box, QPushButton *button, Opens opens = Opens::Up);

    QTreeWidget *tree() const { return tree_; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle();
    void place();

    QWidget *window_;
    QLineEdit *box_;
    QTreeWidget *tree_;
    Opens opens_;
};
