/*
 * Checks that ticking or clearing a node of a tree reaches its whole subtree and never its
 * parents. The fixture builds a small tree of eight nodes under a TickTree, and the tests change
 * check states through the tree's model, as the view does on a click. They then compare the texts
 * of the ticked nodes, listed from top to bottom with parents before their children.
 */
#include "TestRegistry.h"
#include "TickTree.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// A        B       C
//   A1       B1
//     A1a
//   A2
//     A2a
struct Tree {
    QTreeWidget tree;
    // Built on the tree's address, so tree has to be declared first.
    TickTree ticks{&tree};
    Tree()
    {
        auto *a = new QTreeWidgetItem(&tree, {"A"});
        auto *a1 = new QTreeWidgetItem(a, {"A1"});
        new QTreeWidgetItem(a1, {"A1a"});
        auto *a2 = new QTreeWidgetItem(a, {"A2"});
        new QTreeWidgetItem(a2, {"A2a"});
        auto *b = new QTreeWidgetItem(&tree, {"B"});
        new QTreeWidgetItem(b, {"B1"});
        new QTreeWidgetItem(&tree, {"C"});
        // Called once the nodes exist, so that it reaches them all and the tests start with
        // nothing ticked.
        ticks.setAll(false);
    }
    QTreeWidgetItem *node(const QString &text)
    {
        // The match is exact, so "A" does not find "A1", and recursive, so deeper nodes are found
        // too. A text that is not there gives null.
        return tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
    // As a click on the node's box sets it.
    void tick(const QString &text, bool ticked)
    {
        QTreeWidgetItem *n = node(text);
        tree.model()->setData(tree.indexFromItem(n), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    QStringList ticked() const
    {
        QStringList out;
        for (const QTreeWidgetItem *n : ticks.ticked())
            out << n->text(0);
        return out;
    }
};

} // namespace

class TickTreeTest : public QObject {
    Q_OBJECT
private slots:
    void tickReachesTheWholeSubTree_data();
    void tickReachesTheWholeSubTree();
    void otherChangesPassNothingOn();
};

void TickTreeTest::tickReachesTheWholeSubTree_data()
{
    QTest::addColumn<bool>("allFirst"); // every node ticked with setAll before the click
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("parent: children and their own children, the last child's too")
        << false << "A" << true << QStringList{"A", "A1", "A1a", "A2", "A2a"};
    QTest::newRow("a child: its parent stays clear") << false << "A1" << true << QStringList{"A1", "A1a"};
    QTest::newRow("a leaf alone") << false << "A1a" << true << QStringList{"A1a"};
    // Clearing A takes its five nodes out of the eight and leaves B, B1 and C.
    QTest::newRow("clearing a parent") << true << "A" << false << QStringList{"B", "B1", "C"};
    QTest::newRow("clearing a leaf: its parents stay ticked")
        << true << "A1a" << false << QStringList{"A", "A1", "A2", "A2a", "B", "B1", "C"};
    // A second tick on a ticked node must not toggle it or its children.
    QTest::newRow("ticking a ticked node") << true << "B" << true
                                           << QStringList{"A", "A1", "A1a", "A2", "A2a", "B", "B1", "C"};
}

void TickTreeTest::tickReachesTheWholeSubTree()
{
    QFETCH(bool, allFirst);
    QFETCH(QString, node);
    QFETCH(bool, ticked);
    QFETCH(QStringList, expected);
    Tree t;
    t.ticks.setAll(allFirst);
    // Five nodes under and including A, two for B and one for C make 8.
    QCOMPARE(t.ticked().size(), allFirst ? 8 : 0);
    t.tick(node, ticked);
    QCOMPARE(t.ticked(), expected);
}

void TickTreeTest::otherChangesPassNothingOn()
{
    Tree t;
    t.tick(QStringLiteral("A1a"), true);
    // A1 is clear while its child A1a is ticked. If a change of text passed the state of A1 on,
    // A1a would lose its tick.
    t.node(QStringLiteral("A1"))->setText(0, QStringLiteral("A1 renamed"));
    t.node(QStringLiteral("A"))->setExpanded(true);
    QCOMPARE(t.ticked(), QStringList{"A1a"});
    // Every node carries a box the user can tick.
    QVERIFY(t.node(QStringLiteral("C"))->flags() & Qt::ItemIsUserCheckable);
}

NORVANE_TEST_CLASS(TickTreeTest)
#include "TickTreeTest.moc"
