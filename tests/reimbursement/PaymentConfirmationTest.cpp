/*
 * Confirms the payment of ticked forms on a test database and compares what is stored afterwards:
 * a sheet with its number, one line per ticked form, the payment marks on the forms and the sheet
 * number on contract records. Tests create the stored rows with payable, pass matching list
 * entries through input to PaymentConfirmation::confirm, and read the tables back as joined text.
 * The method decides the number's prefix, the sheet's date and the payee columns of the lines. A
 * refusal or a failing statement has to leave the tables as they were.
 */
#include "Database.h"
#include "FailingStatements.h"
#include "FormFixture.h"
#include "PaymentConfirmation.h"
#include "QueryRows.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

using FormFixture::payable;

// Lets PaymentMethod be a column of the test data tables. The macro specialises a Qt template, so
// it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PaymentMethod)

namespace {

// The two times lie on different days, so a stored date shows its source: 27 December is the
// moment of confirmation, 20 December the payment date chosen for the sheet.
const QDateTime Now(QDate(2026, 12, 27), QTime(15, 20, 5));
const QDateTime Picked(QDate(2026, 12, 20), QTime(9, 30));

// A form as its list shows it; the amounts are the list's, the payee columns filled
// with the texts given or left empty.
PayableForm listed(qint64 id, const QString &number, const QString &voucher, qint64 amount, qint64 tax,
                   const QString &type = QStringLiteral("日常报销"))
{
    // The amount is given in whole yuan but the tax in Money's units, 10000 to the yuan. With 120
    // and 55000 the form comes to 120 + 5.50 = 125.50, the figure its line shows.
    PayableForm f;
    f.id = id;
    f.number = number;
    f.type = type;
    f.voucherNumber = voucher;
    f.amount = Money::fromYuan(amount);
    f.tax = Money::fromUnits(tax);
    return f;
}

PayableForm withPayee(PayableForm f)
{
    // Fills the card columns and the payee columns together, so a method that read the wrong set
    // would put a wrong text in its line instead of NULL.
    f.claimant = QStringLiteral("王芳");
    f.cardBank = QStringLiteral("工商银行");
    f.cardKind = QStringLiteral("借记卡");
    f.cardNumber = QStringLiteral("6222020200011234");
    f.payee = QStringLiteral("华东物业设备公司");
    f.payeeBank = QStringLiteral("建设银行徐汇支行");
    f.payeeAccount = QStringLiteral("31001520300050012345");
    return f;
}

PaymentConfirmation::Input input(PaymentMethod method, QList<PayableForm> forms)
{
    // The values follow the order of Input's members: method, payment date, current time,
    // operator, forms. Tests that need another date or operator overwrite that field afterwards.
    return {method, Picked, Now, QStringLiteral("李明"), std::move(forms)};
}

QStringList heads(Database &db)
{
    // Rows come in key order with their columns joined by bars. The 6 is the number of columns and
    // the 5 the zero-based place of 金额, which is compared with two decimals.
    return queryRows(db,
                     QStringLiteral(R"(SELECT "报销支付单编号", "流水号", "支付日期", "确认人", "支付方式", "金额")"
                               R"( FROM "报销支付确认单" ORDER BY "ID")"),
                6, 5);
}

QStringList lines(Database &db)
{
    // NULL is spelled out in the result, so an empty text stored where NULL belongs fails the
    // comparison.
    return queryRows(db,
                     QStringLiteral(R"(SELECT "报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "单位", "支票号码", "用途", "金额")"
                               R"( FROM "报销支付确认清单" ORDER BY "ID")"),
                9, 8);
}

// Each form's 报销支付单编号 and 财务支付确认日期, by key.
QStringList payments(Database &db)
{
    return queryRows(db,
                     QStringLiteral(R"(SELECT "报销单ID", "报销支付单编号", "财务支付确认日期" FROM "报销单表" ORDER BY "报销单ID")"),
                3);
}

QStringList contracts(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "凭证编号", "支付确认单编号" FROM "合同付款记录" ORDER BY "ID")"), 2);
}

