/*
 * Tests which departments may share the receipt books of a receiving department, and how that list
 * is stored. Each database test loads the fixture, calls BookSharing and then compares its answers
 * or the raw table rows read by rows(). Saving replaces the whole list of one receiving
 * department, so the tests also look at the rows of the other one, and at the state left after a
 * failed or refused save.
 */
#include "BookSharing.h"
#include "Database.h"
#include "FailingStatements.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// 02 and the ended 03 receive books; 02's books are shared by 04 and by 88, which has
// no department row; 03's by 01.
const char *const Fixture = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "起始日期", "终止日期", "发票领用") VALUES
    ('01', '总公司', '2015-01-01', NULL, 0), ('02', '江南花园管理处', '2015-01-01', NULL, 1),
    ('03', '东城广场管理处', '2015-01-01', '2024-12-31', 1), ('04', '翠湖苑管理处', '2019-09-01', NULL, 0);
INSERT INTO "票据共用设置" ("领用部门编号", "共用部门编号") VALUES ('02', '04'), ('02', '88'), ('03', '01');
)sql";

// The stored rows as "receiving>sharing", in the order of the pair.
QStringList rows(Database &db)
{
    // Sorting makes the comparison independent of the order of insertion: {"04", "01"} saved for
    // 02 reads back as 02>01, 02>04.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"领用部门编号\", \"共用部门编号\" FROM \"票据共用设置\""
                                         " ORDER BY \"领用部门编号\", \"共用部门编号\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u'>' + q.value(1).toString();
    return out;
}

// Departments as the window shows them.
QStringList texts(const QList<BookSharing::Department> &departments)
{
    QStringList out;
    for (const BookSharing::Department &d : departments)
        out << d.text();
    return out;
}

} // namespace

class BookSharingTest : public QObject {
    Q_OBJECT
private slots:
    void listsReceivingAndSharingDepartments();
    void canAdd_data();
    void canAdd();
    void saveReplacesOnlyTheReceivingDepartmentsRows();
    void failingSaveWritesNothing();
    void saveWithoutReceivingDepartmentIsRefused();
};

void BookSharingTest::listsReceivingAndSharingDepartments()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    BookSharing s(t.db());
    // 03 is listed although it ended in 2024; 01 and 04 are left out because their 发票领用 is 0.
    QCOMPARE(texts(s.receivingDepartments()), (QStringList{"02 江南花园管理处", "03 东城广场管理处"}));
    // The stored row for 88 is skipped, as there is no department to name it by.
    QCOMPARE(texts(s.sharingDepartments(QStringLiteral("02"))), QStringList{"04 翠湖苑管理处"});
    QCOMPARE(texts(s.sharingDepartments(QStringLiteral("04"))), QStringList());
}

void BookSharingTest::canAdd_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("added");
    const QStringList list{"04"};
    QTest::newRow("another department") << list << "01" << true;
    QTest::newRow("the receiving department itself") << list << "02" << false;
    QTest::newRow("already listed") << list << "04" << false;
    // Codes are compared whole, so the listed 04 does not block 0401.
    QTest::newRow("a longer code starting with a listed one") << list << "0401" << true;
    QTest::newRow("no department") << list << "" << false;
}

void BookSharingTest::canAdd()
{
    QFETCH(QStringList, list);
    QFETCH(QString, candidate);
    QTEST(BookSharing::canAdd(list, QStringLiteral("02"), candidate), "added");
}

void BookSharingTest::saveReplacesOnlyTheReceivingDepartmentsRows()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    BookSharing s(t.db());
    // 88, which the window could not show, goes with the rewrite.
    s.save(QStringLiteral("02"), {"04", "01"});
    QCOMPARE(rows(t.db()), (QStringList{"02>01", "02>04", "03>01"}));
    // An empty list is a valid save: it removes the rows of 02 and leaves 03>01 alone.
    s.save(QStringLiteral("02"), {});
    QCOMPARE(rows(t.db()), QStringList{"03>01"});
}

void BookSharingTest::failingSaveWritesNothing()
{
    const QStringList list{"04", "01"};
    TestDatabase t(QString::fromUtf8(Fixture));
    BookSharing s(t.db());
    // The save is tried with each of its statements failing in turn. After every failure the table
    // must still hold the fixture rows, so the delete has to be undone when a later insert fails.
    const int statements = forEachFailingStatement(
        t.db(), [&] { s.save(QStringLiteral("02"), list); },
        [&] { QCOMPARE(rows(t.db()), (QStringList{"02>04", "02>88", "03>01"})); });
    // The delete, then one insert per entry.
    QCOMPARE(statements, 3);
}

void BookSharingTest::saveWithoutReceivingDepartmentIsRefused()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    BookSharing s(t.db());
    QString refusal;
    // If nothing is thrown, refusal stays empty and the comparison below fails.
    try {
        s.save(QString(), {"01"});
    } catch (const Refused &refused) {
        refusal = refused.message();
    }
    QCOMPARE(refusal, QStringLiteral("请选择领用部门！"));
    QCOMPARE(rows(t.db()), (QStringList{"02>04", "02>88", "03>01"}));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(BookSharingTest)
#include "BookSharingTest.moc"
