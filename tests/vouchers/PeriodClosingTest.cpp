/*
 * Checks the closing of accounting periods for departments against a test database: closing on a
 * date, listing the closings and reopening one. Results of close and reopen are checked by reading
 * the table itself, so that an error in the listing cannot hide one in the writing. Closing again
 * on the same day is not an error but adds no row, and close returns how many rows it added. A
 * failed statement in the middle of a closing has to leave the table as it was.
 */
#include "Database.h"
#include "PeriodClosing.h"
#include "PeriodClosingFixture.h"
#include "Refusal.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

using Closing = PeriodClosing::Closing;

// The closings listed, as "code date closer".
QStringList listed(PeriodClosing &closing, const QString &code)
{
    QStringList out;
    for (const Closing &c : closing.list(code))
        out << c.departmentCode + u' ' + c.date.toString(Qt::ISODate) + u' ' + c.closedBy;
    return out;
}

// Every stored closing of a department, as "year-month date closer", oldest first.
QStringList stored(Database &db, const QString &code)
{
    // Reads the table directly and not through PeriodClosing. The order by date is what lets the
    // tests pick the earliest or latest closing with first() and last(), and the dialect turns the
    // stored value into a date.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"封帐年月\", \"封帐日期\", \"封帐人\" FROM \"封帐\""
                                         " WHERE \"职能部门代号\" = ? ORDER BY \"封帐日期\""),
                          {code});
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u' ' + db.dialect().storedDate(q.value(1)).toString(Qt::ISODate) + u' '
                + q.value(2).toString();
    return out;
}

// Earlier than the closings of 2026 in the fixture, so a closing on this day comes first in
// stored().
const QDate July16(2019, 7, 16);

} // namespace

class PeriodClosingTest : public QObject {
    Q_OBJECT
private slots:
    void closingStoresOneRowPerDepartmentAndDate();
    void closingWritesAllOrNothing_data();
    void closingWritesAllOrNothing();
    void closingAnotherClientStoredIsPassedOver();
    void sameDepartmentAndDateIsStoredOnce();
    void dayTheServerCannotStoreIsRefused();
    void listTakesDirectSubDepartmentsNewestFirst_data();
    void listTakesDirectSubDepartmentsNewestFirst();
    void reopenDeletesThatClosingOnly();
    void reopenQuestionNamesTheClosingsDepartment();
};

void PeriodClosingTest::closingStoresOneRowPerDepartmentAndDate()
{
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    PeriodClosing closing(t.db());
    // The result is the number of rows added, not of departments asked for.
    QCOMPARE(closing.close({"03"}, July16, "1003"), 1);
    QCOMPARE(stored(t.db(), "03"), QStringList{"201907 2019-07-16 1003"});
    // Again on the same day: nothing added, whoever closes.
    QCOMPARE(closing.close({"03"}, July16, "1001"), 0);
    // The row keeps its first closer: 1001 has not replaced 1003.
    QCOMPARE(stored(t.db(), "03"), QStringList{"201907 2019-07-16 1003"});
    // The next day is a closing of its own; a month runs to two digits.
    QCOMPARE(closing.close({"03", "0101"}, July16.addDays(1), "超级用户"), 2);
    QCOMPARE(stored(t.db(), "03"), (QStringList{"201907 2019-07-16 1003", "201907 2019-07-17 超级用户"}));
    QCOMPARE(closing.close({"03"}, QDate(2020, 1, 2), "1003"), 1);
    QCOMPARE(stored(t.db(), "03").last(), QStringLiteral("202001 2020-01-02 1003"));
}

// Two departments with two statements each make four places to fail. Number 3 is the check of
// 0101, when the row of 03 has already been written and has to be taken back.
void PeriodClosingTest::closingWritesAllOrNothing_data()
{
    QTest::addColumn<int>("failing");
    // Each department: the check, then the insert.
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("statement %d", n) << n;
}

void PeriodClosingTest::closingWritesAllOrNothing()
{
    QFETCH(int, failing);
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    PeriodClosing closing(t.db());
    t.db().failStatementForTest(failing);
    QVERIFY_THROWS_EXCEPTION(DbError, closing.close({"03", "0101"}, July16, "1003"));
    // 6 is the number of closings before the attempt. The 2 returned by the second attempt
    // confirms it: a row of 03 left behind would have made it 1.
    QCOMPARE(t.count(QStringLiteral("封帐")), 6);
    // The window can try again at once.
    QCOMPARE(closing.close({"03", "0101"}, July16, "1003"), 2);
}

