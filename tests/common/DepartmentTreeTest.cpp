#include "DepartmentTree.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QDate>
#include <QTest>
#include <QTreeWidget>

using namespace DepartmentTree;

namespace {

// The tree as indented lines "code name", two blanks per level.
QStringList outline(const QList<Node> &nodes, int depth = 0)
{
    QStringList out;
    for (const Node &n : nodes) {
        out << QString(depth * 2, u' ') + n.text();
        out << outline(n.children, depth + 1);
    }
    return out;
}

QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

// 1 head office; 2 finance (parent changed from 9 to 1); 3 office under 2 whose latest
// parent row starts next year; 4 ended; 5 under the ended 4; 6 with no parent row;
// 7 with two open parent rows (1 and 2); 8 whose only parent row is closed.
QString fixture()
{
    return QStringLiteral(R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "起始日期", "终止日期", "序号") VALUES
    ('1', '总公司', '2015-01-01', NULL, 5), ('2', '财务 部', '2015-01-01', NULL, 4),
    ('3', '办公室', '2015-01-01', NULL, 3), ('4', '旧部门', '2015-01-01', '%1', 2),
    ('5', '旧部门下属', '2015-01-01', NULL, 1), ('6', '无上级', '2015-01-01', NULL, 0),
    ('7', '两个上级', '2015-01-01', NULL, 2), ('8', '上级已关闭', '2015-01-01', NULL, 8),
    ('9', '未来部门', '%2', NULL, 9);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('1', NULL, '2015-01-01', NULL),
    ('2', '9', '2015-01-01', '2018-12-31'), ('2', '1', '2019-01-01', NULL),
    ('3', '1', '2015-01-01', NULL), ('3', '2', '%2', NULL),
    ('4', '1', '2015-01-01', NULL), ('5', '4', '2015-01-01', NULL),
    ('7', '1', '2015-01-01', NULL), ('7', '2', '2016-01-01', NULL),
    ('8', '1', '2015-01-01', '2020-01-01'),
    ('9', '1', '%2', NULL);
)sql")
        .arg(day(-10), day(365));
}

} // namespace

class DepartmentTreeTest : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void sortsBySerialDepthFirst();
    void buildsInOnePassAndSurvivesCycles();
    void fillsTreeAndReadsBack();
    void emptyTree();
    void flatTreeKeepsTheGivenOrder();
    void pickedIsTheStoredDepartment_data();
    void pickedIsTheStoredDepartment();
    void findsATopLevelNodeByCode_data();
    void findsATopLevelNodeByCode();
};

void DepartmentTreeTest::rules_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QStringList>("tree");
    // Latest parent: 3 already under 2 (row starting next year); 4 and 5 gone; 6 and 8
    // at the top (8's only row is its latest); 7 under 2 (the later of its rows);
    // 9 is live (only its end date counts).
    QTest::newRow("latest parent") << int(RowRule::LatestParent)
                                   << QStringList{"1 总公司", "  2 财务 部", "    3 办公室", "    7 两个上级",
                                                  "  8 上级已关闭", "  9 未来部门", "6 无上级"};
    // Valid today: 6 (no parent row), 8 (its row is closed) and 9 (starts next year) are
    // missing; 3's row valid today is under 1; 7 has two valid rows and shows once, under
    // the parent reached first; 5's parent has no node, so it stays at the top.
    QTest::newRow("valid today") << int(RowRule::ValidToday)
                                 << QStringList{"1 总公司", "  2 财务 部", "    7 两个上级", "  3 办公室",
                                                "5 旧部门下属"};
    // Open parent: rows with open parent rows; 2's open row is under 1; 3 has two open
    // rows (1, and 2 from next year) and shows once; 8 is missing.
    QTest::newRow("open parent") << int(RowRule::OpenParent)
                                 << QStringList{"1 总公司", "  2 财务 部", "    3 办公室", "    7 两个上级",
                                                "  9 未来部门", "6 无上级"};
}

void DepartmentTreeTest::rules()
{
    QFETCH(int, rule);
    QFETCH(QStringList, tree);
    TestDatabase t(fixture());
    const auto r = RowRule(rule);
    QCOMPARE(outline(build(load(t.db(), r, Order::ByCode), r)), tree);
}

void DepartmentTreeTest::sortsBySerialDepthFirst()
{
    TestDatabase t(fixture());
    const auto rows = load(t.db(), RowRule::LatestParent, Order::BySerial);
    QCOMPARE(outline(build(rows, RowRule::LatestParent)),
             (QStringList{"6 无上级", "1 总公司", "  2 财务 部", "    7 两个上级", "    3 办公室", "  8 上级已关闭",
                          "  9 未来部门"}));
    t.run(QStringLiteral("INSERT INTO \"职能部门new\" (\"职能部门编号\", \"职能部门名称\") VALUES ('10', '十')"));
    QStringList codes;
    for (const Row &r : load(t.db(), RowRule::OpenParent, Order::ByCodeLength))
        codes << r.code;
    QCOMPARE(codes.last(), QStringLiteral("10")); // shortest codes first
}

