/*
 * Plays short scripts of ticks on a small department tree and compares which codes end up ticked.
 * Each data row gets a Tree of its own, so no state passes from one script to the next. User steps
 * change an item's check state directly or call selectAll, while program steps go through
 * TickTree, and that difference decides whether the rules act. The outcome is read back through
 * TickTree as one line of codes, so their order counts too.
 */
#include "DepartmentTickRules.h"
#include "TestRegistry.h"
#include "TickTree.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// 01 总公司 (0101 财务部, 02 江南花园 (0201 客服中心)), 03 滨江大厦, 90 衡屿中心 (9001 衡屿中心物业).
struct Tree {
    // Declaration order matters: ticks takes the address of tree and rules takes both, so each is
    // built after what it points to and destroyed before it.
    QTreeWidget tree;
    TickTree ticks{&tree};
    DepartmentTickRules rules{&tree, &ticks};

    Tree()
    {
        auto *head = node(nullptr, "01 总公司");
        node(head, "0101 财务部");
        node(node(head, "02 江南花园"), "0201 客服中心");
        node(nullptr, "03 滨江大厦");
        node(node(nullptr, "90 衡屿中心"), "9001 衡屿中心物业");
        ticks.setAll(false);
    }

    QTreeWidgetItem *node(QTreeWidgetItem *parent, const char *text)
    {
        auto *n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        n->setText(0, QString::fromUtf8(text));
        return n;
    }

    QTreeWidgetItem *find(const QString &code)
    {
        // A code is the text before the first blank, compared whole, so "02" finds "02 江南花园" and
        // not "0201 客服中心".
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0).section(u' ', 0, 0) == code)
                return *it;
        return nullptr;
    }

    QString tickedCodes() const
    {
        QStringList out;
        for (const QTreeWidgetItem *n : ticks.ticked())
            out << n->text(0).section(u' ', 0, 0);
        return out.join(u' ');
    }
};

} // namespace

class DepartmentTickRulesTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
};
NORVANE_TEST_CLASS(DepartmentTickRulesTest)

void DepartmentTickRulesTest::sequences_data()
{
    // Steps: "+code" the user ticks, "-code" the user clears, "p+code" the program ticks,
    // "all+" and "all-" the user ticks or clears 全选.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("ticked");
    QTest::newRow("a tick takes the branch") << "+02" << "02 0201";
    QTest::newRow("a clear takes the branch") << "+01 -02" << "01 0101";
    QTest::newRow("a leaf alone") << "+0201" << "0201";
    QTest::newRow("衡屿中心 clears the others and its own branch") << "+01 +90" << "90";
    QTest::newRow("a 衡屿中心 sub-department alone") << "+03 +9001" << "9001";
    QTest::newRow("another tick is taken back") << "+90 +02" << "90";
    QTest::newRow("another clear is taken back") << "+90 -03" << "90";
    QTest::newRow("clearing 衡屿中心 ends it") << "+90 -90 +02" << "02 0201";
    QTest::newRow("a second 衡屿中心 node takes over") << "+90 +9001 +03" << "9001";
    QTest::newRow("全选 passes 衡屿中心 by") << "all+" << "01 0101 02 0201 03";
    QTest::newRow("全选 keeps a ticked 衡屿中心") << "+90 all+" << "01 0101 02 0201 03 90";
    QTest::newRow("全选 cleared clears every node") << "+90 all-" << "";
    // "all-" unticks 90 without ending its exclusive state, so the later tick of 02 is taken back
    // and 90 is ticked again.
    QTest::newRow("全选 leaves the exclusive state") << "+90 all- +02" << "90";
    QTest::newRow("a program tick runs no rule") << "p+90 +02" << "02 0201 90";
    QTest::newRow("a program tick takes no branch") << "p+02" << "02";
}

void DepartmentTickRulesTest::sequences()
{
    QFETCH(QString, steps);
    QFETCH(QString, ticked);
    Tree t;
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        // Tested before the code steps, as "all+" would otherwise be cut to the code "ll+", which
        // no node has.
        if (step == QStringLiteral("all+") || step == QStringLiteral("all-")) {
            t.rules.selectAll(step.endsWith(u'+'));
        } else if (step.startsWith(QStringLiteral("p+"))) {
            t.ticks.setTicked(t.find(step.mid(2)), true);
        } else {
            QTreeWidgetItem *n = t.find(step.mid(1));
            QVERIFY2(n, qPrintable(step));
            n->setCheckState(0, step.startsWith(u'+') ? Qt::Checked : Qt::Unchecked);
        }
    }
    QCOMPARE(t.tickedCodes(), ticked);
}

#include "DepartmentTickRulesTest.moc"
