#include "BookSharingWindow.h"
#include "DemoWindowRig.h"
#include "TestRegistry.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The window on a fresh copy of the demo company: 02's books are shared by 0201 and
// 04, 03's by the closed 05.
struct Rig : DemoWindowRig<BookSharingWindow> {
    void chooseReceiving(const QString &text)
    {
        auto *combo = get<QComboBox>("Combo1");
        const int i = combo->findText(text);
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    QTreeWidgetItem *node(const QString &text) { return DemoWindowRig::node("TreeView1", text); }
    void select(const QString &text) { get<QTreeWidget>("TreeView1")->setCurrentItem(node(text)); }
    void doubleClick(const QString &text)
    {
        select(text);
        emit get<QTreeWidget>("TreeView1")->itemDoubleClicked(node(text), 0);
    }
    QStringList list()
    {
        QStringList out;
        auto *l = get<QListWidget>("List1");
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QStringList stored(const QString &receiving)
    {
        QSqlQuery q = session.db().exec(QStringLiteral("SELECT \"共用部门编号\" FROM \"票据共用设置\""
                                                       " WHERE \"领用部门编号\" = ? ORDER BY \"共用部门编号\""),
                                        {receiving});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

} // namespace

class BookSharingWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithNothingChosen();
    void choosingReceivingDepartmentShowsItsSharing();
    void addsFromTreeButNeverItselfOrTwice();
    void doubleClickAddsLeafOrCollapsedParent();
    void savesTheListAsShown();
    void saveWithoutReceivingDepartmentChangesNothing();
    void failingSaveIsReportedAndKeepsTheList();
};

void BookSharingWindowTest::opensWithNothingChosen()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm票据簿共用设置"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据簿共用设置"));
    auto *combo = r.get<QComboBox>("Combo1");
    // Every department receiving books, the closed 05 included.
    QStringList receiving;
    for (int i = 0; i < combo->count(); ++i)
        receiving << combo->itemText(i);
    QCOMPARE(receiving, (QStringList{"0101 财务部", "02 江南花园管理处", "0201 江南花园客服中心", "03 滨江大厦管理处",
                                     "04 翠湖苑管理处", "05 东城广场管理处"}));
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(r.list(), QStringList());
    auto *tree = r.get<QTreeWidget>("TreeView1");
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("01 滨江物业总公司"));
    QCOMPARE(r.get<QPushButton>("Command1(0)")->text(), QStringLiteral(">"));
    QCOMPARE(r.get<QPushButton>("Command1(1)")->text(), QStringLiteral("<"));
    QCOMPARE(r.get<QPushButton>("Command1(2)")->text(), QStringLiteral("<<"));
}

void BookSharingWindowTest::choosingReceivingDepartmentShowsItsSharing()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.list(), (QStringList{"0201 江南花园客服中心", "04 翠湖苑管理处"}));
    r.click("Command1(2)");
    QCOMPARE(r.list(), QStringList());
    // Choosing again drops the unsaved change without a question.
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.list().size(), 2);
    r.chooseReceiving(QStringLiteral("03 滨江大厦管理处"));
    QCOMPARE(r.list(), QStringList{"05 东城广场管理处"});
    r.chooseReceiving(QStringLiteral("0101 财务部"));
    QCOMPARE(r.list(), QStringList());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void BookSharingWindowTest::addsFromTreeButNeverItselfOrTwice()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    for (const char *department : {"02 江南花园管理处", "0201 江南花园客服中心", "0103 工程部", "0103 工程部"}) {
        r.select(QString::fromUtf8(department));
        r.click("Command1(0)");
    }
    QCOMPARE(r.list(), (QStringList{"0201 江南花园客服中心", "04 翠湖苑管理处", "0103 工程部"}));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    r.click("Command1(1)");
    QCOMPARE(r.list(), (QStringList{"04 翠湖苑管理处", "0103 工程部"}));
}

void BookSharingWindowTest::doubleClickAddsLeafOrCollapsedParent()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("04 翠湖苑管理处"));
    QTreeWidgetItem *head = r.node(QStringLiteral("01 滨江物业总公司"));
    QVERIFY(!head->isExpanded());
    r.doubleClick(head->text(0)); // opens it, adds nothing
    QVERIFY(head->isExpanded());
    QCOMPARE(r.list(), QStringList());
    r.doubleClick(head->text(0)); // closes it and adds it
    QVERIFY(!head->isExpanded());
    QCOMPARE(r.list(), QStringList{"01 滨江物业总公司"});
    r.doubleClick(QStringLiteral("0102 综合办公室"));
    QCOMPARE(r.list(), (QStringList{"01 滨江物业总公司", "0102 综合办公室"}));
    r.doubleClick(QStringLiteral("04 翠湖苑管理处")); // the receiving department itself
    QCOMPARE(r.list().size(), 2);
}

void BookSharingWindowTest::savesTheListAsShown()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    r.get<QListWidget>("List1")->setCurrentRow(1);
    r.click("Command1(1)");
    r.select(QStringLiteral("03 滨江大厦管理处"));
    r.click("Command1(0)");
    r.click("Command2");
    QCOMPARE(r.stored(QStringLiteral("02")), (QStringList{"0201", "03"}));
    QCOMPARE(r.stored(QStringLiteral("03")), QStringList{"05"});
    r.click("Command1(2)");
    r.click("Command2");
    QCOMPARE(r.stored(QStringLiteral("02")), QStringList());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void BookSharingWindowTest::saveWithoutReceivingDepartmentChangesNothing()
{
    Rig r;
    r.click("Command1(0)"); // the first department of the tree, selected on opening
    QCOMPARE(r.list(), QStringList{"01 滨江物业总公司"});
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择领用部门！"});
    QCOMPARE(r.stored(QStringLiteral("02")), (QStringList{"0201", "04"}));
}

void BookSharingWindowTest::failingSaveIsReportedAndKeepsTheList()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    r.click("Command1(2)");
    r.select(QStringLiteral("03 滨江大厦管理处"));
    r.click("Command1(0)");
    r.session.db().failStatementForTest(2); // the insert after the delete
    r.click("Command2");
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.stored(QStringLiteral("02")), (QStringList{"0201", "04"}));
    QCOMPARE(r.list(), QStringList{"03 滨江大厦管理处"});
    r.click("Command2");
    QCOMPARE(r.stored(QStringLiteral("02")), QStringList{"03"});
}

NORVANE_TEST_CLASS(BookSharingWindowTest)
#include "BookSharingWindowTest.moc"
