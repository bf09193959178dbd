/*
 * Runs VoucherNumbering::number on small databases and checks which voucher numbers and serials it
 * gives to payable forms. The fixture functions build the row text, TestDatabase loads it, and the
 * helpers returned and storedVouchers turn the call's result and the table's content into
 * comparable strings. A second client changes forms behind the list's back, to show that the run
 * goes by the stored state. The last test cuts the run at one statement after another and expects
 * no partly numbered forms.
 */
#include "Database.h"
#include "FailingStatements.h"
#include "FormFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "VoucherNumbering.h"

#include <QTest>

using FormFixture::payable;

namespace {

// A fixed time keeps the expected numbers constant: the 202612 after the "o" in them is this year
// and month.
const QDateTime December(QDate(2026, 12, 27), QTime(10, 15));

// Three payable forms without a number, keys 10 to 12.
QString threeUnnumbered()
{
    return payable(10, "BX010") + payable(11, "BX011") + payable(12, "BX012");
}

// Each form's stored voucher number and serial as "number/serial", "-" for NULL.
QStringList storedVouchers(Database &db, const QList<qint64> &ids)
{
    QStringList out;
    for (qint64 id : ids) {
        // Read one form at a time, so the result follows the order of ids and not that of the
        // table.
        QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "凭证编号", "凭证流水号" FROM "报销单表" WHERE "报销单ID" = ?)"), {id});
        q.next();
        // NULL is asked for first, because toString() gives an empty text for it and a NULL could
        // not be told from a stored empty number.
        out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString()) + u'/'
                + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
    }
    return out;
}

QStringList returned(const QList<VoucherNumbering::Numbered> &numbered)
{
    QStringList out;
    // After the colon the text has the same form as in storedVouchers, so one expected list serves
    // both checks.
    for (const VoucherNumbering::Numbered &n : numbered)
        out << QString::number(n.formId) + u':' + n.number + u'/' + QString::number(n.serial);
    return out;
}

} // namespace

class VoucherNumberingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot once for each row added by the slot of the same name ending in _data.
    void numbersInGridOrder_data();
    void numbersInGridOrder();
    void formNumberedMeanwhileKeepsItsNumber();
    void formNoLongerPayableRefusesTheRun_data();
    void formNoLongerPayableRefusesTheRun();
    void failedStatementLeavesNothing();
};

void VoucherNumberingTest::numbersInGridOrder_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("numbered");

    const QString upTo41 = FormFixture::paid(1, "BX001", "o202611000041", 41);
    // The greatest stored serial is 41, so the ids 12, 10, 11 get 42, 43, 44 in just that order,
    // not by key.
    QTest::newRow("after the greatest serial, in grid order")
        << upTo41 + threeUnnumbered() << QList<qint64>{12, 10, 11} << December
        << QStringList{"12:o202612000042/42", "10:o202612000043/43", "11:o202612000044/44"};
    QTest::newRow("the first ever") << threeUnnumbered() << QList<qint64>{11} << December
                                    << QStringList{"11:o202612000001/1"};
    // Only the month part moves to 202701; the serial goes from 41 to 42 and does not start again
    // at 1.
    QTest::newRow("a new month keeps the serial running")
        << upTo41 + threeUnnumbered() << QList<qint64>{10, 11} << QDateTime(QDate(2027, 1, 2), QTime(8, 0))
        << QStringList{"10:o202701000042/42", "11:o202701000043/43"};
    // Every number is checked, not only the first: 43 and 45 are held by numbers
    // stored without a serial.
    QTest::newRow("taken numbers are skipped")
        << upTo41 + threeUnnumbered() + FormFixture::paid(2, "BX002", "o202612000043", 0)
               + FormFixture::paid(3, "BX003", "o202612000045", 0)
        << QList<qint64>{10, 11, 12} << December
        << QStringList{"10:o202612000042/42", "11:o202612000044/44", "12:o202612000046/46"};
    // Shorter serials are padded to six digits. 999999 + 1 needs seven, so the number grows by one
    // character instead of losing a digit.
    QTest::newRow("a serial of seven digits is written whole")
        << FormFixture::paid(1, "BX001", "o202611999999", 999999) + threeUnnumbered() << QList<qint64>{10} << December
        << QStringList{"10:o2026121000000/1000000"};
    // Form 13 stands between the two others and comes back with its own 40, so form 11 follows
    // form 10 directly: 42, then 43.
    QTest::newRow("a numbered form keeps its number and takes no serial")
        << upTo41 + threeUnnumbered() + payable(13, "BX013", "'o202612000040'", "40")
        << QList<qint64>{10, 13, 11} << December
        << QStringList{"10:o202612000042/42", "13:o202612000040/40", "11:o202612000043/43"};
    QTest::newRow("an empty number is no number")
        << upTo41 + payable(13, "BX013", "''") << QList<qint64>{13} << December << QStringList{"13:o202612000042/42"};
}