// A contract form with its two contract records, an ordinary form whose number a
// contract record happens to hold, and a form whose allocation sheet generated two.
QString paymentRun()
{
    // The voucher argument goes into the SQL as written, hence the quotes inside the string and
    // the bare NULL. FT01 hangs on form 12 and generated forms 20 and 21; FT02 hangs on form 30
    // and generated form 22. HT099 is a contract record whose number no form here carries.
    return payable(10, "HT010", "'o202612000001'", "1", "合同付款") + payable(11, "BX011", "'o202612000002'", "2")
        + payable(12, "BX012", "'o202612000003'", "3")
        + payable(20, "FT-G1", "NULL", "NULL", "分摊自动生成") + payable(21, "FT-G2", "NULL", "NULL", "分摊自动生成")
        + payable(22, "FT-G3", "NULL", "NULL", "分摊自动生成") + payable(30, "BX030")
        + QStringLiteral(R"(INSERT INTO "合同付款记录" ("合同编号", "凭证编号") VALUES ('C-1', 'HT010'), ('C-1', 'HT010'),)"
                         R"( ('C-2', 'BX011'), ('C-3', 'HT099');)"
                         R"(INSERT INTO "分摊单表" ("分摊单编号", "报销单ID") VALUES ('FT01', 12), ('FT02', 30);)"
                         R"(INSERT INTO "分摊单明细表" ("分摊单编号", "报销单编号") VALUES ('FT01', 'FT-G1'), ('FT01', 'FT-G2'),)"
                         R"( ('FT02', 'FT-G3');)");
}

QList<PayableForm> paymentRunForms()
{
    // Forms 10, 11 and 12 are ticked and form 30 is not. With tax they come to 100.00, 20.50 and
    // 7.00.
    return {listed(10, "HT010", "o202612000001", 100, 0, QStringLiteral("合同付款")),
            listed(11, "BX011", "o202612000002", 20, 5000), listed(12, "BX012", "o202612000003", 7, 0)};
}

} // namespace

class PaymentConfirmationTest : public QObject {
    Q_OBJECT
private slots:
    void sheetAndLinesPerMethod_data();
    void sheetAndLinesPerMethod();
    void serialPerMethodAndYear_data();
    void serialPerMethodAndYear();
    void contractsAndAllocatedFormsArePaidAlong();
    void formTakenAwayRefusesTheWhole_data();
    void formTakenAwayRefusesTheWhole();
    void failedStatementLeavesNothing();
    void nothingTickedUsesNoNumber();
};

void PaymentConfirmationTest::sheetAndLinesPerMethod_data()
{
    // The two forms come to 125.50 and 11.00, so the heads show 136.50. A cash line names the
    // claimant with card bank and card number, a cheque line only the payee, and an online line
    // the payee with bank and account.
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("lines");

    // The second form has no claimant or payee: NULL, as the server's driver binds it.
    QTest::newRow("cash") << PaymentMethod::Cash << "李明"
                          << "现金-2026-00001|1|2026-12-20 09:30:00|李明|现金|136.50"
                          << QStringList{"现金-2026-00001|o202612000001|工商银行|6222020200011234|王芳|NULL|NULL|NULL|125.50",
                                         "现金-2026-00001|o202612000002|NULL|NULL|NULL|NULL|NULL|NULL|11.00"};
    // A cheque is dated when it is confirmed; the picker chose only the year.
    QTest::newRow("cheque") << PaymentMethod::Cheque << "李明"
                            << "支票-2026-00001|1|2026-12-27 15:20:05|李明|支票|136.50"
                            << QStringList{"支票-2026-00001|o202612000001|NULL|NULL|NULL|华东物业设备公司|NULL|NULL|125.50",
                                           "支票-2026-00001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|11.00"};
    QTest::newRow("online") << PaymentMethod::Online << "李明"
                            << "网上银行-2026-00001|1|2026-12-20 09:30:00|李明|网上银行|136.50"
                            << QStringList{"网上银行-2026-00001|o202612000001|建设银行徐汇支行|31001520300050012345|NULL|"
                                           "华东物业设备公司|NULL|NULL|125.50",
                                           "网上银行-2026-00001|o202612000002|NULL|NULL|NULL|NULL|NULL|NULL|11.00"};
    // The operator's name is stored as given, also for this one; the lines are those of an
    // ordinary cash payment.
    QTest::newRow("the super-user's own name") << PaymentMethod::Cash << "系统管理员"
                                               << "现金-2026-00001|1|2026-12-20 09:30:00|系统管理员|现金|136.50"
                                               << QStringList{"现金-2026-00001|o202612000001|工商银行|6222020200011234|王芳|NULL|NULL|NULL|125.50",
                                                              "现金-2026-00001|o202612000002|NULL|NULL|NULL|NULL|NULL|NULL|11.00"};
}

