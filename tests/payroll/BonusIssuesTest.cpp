/*
 * These tests read paid bonus issues from the fixture's paidRun() data: first the issues within a
 * range of dates, then the sheets of an issue, then the employee lines of one or more sheets.
 * BonusIssues does the reading, and its static functions turn the results into the table cells
 * that are compared here. Much of the data is incomplete on purpose, with unknown departments,
 * items and employees, to fix what is left blank and what is left out. Nothing is written after
 * the set-up, and each test has its own database.
 */
#include "BonusFixture.h"
#include "BonusIssues.h"
#include "ManySheets.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

QStringList numbers(const QList<PaidBonusIssue> &issues)
{
    QStringList out;
    for (const PaidBonusIssue &i : issues)
        out << i.number;
    return out;
}

} // namespace

class BonusIssuesTest : public QObject {
    Q_OBJECT
private slots:
    void rangeHoldsItsWholeLastDay_data();
    void rangeHoldsItsWholeLastDay();
    void aTextThatIsNoDateIsRefused();
    void fundingLabels_data();
    void fundingLabels();
    void sheetsOfAnIssue();
    void linesOfOneSheetAndOfTheIssue();
    void linesOfManySheetsAreOneRead();
};
NORVANE_TEST_CLASS(BonusIssuesTest)

void BonusIssuesTest::rangeHoldsItsWholeLastDay_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");
    // I1 is stored as a bare date and I2 with the time 16:45 on the same day; a range of one day
    // has to find both.
    QTest::newRow("one day, any time of it") << "2026-12-20" << "2026-12-20" << QStringList{"I1", "I2"};
    // I3 lies one second before midnight on the 22nd and belongs to the range, while I4, stored as
    // the bare date of the 23rd, does not.
    QTest::newRow("last day to its last second") << "2026-12-21" << "2026-12-22" << QStringList{"I3"};
    QTest::newRow("typed with slashes") << "2026/12/22" << "2026/12/23" << QStringList{"I3", "I4"};
    // A range that ends before it starts is no error; it just lists nothing.
    QTest::newRow("start after end") << "2026-12-23" << "2026-12-20" << QStringList{};
}

void BonusIssuesTest::rangeHoldsItsWholeLastDay()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    TestDatabase t(BonusFixture::paidRun());
    QCOMPARE(numbers(BonusIssues(t.db()).issues(from, to)), listed);
}

void BonusIssuesTest::aTextThatIsNoDateIsRefused()
{
    TestDatabase t(BonusFixture::paidRun());
    // The first pair has a bad start and the second a bad end, and the message must quote the one
    // at fault. The texts are plain char pointers, so they are converted from UTF-8 before use.
    for (const auto &[from, to, shown] : {std::tuple{"2026-13-01", "2026-12-31", "2026-13-01"},
                                          std::tuple{"2026-12-01", "明天", "明天"}}) {
        try {
            BonusIssues(t.db()).issues(QString::fromUtf8(from), QString::fromUtf8(to));
            QFAIL("a text that is no date was taken");
        } catch (const Refused &refused) {
            QCOMPARE(refused.message(), QStringLiteral("“%1”不是有效的日期，请输入正确的支付日期").arg(QString::fromUtf8(shown)));
        }
    }
}

void BonusIssuesTest::fundingLabels_data()
{
    const QVariant null;
    QTest::addColumn<QVariant>("budget");
    QTest::addColumn<QVariant>("named");
    QTest::addColumn<QVariant>("own");
    QTest::addColumn<QString>("label");
    // The budget flag is looked at first: when it is null or 0 the other two values do not matter,
    // even if they are set as here.
    QTest::newRow("no budget flag") << null << QVariant("0101") << QVariant(1) << "非预算";
    QTest::newRow("budget 0") << QVariant(0) << null << null << "非预算";
    // Both a named department and the employee's own flag are given, and the named department
    // wins.
    QTest::newRow("named department") << QVariant(1) << QVariant("0101") << QVariant(1) << "指定部门预算";
    QTest::newRow("employee's department") << QVariant(1) << null << QVariant(1) << "员工所在部门预算";
    QTest::newRow("own flag null") << QVariant(1) << null << null << "制单部门预算";
    // The budget flag counts as set for a value other than 0, here -1. With no named department
    // and the own flag at 0, the label falls to the department that made the sheet.
    QTest::newRow("own flag 0") << QVariant(-1) << null << QVariant(0) << "制单部门预算";
}