void VoucherNumberingTest::numbersInGridOrder()
{
    QFETCH(QString, rows);
    QFETCH(QList<qint64>, ids);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, numbered);
    TestDatabase t(rows);

    QCOMPARE(returned(VoucherNumbering::number(t.db(), ids, now)), numbered);
    QStringList stored;
    // Cuts off the form key: "12:o202612000042/42" becomes "o202612000042/42", which is what
    // storedVouchers gives for that form.
    for (QString n : numbered)
        stored << n.section(u':', 1);
    QCOMPARE(storedVouchers(t.db(), ids), stored);
}

void VoucherNumberingTest::formNumberedMeanwhileKeepsItsNumber()
{
    TestDatabase t(FormFixture::paid(1, "BX001", "o202611000041", 41) + threeUnnumbered());
    // Another cashier numbers the middle form after this list was read.
    t.secondClient()->exec(
        QStringLiteral(R"(UPDATE "报销单表" SET "凭证编号" = 'o202612000042', "凭证流水号" = 42 WHERE "报销单ID" = 11)"));

    // Form 11 holds serial 42 by now, so form 10 starts at 43 and form 12 gets 44.
    QCOMPARE(returned(VoucherNumbering::number(t.db(), {10, 11, 12}, December)),
             (QStringList{"10:o202612000043/43", "11:o202612000042/42", "12:o202612000044/44"}));
}

void VoucherNumberingTest::formNoLongerPayableRefusesTheRun_data()
{
    FormFixture::takenAwayCases();
}

void VoucherNumberingTest::formNoLongerPayableRefusesTheRun()
{
    QFETCH(QString, how);
    TestDatabase t(threeUnnumbered());
    // The last form of the list is taken away, so the check at the end also shows that the two
    // before it were left without a number.
    t.secondClient()->exec(FormFixture::takenAway(how), {12});

    try {
        VoucherNumbering::number(t.db(), {10, 11, 12}, December);
        QFAIL("the run was not refused");
    } catch (const Refused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("报销单BX012已被支付、退回或作废，请刷新后重试"));
    }
    QCOMPARE(storedVouchers(t.db(), {10, 11, 12}), (QStringList{"-/-", "-/-", "-/-"}));
}

void VoucherNumberingTest::failedStatementLeavesNothing()
{
    // Each statement of the run fails in turn until the run gets through.
    TestDatabase t(threeUnnumbered() + payable(13, "BX013", "'o202612000005'", "5"));
    const int statements = forEachFailingStatement(
        t.db(), [&] { VoucherNumbering::number(t.db(), {10, 13, 11, 12}, December); },
        [&] {
            // Form 13 had its number before the run and must still have it after a failure.
            QCOMPARE(storedVouchers(t.db(), {10, 11, 12, 13}),
                     (QStringList{"-/-", "-/-", "-/-", "o202612000005/5"}));
        });
    // The failed attempts used up no serials: after the stored 5, forms 10, 11 and 12 get 6, 7 and
    // 8.
    QCOMPARE(storedVouchers(t.db(), {10, 11, 12}),
             (QStringList{"o202612000006/6", "o202612000007/7", "o202612000008/8"}));
    // A small count would mean that the run was cut in few places and the check after each failure
    // had shown little.
    QVERIFY(statements > 9);
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(VoucherNumberingTest)

#include "VoucherNumberingTest.moc"