void PaymentConfirmationTest::sheetAndLinesPerMethod()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, operatorName);
    // No amounts or payees are passed to payable. Those expected in the lines come from the list
    // entries below, which confirm receives as its input.
    TestDatabase t(payable(10, "BX010", "'o202612000001'", "1") + payable(11, "BX011"));
    // The second form as a cheque list may show it: no voucher yet, no payee.
    const QList<PayableForm> forms{withPayee(listed(10, "BX010", "o202612000001", 120, 55000)),
                                   listed(11, "BX011", method == PaymentMethod::Cheque ? "" : "o202612000002", 11, 0)};
    PaymentConfirmation::Input in = input(method, forms);
    in.operatorName = operatorName;

    const PaymentConfirmation::Result r = PaymentConfirmation::confirm(t.db(), in);
    QFETCH(QString, head);
    // This comparison also proves that there is exactly one sheet, which the call of first()
    // further down relies on.
    QCOMPARE(heads(t.db()), QStringList{head});
    // QTEST fetches the expected column by its name. A QFETCH variable called lines would hide the
    // function of that name, which is needed here.
    QTEST(lines(t.db()), "lines");
    QCOMPARE(r.sheetNumber, heads(t.db()).first().section(u'|', 0, 0));
    QCOMPARE(r.serial, 1);
    QCOMPARE(r.amount.toString(2), QStringLiteral("136.50"));
    QCOMPARE(r.lines, 2);
    // The forms are paid today, whatever the payment date.
    const QString sheet = r.sheetNumber;
    QCOMPARE(payments(t.db()), (QStringList{"10|" + sheet + "|2026-12-27", "11|" + sheet + "|2026-12-27"}));
}

void PaymentConfirmationTest::serialPerMethodAndYear_data()
{
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QDateTime>("paymentDate");
    QTest::addColumn<QString>("number");

    // Writes a sheet with its number, serial, date and method set independently, so a row can hold
    // a number that does not match its own date. The last arg call fills %3 with the day and %4
    // with the method, in that order.
    const auto sheet = [](const QString &number, int serial, const QString &method, const QString &day) {
        return QStringLiteral(R"(INSERT INTO "报销支付确认单" ("报销支付单编号", "流水号", "支付日期", "支付方式", "金额"))"
                              R"( VALUES ('%1', %2, '%3', '%4', 0);)")
            .arg(number)
            .arg(serial)
            .arg(day, method);
    };
    // The cash sheets of 2026 reach serial 7, the last one dated in the final second of the year.
    // Serial 40 of 2025 and serial 50, dated at the first instant of 2027, lie just outside and
    // must not count, so the next number for 2026 is 00008.
    const QString cashUpTo7 = sheet("现金-2026-00006", 6, "现金", "2026-01-02 09:00:00")
        + sheet("现金-2026-00007", 7, "现金", "2026-12-31 23:59:59") + sheet("现金-2025-00040", 40, "现金", "2025-12-31 10:00:00")
        + sheet("现金-2027-00050", 50, "现金", "2027-01-01 00:00:00");
    QTest::newRow("within the method's year") << cashUpTo7 << PaymentMethod::Cash << Picked << "现金-2026-00008";
    QTest::newRow("the first cheque sheet of the year") << cashUpTo7 << PaymentMethod::Cheque << Picked
                                                        << "支票-2026-00001";
    QTest::newRow("the first online sheet of the year") << cashUpTo7 << PaymentMethod::Online << Picked
                                                        << "网上银行-2026-00001";
    QTest::newRow("a payment date in another year")
        << cashUpTo7 << PaymentMethod::Cash << QDateTime(QDate(2025, 12, 30), QTime(11, 0)) << "现金-2025-00041";
    // A sheet dated in another year holds the next number of this one.
    QTest::newRow("a taken number is skipped")
        << cashUpTo7 + sheet("现金-2026-00008", 3, "现金", "2025-06-01 10:00:00") << PaymentMethod::Cash << Picked
        << "现金-2026-00009";
    // Five digits are a minimum width: 99999 + 1 becomes 100000, neither cut nor wrapped.
    QTest::newRow("a serial of six digits is written whole")
        << sheet("支票-2026-99999", 99999, "支票", "2026-05-01 10:00:00") << PaymentMethod::Cheque << Picked
        << "支票-2026-100000";
}

