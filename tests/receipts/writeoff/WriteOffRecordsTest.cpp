/*
 * Checks the write-off record queries and the texts they are shown as. Each query test fills a
 * database of its own from the shared fixture, so no test sees another's changes. Results are
 * compared as ordered lists, of record numbers for the filters and of whole rows for the display,
 * so a change in sorting fails as well.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "WriteOffRecords.h"
#include "WriteOffRecordsFixture.h"

#include <QTest>

namespace {

QStringList numbers(const QList<WriteOffRecords::Record> &records)
{
    QStringList out;
    for (const WriteOffRecords::Record &r : records)
        out << r.number;
    return out;
}

// Both days belong to the range; without a department, the records of all the group's departments
// are asked for.
WriteOffRecords::Filter firstHalf(int group, std::optional<QString> department = std::nullopt)
{
    return {group, std::move(department), QDate(2025, 1, 1), QDate(2025, 6, 30)};
}

} // namespace

// Lets a Filter travel through the QVariant behind addColumn and QFETCH. The macro must stand
// outside any namespace and before that use.
Q_DECLARE_METATYPE(WriteOffRecords::Filter)

class WriteOffRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheGroupsRecordsOfTheRange_data();
    void listsTheGroupsRecordsOfTheRange();
    void recordsShowAsListed();
    void linesShowNullAmountsAsZero();
    void rangeStartsOnTheCurrentYear();
};

void WriteOffRecordsTest::listsTheGroupsRecordsOfTheRange_data()
{
    QTest::addColumn<WriteOffRecords::Filter>("filter");
    QTest::addColumn<QStringList>("listed");
    // HX-03, at 23:10 on the last day, is in; HX-04, at the start of the next day, is out.
    QTest::newRow("every department, both days whole, the super-user's too")
        << firstHalf(1) << QStringList{"HX-01", "HX-02", "HX-03"};
    QTest::newRow("one department") << firstHalf(1, QStringLiteral("02")) << QStringList{"HX-01", "HX-03"};
    QTest::newRow("the super-user's department") << firstHalf(1, QStringLiteral("03")) << QStringList{"HX-02"};
    QTest::newRow("another group") << firstHalf(2) << QStringList{"HX-06"};
    QTest::newRow("no group") << firstHalf(0) << QStringList{};
    QTest::newRow("a single day, to its end")
        << WriteOffRecords::Filter{1, std::nullopt, QDate(2025, 6, 30), QDate(2025, 6, 30)} << QStringList{"HX-03"};
    // Days in the wrong order give an empty list, not an error.
    QTest::newRow("a range ending before it starts")
        << WriteOffRecords::Filter{1, std::nullopt, QDate(2025, 6, 30), QDate(2025, 1, 1)} << QStringList{};
}

void WriteOffRecordsTest::listsTheGroupsRecordsOfTheRange()
{
    QFETCH(WriteOffRecords::Filter, filter);
    QFETCH(QStringList, listed);
    TestDatabase t(WriteOffRecordsFixture);
    QCOMPARE(numbers(WriteOffRecords(t.db()).records(filter)), listed);
}

void WriteOffRecordsTest::recordsShowAsListed()
{
    TestDatabase t(WriteOffRecordsFixture);
    const QList<WriteOffRecords::Record> records = WriteOffRecords(t.db()).records(firstHalf(1));
    QList<QStringList> rows;
    // The row number is not part of a record: the caller counts from 1 and passes it in.
    for (qsizetype i = 0; i < records.size(); ++i)
        rows << WriteOffRecords::recordCells(records[i], int(i + 1));
    // HX-03 has neither quantity nor total: the quantity stays empty while the total shows as
    // 0.00. HX-02's operator has no employee row, so the stored code is shown in place of a name.
    QCOMPARE(rows, (QList<QStringList>{
                       {"1", "HX-01", "2025/01/01", "江南花园管理处", "孙伟", "3", "512.50"},
                       {"2", "HX-02", "2025/03/09", "滨江大厦管理处", "超级用户", "1", "20.00"},
                       {"3", "HX-03", "2025/06/30", "江南花园管理处", "吴磊", "", "0.00"},
                   }));
}

void WriteOffRecordsTest::linesShowNullAmountsAsZero()
{
    TestDatabase t(WriteOffRecordsFixture);
    const QList<WriteOffRecords::Line> lines = WriteOffRecords(t.db()).lines(QStringLiteral("HX-01"));
    QList<QStringList> rows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << WriteOffRecords::lineCells(lines[i], int(i + 1));
    // B-1 comes first although B-2 was inserted before it. B-2's Null amounts show as a bare 0,
    // while the 0 stored for B-3 shows as 0.00.
    QCOMPARE(rows, (QList<QStringList>{
                       {"1", "停车费定额发票", "B-1", "2025-01-02", "5000101-5000200", "100", "98", "2", "0", "1",
                        "5.00", "490.00", "…"},
                       {"2", "物业服务费收据", "B-2", "2025-01-03 09:30:00", "0100101-0100150", "50", "0", "50", "0",
                        "0", "0", "0", "…"},
                       {"3", "自印收据", "B-3", "2025-01-03", "0000001-0000050", "50", "40", "0", "10", "0", "0.00",
                        "22.50", "…"},
                   }));
    // A record without lines gives an empty list.
    QVERIFY(WriteOffRecords(t.db()).lines(QStringLiteral("HX-02")).isEmpty());
}

void WriteOffRecordsTest::rangeStartsOnTheCurrentYear()
{
    // The day is passed in, so the result does not depend on the clock.
    QCOMPARE(WriteOffRecords::defaultRange(QDate(2019, 7, 4)), (QStringList{"2019/01/01", "2019/12/31"}));
}

NORVANE_TEST_CLASS(WriteOffRecordsTest)
#include "WriteOffRecordsTest.moc"
