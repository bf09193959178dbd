/*
 * Checks that the next serial proposed for a table follows on from its latest record, counting
 * past the greatest serial stored under that record's prefix. Each data row gives the records as
 * an SQL VALUES list and the expected proposal as one text. The test inserts the list into its own
 * TestDatabase, asks PrefixedSerials::next and compares. WriteOffs tells next which table and
 * columns to read, so its names must stay the same as those in the INSERT.
 */
#include "PrefixedSerials.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

const PrefixedSerials::Records WriteOffs{QStringLiteral("票据核销记录"), QStringLiteral("字"), QStringLiteral("流水号"),
                                         QStringLiteral("核销日期")};

} // namespace

class PrefixedSerialsTest : public QObject {
    Q_OBJECT
private slots:
    void continuesTheLatestPrefix_data();
    void continuesTheLatestPrefix();
};

void PrefixedSerialsTest::continuesTheLatestPrefix_data()
{
    // Rows of (number, prefix, serial, date); the proposal as "prefix|serial", "-" for none.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("next");
    QTest::newRow("no record") << QString() << "-";
    // The server's collation takes prefixes that differ in letter case or trailing blanks
    // for one: the latest record's spelling, after the greatest serial of them all.
    QTest::newRow("prefixes differing in case are one")
        << "('hx00007', 'hx', 7, '2026-03-01'), ('HX00003', 'HX', 3, '2026-04-01')" << "HX|8";
    QTest::newRow("the lower-case spelling latest")
        << "('HX00007', 'HX', 7, '2026-03-01'), ('hx00009', 'hx', 9, '2026-04-01')" << "hx|10";
    QTest::newRow("trailing blanks do not count")
        << "('HX 00011', 'HX ', 11, '2026-03-01'), ('HX00003', 'HX', 3, '2026-04-01')" << "HX|12";
    // The date outranks the serial: ZZ at 2 in April beats AB at 20 in March, so the proposal is 2
    // + 1 under ZZ.
    QTest::newRow("another prefix written later")
        << "('AB00020', 'AB', 20, '2026-03-01'), ('ZZ00002', 'ZZ', 2, '2026-04-01')" << "ZZ|3";
    QTest::newRow("on one day the greatest serial")
        << "('AB00020', 'AB', 20, '2026-04-01'), ('ZZ00002', 'ZZ', 2, '2026-04-01')" << "AB|21";
    // The zz record is inserted first, so taking the first row stored would not give AB.
    QTest::newRow("on one day and serial the prefix sorting first")
        << "('zz00002', 'zz', 2, '2026-04-01'), ('AB00002', 'AB', 2, '2026-04-01')" << "AB|3";
    QTest::newRow("a record without date is the earliest")
        << "('AB00020', 'AB', 20, NULL), ('ZZ00002', 'ZZ', 2, '2020-01-01')" << "ZZ|3";
    // Both give the same number texts.
    QTest::newRow("Null and empty prefixes are one")
        << "('00006', '', 6, '2026-03-01'), ('00004', NULL, 4, '2026-04-01')" << "|7";
    QTest::newRow("a record without serial counts 0") << "('HX-A', 'HX', NULL, '2026-04-01')" << "HX|1";
}

void PrefixedSerialsTest::continuesTheLatestPrefix()
{
    QFETCH(QString, rows);
    QFETCH(QString, next);
    TestDatabase t;
    // A VALUES list needs at least one tuple, so without rows no INSERT is run.
    if (!rows.isEmpty())
        t.run(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"字\", \"流水号\", \"核销日期\") VALUES ") + rows);
    const std::optional<PrefixedSerials::Next> proposed = PrefixedSerials::next(t.db(), WriteOffs);
    // No proposal becomes "-", which keeps it apart from an empty prefix, shown as "|7".
    QCOMPARE(proposed ? proposed->prefix + u'|' + QString::number(proposed->serial) : QStringLiteral("-"), next);
}

NORVANE_TEST_CLASS(PrefixedSerialsTest)
#include "PrefixedSerialsTest.moc"
