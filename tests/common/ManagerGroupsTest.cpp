/*
 * Checks what a post may do through its manager groups: which groups a right opens to it, which
 * receipt types it may write off, and how the combo boxes are filled from both. It also covers the
 * departments a group manages and the stored text that holds a department's code and name. One
 * fixture of memberships serves the group, combo box and type tests; each test loads it afresh, so
 * none sees another's changes.
 */
#include "ManagerGroups.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace ManagerGroups;

namespace {

// Post P1: stock-in in group 1 (twice), write-off in group 2 with an end date, issue
// right 0 in group 3; P2: stock-in in group 3 only, and a membership of a deleted
// group 9; P3: only the voucher-audit right; P4: the voucher-audit right in an ended
// membership.
const char *const Fixture = R"sql(
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '一组'), (2, '二组'), (3, '三组');
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "开始日期", "结束日期", "入库", "领用", "核销", "凭证审核") VALUES
    (1, 'P1', '2099-01-01', NULL, 1, 1, 1, 0),
    (1, 'P1', NULL, NULL, 1, 0, 0, 0),
    (2, 'P1', NULL, '2024-01-01', 1, 1, 1, 0),
    (3, 'P1', NULL, NULL, 0, 0, 0, 0),
    (3, 'P2', NULL, NULL, 1, 0, 1, 0),
    (9, 'P2', NULL, NULL, 1, 1, 1, 0),
    (1, 'P3', NULL, NULL, 0, 0, 0, 1),
    (2, 'P4', NULL, '2025-06-30', 1, 1, 1, 1);
INSERT INTO "票据类型" ("票据类型代号", "票据类型") VALUES ('A', '甲票'), ('BB', '乙票'), ('C', '丙票');
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES (1, 'BB'), (1, 'A'), (3, 'A'), (9, 'C'), (3, 'X');
)sql";

// Sorted, so the tests do not depend on the order of the groups. Duplicates stay: a post that is
// in a group twice shows twice.
QStringList names(const QList<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries)
        out << e.name + u':' + QString::number(e.id);
    out.sort();
    return out;
}

} // namespace

class ManagerGroupsTest : public QObject {
    Q_OBJECT
private slots:
    void groupsOfPost_data();
    void groupsOfPost();
    void selectsSingleEntryOnce();
    void writeOffTypes();
    void storedDepartmentReadsBack_data();
    void storedDepartmentReadsBack();
    void managedDepartments();
};

void ManagerGroupsTest::groupsOfPost_data()
{
    QTest::addColumn<QString>("post");
    // The right travels as an int and is cast back to Right in groupsOfPost.
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("groups");
    // Both of P1's rows in group 1 count, the one starting in 2099 included, and each brings an
    // entry. Group 2 is missing because that membership has ended, group 3 because its right is 0.
    QTest::newRow("twice in one group, future start counts") << "P1" << int(Right::StockIn)
                                                             << QStringList{"一组:1", "一组:1"};
    // One entry this time: P1's second row in group 1 has no write-off right.
    QTest::newRow("ended membership writes off nothing") << "P1" << int(Right::WriteOff) << QStringList{"一组:1"};
    QTest::newRow("issue") << "P1" << int(Right::Issue) << QStringList{"一组:1"};
    // P2's membership in group 9 still has its rights, but no group 9 is left to name.
    QTest::newRow("deleted group brings nothing") << "P2" << int(Right::StockIn) << QStringList{"三组:3"};
    QTest::newRow("voucher audit alone") << "P3" << int(Right::StockIn) << QStringList{};
    QTest::newRow("voucher audit") << "P3" << int(Right::VoucherAudit) << QStringList{"一组:1"};
    QTest::newRow("no voucher audit beside other rights") << "P1" << int(Right::VoucherAudit) << QStringList{};
    QTest::newRow("ended voucher audit") << "P4" << int(Right::VoucherAudit) << QStringList{};
    // Post codes are compared with their letter case, so p2 is not P2.
    QTest::newRow("post code case") << "p2" << int(Right::StockIn) << QStringList{};
    QTest::newRow("super-user's empty post") << "" << int(Right::WriteOff) << QStringList{};
}

void ManagerGroupsTest::groupsOfPost()
{
    QFETCH(QString, post);
    QFETCH(int, right);
    QFETCH(QStringList, groups);
    TestDatabase t(QString::fromUtf8(Fixture));
    QCOMPARE(names(groupsOf(t.db(), post, Right(right))), groups);
}

