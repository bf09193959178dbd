/*
 * Checks how the text of a bill number becomes a list of invoice lines. The text is parsed into a
 * first and a last receipt, the audit object reads the matching lines of one book from a database
 * filled with the rows below, and the layout turns them into text cells and a totals row. An empty
 * last receipt stands for a single bill, whose lines are listed one by one; with both ends given,
 * the lines in the range are grouped. The totals and message tests need no database.
 */
#include "IncomeVoucherAudit.h"
#include "InvoiceLines.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Book L1 holds receipts 0001230 to 0001239 with one 物业费 line of 10.00 each, one of
// them (1235) written without its leading zeros, 0001236 a second line with a different
// amount, and a stray number text that is no number though it starts like one. Book L2 has a receipt of the same
// number. Receipt 0001240 has two lines, one of all Nulls. Book L3 holds neighbouring
// receipts of 17 digits and one of 18, each line with its own amount.
const char Lines[] = R"(
INSERT INTO "票据开票数据" ("ID", "入库单编号", "票据编号", "项目", "摘要", "单位", "数量", "单价", "金额", "税额", "科目代号") VALUES
    (1,  'L1', '0001230', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (2,  'L1', '0001231', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (3,  'L1', '0001232', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (4,  'L1', '0001233', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (5,  'L1', '0001234', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (6,  'L1', '1235',    '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (7,  'L1', '0001236', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (8,  'L1', '0001237', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (9,  'L1', '0001238', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (10, 'L1', '0001239', '物业费', '202601,202602,202603', '月', 1, 10, 10, 0.6, '5101'),
    (11, 'L1', '0001236', '停车费', NULL, '次', 2, 7.5, 15, 0, '5103'),
    (12, 'L1', '1233(旧)', '物业费', NULL, NULL, 1, 99, 99, 0, '5101'),
    (13, 'L2', '0001233', '物业费', NULL, NULL, 1, 500, 500, 0, '5101'),
    (14, 'L1', '0001240', '装修费', '押金', '项', 1.5, 200, 300, 18, '5105'),
    (15, 'L1', '0001240', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (16, 'L3', '10000000000000000', '物业费', NULL, NULL, 1, 1, 1, 0, '5101'),
    (17, 'L3', '10000000000000001', '物业费', NULL, NULL, 1, 2, 2, 0, '5101'),
    (18, 'L3', '10000000000000002', '物业费', NULL, NULL, 1, 4, 4, 0, '5101'),
    (19, 'L3', '10000000000000003', '物业费', NULL, NULL, 1, 8, 8, 0, '5101'),
    (20, 'L3', '999999999999999999', '物业费', NULL, NULL, 1, 16, 16, 0, '5101');
)";

Money money(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

// Joins the cells of a laid-out row with bars, so that a whole row is compared as one text. Nine
// cells give eight bars, and empty cells stay visible, as in 停车费||次|2|7.50|15.00|0.00||5103.
QStringList rowsOf(const QList<InvoiceLine> &lines)
{
    QStringList out;
    for (const InvoiceLines::LineList list = InvoiceLines::layout(lines); const QStringList &r : list.rows)
        out << r.join(u'|');
    return out;
}

} // namespace

// Qt Test finds the tests through the private slots and calls a slot ending in _data first, to
// fill the table for the slot named the same without that ending. Both names of a pair must change
// together.
class InvoiceLinesTest : public QObject {
    Q_OBJECT
private slots:
    void receiptsOfABillNumber_data();
    void receiptsOfABillNumber();
    void linesOfABill_data();
    void linesOfABill();
    void totalsRowSumsTheLines();
    void totalsRowWithoutLines();
    void notNumbersMessage();
};

// Accepted numbers keep their leading zeros and lose a bracketed marker. Rows marked false leave
// first and last empty, since the test does not compare them.
void InvoiceLinesTest::receiptsOfABillNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("single") << "0001230" << true << "0001230" << "";
    QTest::newRow("single with marker") << "0001230(退票)" << true << "0001230" << "";
    QTest::newRow("range") << "0001230-0001239" << true << "0001230" << "0001239";
    QTest::newRow("range with marker after its end") << "0001230-0001239(退票)" << true << "0001230" << "0001239";
    QTest::newRow("single not a number") << "12A4" << false << "" << "";
    QTest::newRow("range start not a number") << "ABC-0001239" << false << "" << "";
    QTest::newRow("range end not a number") << "0001230-0001239X" << false << "" << "";
    QTest::newRow("range without end") << "0001230-" << false << "" << "";
    // A single number may have more than 18 digits, but neither end of a range may. The limit
    // counts written digits, not value: 0000000000000000001 is only 1, yet its 19 digits are
    // refused. Any 18-digit number fits a signed 64-bit integer, which not every 19-digit one
    // does.
    QTest::newRow("single of many digits") << "1234567890123456789" << true << "1234567890123456789" << "";
    QTest::newRow("range end of 18 digits") << "1-999999999999999999" << true << "1" << "999999999999999999";
    QTest::newRow("range end of 19 digits") << "1-1000000000000000000" << false << "" << "";
    QTest::newRow("range start of 19 digits") << "0000000000000000001-2" << false << "" << "";
    QTest::newRow("only a marker") << "(退票)" << false << "" << "";
}

void InvoiceLinesTest::receiptsOfABillNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const std::optional<InvoiceLines::Receipts> r = InvoiceLines::receipts(number);
    // QCOMPARE leaves the function on a mismatch, so the optional is dereferenced below only when
    // it holds a value.
    QCOMPARE(r.has_value(), valid);
    if (valid)
        QCOMPARE(*r, (InvoiceLines::Receipts{first, last}));
}

// Grouped rows show other figures than the lines of a single bill: the quantity is the number of
// lines joined, and the price is the amount of one line. The 停车费 line, stored as 2 at 7.50,
// therefore appears in a range as 1 at 15.00.
void InvoiceLinesTest::linesOfABill_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("rows");
    const QString months = QStringLiteral("[202601-202603]");
    QTest::newRow("single, each line in order") << "L1" << "0001236"
        << QStringList{"物业费|" + months + "|月|1|10.00|10.00|0.60||5101", "停车费||次|2|7.50|15.00|0.00||5103"};
    QTest::newRow("single by its marker-less number") << "L1" << "0001236(退票)"
        << QStringList{"物业费|" + months + "|月|1|10.00|10.00|0.60||5101", "停车费||次|2|7.50|15.00|0.00||5103"};
    QTest::newRow("single, Nulls as empty and zero") << "L1" << "0001240"
        << QStringList{"装修费|押金|项|1.5|200.00|300.00|18.00||5105", "|||0|0.00|0.00|0.00||"};
    QTest::newRow("single of the other book") << "L2" << "0001233"
        << QStringList{"物业费|||1|500.00|500.00|0.00||5101"};
    // A single number has to match the stored text, so 1230 misses 0001230, whereas a range
    // compares by value.
    QTest::newRow("single compared as text") << "L1" << "1230" << QStringList{};
    QTest::newRow("unknown book") << "L9" << "0001230" << QStringList{};
    // Ten lines of 10.00, 1235 among them without its zeros; the stray 1233(旧), which a
    // plain cast would read as 1233, is passed over.
    QTest::newRow("range grouped per item and amount") << "L1" << "0001230-0001239"
        << QStringList{"物业费|" + months + "|月|10|10.00|100.00|6.00||5101", "停车费||次|1|15.00|15.00|0.00||5103"};
    // The end 0001235 finds the receipt stored as 1235, so two lines add up to 20.00 with tax
    // 1.20.
    QTest::newRow("range with a marker after its end") << "L1" << "0001234-0001235(退票)"
        << QStringList{"物业费|" + months + "|月|2|10.00|20.00|1.20||5101"};
    QTest::newRow("range without leading zeros") << "L1" << "1235-1235"
        << QStringList{"物业费|" + months + "|月|1|10.00|10.00|0.60||5101"};
    QTest::newRow("range of one book only") << "L2" << "0001230-0001239"
        << QStringList{"物业费|||1|500.00|500.00|0.00||5101"};
    QTest::newRow("range with no receipt") << "L1" << "0002000-0002009" << QStringList{};
    // Compared exactly, where floating point takes neighbours for one number.
    QTest::newRow("range of 17 digits") << "L3" << "10000000000000001-10000000000000002"
        << QStringList{"物业费|||1|2.00|2.00|0.00||5101", "物业费|||1|4.00|4.00|0.00||5101"};
    // Each line of L3 has its own amount, so no two fall into one group and the amounts tell which
    // receipts were found. Here 8.00 and 16.00 show that both ends belong to the range.
    QTest::newRow("range ending at 18 digits") << "L3" << "10000000000000003-999999999999999999"
        << QStringList{"物业费|||1|8.00|8.00|0.00||5101", "物业费|||1|16.00|16.00|0.00||5101"};
}

void InvoiceLinesTest::linesOfABill()
{
    QFETCH(QString, book);
    QFETCH(QString, number);
    QFETCH(QStringList, rows);
    // Every table row gets its own database object, declared before the audit that uses it and so
    // destroyed after it. The SQL holds Chinese names, which need decoding as UTF-8.
    TestDatabase t(QString::fromUtf8(Lines));
    IncomeVoucherAudit audit(t.db());
    const std::optional<InvoiceLines::Receipts> receipts = InvoiceLines::receipts(number);
    QVERIFY(receipts);
    QCOMPARE(rowsOf(audit.invoiceLines(book, *receipts)), rows);
}

// A refund is subtracted: 100 - 30.50 = 69.50, and in tax 6 - 1.83 = 4.17. Quantity and price stay
// empty in the totals row, as only amount and tax are summed.
void InvoiceLinesTest::totalsRowSumsTheLines()
{
    const QList<InvoiceLine> lines{
        {QStringLiteral("物业费"), {}, {}, QStringLiteral("1"), money("100"),
         money("100"), money("6"), {}},
        {QStringLiteral("退款"), {}, {}, QStringLiteral("1"), money("-30.5"),
         money("-30.5"), money("-1.83"), {}},
    };
    const QStringList totals = InvoiceLines::layout(lines).totals;
    QCOMPARE(totals, (QStringList{"合计", "", "", "", "", "69.50", "4.17", "", ""}));
}

// An empty list still yields a totals row, with 0.00 rather than empty cells for amount and tax.
void InvoiceLinesTest::totalsRowWithoutLines()
{
    const InvoiceLines::LineList list = InvoiceLines::layout({});
    QVERIFY(list.rows.isEmpty());
    QCOMPARE(list.totals, (QStringList{"合计", "", "", "", "", "0.00", "0.00", "", ""}));
}

void InvoiceLinesTest::notNumbersMessage()
{
    QCOMPARE(InvoiceLines::notNumbersMessage(QStringLiteral("ABC-0001239")),
             QStringLiteral("票据编号“ABC-0001239”不是数字，无法列出开票明细。"));
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file; it has
// to follow the class definition.
NORVANE_TEST_CLASS(InvoiceLinesTest)
#include "InvoiceLinesTest.moc"
