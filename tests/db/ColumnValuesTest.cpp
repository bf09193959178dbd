#include "ColumnValues.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

class ColumnValuesTest : public QObject {
    Q_OBJECT
private slots:
    void readsAmounts_data();
    void readsAmounts();
    void unreadableAmountNamesItsColumn();
    void missingColumnIsAnError();
};

namespace {

// A receipt type whose face value column holds the given value. SQLite keeps a text
// that is no number as it is, even in a NUMERIC column, as a damaged row would.
QSqlQuery amountRow(TestDatabase &t, const QVariant &amount)
{
    t.db().exec(QStringLiteral("INSERT INTO \"票据类型\" (\"票据类型代号\", \"票据类型\", \"面值\") VALUES (?, ?, ?)"),
                {QStringLiteral("01"), QStringLiteral("a"), amount});
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"票据类型\", \"面值\" FROM \"票据类型\""));
    if (!q.next())
        qFatal("the fixture row is missing");
    return q;
}

} // namespace

void ColumnValuesTest::readsAmounts_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qlonglong>("units");
    QTest::newRow("null") << QVariant() << 0LL;
    QTest::newRow("integer") << QVariant(12) << 120000LL;
    QTest::newRow("decimal") << QVariant(99.99) << 999900LL;
    QTest::newRow("negative fen") << QVariant(-0.01) << -100LL;
    QTest::newRow("decimal text") << QVariant(QStringLiteral("0.3")) << 3000LL;
    QTest::newRow("text with separators") << QVariant(QStringLiteral("1,234.5")) << 12345000LL;
}

void ColumnValuesTest::readsAmounts()
{
    QFETCH(QVariant, stored);
    QFETCH(qlonglong, units);
    TestDatabase t;
    QSqlQuery q = amountRow(t, stored);
    QCOMPARE(moneyColumn(q, QStringLiteral("面值")).units(), units);
}

void ColumnValuesTest::unreadableAmountNamesItsColumn()
{
    TestDatabase t;
    QSqlQuery q = amountRow(t, QStringLiteral("12abc"));
    try {
        moneyColumn(q, QStringLiteral("面值"));
        QFAIL("an unreadable amount read as a number");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("“面值”列的金额无法读取: 12abc"));
    }
    TestDatabase huge;
    QSqlQuery tooLarge = amountRow(huge, 1e30);
    QVERIFY_THROWS_EXCEPTION(DbError, moneyColumn(tooLarge, QStringLiteral("面值")));
}

void ColumnValuesTest::missingColumnIsAnError()
{
    TestDatabase t;
    QSqlQuery q = amountRow(t, 5);
    QCOMPARE(columnValue(q, QStringLiteral("票据类型")).toString(), QStringLiteral("a"));
    try {
        moneyColumn(q, QStringLiteral("金额"));
        QFAIL("a missing column read as zero");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("查询结果中没有“金额”列"));
    }
}

NORVANE_TEST_CLASS(ColumnValuesTest)
#include "ColumnValuesTest.moc"
