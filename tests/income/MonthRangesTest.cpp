/*
 * Checks how a comma-separated summary is shortened by joining consecutive months into ranges. One
 * test covers the whole text, where each group appears in square brackets; the other covers the
 * step that forms a single group from the split pieces and moves the caller's position.
 */
#include "MonthRanges.h"
#include "TestRegistry.h"

#include <QTest>

class MonthRangesTest : public QObject {
    Q_OBJECT
private slots:
    void groupsSummary_data();
    void groupsSummary();
    void groupLeavesPositionAtItsLastPiece_data();
    void groupLeavesPositionAtItsLastPiece();
};

void MonthRangesTest::groupsSummary_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no comma") << "物业费" << "物业费";
    // A text without a comma is returned as it is; brackets appear only once there are pieces to
    // group.
    QTest::newRow("three months") << "202601,202602,202603" << "[202601-202603]";
    QTest::newRow("gap") << "202601,202603,202604" << "[202601],[202603-202604]";
    // A repeated month neither ends a run nor adds to it, so a run of one month twice shows no
    // dash.
    QTest::newRow("repeat") << "202601,202601" << "[202601]";
    QTest::newRow("going back") << "202603,202601,202602" << "[202603],[202601-202602]";
    QTest::newRow("two runs") << "202601,202602,202605,202606" << "[202601-202602],[202605-202606]";
    QTest::newRow("text between") << "202601,ABC,202603,202604" << "[202601],[ABC],[202603-202604]";
    // Text directly after a run undoes it, while another month, as in 202601,202602,202605, leaves
    // it joined.
    QTest::newRow("text breaks a run into months") << "202601,202602,ABC" << "[202601],[202602],[ABC]";
    QTest::newRow("across the year") << "202611,202612,202701" << "[202611-202701]";
    QTest::newRow("repeat inside a run") << "202601,202602,202602,202603" << "[202601-202603]";
    QTest::newRow("last piece alone is shown") << "202601,202602,202605" << "[202601-202602],[202605]";
    // The empty piece after a closing comma is dropped and does not break the run, unlike an empty
    // piece in the middle.
    QTest::newRow("closing comma") << "202601,202602," << "[202601-202602]";
    QTest::newRow("empty piece inside") << "甲,,乙" << "[甲],[],[乙]";
    QTest::newRow("month 13 is no month") << "202612,202613" << "[202612],[202613]";
    QTest::newRow("five digits are no month") << "20261,20262" << "[20261],[20262]";
    QTest::newRow("pieces as stored") << " 202601,202602 " << "[ 202601-202602 ]";
}

void MonthRangesTest::groupsSummary()
{
    QFETCH(QString, summary);
    QFETCH(QString, shown);
    QCOMPARE(groupedSummary(summary), shown);
}

// The end is the index of the last piece used, not of the next one. With text after the run only
// the first month is taken and the position stays at 0, so the second month forms a group of its
// own.
void MonthRangesTest::groupLeavesPositionAtItsLastPiece_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("end");
    QTest::newRow("run to the end") << "202601,202602,202603" << 0 << "202601-202603" << 2;
    QTest::newRow("ended by another month") << "202601,202602,202609" << 0 << "202601-202602" << 1;
    QTest::newRow("ended by text stays") << "202601,202602,ABC" << 0 << "202601" << 0;
    QTest::newRow("text stays") << "ABC,202601" << 0 << "ABC" << 0;
    QTest::newRow("from the middle") << "ABC,202601,202602" << 1 << "202601-202602" << 2;
}

void MonthRangesTest::groupLeavesPositionAtItsLastPiece()
{
    QFETCH(QString, summary);
    QFETCH(int, start);
    QFETCH(QString, group);
    QFETCH(int, end);
    // The call changes this variable, so its result has to be compared before the position is.
    int i = start;
    QCOMPARE(CollapseMonthRanges(i, summary.split(u',')), group);
    QCOMPARE(i, end);
}

NORVANE_TEST_CLASS(MonthRangesTest)
#include "MonthRangesTest.moc"