void PaymentConfirmationTest::serialPerMethodAndYear()
{
    QFETCH(QString, sheets);
    QFETCH(PaymentMethod, method);
    QFETCH(QDateTime, paymentDate);
    QFETCH(QString, number);
    TestDatabase t(sheets + payable(10, "BX010", "'o202612000001'", "1"));
    PaymentConfirmation::Input in = input(method, {listed(10, "BX010", "o202612000001", 5, 0)});
    // The year of this date selects the series: with 2025-12-30 the highest cash serial is 40, and
    // the sheet becomes 现金-2025-00041 although the confirmation happens in 2026.
    in.paymentDate = paymentDate;

    const PaymentConfirmation::Result r = PaymentConfirmation::confirm(t.db(), in);
    QCOMPARE(r.sheetNumber, number);
    // The part after the second hyphen is the serial with leading zeros, so 现金-2026-00008 gives 8.
    // After a skipped number the serial has to move along too: 现金-2026-00009 goes with 9.
    QCOMPARE(r.serial, number.section(u'-', 2).toLongLong());
    // The stored serial must agree with the number as well, because later sheets are counted from
    // it.
    QCOMPARE(t.db().scalar(QStringLiteral(R"(SELECT "流水号" FROM "报销支付确认单" WHERE "报销支付单编号" = ?)"), {number})
                 .toLongLong(),
             r.serial);
    QCOMPARE(payments(t.db()), (QStringList{"10|" + number + "|2026-12-27"}));
}

void PaymentConfirmationTest::contractsAndAllocatedFormsArePaidAlong()
{
    TestDatabase t(paymentRun());
    const PaymentConfirmation::Result r =
        PaymentConfirmation::confirm(t.db(), input(PaymentMethod::Cash, paymentRunForms()));

    QCOMPARE(r.sheetNumber, QStringLiteral("现金-2026-00001"));
    QCOMPARE(r.lines, 3);
    QCOMPARE(lines(t.db()).size(), 3);
    // 100.00 + 20.50 + 7.00. The generated forms 20 and 21 add nothing to the amount, as they add
    // no line.
    QCOMPARE(r.amount.toString(2), QStringLiteral("127.50"));
    // Only the contract form's records, found by its form number.
    QCOMPARE(contracts(t.db()),
             (QStringList{"HT010|现金-2026-00001", "HT010|现金-2026-00001", "BX011|NULL", "HT099|NULL"}));
    // The forms FT01 generated are paid with its source form, without a line or a
    // voucher; FT02's source was not ticked.
    QCOMPARE(payments(t.db()),
             (QStringList{"10|现金-2026-00001|2026-12-27", "11|现金-2026-00001|2026-12-27", "12|现金-2026-00001|2026-12-27",
                          "20|现金-2026-00001|2026-12-27", "21|现金-2026-00001|2026-12-27", "22|NULL|NULL", "30|NULL|NULL"}));
    QCOMPARE(t.db().scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销单表" WHERE "报销单ID" IN (20, 21) AND "凭证编号" IS NULL)"))
                 .toInt(),
             2);
}

