/*
 * Checks which tax-control machines a manager group has in service on a day, and which department
 * uses a given machine on that day. Both questions are put for 2024-06-10 to the same fixture,
 * whose machine numbers spell out the case each one stands for. Every test loads the fixture into
 * a database of its own.
 */
#include "GroupMachines.h"

#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Group 1 manages 02 and 03 (whose name is missing); 05 belongs to another group.
const char *const Fixture = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES ('02', '江南花园管理处'), ('03', NULL), ('05', '东城广场管理处');
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '02'), (1, '03'), (2, '05');
INSERT INTO "票据税控机" ("税控机编号", "使用单位", "启用日期", "终止日期") VALUES
    ('ON-DAY',        '02', '2024-06-10',          NULL),
    ('TOMORROW',      '02', '2024-06-11',          NULL),
    ('LATER-THAT-DAY','02', '2024-06-10 10:00:00', NULL),
    ('NEVER',         '02', NULL,                  NULL),
    ('STOPS-ON-DAY',  '02', '2020-01-01',          '2024-06-10'),
    ('STOPS-AFTER',   '03', '2020-01-01',          '2024-06-11'),
    ('OTHER-GROUP',   '05', '2020-01-01',          NULL),
    ('NO-DEPARTMENT', NULL, '2020-01-01',          NULL),
    ('EMPTY-DEPT',    '',   '2020-01-01',          NULL),
    ('UNMANAGED',     '77', '2020-01-01',          NULL);
)sql";

} // namespace

class GroupMachinesTest : public QObject {
    Q_OBJECT
private slots:
    void inServiceOnTheDay();
    void usingDepartment_data();
    void usingDepartment();
};

// In service from the start of the enable day until the start of the stop day, as the
// server compares with the day at midnight.
void GroupMachinesTest::inServiceOnTheDay()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    QStringList texts;
    for (const GroupMachines::Machine &m : GroupMachines::inService(t.db(), 1, QDate(2024, 6, 10)))
        texts << m.text();
    // Two of group 1's machines remain, and their order is compared too. LATER-THAT-DAY starts at
    // 10:00, after the midnight that counts, and STOPS-ON-DAY has ended at that midnight.
    // Department 03 has no name, so the text shows 无使用单位 in its place.
    QCOMPARE(texts, (QStringList{"ON-DAY 江南花园管理处", "STOPS-AFTER 无使用单位"}));
    QCOMPARE(GroupMachines::inService(t.db(), 2, QDate(2024, 6, 10)),
             (QList<GroupMachines::Machine>{{QStringLiteral("OTHER-GROUP"), QStringLiteral("东城广场管理处")}}));
}

void GroupMachinesTest::usingDepartment_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("department"); // "-": none
    QTest::newRow("enabled on the day") << "ON-DAY" << "02";
    QTest::newRow("stops after the day") << "STOPS-AFTER" << "03";
    // Unlike inService, this lookup asks for no group: 77 is neither in the department register
    // nor managed by anyone, yet it is returned.
    QTest::newRow("no group manages its department") << "UNMANAGED" << "77";
    QTest::newRow("number in other case, trailing blanks") << "on-day  " << "02";
    QTest::newRow("stops on the day") << "STOPS-ON-DAY" << "-";
    QTest::newRow("enabled the day after") << "TOMORROW" << "-";
    QTest::newRow("enabled later that day") << "LATER-THAT-DAY" << "-";
    QTest::newRow("never enabled") << "NEVER" << "-";
    QTest::newRow("no using department") << "NO-DEPARTMENT" << "-";
    // An empty department counts as none, just like NULL.
    QTest::newRow("empty using department") << "EMPTY-DEPT" << "-";
    QTest::newRow("not registered") << "NONE" << "-";
}

void GroupMachinesTest::usingDepartment()
{
    QFETCH(QString, machine);
    QFETCH(QString, department);
    TestDatabase t(QString::fromUtf8(Fixture));
    // "-" replaces a missing result, so an empty text returned as a department would still differ
    // and fail the row.
    QCOMPARE(GroupMachines::usingDepartment(t.db(), machine, QDate(2024, 6, 10)).value_or(QStringLiteral("-")),
             department);
}

NORVANE_TEST_CLASS(GroupMachinesTest)
#include "GroupMachinesTest.moc"
