/*
 * Checks how the next document number is found: the greatest stored serial plus one, written
 * behind a prefix, and moved on while the resulting number is already taken. Rows may also hold
 * typed numbers, which have no serial but still occupy their text. The tests cover that search
 * with and without a scope, the comparison of numbers, the padding of serials and the greatest
 * serial written under a prefix. The last test records the statements next() runs and asks SQLite
 * for their plans, so that each read is known to use an index.
 */
#include "NumberAllocator.h"
#include "ServerTexts.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const NumberAllocator::Table Books{QStringLiteral("票据入库单"), QStringLiteral("入库单编号"), QStringLiteral("流水号")};

// A book row with the given number and serial (NULL for a typed number).
QString book(const QString &number, const QString &serial)
{
    // The number is quoted but the serial is not, so the text NULL becomes an SQL NULL. Both go in
    // through one arg call, which replaces the markers in a single pass and leaves a percent sign
    // in a number such as A%B7 alone.
    return QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"流水号\", \"管理人ID\", \"票据类型编号\", "
                          "\"起始编号\", \"终止编号\", \"入库时间\", \"状态\") VALUES ('%1', %2, 1, 'SJ01', '1', '1', "
                          "'2026-01-05', '在库');")
        .arg(number, serial);
}

// A payment sheet of a method on a day with its serial.
QString sheet(const QString &number, int serial, const QString &method, const QString &day)
{
    // arg fills the lowest marker still open, so the last call sets %3 to the day and %4 to the
    // method, the reverse of the parameter order.
    return QStringLiteral("INSERT INTO \"报销支付确认单\" (\"报销支付单编号\", \"流水号\", \"支付日期\", \"支付方式\")"
                          " VALUES ('%1', %2, '%3', '%4');")
        .arg(number)
        .arg(serial)
        .arg(day, method);
}

} // namespace

class NumberAllocatorTest : public QObject {
    Q_OBJECT
private slots:
    void nextNumber_data();
    void nextNumber();
    void takenComparesAsTheServer_data();
    void takenComparesAsTheServer();
    void serialKeepsItsDigits();
    void greatestWrittenSerial_data();
    void greatestWrittenSerial();
    void scopedSerial_data();
    void scopedSerial();
    void lockedReadsSearchAnIndex_data();
    void lockedReadsSearchAnIndex();
};

void NumberAllocatorTest::nextNumber_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("serial");
    QTest::newRow("empty table") << QString() << "2026-00000001" << qint64(1);
    // A typed number has no serial, so its 7 does not raise the greatest serial and counting
    // starts at 1.
    QTest::newRow("typed numbers only") << book("00000007", "NULL") << "2026-00000001" << qint64(1);
    // The greatest serial is 6, so 7 follows; 2 to 5 stay unused.
    QTest::newRow("gaps are not filled") << book("2026-00000001", "1") + book("2026-00000006", "6") << "2026-00000007"
                                         << qint64(7);
    // 6 would lead to 7, but that text is taken by a row without a serial. Text and serial move on
    // together to 8.
    QTest::newRow("a typed number holds the next serial")
        << book("2026-00000006", "6") + book("2026-00000007", "NULL") << "2026-00000008" << qint64(8);
    QTest::newRow("a typed number with trailing blanks holds it too")
        << book("2026-00000006", "6") + book("2026-00000007  ", "NULL") << "2026-00000008" << qint64(8);
    // The year in the prefix does not limit the search: without a scope, 41 from 2019 leads to 42
    // in 2026.
    QTest::newRow("the serial runs over every year") << book("2019-00000041", "41") << "2026-00000042" << qint64(42);
}

void NumberAllocatorTest::nextNumber()
{
    QFETCH(QString, rows);
    TestDatabase t(rows);
    // The locks taken by the reads in next() last until the transaction ends, so it has to be open
    // before the call.
    Transaction tx(t.db());
    const NumberAllocator::Number n = NumberAllocator(t.db(), Books).next(QStringLiteral("2026-"));
    QTEST(n.text, "number");
    QTEST(n.serial, "serial");
}

