/*
 * Checks how a receipt book is read from the database and how its values turn into cell texts,
 * colours, widths and row heights, with no window involved. Tests that need data load the
 * BookDetailFixture script into a TestDatabase of their own, ask a BookDetail for the book, its
 * receipts or one receipt's invoicing data, and pass the result on to BookDetailLayout's
 * functions. The layout tests at the end work on plain numbers and strings. The expected values
 * mirror the fixture's rows, so a change there has to be carried over here.
 */
#include "BookDetail.h"
#include "BookDetailFixture.h"
#include "BookDetailLayout.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

using Filter = BookDetail::Filter;

// The default filter lists the whole book: all twelve receipts of B-01, as under Filter::All.
QList<DetailReceipt> receiptsOf(TestDatabase &t, const char *book, BookDetail::ReceiptFilter filter = {})
{
    return BookDetail(t.db()).receipts(QString::fromUtf8(book), filter);
}

// Keeps the order of the list, so a comparison with the result checks the sorting as well as the
// selection.
QStringList numbers(const QList<DetailReceipt> &receipts)
{
    QStringList out;
    for (const DetailReceipt &r : receipts)
        out << r.number;
    return out;
}

// Searches book B-01 alone and reads its list anew on each call. The receipt is returned by value
// because the list it comes from is gone afterwards; an unknown number gives nullopt, so check
// before dereferencing.
std::optional<DetailReceipt> receipt(TestDatabase &t, const QString &number)
{
    for (const DetailReceipt &r : receiptsOf(t, "B-01"))
        if (r.number == number)
            return r;
    return std::nullopt;
}

// Widths as a test measures them: 100 twips a character.
int hundredEach(const QString &text)
{
    // A full-width comma counts as one character like the plain one, so swapping them leaves the
    // measured width unchanged.
    return int(text.size()) * 100;
}

} // namespace

// Qt Test runs the private slots and feeds each test from the slot of the same name ending in
// _data, so the two must be renamed together. Q_OBJECT in a .cpp file is also why the .moc file is
// included at the end.
class BookDetailTest : public QObject {
    Q_OBJECT
private slots:
    void receiptStates_data();
    void receiptStates();
    void detailCellsInPlainText();
    void filters_data();
    void filters();
    void dateFilterNeedsTwoDays();
    void findsTheBookAsTheServerComparesKeys_data();
    void findsTheBookAsTheServerComparesKeys();
    void readsTheReceiptType();
    void invoicingData();
    void lineFormatFollowsTheTypesFlags_data();
    void lineFormatFollowsTheTypesFlags();
    void summaryWidth();
    void wrapsLongSummaries_data();
    void wrapsLongSummaries();
};

// The list text adds the state, after two blanks, just for paid receipts that are not coloured.
// The detail status spells out use and voucher for each receipt and starts with a blank.
void BookDetailTest::receiptStates_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("status");
    // A default QColor is invalid and stands for a cell without a background of its own; it does
    // not compare equal to black or white.
    const QColor none, orange(255, 224, 192), green(192, 255, 192), yellow(255, 255, 0);
    QTest::newRow("blank") << "001" << "001" << none << " (未使用未获取凭证)";
    QTest::newRow("written out, unpaid") << "002" << "002" << none << " (预开未获取凭证)";
    QTest::newRow("paid, no voucher") << "003" << "003  已使用未获取凭证" << none << " (已使用未获取凭证)";
    QTest::newRow("voucher not submitted") << "004" << "004  已使用收款凭证未提交" << none << " (已使用收款凭证未提交)";
    QTest::newRow("voucher in audit") << "005" << "005  已使用审批中" << none << " (已使用审批中)";
    QTest::newRow("voucher approved") << "006" << "006" << green << " (已使用审批通过)";
    // Green does not mean approved: a rejected voucher has it too, and the status text alone tells
    // 006 from 007.
    QTest::newRow("voucher rejected") << "007" << "007" << green << " (已使用审批未通过)";
    // The detail list follows the exchange voucher once the receipt was exchanged.
    QTest::newRow("exchanged") << "008" << "008" << green << " (已使用审批中)";
    QTest::newRow("voided") << "009" << "009" << yellow << " (已作废未获取凭证)";
    QTest::newRow("written off beats voided") << "010" << "010" << orange << " (已核销未获取凭证)";
    // Gives the same texts as 003: the number by itself does not count as a voucher.
    QTest::newRow("voucher number without voucher") << "011" << "011  已使用未获取凭证" << none << " (已使用未获取凭证)";
    // Voiding wins over the pre-issue flag, so the status says 已作废 and not 预开.
    QTest::newRow("voided blank, pre-issue flag") << "012" << "012" << yellow << " (已作废未获取凭证)";
}

