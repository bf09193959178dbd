/*
 * These tests confirm a bonus payment against a fresh database and read the tables back to see
 * what was written. A test takes its input from input(), which lists the lines to pay for sheets
 * B1 and B2, may change banks or cards in those rows, and then calls BonusConfirmation::confirm().
 * A successful call writes one issue with its sheets and lines and dates the sheets as paid; cards
 * are stored only on request and only for payment by card. The other tests check that a refusal or
 * a failed statement leaves the tables as they were.
 */
#include "BonusConfirmation.h"
#include "BonusFixture.h"
#include "BonusPayment.h"
#include "Database.h"
#include "FailingStatements.h"
#include "QueryRows.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// The two dates differ so that a mix-up shows: the paid sheets are dated with Today, the issue
// record with Picked.
const QDate Today(2026, 12, 27);
const QDate Picked(2026, 12, 20);

// Each row comes back as one string with its columns joined by a bar and a database null written
// as NULL, so a test can compare a whole table at once. The number passed is the count of columns
// in the SELECT.
QStringList issues(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "发放编号", "流水号", "发放日期", "经办人", "支付方式" FROM "奖金出纳记录" ORDER BY "ID")"), 5);
}

QStringList issueSheets(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "发放编号", "奖金单编号" FROM "奖金出纳记录详细" ORDER BY "ID")"), 2);
}

QStringList issueLines(Database &db)
{
    // The 3 is the position of 金额 counted from 0; the tests expect that column with two decimals,
    // such as 1.00 for a stored 1.
    return queryRows(db,
                     QStringLiteral(R"(SELECT "发放编号", "员工编号", "姓名", "金额", "银行", "卡号" FROM "奖金出纳记录清单" ORDER BY "ID")"),
                6, 3);
}

QStringList paidDates(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "编号", "财务发放日期" FROM "奖金单" ORDER BY "编号")"), 2);
}

QStringList cards(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "ID", "员工编号", "银行", "卡号" FROM "银行卡设置" ORDER BY "ID")"), 4);
}

// The rows are read here, before confirm() runs, so they are a picture of the sheets at this
// moment. storeCards is left at its default, under which no card is stored.
BonusConfirmation::Input input(Database &db, const QString &method, const QStringList &sheets = {"B1", "B2"})
{
    BonusConfirmation::Input in;
    in.method = method;
    in.paymentDate = Picked;
    in.today = Today;
    in.handler = QStringLiteral("陈静");
    in.sheets = sheets;
    in.rows = BonusPayment(db).paymentList(sheets);
    return in;
}

// The stored cards of the fixture in order of ID. 陈静 has two, and the one with the lower ID, 3, is
// proposed for payment although it was inserted after 5.
const QStringList UntouchedCards{"3|0007|工商银行|6222000000000001", "5|0007|建设银行|6217000000000002",
                                 "7|1002|农业银行|6228000000000003"};

} // namespace

class BonusConfirmationTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheIssueAsListed();
    void storesTypedAndChangedCardsWhenAsked();
    void cashStoresNoCard();
    void bankOrCardLongerThanItsColumnIsRefused_data();
    void bankOrCardLongerThanItsColumnIsRefused();
    void serialRunsOnAcrossYearsAndPastTakenNumbers_data();
    void serialRunsOnAcrossYearsAndPastTakenNumbers();
    void sheetPaidByAnotherClientRollsBack();
    void failedStatementLeavesNothing();
};
NORVANE_TEST_CLASS_ON_BOTH_PATHS(BonusConfirmationTest)

void BonusConfirmationTest::writesTheIssueAsListed()
{
    TestDatabase t(BonusFixture::payableRun());
    BonusConfirmation::Input in = input(t.db(), BonusConfirmation::cardMethod());
    in.rows[3].card = QStringLiteral("6222'9"); // typed: a quote is stored as typed
    // A blank bank must reach the issue line as NULL, not as an empty text.
    in.rows[3].bank = QString();
    const BonusConfirmation::Result r = BonusConfirmation::confirm(t.db(), in);
    QCOMPARE(r.number, QStringLiteral("JF-2026-00000001"));
    QCOMPARE(r.serial, 1);
    QCOMPARE(issues(t.db()), QStringList{"JF-2026-00000001|1|2026-12-20|陈静|银行卡"});
    QCOMPARE(issueSheets(t.db()), (QStringList{"JF-2026-00000001|B1", "JF-2026-00000001|B2"}));
    // 陈静 is on both sheets and gets one line of 200.25 + 50.50 = 250.75. Employee 1002 keeps two
    // lines because the name is spelled in two ways, and both carry the same stored card. This
    // order also fixes the row numbers used in these tests: 0 is 陈静 and 3 is 赵敏.
    QCOMPARE(issueLines(t.db()), (QStringList{"JF-2026-00000001|0007|陈静|250.75|工商银行|6222000000000001",
                                              "JF-2026-00000001|1002|王海|1.00|农业银行|6228000000000003",
                                              "JF-2026-00000001|1002|王海涛|100.10|农业银行|6228000000000003",
                                              "JF-2026-00000001|1005|赵敏|30.00|NULL|6222'9"}));
    // The sheets carry the day of confirmation, the issue the day picked.
    QCOMPARE(paidDates(t.db()), (QStringList{"B1|2026-12-27", "B2|2026-12-27"}));
    QCOMPARE(cards(t.db()), UntouchedCards); // not asked to store
    // Once dated as paid, neither sheet is offered for payment again.
    QVERIFY(BonusPayment(t.db()).payableSheets().isEmpty());
}