void PaymentConfirmationTest::formTakenAwayRefusesTheWhole_data()
{
    // The shared fixture supplies the rows and the column named how, which the test fetches and
    // turns into the statement it runs.
    FormFixture::takenAwayCases();
}

void PaymentConfirmationTest::formTakenAwayRefusesTheWhole()
{
    QFETCH(QString, how);
    TestDatabase t(paymentRun());
    // Between the list and the confirmation, from another workstation.
    t.secondClient()->exec(FormFixture::takenAway(how), {11});
    // Taken after the other client's change, so the later comparison shows that the refused
    // confirmation altered nothing beyond it. Form 11 stands between two forms that are still
    // payable, and a partial payment of 10 or 12 would show up.
    const QStringList taken = payments(t.db());

    try {
        PaymentConfirmation::confirm(t.db(), input(PaymentMethod::Cash, paymentRunForms()));
        QFAIL("the confirmation was not refused");
    } catch (const Refused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("报销单BX011已被支付、退回或作废，请刷新后重试"));
    }
    QCOMPARE(t.count(QStringLiteral("报销支付确认单")), 0);
    QCOMPARE(t.count(QStringLiteral("报销支付确认清单")), 0);
    QCOMPARE(payments(t.db()), taken);
    QCOMPARE(contracts(t.db()), (QStringList{"HT010|NULL", "HT010|NULL", "BX011|NULL", "HT099|NULL"}));
}

void PaymentConfirmationTest::failedStatementLeavesNothing()
{
    TestDatabase t(paymentRun());
    const QStringList before = payments(t.db());
    // The first function is the work under test, the second the check that runs after a failed
    // attempt. It looks at the four places the confirmation writes to, so a half-finished payment
    // in one of them is caught.
    const int statements = forEachFailingStatement(
        t.db(), [&] { PaymentConfirmation::confirm(t.db(), input(PaymentMethod::Cash, paymentRunForms())); },
        [&] {
            QCOMPARE(t.count(QStringLiteral("报销支付确认单")), 0);
            QCOMPARE(t.count(QStringLiteral("报销支付确认清单")), 0);
            QCOMPARE(payments(t.db()), before);
            QCOMPARE(contracts(t.db()), (QStringList{"HT010|NULL", "HT010|NULL", "BX011|NULL", "HT099|NULL"}));
        });
    // Number, head, three lines, contracts, forms, allocations: each failed once.
    QVERIFY(statements > 7);
    // Three lines and not more: the final attempt went through once, and the failed ones before it
    // left none behind.
    QCOMPARE(t.count(QStringLiteral("报销支付确认清单")), 3);
}

void PaymentConfirmationTest::nothingTickedUsesNoNumber()
{
    TestDatabase t(payable(10, "BX010", "'o202612000001'", "1"));
    try {
        // No forms at all are passed. The refusal has to come before a sheet is written, which the
        // count below confirms.
        PaymentConfirmation::confirm(t.db(), input(PaymentMethod::Cash, {}));
        QFAIL("an empty confirmation was not refused");
    } catch (const Refused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("请先选择要支付的凭证"));
    }
    QCOMPARE(t.count(QStringLiteral("报销支付确认单")), 0);
    const PaymentConfirmation::Result r =
        PaymentConfirmation::confirm(t.db(), input(PaymentMethod::Cash, {listed(10, "BX010", "o202612000001", 5, 0)}));
    // The first real confirmation still gets 00001, so the refused one left no gap in the series.
    QCOMPARE(r.sheetNumber, QStringLiteral("现金-2026-00001"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(PaymentConfirmationTest)

#include "PaymentConfirmationTest.moc"
