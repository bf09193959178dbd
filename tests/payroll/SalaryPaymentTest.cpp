/*
 * Checks how salary sheets are listed, split into card and cash lines, and confirmed as one
 * numbered payment table. A test loads rows into its own TestDatabase, builds an Input from some
 * sheets and hands it to confirm, which stores the table with its lines and marks the sheets as
 * processed. The Input carries lists read before confirm runs, so several tests change the
 * database between the two steps to play another client or a lost right. A refused or failed
 * confirmation must leave the stored data as it was.
 */
#include "Database.h"
#include "FailingStatements.h"
#include "ManySheets.h"
#include "SalaryConfirmation.h"
#include "SalaryFixture.h"
#include "SalarySheets.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Fixed, so that expected numbers and dates can be literals: this day gives the prefix 202612. A
// test that needs another year passes its own date to input.
const QDate Today(2026, 12, 27);

// Gives one string per row, cells joined by a bar, so a whole table compares at once. The
// comparison goes by position, so a select with several rows needs an ORDER BY.
QStringList rows(Database &db, const QString &select)
{
    QStringList out;
    QSqlQuery q = db.exec(select);
    while (q.next()) {
        QStringList cells;
        // Null is written out because toString() would make it an empty string, and a missing name
        // must be told from an empty one.
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
        out << cells.join(u'|');
    }
    return out;
}

// The lists are read here, at the time of the call. confirm gets this snapshot, so a change made
// afterwards is something it has to find out for itself.
SalaryConfirmation::Input input(Database &db, const QStringList &sheets, const QDate &today = Today)
{
    return {today, QStringLiteral("刘芳"), SalaryFixture::Department, SalaryFixture::Post, sheets,
            SalarySheets::buildLists(db, sheets)};
}

QStringList sheetStates(Database &db)
{
    return rows(db, QStringLiteral(R"(SELECT "工资单编号", "财务处理", "财务处理日期", "支付表编号" FROM "工资单" ORDER BY 1)"));
}

} // namespace

class SalaryPaymentTest : public QObject {
    Q_OBJECT
private slots:
    void rightNeedsItsRow_data();
    void rightNeedsItsRow();
    void unpaidSheetsArePayableOnesOfKnownType();
    void listsKeepEmployeesWithoutRecord();
    void listsOfManySheetsAreOneRead();
    void confirmationWritesTheTable();
    void numbers_data();
    void numbers();
    void confirmationWithoutCashOrLines();
    void eachFailedStatementLeavesNothing();
    void sheetPaidByAnotherClientRefusesAll();
    void rightWithdrawnRefuses();
    void twoClientsTakeDifferentNumbers();
    void tablesOfTheYear();
    void storedListsKeepTheirIds();
};

void SalaryPaymentTest::rightNeedsItsRow_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<bool>("granted");
    // The placeholder takes one tuple of kind, department and post. Three of the refused cases
    // change just one of these values, so a query that forgot one of the conditions would fail its
    // row.
    const QString row = QStringLiteral(R"(INSERT INTO "专项审核权限表" ("类型", "部门代号", "岗位代号") VALUES (%1);)");
    QTest::newRow("its row") << row.arg("'工资支付', '0101', 'CW01'") << "0101" << "CW01" << true;
    QTest::newRow("no row") << QString() << "0101" << "CW01" << false;
    QTest::newRow("another kind") << row.arg("'奖金支付', '0101', 'CW01'") << "0101" << "CW01" << false;
    QTest::newRow("another post") << row.arg("'工资支付', '0101', 'CW02'") << "0101" << "CW01" << false;
    QTest::newRow("another department") << row.arg("'工资支付', '0102', 'CW01'") << "0101" << "CW01" << false;
    // A code is bound, never pasted: a quote in it finds nothing.
    QTest::newRow("quote in a code") << row.arg("'工资支付', '0101', 'CW01'") << "0101" << "x' OR '1'='1" << false;
}

void SalaryPaymentTest::rightNeedsItsRow()
{
    QFETCH(QString, rights);
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(bool, granted);
    TestDatabase t(rights);
    QCOMPARE(SalarySheets::hasRight(t.db(), department, post), granted);
}

void SalaryPaymentTest::unpaidSheetsArePayableOnesOfKnownType()
{
    TestDatabase t(SalaryFixture::payroll());
    const QList<UnpaidSheet> sheets = SalarySheets::unpaidSheets(t.db());
    QStringList texts;
    for (const UnpaidSheet &s : sheets)
        texts << SalarySheets::sheetText(s);
    // S3, S4 and S6 have 财务处理 0 as well, as sheetStates shows, yet they are absent here: being
    // unprocessed is not enough to be payable.
    QCOMPARE(texts, (QStringList{"月度工资 S1(年月：202612 发放日期：2026-12-28日)",
                                 "年终奖金 S2(年月：202612 发放日期：2026-12-30日)"}));
}