void DepartmentTreeTest::buildsInOnePassAndSurvivesCycles()
{
    const QList<Row> rows = {{"A", "甲", "B"}, {"B", "乙", "A"}, {"C", "丙", ""}, {"D", "丁", "C"},
                             {"D", "丁", "A"}, {"E", "戊", "X"}};
    // Latest parent: the cycle and the orphan are dropped; D keeps its first place.
    QCOMPARE(outline(build(rows, RowRule::LatestParent)), (QStringList{"C 丙", "  D 丁"}));
    // Valid today: the orphan goes to the top and the cycle is still shown.
    QCOMPARE(outline(build(rows, RowRule::ValidToday)),
             (QStringList{"C 丙", "  D 丁", "E 戊", "A 甲", "  B 乙"}));
}

void DepartmentTreeTest::fillsTreeAndReadsBack()
{
    TestDatabase t(fixture());
    t.run(QStringLiteral("UPDATE \"职能部门new\" SET \"职能部门名称\" = '总' || char(13) || char(10) || '公司'"
                         " WHERE \"职能部门编号\" = '1'"));
    QTreeWidget tree;
    Options o;
    o.rule = RowRule::OpenParent;
    o.keyPrefix = u'B';
    o.subDepartmentPicture = 2;
    o.removeLineBreaks = true;
    o.selectFirst = true;
    o.expandFirst = true;
    const auto selected = FillDepartmentTree(&tree, t.db(), o);
    // The node shows the name without its line break and hands it on so.
    QCOMPARE(selected, (Picked{QStringLiteral("1"), QStringLiteral("总公司")}));
    QTreeWidgetItem *first = tree.topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral("1 总公司"));
    QCOMPARE(first->data(0, KeyRole).toString(), QStringLiteral("B1"));
    QVERIFY(first->isExpanded());
    QCOMPARE(tree.currentItem(), first);
    QTreeWidgetItem *finance = first->child(0);
    QCOMPARE(picked(finance), (Picked{QStringLiteral("2"), QStringLiteral("财务 部")})); // inner blank kept
    // A second fill replaces the nodes.
    FillDepartmentTree(&tree, t.db(), o);
    QCOMPARE(tree.topLevelItemCount(), 2);
}

void DepartmentTreeTest::emptyTree()
{
    TestDatabase t;
    QTreeWidget tree;
    Options o;
    o.selectFirst = true;
    QVERIFY(!FillDepartmentTree(&tree, t.db(), o));
    QCOMPARE(tree.topLevelItemCount(), 0);
}

void DepartmentTreeTest::flatTreeKeepsTheGivenOrder()
{
    QTreeWidget tree;
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("old")});
    FillFlatTree(&tree, {{"05", "南山 公寓"}, {"02", "江南花园"}}, u'B');
    QCOMPARE(tree.topLevelItemCount(), 2);
    const QTreeWidgetItem *first = tree.topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral("05 南山 公寓"));
    QCOMPARE(first->data(0, KeyRole).toString(), QStringLiteral("B05"));
    QCOMPARE(first->childCount(), 0);
    QCOMPARE(picked(first), (Picked{QStringLiteral("05"), QStringLiteral("南山 公寓")}));
    QCOMPARE(picked(tree.topLevelItem(1)), (Picked{QStringLiteral("02"), QStringLiteral("江南花园")}));
    FillFlatTree(&tree, {});
    QCOMPARE(tree.topLevelItemCount(), 0);
}

void DepartmentTreeTest::pickedIsTheStoredDepartment_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank in the code") << "A 1" << "甲";
    QTest::newRow("blanks and a line break in the name") << "05" << " 南山\r\n 公寓 ";
    QTest::newRow("no name") << "06" << "";
}

// Whatever the code and name hold, the node gives back the department it was made from.
void DepartmentTreeTest::pickedIsTheStoredDepartment()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QTreeWidget tree;
    FillFlatTree(&tree, {{code, name}});
    QCOMPARE(picked(tree.topLevelItem(0)), (Picked{code, name}));
}

void DepartmentTreeTest::findsATopLevelNodeByCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("node"); // its index among the top-level nodes; -1 none
    QTest::newRow("first") << "05" << 0;
    QTest::newRow("last") << "02" << 1;
    // The code whole: neither a prefix of a code nor one with the key's prefix.
    QTest::newRow("prefix of a code") << "0" << -1;
    QTest::newRow("with the key prefix") << "$02" << -1;
    // Only the top level is searched.
    QTest::newRow("child node") << "0201" << -1;
}

void DepartmentTreeTest::findsATopLevelNodeByCode()
{
    QFETCH(QString, code);
    QFETCH(int, node);
    QTreeWidget tree;
    FillFlatTree(&tree, {{"05", "南山公寓"}, {"02", "江南花园"}});
    auto *child = new QTreeWidgetItem(tree.topLevelItem(1), QStringList{QStringLiteral("0201 一区")});
    child->setData(0, KeyRole, QStringLiteral("$0201"));
    QCOMPARE(topLevelNode(&tree, code), node < 0 ? nullptr : tree.topLevelItem(node));
}

NORVANE_TEST_CLASS(DepartmentTreeTest)
#include "DepartmentTreeTest.moc"