void ManagerGroupsTest::selectsSingleEntryOnce()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    QComboBox combo;
    // QComboBox selects the first item added to an empty box by itself and signals it. The loader
    // must still end with one signal for the single entry, so that whatever listens runs once,
    // neither twice nor not at all.
    QSignalSpy chosen(&combo, &QComboBox::currentIndexChanged);
    LoadManagerGroups(&combo, t.db(), QStringLiteral("P2"), Right::StockIn, true);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.currentData().toInt(), 3);
    QCOMPARE(chosen.count(), 1);
    chosen.clear();
    LoadManagerGroups(&combo, t.db(), QStringLiteral("P1"), Right::StockIn, true);
    // The box is filled again without being cleared here: two entries, both from group 1, show
    // that the old one was replaced.
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentIndex(), -1); // two entries: nothing chosen
    // With the last argument false even a single entry stays unchosen, so the loader has to undo
    // the box's own selection.
    LoadManagerGroups(&combo, t.db(), QStringLiteral("P2"), Right::StockIn, false);
    QCOMPARE(combo.currentIndex(), -1);
}

void ManagerGroupsTest::writeOffTypes()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // P2 writes off in group 3 and in the deleted 9, whose member row is left: A (3),
    // not C (9), which the group box does not offer; X is in no table.
    QCOMPARE(ManagerGroups::writeOffTypes(t.db(), QStringLiteral("P2")), (QList<ReceiptType>{{"A", "甲票"}}));
    // The group list must agree with the types above: it leaves out the deleted group 9 as well.
    QCOMPARE(names(groupsOf(t.db(), QStringLiteral("P2"), Right::WriteOff)), QStringList{"三组:3"});
    // P1's write-off groups: 1 only (2 has ended): shortest codes first.
    QCOMPARE(ManagerGroups::writeOffTypes(t.db(), QStringLiteral("P1")),
             (QList<ReceiptType>{{"A", "甲票"}, {"BB", "乙票"}}));
    QComboBox combo;
    LoadManagerGroupReceiptTypes(&combo, t.db(), QStringLiteral("P1"));
    // P1's two types after a leading 全部, which carries no data and can so be told from a type.
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("全部"));
    QVERIFY(!combo.currentData().isValid());
    QCOMPARE(combo.itemText(2), QStringLiteral("乙票"));
    QCOMPARE(combo.itemData(2).toString(), QStringLiteral("BB")); // the code travels with the name
    // P3 has no write-off right, so the reload removes the two types and leaves 全部 alone.
    LoadManagerGroupReceiptTypes(&combo, t.db(), QStringLiteral("P3"));
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.currentText(), QStringLiteral("全部"));
}

void ManagerGroupsTest::storedDepartmentReadsBack_data()
{
    // The text is split at its first blank: 02 江南 花园 gives the code 02 and the name 江南 花园, and
    // later blanks stay in the name.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("code and name") << "0101 财务部" << "0101" << "财务部";
    QTest::newRow("blank in the name") << "02 江南 花园" << "02" << "江南 花园";
    QTest::newRow("code alone") << "0101" << "0101" << "";
}

void ManagerGroupsTest::storedDepartmentReadsBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, code);
    QFETCH(QString, name);
    const auto department = storedDepartment(stored);
    // Must come before the dereference: QVERIFY leaves the function when the optional is empty.
    QVERIFY(department);
    QCOMPARE(*department, (DepartmentTree::Picked{code, name}));
    // A code without a name is left out of the way back; the test does not fix what text it gives.
    if (!name.isEmpty())
        QCOMPARE(departmentText(*department), stored);
    QVERIFY(!storedDepartment(QString())); // an empty column names no department
}

void ManagerGroupsTest::managedDepartments()
{
    // Group 1 lists 05, 02, 99 (not in the register), 03 (ended) and 05 again.
    TestDatabase t(QStringLiteral(R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('02', '江南花园管理处', NULL), ('03', '东城广场管理处', '2025-06-30'), ('05', '南山公寓管理处', NULL);
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '05'), (1, '02'), (2, '03'), (1, '99'), (1, '03'), (1, '05');
)sql"));
    // The departments come in the order of the group's rows, not by code: 05 before 02. The second
    // 05 adds nothing and 99 is dropped for want of a register entry, but 03 stays although it has
    // ended.
    QCOMPARE(ManagerGroups::managedDepartments(t.db(), 1),
             (QList<DepartmentTree::Picked>{{"05", "南山公寓管理处"}, {"02", "江南花园管理处"}, {"03", "东城广场管理处"}}));
    QCOMPARE(ManagerGroups::managedDepartments(t.db(), 2), (QList<DepartmentTree::Picked>{{"03", "东城广场管理处"}}));
    // A group without departments gives an empty list.
    QVERIFY(ManagerGroups::managedDepartments(t.db(), 3).isEmpty());
}

NORVANE_TEST_CLASS(ManagerGroupsTest)
#include "ManagerGroupsTest.moc"