void SalaryPaymentTest::listsKeepEmployeesWithoutRecord()
{
    TestDatabase t(SalaryFixture::payroll());
    const SalaryLists lists = SalarySheets::buildLists(t.db(), {"S1", "S2"});
    QStringList card, cash;
    for (const CardRow &r : lists.card)
        card << QStringList{r.employee, r.name, r.card, r.amount.toString(2)}.join(u'|');
    for (const CashRow &r : lists.cash)
        cash << QStringList{r.employee, r.name, r.amount.toString(2)}.join(u'|');
    // E1 is paid partly by card and partly in cash and so stands in both lists. E9 has no name to
    // show but must be kept, or 200.50 would drop out of the payment.
    QCOMPARE(card, (QStringList{"E1|张三|X|800.00", "E2|李四|Y|3000.00"}));
    QCOMPARE(cash, (QStringList{"E1|张三|700.00", "E9||200.50"}));
}

// Lines on the first, a middle and the last of the sheets, in three reads: 张三's two
// card lines to one card still make one row, as they would in one read.
void SalaryPaymentTest::listsOfManySheetsAreOneRead()
{
    // 入卡金额 is 0 in these lines, so 全部入卡 decides: with 1 the whole 实发金额 goes to the card, with 0 it
    // is cash. E1 gets 100.00 from M2500 and 300.00 from M0001, both on card X, which must add up
    // to one row of 400.00 although the sheets lie far apart.
    TestDatabase t(SalaryFixture::payroll() + QStringLiteral(R"(
INSERT INTO "工资单明细" ("工资单编号", "员工编号", "实发金额", "入卡金额", "卡号", "全部入卡") VALUES
    ('M2500', 'E1', 100.00, 0, 'X', 1),
    ('M1500', 'E2', 50.00,  0, 'Y', 1),
    ('M0001', 'E1', 300.00, 0, 'X', 1),
    ('M0001', 'E9', 20.00,  0, NULL, 0);
)"));
    const SalaryLists lists = SalarySheets::buildLists(t.db(), manySheets());
    QStringList card, cash;
    for (const CardRow &r : lists.card)
        card << QStringList{r.employee, r.name, r.card, r.amount.toString(2)}.join(u'|');
    for (const CashRow &r : lists.cash)
        cash << QStringList{r.employee, r.name, r.amount.toString(2)}.join(u'|');
    QCOMPARE(card, (QStringList{"E1|张三|X|400.00", "E2|李四|Y|50.00"}));
    QCOMPARE(cash, QStringList{"E9||20.00"});
}

void SalaryPaymentTest::confirmationWritesTheTable()
{
    TestDatabase t(SalaryFixture::payroll());
    const SalaryConfirmation::Result r = SalaryConfirmation::confirm(t.db(), input(t.db(), {"S1", "S2"}));
    QCOMPARE(r.number, QStringLiteral("202612-00000001"));
    QCOMPARE(r.total.toString(2), QStringLiteral("4700.50"));
    QCOMPARE(rows(t.db(), R"(SELECT "编号", "流水号", "生成日期", "支付日期", "总金额", "支付人" FROM "工资支付表")"),
             (QStringList{"202612-00000001|1|2026-12-27|2026-12-27|4700.5|刘芳"}));
    QCOMPARE(rows(t.db(), R"(SELECT "ID", "支付表编号", "员工编号", "姓名", "卡号", "入卡金额" FROM "工资支付入卡表" ORDER BY "ID")"),
             (QStringList{"1|202612-00000001|E1|张三|X|800", "2|202612-00000001|E2|李四|Y|3000"}));
    QCOMPARE(rows(t.db(), R"(SELECT "ID", "支付表编号", "员工编号", "姓名", "金额" FROM "工资支付现金表" ORDER BY "ID")"),
             (QStringList{"1|202612-00000001|E1|张三|700", "2|202612-00000001|E9|NULL|200.5"})); // no record, no name
    // The returned lists carry the IDs just stored, counted separately for card and cash lines, so
    // a caller can show them without reading the tables again.
    QCOMPARE(r.lists.card[0].id, 1);
    QCOMPARE(r.lists.card[1].id, 2);
    QCOMPARE(r.lists.cash[1].id, 2);
    QCOMPARE(sheetStates(t.db()),
             (QStringList{"S1|1|2026-12-27|202612-00000001", "S2|1|2026-12-27|202612-00000001", "S3|0|NULL|NULL",
                          "S4|0|NULL|NULL", "S5|1|NULL|NULL", "S6|0|NULL|NULL"}));
}

// The serial runs on across months and years while the prefix follows the given date: after
// 202612-00000011 comes 202701-00000012, not a new count from 1.
void SalaryPaymentTest::numbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("serial");
    const QString table = QStringLiteral(R"(INSERT INTO "工资支付表" ("编号", "流水号", "生成日期") VALUES %1;)");
    QTest::newRow("empty table") << QString() << Today << "202612-00000001" << qint64(1);
    QTest::newRow("across a month") << table.arg("('202611-00000007', 7, '2026-11-30')") << Today
                                    << "202612-00000008" << qint64(8);
    QTest::newRow("across a year") << table.arg("('202612-00000011', 11, '2026-12-31')") << QDate(2027, 1, 2)
                                   << "202701-00000012" << qint64(12);
    // The highest stored serial is 2, which suggests 3. But 202612-00000003 is already stored
    // under serial 2 and 202612-00000004 under no serial, so the first free number is 5. Going by
    // the serial column alone would repeat a number.
    QTest::newRow("number taken by other means")
        << table.arg("('202612-00000003', 2, '2026-12-01'), ('202612-00000004', NULL, '2026-12-02')") << Today
        << "202612-00000005" << qint64(5);
}