void BonusConfirmationTest::storesTypedAndChangedCardsWhenAsked()
{
    TestDatabase t(BonusFixture::payableRun());
    BonusConfirmation::Input in = input(t.db(), BonusConfirmation::cardMethod());
    // The edits are made through the payment list and its rows are put back into the input, so
    // confirm() gets them as the list holds them afterwards.
    BonusPaymentList list;
    list.setRows(in.rows);
    list.setCard(0, QStringLiteral("6222'0000000009")); // 陈静's proposed card retyped
    list.setBank(3, QString());                          // 赵敏 has none: a blank bank
    list.setCard(3, QStringLiteral("6230000000000004"));
    in.rows = list.rows();
    // With this set, the changed card of 陈静 replaces the number in row 3 and leaves the other card
    // in row 5 alone. 赵敏 had no card and gets a new row, 8, the next ID after 7.
    in.storeCards = true;
    BonusConfirmation::confirm(t.db(), in);
    // The blank bank is stored as the server's driver binds it: NULL.
    QCOMPARE(cards(t.db()), (QStringList{"3|0007|工商银行|6222'0000000009", "5|0007|建设银行|6217000000000002",
                                         "7|1002|农业银行|6228000000000003", "8|1005|NULL|6230000000000004"}));
    QCOMPARE(issueLines(t.db()).last(), QStringLiteral("JF-2026-00000001|1005|赵敏|30.00|NULL|6230000000000004"));
}

void BonusConfirmationTest::cashStoresNoCard()
{
    TestDatabase t(BonusFixture::payableRun());
    BonusConfirmation::Input in = input(t.db(), BonusConfirmation::cashMethod());
    // Storing is asked for and 赵敏 has a card typed in, yet with cash as the method the card table
    // must stay as it was. The issue lines still record bank and card.
    in.storeCards = true;
    in.rows[3].card = QStringLiteral("6230000000000004");
    BonusConfirmation::confirm(t.db(), in);
    QCOMPARE(cards(t.db()), UntouchedCards);
    QCOMPARE(issues(t.db()), QStringList{"JF-2026-00000001|1|2026-12-20|陈静|现金"});
    QCOMPARE(issueLines(t.db()).first(), QStringLiteral("JF-2026-00000001|0007|陈静|250.75|工商银行|6222000000000001"));
}

void BonusConfirmationTest::bankOrCardLongerThanItsColumnIsRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("bank"); // else the card
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString card = BonusConfirmation::cardMethod(), cash = BonusConfirmation::cashMethod();
    // Each text is one character over its limit, 51 against 50 for a card and 101 against 100 for
    // a bank. The message names the employee, the limit and the present length.
    QTest::newRow("card, stored too") << card << false << QStringLiteral("6").repeated(51)
                                      << "赵敏的卡号不能超过50个字符（现有51个）";
    QTest::newRow("bank") << card << true << QStringLiteral("银").repeated(101) << "赵敏的银行不能超过100个字符（现有101个）";
    // Paid in cash, the lines still carry the bank and card.
    QTest::newRow("cash") << cash << false << QStringLiteral("6").repeated(51) << "赵敏的卡号不能超过50个字符（现有51个）";
}

void BonusConfirmationTest::bankOrCardLongerThanItsColumnIsRefused()
{
    QFETCH(QString, method);
    QFETCH(bool, bank);
    QFETCH(QString, text);
    TestDatabase t(BonusFixture::payableRun());
    BonusConfirmation::Input in = input(t.db(), method);
    BonusPaymentList list;
    list.setRows(in.rows);
    if (bank)
        list.setBank(3, text);
    else
        list.setCard(3, text);
    in.rows = list.rows();
    in.storeCards = true;
    try {
        BonusConfirmation::confirm(t.db(), in);
        // Reached only if confirm() did not throw. QFAIL ends the test at once, so the checks
        // below run only after a refusal.
        QFAIL("a text longer than its column was written");
    } catch (const Refused &refused) {
        QTEST(refused.message(), "message");
    }
    // The refusal must come without a trace: no issue, no lines, both sheets still unpaid and the
    // cards unchanged.
    QCOMPARE(t.count(QStringLiteral("奖金出纳记录")), 0);
    QCOMPARE(t.count(QStringLiteral("奖金出纳记录清单")), 0);
    QCOMPARE(paidDates(t.db()), (QStringList{"B1|NULL", "B2|NULL"}));
    QCOMPARE(cards(t.db()), UntouchedCards);
}

