/*
 * Checks which issue records a filter selects, and how records and their lines become table cells
 * and the printed list. The tests open a database of their own on IssueRecordsFixture, ask
 * IssueRecords for records or lines and compare the texts IssueRecordLists makes of them with
 * literal rows. The order of the rows is part of the comparison. A fixture row added for group 1
 * within the first half of 2025 therefore changes several expectations at once.
 */
#include "IssueRecordLists.h"
#include "IssueRecords.h"
#include "IssueRecordsFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

QStringList numbers(const QList<IssueRecords::Record> &records)
{
    QStringList out;
    for (const IssueRecords::Record &r : records)
        out << r.number;
    return out;
}

// Without a department the filter covers the whole group. The last day is passed as a bare date,
// yet a record of 23:10 on that day is expected.
IssueRecords::Filter firstHalf(int group, std::optional<QString> department = std::nullopt)
{
    return {group, std::move(department), QDate(2025, 1, 1), QDate(2025, 6, 30)};
}

} // namespace

// The macro specialises a template in Qt's global namespace, so it cannot stand inside the
// anonymous namespace above.
Q_DECLARE_METATYPE(IssueRecords::Filter)

class IssueRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheGroupsRecordsOfTheRange_data();
    void listsTheGroupsRecordsOfTheRange();
    void recordsShowAsListed();
    void linesWithTheirStates();
    void recordPrintsAsListed();
};

void IssueRecordsTest::listsTheGroupsRecordsOfTheRange_data()
{
    QTest::addColumn<IssueRecords::Filter>("filter");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("every department, both days whole")
        << firstHalf(1) << QStringList{"LY-7", "PL-00000001", "PL-00000002", "PL-00000003"};
    QTest::newRow("one department, the recipient without employee too")
        << firstHalf(1, QStringLiteral("02")) << QStringList{"PL-00000001", "PL-00000003"};
    QTest::newRow("the other department") << firstHalf(1, QStringLiteral("03"))
                                          << QStringList{"LY-7", "PL-00000002"};
    QTest::newRow("another group") << firstHalf(2) << QStringList{"PL-00000006"};
    QTest::newRow("a single day") << IssueRecords::Filter{1, std::nullopt, QDate(2025, 6, 30), QDate(2025, 6, 30)}
                                  << QStringList{"PL-00000003"};
    // Reversed dates give an empty list; the two ends are not swapped.
    QTest::newRow("a range ending before it starts")
        << IssueRecords::Filter{1, std::nullopt, QDate(2025, 6, 30), QDate(2025, 1, 1)} << QStringList{};
}

void IssueRecordsTest::listsTheGroupsRecordsOfTheRange()
{
    QFETCH(IssueRecords::Filter, filter);
    QFETCH(QStringList, listed);
    TestDatabase t(IssueRecordsFixture);
    QCOMPARE(numbers(IssueRecords(t.db()).records(filter)), listed);
}

void IssueRecordsTest::recordsShowAsListed()
{
    TestDatabase t(IssueRecordsFixture);
    const QList<IssueRecords::Record> records = IssueRecords(t.db()).records(firstHalf(1));
    QList<QStringList> rows;
    for (qsizetype i = 0; i < records.size(); ++i)
        rows << IssueRecordLists::recordCells(records[i], int(i + 1));
    // Sorted by number, not by date: LY-7 of February stands before PL-00000001 of January. A
    // recipient without a name shows the number 1010, one without an employee row shows the stored
    // text, and a missing total reads 0.00.
    QCOMPARE(rows, (QList<QStringList>{
                       {"1", "LY-7", "2025/02/01", "滨江大厦管理处", "1010", "2", "20.00"},
                       {"2", "PL-00000001", "2025/01/01", "江南花园管理处", "孙伟", "4", "512.50"},
                       {"3", "PL-00000002", "2025/03/09", "滨江大厦管理处", "吴磊", "1", "0.00"},
                       {"4", "PL-00000003", "2025/06/30", "江南花园管理处", "电脑自动", "1", "0.00"},
                   }));
}

void IssueRecordsTest::linesWithTheirStates()
{
    TestDatabase t(IssueRecordsFixture);
    const QList<IssueRecords::Line> lines = IssueRecords(t.db()).lines(QStringLiteral("PL-00000001"));
    QList<QStringList> rows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << IssueRecordLists::lineCells(lines[i], int(i + 1));
    // The fixture inserts B-2 before B-1, so this order comes from the query. B-3 has a write-off
    // date but no return date and still shows the written-off state. B-2's missing amount becomes
    // 0.
    QCOMPARE(rows,
             (QList<QStringList>{
                 {"1", "停车费定额发票", "B-1", "2025-01-02", "5000101-5000200", "100", "5000101", "500", "已核销并归还"},
                 {"2", "物业服务费收据", "B-2", "2025-01-03 09:30:00", "0100101-0100150", "50", "100101", "0", "使用中"},
                 {"3", "自印收据", "B-3", "2025-01-03", "0000001-0000050", "50", "1", "12.5", "已核销并归还"},
             }));
    QVERIFY(IssueRecords(t.db()).lines(QStringLiteral("PL-00000002")).isEmpty());
}

void IssueRecordsTest::recordPrintsAsListed()
{
    TestDatabase t(IssueRecordsFixture);
    IssueRecords logic(t.db());
    // first() needs a list that is not empty. With department 02 the first record is PL-00000001,
    // because LY-7 belongs to 03.
    const IssueRecords::Record record = logic.records(firstHalf(1, QStringLiteral("02"))).first();
    const IssueListDocument list = IssueRecordLists::issueList(record, logic.lines(record.number));
    QCOMPARE((QStringList{list.department, list.recipient, list.date, list.number, list.total}),
             (QStringList{"江南花园管理处", "孙伟", "2025/01/01", "PL-00000001", "512.50"}));
    // The lines without their state.
    QCOMPARE(list.books.size(), 3);
    QCOMPARE(list.books[1],
             (QStringList{"2", "物业服务费收据", "B-2", "2025-01-03 09:30:00", "0100101-0100150", "50", "100101", "0"}));
}

NORVANE_TEST_CLASS(IssueRecordsTest)
#include "IssueRecordsTest.moc"