void SalaryPaymentTest::numbers()
{
    QFETCH(QString, stored);
    QFETCH(QDate, today);
    QFETCH(QString, number);
    QFETCH(qint64, serial);
    TestDatabase t(SalaryFixture::payroll() + stored);
    const SalaryConfirmation::Result r = SalaryConfirmation::confirm(t.db(), input(t.db(), {"S1"}, today));
    QCOMPARE(r.number, number);
    QCOMPARE(r.serial, serial);
    QCOMPARE(t.db().scalar(R"(SELECT "流水号" FROM "工资支付表" WHERE "编号" = ?)", {number}).toLongLong(), serial);
}

void SalaryPaymentTest::confirmationWithoutCashOrLines()
{
    // S7 has no detail lines, so both lists are empty. The total must then be stored as 0 and not
    // Null, and the sheet still be marked, or it would stay open for payment.
    TestDatabase t(SalaryFixture::payroll()
                   + QStringLiteral(R"(INSERT INTO "工资单" ("工资单编号", "工资单类别编号", "审批通过", "审批日期", "财务处理"))"
                                    R"( VALUES ('S7', '01', 1, '2026-12-20', 0);)"));
    SalaryConfirmation::Input in = input(t.db(), {"S7"});
    SalaryConfirmation::confirm(t.db(), in);
    QCOMPARE(rows(t.db(), R"(SELECT "总金额" FROM "工资支付表")"), QStringList{"0"});
    QCOMPARE(t.count("工资支付入卡表"), 0);
    QCOMPARE(t.count("工资支付现金表"), 0);
    QCOMPARE(t.db().scalar(R"(SELECT "财务处理" FROM "工资单" WHERE "工资单编号" = 'S7')").toInt(), 1);
}

void SalaryPaymentTest::eachFailedStatementLeavesNothing()
{
    TestDatabase t(SalaryFixture::payroll());
    // Built once, outside the helper, so that its reads are not among the counted statements and
    // the attempts confirm the same lists.
    const SalaryConfirmation::Input in = input(t.db(), {"S1", "S2"});
    const QStringList before = sheetStates(t.db());
    const int statements = forEachFailingStatement(
        t.db(), [&] { SalaryConfirmation::confirm(t.db(), in); },
        [&] {
            QCOMPARE(t.count("工资支付表"), 0);
            QCOMPARE(t.count("工资支付入卡表"), 0);
            QCOMPARE(t.count("工资支付现金表"), 0);
            QCOMPARE(sheetStates(t.db()), before);
        });
    // Right, serial, number probe, head, two card and two cash lines, sheets.
    QCOMPARE(statements, 9);
}