void NumberAllocatorTest::takenComparesAsTheServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same") << "pl-Ab1" << true;
    QTest::newRow("other case") << "PL-AB1" << true;
    QTest::newRow("trailing blanks") << "pl-Ab1  " << true;
    // Only blanks at the end are ignored; one in front makes another number.
    QTest::newRow("leading blank counts") << " pl-Ab1" << false;
    QTest::newRow("other number") << "pl-Ab2" << false;
}

void NumberAllocatorTest::takenComparesAsTheServer()
{
    QFETCH(QString, typed);
    TestDatabase t(book(QStringLiteral("pl-Ab1"), QStringLiteral("NULL")));
    QTEST(NumberAllocator(t.db(), Books).isTaken(typed), "taken");
}

void NumberAllocatorTest::serialKeepsItsDigits()
{
    QCOMPARE(NumberAllocator::serialText(125), QStringLiteral("00000125"));
    // The width is a minimum: nine digits stay whole at the default width of eight, because
    // cutting them would make different serials look alike.
    QCOMPARE(NumberAllocator::serialText(123456789), QStringLiteral("123456789"));
    QCOMPARE(NumberAllocator::serialText(7, 3), QStringLiteral("007"));
}

void NumberAllocatorTest::greatestWrittenSerial_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qint64>("greatest");
    // One set of rows read under several prefixes. What follows the prefix must be digits to its
    // end: for PJ that leaves 5 and 12, since PJ-2026-0099 goes on with a dash and PJ with
    // nothing. The serial column plays no part; in most of these rows it is NULL.
    const QString mixed = book("PJ0005", "NULL") + book("PJ0012", "NULL") + book("PJ-2026-0099", "NULL")
        + book("2026-00000041", "41") + book("QT0900", "NULL") + book("00000125", "NULL") + book("PJ", "NULL");
    QTest::newRow("none stored") << QString() << "PJ" << qint64(0);
    QTest::newRow("the prefix's own serials, numerically") << mixed << "PJ" << qint64(12);
    QTest::newRow("letter case aside") << mixed << "pj" << qint64(12);
    QTest::newRow("a longer prefix") << mixed << "PJ-2026-" << qint64(99);
    // Without a prefix the whole number must be digits, so 00000125 counts and 2026-00000041 does
    // not.
    QTest::newRow("no prefix: digits alone, not a year and a serial") << mixed << "" << qint64(125);
    QTest::newRow("no number under the prefix") << mixed << "ZZ" << qint64(0);
    QTest::newRow("leading zeros and trailing blanks")
        << book("PJ000000000000000007  ", "NULL") << "PJ" << qint64(7);
    // The number with 19 digits is passed over as a whole, not cut or overflowed, so 3 is the
    // greatest.
    QTest::newRow("more digits than a serial holds") << book("PJ1234567890123456789", "NULL") + book("PJ3", "NULL")
                                                     << "PJ" << qint64(3);
    // LIKE's own characters in a prefix are plain characters.
    QTest::newRow("percent in the prefix") << book("A%B7", "NULL") + book("AXB9", "NULL") << "A%B" << qint64(7);
    // Read as a wildcard, the underscore would let AX9 in and give 9 instead of 8.
    QTest::newRow("underscore in the prefix") << book("A_8", "NULL") + book("AX9", "NULL") << "A_" << qint64(8);
    QTest::newRow("bracket in the prefix") << book("[1]5", "NULL") << "[1]" << qint64(5);
    // Were the exclamation mark taken as an escape and dropped, A9 would match and give 9 instead
    // of 6.
    QTest::newRow("escape character in the prefix") << book("A!6", "NULL") + book("A9", "NULL") << "A!" << qint64(6);
}

void NumberAllocatorTest::greatestWrittenSerial()
{
    QFETCH(QString, rows);
    QFETCH(QString, prefix);
    TestDatabase t(rows);
    QTEST(NumberAllocator(t.db(), Books).greatestWrittenSerial(prefix), "greatest");
}

