/*
 * Stores one amount in a fresh database and reads it back by column name, by index, as
 * null-or-amount and through the bulk reader. Good values must come out in the money type's whole
 * units. Unreadable ones must raise a DbError naming the column, whichever way they are read. The
 * ways of reading are passed as functions in the test data, so one test body serves them all.
 */
#include "ColumnValues.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

// Lets the function type travel in a QVariant, which a test data column needs.
Q_DECLARE_METATYPE(std::function<void(TestDatabase &, const QVariant &)>)

class ColumnValuesTest : public QObject {
    Q_OBJECT
private slots:
    void readsAmounts_data();
    void readsAmounts();
    void unreadableAmountNamesItsColumn_data();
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
    // The query is returned standing on its row, ready to read. It runs on the fixture's
    // connection, so the fixture must outlive it.
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"票据类型\", \"面值\" FROM \"票据类型\""));
    // QVERIFY returns without a value and cannot be used in a function that returns a query, hence
    // qFatal.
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
    // A unit is a ten-thousandth: 12 becomes 120000, and -0.01 becomes -100.
    QTest::newRow("integer") << QVariant(12) << 120000LL;
    QTest::newRow("decimal") << QVariant(99.99) << 999900LL;
    QTest::newRow("negative fen") << QVariant(-0.01) << -100LL;
    QTest::newRow("decimal text") << QVariant(QStringLiteral("0.3")) << 3000LL;
    // The comma keeps SQLite from turning this text into a number on storing, so the reader itself
    // has to deal with the separator.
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

using AmountRead = std::function<void(TestDatabase &, const QVariant &)>;

// Every way an amount is read from the database, the typed read of many rows included.
void ColumnValuesTest::unreadableAmountNamesItsColumn_data()
{
    QTest::addColumn<AmountRead>("read");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("message");

    const AmountRead byName = [](TestDatabase &t, const QVariant &stored) {
        // The amount is dropped on purpose, as only the exception matters to the test.
        moneyColumn(amountRow(t, stored), QStringLiteral("面值"));
    };
    const AmountRead byIndex = [](TestDatabase &t, const QVariant &stored) { moneyAt(amountRow(t, stored), 1); };
    const AmountRead orNone = [](TestDatabase &t, const QVariant &stored) { moneyOrNoneAt(amountRow(t, stored), 1); };
    const AmountRead manyRows = [](TestDatabase &t, const QVariant &stored) {
        // Called only to insert the row, which the bulk read below then fetches with a statement
        // of its own.
        amountRow(t, stored);
        Database::Rows rows = t.db().read(QStringLiteral("SELECT \"票据类型\", \"面值\" FROM \"票据类型\""));
        // A failure here leaves only the lambda, and the calling test goes on to its own QFAIL.
        QVERIFY(rows.next());
        rows.money(1);
    };
    const std::pair<const char *, AmountRead> reads[] = {
        {"by name", byName}, {"by index", byIndex}, {"null or amount", orNone}, {"rows read in bulk", manyRows}};
    for (const auto &[name, read] : reads) {
        QTest::addRow("%s, text", name) << read << QVariant(QStringLiteral("12abc"))
                                        << QStringLiteral("“面值”列的金额无法读取: 12abc");
        // 1e30 would be 1e34 units, far beyond 64 bits. The empty message means that only the
        // fixed beginning is compared, leaving open how the number is written.
        QTest::addRow("%s, past the range", name) << read << QVariant(1e30) << QString();
    }
}

void ColumnValuesTest::unreadableAmountNamesItsColumn()
{
    QFETCH(AmountRead, read);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);
    TestDatabase t;
    try {
        read(t, stored);
        QFAIL("an unreadable amount read as a number");
    } catch (const DbError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("“面值”列的金额无法读取: ")), qPrintable(e.message()));
        if (!message.isEmpty())
            QCOMPARE(e.message(), message);
    }
}

void ColumnValuesTest::missingColumnIsAnError()
{
    TestDatabase t;
    QSqlQuery q = amountRow(t, 5);
    // Shows that the row is readable by name, so the failure below is due to the missing column
    // alone.
    QCOMPARE(columnValue(q, QStringLiteral("票据类型")).toString(), QStringLiteral("a"));
    try {
        // 金额 is not among the selected columns. It must not read as zero, which is what a stored
        // null gives.
        moneyColumn(q, QStringLiteral("金额"));
        QFAIL("a missing column read as zero");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("查询结果中没有“金额”列"));
    }
}

NORVANE_TEST_CLASS(ColumnValuesTest)
#include "ColumnValuesTest.moc"