void BonusConfirmationTest::serialRunsOnAcrossYearsAndPastTakenNumbers_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("serial");
    // The serial does not start again with a new year: the highest one stored is 6, so the next is
    // 7, and only the year in the number changes.
    QTest::newRow("issues of last year") << R"(('JF-2025-00000006', 6), ('JF-2024-00000002', 2))"
                                         << "JF-2026-00000007" << 7;
    // The highest serial is 2, so 3 is tried first. Numbers 3 and 4 are both taken, the latter by
    // a row without a serial, so the issue gets 5, and its serial follows the number.
    QTest::newRow("the next number taken") << R"(('JF-2026-00000003', 2), ('JF-2026-00000004', NULL))"
                                           << "JF-2026-00000005" << 5;
    // The row has no serial, so counting starts at 1. That number is taken when letter case is
    // ignored, which leads to 2.
    QTest::newRow("taken in another letter case") << R"(('jf-2026-00000001', NULL))" << "JF-2026-00000002" << 2;
}

void BonusConfirmationTest::serialRunsOnAcrossYearsAndPastTakenNumbers()
{
    QFETCH(QString, earlier);
    QFETCH(QString, number);
    QFETCH(int, serial);
    // The data column holds finished SQL value tuples, which are joined to the INSERT and closed
    // with a semicolon.
    TestDatabase t(BonusFixture::payableRun() + QStringLiteral(R"(INSERT INTO "奖金出纳记录" ("发放编号", "流水号") VALUES )")
                   + earlier + u';');
    const BonusConfirmation::Result r = BonusConfirmation::confirm(t.db(), input(t.db(), BonusConfirmation::cashMethod()));
    QCOMPARE(r.number, number);
    QCOMPARE(r.serial, serial);
    // Reads the serial back by the new number, to show that the stored row agrees with the
    // returned result.
    QCOMPARE(t.db().scalar(QStringLiteral(R"(SELECT "流水号" FROM "奖金出纳记录" WHERE "发放编号" = ?)"), {number}).toInt(),
             serial);
}

void BonusConfirmationTest::sheetPaidByAnotherClientRollsBack()
{
    TestDatabase t(BonusFixture::payableRun());
    const BonusConfirmation::Input in = input(t.db(), BonusConfirmation::cardMethod());
    // This has to come after the input was read and before confirm(): the list still has B2 as
    // payable while the database already has it paid.
    t.secondClient()->exec(QStringLiteral(R"(UPDATE "奖金单" SET "财务发放日期" = '2026-12-26' WHERE "编号" = 'B2')"));
    try {
        BonusConfirmation::confirm(t.db(), in);
        QFAIL("a sheet paid meanwhile was paid again");
    } catch (const Refused &refused) {
        QCOMPARE(refused.message(),
                 QStringLiteral("奖金单B2已不是待支付状态（可能已由他人支付），本次支付未保存，请重新选择"));
    }
    QCOMPARE(t.count(QStringLiteral("奖金出纳记录")), 0);
    QCOMPARE(t.count(QStringLiteral("奖金出纳记录详细")), 0);
    QCOMPARE(t.count(QStringLiteral("奖金出纳记录清单")), 0);
    // B1 was still payable but must end without a date, since one paid sheet refuses the whole
    // payment. B2 keeps the date that the other client wrote.
    QCOMPARE(paidDates(t.db()), (QStringList{"B1|NULL", "B2|2026-12-26"}));
}

void BonusConfirmationTest::failedStatementLeavesNothing()
{
    TestDatabase t(BonusFixture::payableRun());
    BonusConfirmation::Input in = input(t.db(), BonusConfirmation::cardMethod());
    BonusPaymentList list;
    list.setRows(in.rows);
    // One card replaces a stored one and the other is new, so statements that change a card and
    // that add one are both among those made to fail.
    list.setCard(0, QStringLiteral("6222000000000009"));
    list.setCard(3, QStringLiteral("6230000000000004"));
    in.rows = list.rows();
    in.storeCards = true;
    // Runs the confirmation again and again with a different statement failing, and calls the
    // second function to check the tables after a failure. It returns how many statements were
    // tried.
    const int statements = forEachFailingStatement(
        t.db(), [&] { BonusConfirmation::confirm(t.db(), in); },
        [&] {
            // Tables written early in the confirmation are checked along with the late ones, so a
            // part left behind by any failing step is found.
            QCOMPARE(t.count(QStringLiteral("奖金出纳记录")), 0);
            QCOMPARE(t.count(QStringLiteral("奖金出纳记录详细")), 0);
            QCOMPARE(t.count(QStringLiteral("奖金出纳记录清单")), 0);
            QCOMPARE(paidDates(t.db()), (QStringList{"B1|NULL", "B2|NULL"}));
            QCOMPARE(cards(t.db()), UntouchedCards);
        });
    // Two cards, the number's reads, the issue, two sheets with their updates, four lines.
    QVERIFY(statements > 10);
    // The confirmation does go through in the end, and its four lines are there once: the failed
    // attempts added none.
    QCOMPARE(t.count(QStringLiteral("奖金出纳记录清单")), 4);
}

#include "BonusConfirmationTest.moc"
