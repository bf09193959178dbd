/*
 * Checks how AttachedBills::layout turns bill records into display rows, a totals row and a count
 * of sheets. bill() makes records that differ just in the values passed, and the tests read the
 * result by column position: 7 is the amount, 8 the tax, 9 the income (amount less tax), 12 the
 * date received and 13 the id. A marker in the bill number decides which amounts a row shows, and
 * several records of one bill or range count once towards the sheets.
 */
#include "AttachedBills.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// The parse result is dereferenced unchecked, so the text has to be a valid amount.
Money yuan(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// A bill of book B1 issued on 2026-12-01 and paid on 2026-12-03, with one line.
BillRecord bill(qint64 id, const QString &number, const char *amount, const char *tax, const char *listed,
                const char *listedTax = "0", const QString &item = QStringLiteral("物业费"))
{
    BillRecord r;
    r.book = QStringLiteral("B1");
    r.id = id;
    r.number = number;
    r.payer = QStringLiteral("业主");
    r.issued = QDate(2026, 12, 1);
    r.issuer = QStringLiteral("吴磊");
    r.payee = QStringLiteral("孙伟");
    r.received = QDate(2026, 12, 3);
    r.item = item;
    r.amount = yuan(amount);
    r.tax = yuan(tax);
    // The raw list of months; layout shows these two neighbouring months as "[202601-202602]".
    r.summary = QStringLiteral("202601,202602");
    // Kept apart from amount and tax, since the marker and the listed amount together decide which
    // pair is shown.
    r.listedAmount = yuan(listed);
    r.listedTax = yuan(listedTax);
    return r;
}

} // namespace

class AttachedBillsTest : public QObject {
    Q_OBJECT
private slots:
    void amountsByMarker_data();
    void amountsByMarker();
    void rowCarriesTheBillAndItsLine();
    void rangeCountsOnceBySizeAndCarriesItsAmountOnce();
    void singleBillWithSeveralLinesCountsOnce();
    void nothingAttachedHasNoTotals();
};

void AttachedBillsTest::amountsByMarker_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("received");
    QTest::newRow("single") << "0001" << "100" << "100.00" << "6.00" << "94.00" << "2026-12-03";
    // With 0 listed, the row takes the listed pair, amount 0 and tax 1.5, so the income is 0.00 -
    // 1.50 = -1.50.
    QTest::newRow("refund listed 0") << "0001(退票)" << "0" << "0.00" << "1.50" << "-1.50" << "2026-12-03";
    // With an amount listed, the bill's own figures are negated instead: -100.00 - (-6.00) =
    // -94.00, and the listed tax of 1.5 plays no part.
    QTest::newRow("refund listed") << "0001(退票)" << "100" << "-100.00" << "-6.00" << "-94.00" << "2026-12-03";
    QTest::newRow("exchange listed") << "0001(换票)" << "100" << "-100.00" << "-6.00" << "-94.00" << "2026-12-03";
    // A pre-issued bill brings in no money, and its date received stays blank although the record
    // has one.
    QTest::newRow("pre-issued") << "0001(预开)" << "100" << "0.00" << "0.00" << "0.00" << "";
}

void AttachedBillsTest::amountsByMarker()
{
    QFETCH(QString, number);
    QFETCH(QString, listed);
    QFETCH(QString, amount);
    QFETCH(QString, tax);
    QFETCH(QString, income);
    QFETCH(QString, received);
    // Amount 100, tax 6 and listed tax 1.5 are the same for all data rows. The buffer of
    // qPrintable lasts to the end of this statement, which is enough because bill() parses it at
    // once.
    const auto list = AttachedBills::layout({bill(7, number, "100", "6", qPrintable(listed), "1.5")});
    QCOMPARE(list.rows.size(), 1);
    const QStringList &row = list.rows[0];
    QCOMPARE(row[7], amount);
    QCOMPARE(row[8], tax);
    QCOMPARE(row[9], income);
    QCOMPARE(row[12], received);
    // With a single row the totals have to equal that row, sign included.
    QCOMPARE(list.totals[7], amount);
    QCOMPARE(list.totals[9], income);
}

void AttachedBillsTest::rowCarriesTheBillAndItsLine()
{
    const auto list = AttachedBills::layout({bill(7, QStringLiteral("0001"), "100", "6", "100")});
    QCOMPARE(list.rows[0], (QStringList{"1", "B1", "0001", "业主", "物业费", "[202601-202602]", "2026-12-01",
                                        "100.00", "6.00", "94.00", "吴磊", "孙伟", "2026-12-03", "7"}));
    // The totals row has the same 14 columns as a bill row, so both fit one grid.
    QCOMPARE(list.totals, (QStringList{"", "合计", "", "", "", "", "", "100.00", "6.00", "94.00", "", "", "", ""}));
    QCOMPARE(list.sheets, 1);
}

void AttachedBillsTest::rangeCountsOnceBySizeAndCarriesItsAmountOnce()
{
    // A range with two charge items, then a single bill.
    const QString range = QStringLiteral("0001230-0001239");
    // Both records of the range carry the whole 500 and 30. Adding them record by record would
    // give 1020, so the amount goes on the first row, the second shows 0.00, and the total is 500
    // + 20 = 520.
    const auto list = AttachedBills::layout({bill(0, range, "500", "30", "0", "0", QStringLiteral("物业费")),
                                             bill(0, range, "500", "30", "0", "0", QStringLiteral("停车费")),
                                             bill(9, QStringLiteral("0001240"), "20", "0", "20")});
    QCOMPARE(list.rows.size(), 3);
    QCOMPARE(list.rows[0][7], QStringLiteral("500.00"));
    QCOMPARE(list.rows[0][5], QString()); // a range shows no 摘要
    QCOMPARE(list.rows[1][4], QStringLiteral("停车费"));
    QCOMPARE(list.rows[1][7], QStringLiteral("0.00"));
    QCOMPARE(list.rows[1][8], QStringLiteral("0.00"));
    QCOMPARE(list.rows[2][0], QStringLiteral("3"));
    QCOMPARE(list.totals[7], QStringLiteral("520.00"));
    QCOMPARE(list.totals[8], QStringLiteral("30.00"));
    // 0001230 to 0001239 are ten numbers with both ends counted, and the single bill makes eleven.
    QCOMPARE(list.sheets, 11);
}

void AttachedBillsTest::singleBillWithSeveralLinesCountsOnce()
{
    // Unlike a range, the lines of a single bill carry their own shares, so both count: 80 + 20 +
    // 50 = 150. The shared number and id make them one sheet.
    const auto list = AttachedBills::layout({bill(7, QStringLiteral("0001"), "80", "0", "100"),
                                             bill(7, QStringLiteral("0001"), "20", "0", "100", "0", QStringLiteral("垃圾费")),
                                             bill(8, QStringLiteral("0002"), "50", "0", "50")});
    QCOMPARE(list.sheets, 2);
    QCOMPARE(list.totals[7], QStringLiteral("150.00"));
}

void AttachedBillsTest::nothingAttachedHasNoTotals()
{
    // No bills give an empty totals list and not a row of zeros, so totals must not be indexed
    // before checking for this case.
    const auto list = AttachedBills::layout({});
    QVERIFY(list.rows.isEmpty());
    QVERIFY(list.totals.isEmpty());
    QCOMPARE(list.sheets, 0);
}

NORVANE_TEST_CLASS(AttachedBillsTest)
#include "AttachedBillsTest.moc"