void SalaryPaymentTest::sheetPaidByAnotherClientRefusesAll()
{
    TestDatabase t(SalaryFixture::payroll());
    const SalaryConfirmation::Input in = input(t.db(), {"S1", "S2"});
    // Pays S2 through a second connection after the lists were built, so the Input still treats it
    // as unpaid.
    t.secondClient()->exec(R"(UPDATE "工资单" SET "财务处理" = 1, "支付表编号" = 'other' WHERE "工资单编号" = 'S2')");
    try {
        SalaryConfirmation::confirm(t.db(), in);
        QFAIL("a paid sheet was paid again");
    } catch (const Refused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("工资单S2已不是待支付的工资单（可能已由他人支付），本次支付未保存"));
    }
    QCOMPARE(t.count("工资支付表"), 0);
    QCOMPARE(t.count("工资支付入卡表"), 0);
    // S1 could still have been paid by itself, but a confirmation is all or nothing, so it stays
    // unprocessed too.
    QCOMPARE(t.db().scalar(R"(SELECT "财务处理" FROM "工资单" WHERE "工资单编号" = 'S1')").toInt(), 0);
}

void SalaryPaymentTest::rightWithdrawnRefuses()
{
    TestDatabase t(SalaryFixture::payroll());
    const SalaryConfirmation::Input in = input(t.db(), {"S1"});
    // Removed after the lists were built: confirm has to check the right itself and not rely on an
    // earlier check by its caller.
    t.run(R"(DELETE FROM "专项审核权限表")");
    try {
        SalaryConfirmation::confirm(t.db(), in);
        QFAIL("confirmed without the right");
    } catch (const Refused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("你没有处理工资支付的权限"));
    }
    QCOMPARE(t.count("工资支付表"), 0);
}

// The second connection must see the first one's table and go on from serial 1 to 2. The last
// insert repeats that number with a trailing space, which must still count as the same number.
void SalaryPaymentTest::twoClientsTakeDifferentNumbers()
{
    TestDatabase t(SalaryFixture::payroll());
    std::unique_ptr<Database> other = t.secondClient();
    const SalaryConfirmation::Result first = SalaryConfirmation::confirm(t.db(), input(t.db(), {"S1"}));
    const SalaryConfirmation::Result second = SalaryConfirmation::confirm(*other, input(*other, {"S2"}));
    QCOMPARE(first.number, QStringLiteral("202612-00000001"));
    QCOMPARE(second.number, QStringLiteral("202612-00000002"));
    // The embedded schema refuses a number stored twice whatever the caller does.
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().exec(R"(INSERT INTO "工资支付表" ("编号") VALUES ('202612-00000002 '))"));
}

void SalaryPaymentTest::tablesOfTheYear()
{
    // The year is taken from 生成日期, with both edges covered. The table of 31 December carries a
    // time, 18:00, and would be lost if the upper bound were a comparison with the bare date
    // 2026-12-31.
    TestDatabase t(QStringLiteral(R"(INSERT INTO "工资支付表" ("编号", "流水号", "生成日期", "支付日期") VALUES
        ('202512-00000001', 1, '2025-12-31', '2025-12-31'),
        ('202601-00000002', 2, '2026-01-01', NULL),
        ('202612-00000003', 3, '2026-12-31 18:00:00', '2026-12-31'),
        ('202701-00000004', 4, '2027-01-01', '2027-01-01');)"));
    QStringList texts;
    for (const PaymentTable &p : SalarySheets::tablesOfYear(t.db(), 2026))
        texts << SalarySheets::tableText(p);
    QCOMPARE(texts, (QStringList{"202601-00000002  (生成日期：2026-01-01 支付日期：未支付",
                                 "202612-00000003  (生成日期：2026-12-31 支付日期：2026-12-31"}));
}

void SalaryPaymentTest::storedListsKeepTheirIds()
{
    // The IDs start at 5 and 8 so that a position in a list cannot pass for a stored ID. Both
    // tables are filtered by table number: T1 gets no cash line although one is stored for T2.
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "工资支付入卡表" ("ID", "支付表编号", "员工编号", "姓名", "卡号", "入卡金额") VALUES
    (5, 'T1', 'E1', '张三', 'X', 1234.5), (6, 'T2', 'E2', '李四', 'Y', 10);
INSERT INTO "工资支付现金表" ("ID", "支付表编号", "员工编号", "姓名", "金额") VALUES (8, 'T2', 'E2', '李四', 3);)"));
    const SalaryLists t1 = SalarySheets::storedLists(t.db(), "T1");
    QCOMPARE(t1.card.size(), 1);
    QCOMPARE(t1.card[0].id, 5);
    QCOMPARE(t1.card[0].amount.plainText(), QStringLiteral("1234.5"));
    QVERIFY(t1.cash.isEmpty());
    const SalaryLists t2 = SalarySheets::storedLists(t.db(), "T2");
    QCOMPARE(t2.cash.size(), 1);
    QCOMPARE(t2.cash[0].id, 8);
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(SalaryPaymentTest)
#include "SalaryPaymentTest.moc"