void PeriodClosingTest::closingAnotherClientStoredIsPassedOver()
{
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    // A second connection to the same database. It has to outlive theirs, which is built on it.
    auto other = t.secondClient();
    PeriodClosing mine(t.db()), theirs(*other);
    QCOMPARE(theirs.close({"03"}, July16, "1001"), 1);
    // 03 is already closed on that day by the other client, so only 0101 is added and the result
    // is 1. The closer 1001 stays in the row of 03.
    QCOMPARE(mine.close({"0101", "03"}, July16, "1003"), 1);
    QCOMPARE(stored(t.db(), "03"), QStringList{"201907 2019-07-16 1001"});
    QCOMPARE(stored(t.db(), "0101").first(), QStringLiteral("201907 2019-07-16 1003"));
}

// The schema's own guard under the lock: a second row for a department and date is
// refused whoever writes it.
void PeriodClosingTest::sameDepartmentAndDateIsStoredOnce()
{
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    try {
        // The insert goes past PeriodClosing. 01 already has a closing on 2026-01-31, as the
        // listing test below also shows.
        t.db().exec(QStringLiteral("INSERT INTO \"封帐\" (\"职能部门代号\", \"封帐年月\", \"封帐日期\", \"封帐人\")"
                                   " VALUES (?, ?, ?, ?)"),
                    {"01", "202601", QDate(2026, 1, 31), "1001"});
        // Reached only if the insert raised nothing.
        QFAIL("a second closing of 01 on 2026-01-31 was stored");
    } catch (const DbError &e) {
        // Another database error, such as a mistyped column, would also land here, so the kind of
        // error is checked too.
        QVERIFY(e.isUniqueViolation());
    }
}

void PeriodClosingTest::dayTheServerCannotStoreIsRefused()
{
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    const int before = t.count(QStringLiteral("封帐"));
    try {
        // The last day before the limit that the message names.
        PeriodClosing(t.db()).close({"03"}, QDate(1752, 12, 31), "1001");
        QFAIL("a closing on 1752-12-31 was written");
    } catch (const Refused &r) {
        QCOMPARE(r.message(), QStringLiteral("封帐日期不能早于1753-01-01"));
    }
    QCOMPARE(t.count(QStringLiteral("封帐")), before);
}

// A listing covers the department itself and those directly under it, newest date first. Asking
// for 02 therefore gives 0201 before 02, and 020101 appears only when 0201 is asked for. A code
// without closings or without a department gives an empty list and no error.
void PeriodClosingTest::listTakesDirectSubDepartmentsNewestFirst_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("closings");
    // 0201 counts under 01 through its past parent row; 020101 is a grandchild of 01
    // and 02; the super-user's closing is listed by its number; 99 is no department.
    QTest::newRow("head office") << "01"
                                 << QStringList{"0201 2026-03-31 超级用户", "02 2026-02-28 刘芳",
                                                "01 2026-01-31 刘芳", "0101 2026-01-15 陈静"};
    QTest::newRow("office") << "02" << QStringList{"0201 2026-03-31 超级用户", "02 2026-02-28 刘芳"};
    QTest::newRow("centre") << "0201" << QStringList{"020101 2026-04-30 刘芳", "0201 2026-03-31 超级用户"};
    QTest::newRow("none") << "03" << QStringList{};
    QTest::newRow("gone") << "99" << QStringList{};
}

void PeriodClosingTest::listTakesDirectSubDepartmentsNewestFirst()
{
    QFETCH(QString, code);
    QFETCH(QStringList, closings);
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    PeriodClosing closing(t.db());
    QCOMPARE(listed(closing, code), closings);
}

void PeriodClosingTest::reopenDeletesThatClosingOnly()
{
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    PeriodClosing closing(t.db());
    // The list is taken once and kept, so the id can be used again after its row is gone. Its
    // first entry is the newest, the closing of 0201 on 2026-03-31.
    const QList<Closing> before = closing.list("02");
    closing.reopen(before.first().id);
    QCOMPARE(listed(closing, "02"), QStringList{"02 2026-02-28 刘芳"});
    // One closing fewer than the 6 at the start; a second reopen with the same id must leave it at
    // 5.
    QCOMPARE(t.count(QStringLiteral("封帐")), 5);
    // Deleted meanwhile by another user: no fault, nothing else goes.
    closing.reopen(before.first().id);
    QCOMPARE(t.count(QStringLiteral("封帐")), 5);
}

void PeriodClosingTest::reopenQuestionNamesTheClosingsDepartment()
{
    TestDatabase t(QString::fromUtf8(PeriodClosingCompany));
    PeriodClosing closing(t.db());
    // The listing was asked for 02, but its first closing belongs to 0201, and the question has to
    // name that department.
    QCOMPARE(PeriodClosing::reopenQuestion(closing.list("02").first()),
             QStringLiteral("确定[0201 江南花园客服中心]解帐吗？"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(PeriodClosingTest)
#include "PeriodClosingTest.moc"