void BookDetailTest::receiptStates()
{
    QFETCH(QString, number);
    QFETCH(QString, listText);
    QFETCH(QColor, colour);
    QFETCH(QString, status);
    TestDatabase t(QString::fromUtf8(BookDetailFixture));
    const std::optional<DetailReceipt> r = receipt(t, number);
    // A failed QVERIFY leaves the test here, before the empty optional is dereferenced below.
    QVERIFY(r);
    const BookDetailLayout::ListCell cell = BookDetailLayout::listCell(*r);
    QCOMPARE(cell.text, listText);
    QCOMPARE(cell.back, colour);
    QCOMPARE(BookDetailLayout::detailCells(*r, 1)[BookDetailLayout::Status], status);
}

void BookDetailTest::detailCellsInPlainText()
{
    TestDatabase t(QString::fromUtf8(BookDetailFixture));
    const QList<DetailReceipt> all = receiptsOf(t, "B-01");
    // Guards the fixed indexes below, since a failed comparison returns at once. Receipt 003 is
    // all[2] because the list is in number order.
    QCOMPARE(all.size(), 12);
    // The second argument becomes the serial number in the first cell. The issue date keeps its
    // time of 18:30:00 while the payment date shows the day alone, and the amount has no padding
    // zeros.
    QCOMPARE(BookDetailLayout::detailCells(all[2], 3),
             (QStringList{"3", "003", "2幢202室", "125.5", "2025-01-10 18:30:00", "2025-01-10", "江南花园管理处", "郑丽",
                          "2025-03-05", "", " (已使用未获取凭证)"}));
    // No amount, no dates, no department: blank cells.
    QCOMPARE(BookDetailLayout::detailCells(all[0], 1),
             (QStringList{"1", "001", "", "", "", "", "", "", "", "", " (未使用未获取凭证)"}));
    QCOMPARE(BookDetailLayout::detailCells(all[5], 6)[BookDetailLayout::Department], QString()); // unknown department
    // The id is the ID of the 票据 row, the same key that invoice() takes.
    QCOMPARE(all[0].id, t.db().scalar(QStringLiteral("SELECT \"ID\" FROM \"票据\" WHERE \"票据编号\" = '001'")).toLongLong());
}

// The filter travels as an int and is cast back in filters(). Rows that do not filter by day pass
// invalid dates.
void BookDetailTest::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("listed");
    const QDate none;
    QTest::newRow("全部") << int(Filter::All) << none << none
                          << QStringList{"001", "002", "003", "004", "005", "006", "007", "008", "009", "010", "011", "012"};
    // The four state filters split the book without overlap: 7 paid, 1 blank, 3 voided and 1
    // pre-issued make the 12 of 全部.
    QTest::newRow("全部已开") << int(Filter::Paid) << none << none
                              << QStringList{"003", "004", "005", "006", "007", "008", "011"};
    QTest::newRow("全部未开") << int(Filter::Blank) << none << none << QStringList{"001"};
    // A written-off receipt that was voided (010) is listed here although its colour is that of
    // the write-off, and 012 is listed here and not under 预开 despite its flag.
    QTest::newRow("全部作废") << int(Filter::Voided) << none << none << QStringList{"009", "010", "012"};
    QTest::newRow("全部预开") << int(Filter::PreIssued) << none << none << QStringList{"002"};
    // Both ends whole, any time of the day; voided receipts never.
    QTest::newRow("one day") << int(Filter::IssuedBetween) << QDate(2025, 1, 10) << QDate(2025, 1, 10)
                             << QStringList{"002", "003"};
    QTest::newRow("two days") << int(Filter::IssuedBetween) << QDate(2025, 1, 10) << QDate(2025, 1, 11)
                              << QStringList{"002", "003", "004"};
    // The days are not swapped; a reversed range is an empty list and not an error.
    QTest::newRow("reversed") << int(Filter::IssuedBetween) << QDate(2025, 1, 11) << QDate(2025, 1, 10)
                              << QStringList{};
}

void BookDetailTest::filters()
{
    QFETCH(int, filter);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, listed);
    TestDatabase t(QString::fromUtf8(BookDetailFixture));
    QCOMPARE(numbers(receiptsOf(t, "B-01", {Filter(filter), from, to})), listed);
}