void NumberAllocatorTest::scopedSerial_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("serial");
    // Sheets on both sides of the year's limits: 7, one minute before the end of 2026, counts,
    // while 30 from 2025 and 40 from the first moment of 2027 do not. The next serial is therefore
    // 8, although 40 is stored.
    const QString cash = sheet("现金-2026-00006", 6, "现金", "2026-03-01 09:00:00")
        + sheet("现金-2026-00007", 7, "现金", "2026-12-31 23:59:00") + sheet("现金-2025-00030", 30, "现金", "2025-12-31 18:00:00")
        + sheet("现金-2027-00040", 40, "现金", "2027-01-01 00:00:00");
    QTest::newRow("within the method and the year") << cash << "现金" << "现金-2026-" << "现金-2026-00008" << qint64(8);
    QTest::newRow("another method starts at 1") << cash << "支票" << "支票-2026-" << "支票-2026-00001" << qint64(1);
    // A number is one number anywhere in the table, whatever row holds it.
    QTest::newRow("a number taken outside the scope")
        << cash + sheet("支票-2026-00001", 1, "现金", "2026-05-01 10:00:00") << "支票" << "支票-2026-"
        << "支票-2026-00002" << qint64(2);
}

void NumberAllocatorTest::scopedSerial()
{
    QFETCH(QString, rows);
    QFETCH(QString, method);
    QFETCH(QString, prefix);
    TestDatabase t(rows);
    // The upper limit is left out of the range, so a payment at any time on 31 December belongs to
    // the year. The scope narrows the greatest serial, not the question whether a number is taken:
    // 支票-2026-00001 on a 现金 row still pushes the next cheque number to 00002.
    const SqlFragment scope{QStringLiteral("\"支付方式\" = ? AND \"支付日期\" >= ? AND \"支付日期\" < ?"),
                            {method, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))}};
    Transaction tx(t.db());
    const NumberAllocator::Number n =
        NumberAllocator(t.db(), {QStringLiteral("报销支付确认单"), QStringLiteral("报销支付单编号"), QStringLiteral("流水号")},
                        scope)
            .next(prefix, 5);
    QTEST(n.text, "number");
    QTEST(n.serial, "serial");
}

NORVANE_TEST_CLASS(NumberAllocatorTest)
#include "NumberAllocatorTest.moc"

void NumberAllocatorTest::lockedReadsSearchAnIndex_data()
{
    // Each row names a table with its number and serial columns. Both columns are searched, so
    // each needs an index that serves it.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("numberColumn");
    QTest::addColumn<QString>("serialColumn");
    QTest::newRow("receipt books") << "票据入库单" << "入库单编号" << "流水号";
    QTest::newRow("reimbursement vouchers") << "报销单表" << "凭证编号" << "凭证流水号";
    QTest::newRow("bonus issues") << "奖金出纳记录" << "发放编号" << "流水号";
    QTest::newRow("salary payments") << "工资支付表" << "编号" << "流水号";
}

// The reads that decide a number hold their lock on every row they pass until the
// transaction ends: each must find its rows through an index, not read the whole
// (shared) table.
void NumberAllocatorTest::lockedReadsSearchAnIndex()
{
    QFETCH(QString, table);
    QFETCH(QString, numberColumn);
    QFETCH(QString, serialColumn);
    TestDatabase t;
    QStringList reads;
    // The lambda keeps a reference to reads, so the list must outlive the recording.
    t.db().watchStatementsForTest({nullptr, [&reads](const QString &sql, const CallSite &) { reads << sql; }});
    {
        // The inner block ends the transaction before the plans are asked for.
        Transaction tx(t.db());
        NumberAllocator(t.db(), {table, numberColumn, serialColumn}).next(QStringLiteral("N"));
    }
    // The recorder must be out of the way from here on: if it still added to reads, the loop below
    // would change the list it walks.
    ServerTexts::watch(t.db());
    // Two reads are enough because the table is empty and N00000001 is free; a taken number would
    // call for another.
    QCOMPARE(reads.size(), 2); // the greatest serial, then whether its number is taken
    for (const QString &read : reads) {
        // The read for the greatest serial has no parameter when there is no scope; the other one
        // gets the number next() tried.
        const QVariantList number = read.contains(u'?') ? QVariantList{QStringLiteral("N00000001")} : QVariantList();
        QSqlQuery plan = t.db().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + read, number);
        // "SEARCH t" alone, as SQLite shows a MAX it finds without an index, reads every row.
        while (plan.next()) {
            // Column 3 of SQLite's query plan holds the text of the step.
            const QString step = plan.value(3).toString();
            QVERIFY2(step.startsWith(QStringLiteral("SEARCH")) && step.contains(QStringLiteral(" USING ")),
                     qPrintable(read + QStringLiteral(": ") + step));
        }
    }
}