void BonusIssuesTest::fundingLabels()
{
    QFETCH(QVariant, budget);
    QFETCH(QVariant, named);
    QFETCH(QVariant, own);
    QFETCH(QString, label);
    QCOMPARE(BonusIssues::fundingLabel(budget, named, own), label);
}

void BonusIssuesTest::sheetsOfAnIssue()
{
    TestDatabase t(BonusFixture::paidRun());
    // Amounts are shown with two decimals, so the base of 300.125 on B2 becomes 300.13. The
    // approval of B1 is stored with the time 10:30, but only its day is shown.
    const QList<QStringList> cells = BonusIssues::sheetCells(BonusIssues(t.db()).sheets(QStringLiteral("I1")));
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0], (QStringList{"1", "B1", "标题B1", "财务部", "2026-12-01", "100.00", "1", "年终奖", "制单部门预算",
                                    "0.00", "0.00", "并入当月工资", "2026-12-02", "办公费", "查看"}));
    // No item or account row: blank; the department's line break is not shown; no approval.
    QCOMPARE(cells[1], (QStringList{"2", "B2", "标题B2", "江南管理处", "2026-12-01", "1234.50", "1", "", "制单部门预算",
                                    "2000.00", "300.13", "并入当月工资", "", "", "查看"}));
    // A sheet whose making department is unknown is not listed.
    QVERIFY(BonusIssues(t.db()).sheets(QStringLiteral("I2")).isEmpty());
}

void BonusIssuesTest::linesOfOneSheetAndOfTheIssue()
{
    TestDatabase t(BonusFixture::paidRun());
    const BonusIssues issues(t.db());
    // The false leaves out the two columns that come from the employee record, the type and the
    // identity number, so a line has six cells instead of eight.
    QCOMPARE(BonusIssues::lineCells(issues.lines(QStringLiteral("B1")), false),
             (QList<QStringList>{{"1", "0101 财务部", "CW02 出纳", "0007", "陈静", "200.25"},
                                 {"2", "0101 财务部", "CW03 会计", "1002", "王海涛", "50.00"}}));
    // Lines keep the order they were stored in, so the two of B1 stand around the two of B2. A
    // missing name leaves the space behind the number, as in "0101 ", and a missing number leaves
    // it in front. The second line has no name of its own, and the name is left blank although the
    // employee record has one. Employee 2001 has no record, so type and identity are blank.
    QCOMPARE(BonusIssues::lineCells(issues.linesWithEmployees({"B1", "B2"}), true),
             (QList<QStringList>{{"1", "0101 财务部", "CW02 出纳", "正式员工", "0007", "陈静", "200.25", "330102198803151226"},
                                 {"2", "0101 ", " 会计", "", "1002", "", "100.00", "330104198511020317"},
                                 {"3", "0103 工程部", "GC01 工程师", "", "2001", "钱进", "80.00", ""},
                                 {"4", "0101 财务部", "CW03 会计", "", "1002", "王海涛", "50.00", "330104198511020317"}}));
}

// Lines on the last, a middle and the first of the sheets, in three reads, come in the
// order they were stored, as from one read.
void BonusIssuesTest::linesOfManySheetsAreOneRead()
{
    // The lines are stored with the highest sheet number first, so results strung together in
    // sheet order would come out the wrong way round. These sheets have no 奖金单 row, and their
    // lines are found all the same.
    TestDatabase t(BonusFixture::paidRun() + QStringLiteral(R"(
INSERT INTO "奖金单详细" ("奖金单编号", "员工编号", "姓名", "金额") VALUES
    ('M2500', '0007', '陈静', 1), ('M1500', '2001', '钱进', 2), ('M0001', '1002', '王海涛', 4);
)"));
    QStringList seen;
    // The amounts 1, 2 and 4 tell the lines apart, and the identity shows that the employee record
    // is joined in for each of them where one exists.
    for (const BonusEmployeeLine &l : BonusIssues(t.db()).linesWithEmployees(manySheets()))
        seen << l.employeeNo + u'|' + l.amount.toString(2) + u'|' + l.identity;
    QCOMPARE(seen, (QStringList{"0007|1.00|330102198803151226", "2001|2.00|", "1002|4.00|330104198511020317"}));
}

#include "BonusIssuesTest.moc"