void BookDetailTest::dateFilterNeedsTwoDays()
{
    // One unreadable box is enough for the message, even when the other holds a good date. An
    // empty result from checkFilter means the boxes can go to readFilter.
    const auto bad = BookDetail::checkFilter(Filter::IssuedBetween, QStringLiteral("2025-01-10"), QStringLiteral("明天"));
    QCOMPARE(bad.value().message, QStringLiteral("你输入了非法日期"));
    // Slashes and single-digit months or days are accepted, and readFilter below has to read the
    // same spellings that pass here.
    QVERIFY(!BookDetail::checkFilter(Filter::IssuedBetween, QStringLiteral("2025/1/10"), QStringLiteral("2025-1-12")));
    const auto good = BookDetail::readFilter(Filter::IssuedBetween, QStringLiteral("2025/1/10"), QStringLiteral("2025-1-12"));
    QCOMPARE(good.from, QDate(2025, 1, 10));
    QCOMPARE(good.to, QDate(2025, 1, 12));
    // The boxes count for the day filter only.
    QVERIFY(!BookDetail::checkFilter(Filter::All, QStringLiteral("x"), QString()));
    const auto all = BookDetail::readFilter(Filter::All, QStringLiteral("x"), QString());
    QCOMPARE(all.filter, Filter::All);
}

// The comparison ignores case and trailing blanks, and the book comes back with its stored number,
// not the typed one.
void BookDetailTest::findsTheBookAsTheServerComparesKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // empty: none
    QTest::newRow("as stored") << "B-01" << "B-01";
    QTest::newRow("case and trailing blanks") << "b-01  " << "B-01";
    QTest::newRow("a quote in the number") << "O'NEIL-1" << "O'NEIL-1";
    // The text is compared as one whole number, quotes included, so its OR never becomes a
    // condition.
    QTest::newRow("injection") << "x' OR '1'='1" << "";
    QTest::newRow("empty") << "" << "";
    // This row and the next give the same empty result as a number that does not exist, so a
    // caller cannot tell these cases apart.
    QTest::newRow("custom format not kept as receipts") << "ZS-02" << "";
    QTest::newRow("unknown type") << "XX-01" << "";
}

void BookDetailTest::findsTheBookAsTheServerComparesKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    TestDatabase t(QString::fromUtf8(BookDetailFixture));
    const std::optional<BookDetail::Book> b = BookDetail(t.db()).book(typed);
    QCOMPARE(b ? b->number : QString(), found);
    if (b) // the receipts go by the stored number
        QVERIFY(!BookDetail(t.db()).receipts(b->number, {}).isEmpty());
}

void BookDetailTest::readsTheReceiptType()
{
    TestDatabase t(QString::fromUtf8(BookDetailFixture));
    BookDetail d(t.db());
    const auto fixed = d.book(QStringLiteral("DE-01"));
    QVERIFY(fixed);
    QVERIFY(fixed->type.fixedAmount);
    QCOMPARE(fixed->type.category, QStringLiteral("定额发票"));
    // The caption puts 定额 before the category even when the category begins with it, hence the
    // doubled word.
    QCOMPARE(BookDetailLayout::fixedAmountCaption(fixed->type.category), QStringLiteral("定额定额发票"));
    QCOMPARE(BookDetailLayout::faceValueText(fixed->type.faceValue), QStringLiteral("5元"));
    const auto receipts = d.book(QStringLiteral("B-01"));
    QVERIFY(!receipts->type.fixedAmount);
    // These names decide which cells invoice() reads for a line and, through lineFormat(), which
    // columns the grid has.
    QCOMPARE(receipts->type.lineFields, (QStringList{"项目", "摘要", "金额"}));
    // A custom format is never a fixed amount and its lines carry five fields.
    const auto custom = d.book(QStringLiteral("ZS-01"));
    QVERIFY(custom);
    QVERIFY(!custom->type.fixedAmount);
    QCOMPARE(custom->type.lineFields, (QStringList{"项目", "摘要", "数量", "单价", "金额"}));
}

void BookDetailTest::invoicingData()
{
    TestDatabase t(QString::fromUtf8(BookDetailFixture));
    BookDetail d(t.db());
    // Looks the receipt up by book and number together, since invoice() takes the row's ID and not
    // the printed number.
    auto id = [&t](const char *book, const char *number) {
        return t.db()
            .scalar(QStringLiteral("SELECT \"ID\" FROM \"票据\" WHERE \"入库单编号\" = ? AND \"票据编号\" = ?"),
                    {QString::fromUtf8(book), QString::fromUtf8(number)})
            .toLongLong();
    };
    const QStringList receiptFields{"项目", "摘要", "金额"};
    // The cells of each line come back in the order of the field names passed in.
    const BookDetail::Invoice two = d.invoice(id("B-01", "003"), receiptFields);
    QCOMPARE(two.payer, QStringLiteral("2幢202室"));
    QCOMPARE(two.issued, QStringLiteral("2025-01-10 18:30:00"));
    QCOMPARE(two.total, QStringLiteral("125.5"));
    QCOMPARE(two.department, QStringLiteral("江南花园管理处"));
    QCOMPARE(two.issuer, QStringLiteral("郑丽"));
    QCOMPARE(two.lines.size(), 2);
    // The missing 摘要 stays as an empty cell, which keeps 金额 in its column.
    QCOMPARE(two.lines[1], (QStringList{"垃圾清运费", "", "20"}));
    // Quantities and amounts in their plain form.
    const BookDetail::Invoice invoice =
        d.invoice(id("FP-01", "7001"), {"品名", "规格", "单位", "数量", "单价", "金额"});
    QCOMPARE(invoice.lines, (QList<QStringList>{{"车位租赁", "地下", "月", "2.5", "10", "25"}}));
    // No line, or a department without a row: nothing at all.
    QCOMPARE(d.invoice(id("B-01", "004"), receiptFields), BookDetail::Invoice{});
    QCOMPARE(d.invoice(id("B-01", "006"), receiptFields), BookDetail::Invoice{});
    // A type whose lines carry no field still reads the receipt's own values.
    QCOMPARE(d.invoice(id("B-01", "003"), {}).lines, (QList<QStringList>{{}, {}}));
}

// In a grid format string <, ^ and > align a column left, centred and right, | ends it, and the
// blanks after a heading widen it. The closing | adds one more column without a heading.
void BookDetailTest::lineFormatFollowsTheTypesFlags_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("format");
    QTest::newRow("receipt") << QStringList{"项目", "摘要", "金额"} << "<项目     |<摘要     |>金额      |";
    QTest::newRow("invoice") << QStringList{"品名", "规格", "单位", "数量", "单价", "金额"}
                             << "^品名                       |<规格     |^单位|>数量  |>单价  |>金额      |";
    QTest::newRow("custom format") << QStringList{"项目", "摘要", "数量", "单价", "金额"}
                                   << "<项目     |<摘要     |>数量  |>单价  |>金额      |";
    QTest::newRow("no field") << QStringList{} << "";
}

void BookDetailTest::lineFormatFollowsTheTypesFlags()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, format);
    QCOMPARE(BookDetailLayout::lineFormat(fields), format);
}

void BookDetailTest::summaryWidth()
{
    // 9000 less the other columns' 3000 and a reserve of 300 leaves 5700. Below, 3000 - 2900 - 300
    // would be -200, so the heading's 700 is used.
    QCOMPARE(BookDetailLayout::summaryWidth(9000, 3000, 700), 5700);
    // Other columns filling the grid leave the heading's width.
    QCOMPARE(BookDetailLayout::summaryWidth(3000, 2900, 700), 700);
}

// At 100 twips a character, a text fits when its width plus a margin of 90 is within the column.
// In the second row 9 characters take 900, and 900 + 90 is exactly 990. A text that does not fit
// gets full-width commas, where it may break.
void BookDetailTest::wrapsLongSummaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("rowHeight"); // 0: the shared height
    QTest::newRow("fits") << "202501,02" << 1000 << "202501,02" << 0;
    QTest::newRow("within the margin") << "2025,0102" << 990 << "2025,0102" << 0;
    // Ten characters take 1000 and miss the margin, so the comma changes, but they still fill just
    // one line and the row keeps its height.
    QTest::newRow("over the margin, one line") << "2025,01021" << 1000 << "2025，01021" << 0;
    // 19 characters take 1900, two lines of 1000; 600 is two and a half rows of 240. The next
    // row's 21 characters take 2100 and need a third line: three and a half rows, 840.
    QTest::newRow("just two lines") << "2025,01020304050607" << 1000 << "2025，01020304050607" << 600;
    QTest::newRow("just over twice") << "2025,0102030405060708" << 1000 << "2025，0102030405060708" << 840;
    // A column of zero width leaves the text as it is instead of working out a number of lines
    // from it.
    QTest::newRow("no width") << "2025,01" << 0 << "2025,01" << 0;
}

void BookDetailTest::wrapsLongSummaries()
{
    QFETCH(QString, text);
    QFETCH(int, columnWidth);
    QFETCH(QString, shown);
    QFETCH(int, rowHeight);
    // 240 is the shared row height. Passing the measuring function in keeps the results
    // independent of the fonts installed.
    const BookDetailLayout::WrappedSummary w = BookDetailLayout::wrapSummary(text, columnWidth, 240, hundredEach);
    QCOMPARE(w.text, shown);
    // An empty rowHeight means the row stays at the shared height, written as 0 in the table.
    QCOMPARE(w.rowHeight.value_or(0), rowHeight);
}

NORVANE_TEST_CLASS(BookDetailTest)
#include "BookDetailTest.moc"
