/*
 * Exercises how the receipt numbers typed for a book are parsed, subtracted from one another,
 * written as rows and looked up in stored books. ReceiptRange::parse turns two texts into a first
 * number, a last number and a width, or into the text of a refusal. The width matters to the later
 * steps because receipt numbers are stored as text: 0100 and 100 are different receipts. Writing
 * and lookup run against a TestDatabase, while the server's statements and their bound values are
 * checked as plain data.
 */
#include "ReceiptRows.h"

#include "Database.h"
#include "ServerTexts.h"
#include "SqlDialect.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

// The receipts of a book in the order written: number and amount ("NULL" for Null).
QStringList receipts(Database &db, const QString &book)
{
    // Sorting by ID gives the order of writing. Sorting by the number's text would put 1000 ahead
    // of 998 and hide a wrong order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"票据编号\", \"金额\" FROM \"票据\" WHERE \"入库单编号\" = ? ORDER BY \"ID\""),
                          {book});
    QStringList out;
    // A missing amount is spelled out, so it cannot be mistaken for an empty or a zero one.
    while (q.next())
        out << q.value(0).toString() + u'=' + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString());
    return out;
}

// One call of the forEachChunk callback: the number of rows and their bound values in one flat
// list, three to a row (book, receipt number, amount).
struct Chunk {
    int rows;
    QVariantList values;
};

// Splits the range with SQL Server's row count but without a server, collecting the calls in the
// order they come.
QList<Chunk> serverChunks(const ReceiptRange &range)
{
    QList<Chunk> chunks;
    ReceiptRows::forEachChunk(QStringLiteral("B1"), range, Money::fromYuan(5),
                              ReceiptRows::rowsPerStatement(SqlDialect::sqlServer()),
                              [&chunks](int rows, const QVariantList &values) { chunks.append({rows, values}); });
    return chunks;
}

// A stored book of the type and group with the receipts given.
QString heldBook(const QString &number, const QString &type, int group, const QStringList &receipts)
{
    // The first and last entries of the list become the book's own range, so the list must not be
    // empty. The receipts between them may have gaps.
    QString sql = QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\","
                                 " \"终止编号\", \"入库时间\", \"状态\") VALUES ('%1', %2, '%3', '%4', '%5', '2025-01-01', '在库');")
                      .arg(number)
                      .arg(group)
                      .arg(type, receipts.first(), receipts.last());
    for (const QString &r : receipts)
        sql += QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES ('%1', '%2');").arg(number, r);
    return sql;
}

} // namespace

class ReceiptRowsTest : public QObject {
    Q_OBJECT
private slots:
    void rangeOfTypedNumbers_data();
    void rangeOfTypedNumbers();
    void rangeWithoutAnother_data();
    void rangeWithoutAnother();
    void writesOneRowPerNumber_data();
    void writesOneRowPerNumber();
    void serverStatementText();
    void serverChunksStayWithinParameterLimit_data();
    void serverChunksStayWithinParameterLimit();
    void receiptsHeldByStoredBooks_data();
    void receiptsHeldByStoredBooks();
    void heldReceiptsOfARangeStartingBeyondItsWidth();
};

void ReceiptRowsTest::rangeOfTypedNumbers_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<qint64>("count");
    QTest::newRow("leading zeros") << "00001" << "00003" << "" << qint64(3);
    QTest::newRow("one number") << "7" << "7" << "" << qint64(1);
    // Any 18-digit number fits in a qint64, whose greatest value has 19 digits. The count takes in
    // both ends: 999...999 less 999...990, plus 1, is 10.
    QTest::newRow("18 digits") << "999999999999999990" << "999999999999999999" << "" << qint64(10);
    QTest::newRow("end before start") << "5" << "3" << "终止号码不能小于起始号码" << qint64(0);
    // Compared as numbers, 100 against 99. As text 0100 sorts before 99 and the range would pass.
    QTest::newRow("end before start, wider") << "0100" << "99" << "终止号码不能小于起始号码" << qint64(0);
    QTest::newRow("19 digits first") << "1000000000000000000" << "1000000000000000001" << "票据号码不能超过18位"
                                     << qint64(0);
    // The digits typed are counted, leading zeros included: the value is 5, but the text is 19
    // characters long.
    QTest::newRow("19 digits last") << "1" << "0000000000000000005" << "票据号码不能超过18位" << qint64(0);
    QTest::newRow("a letter") << "12a" << "20" << "票据号码只能是数字" << qint64(0);
    // The blank is not trimmed away here; it counts as a character that is no digit.
    QTest::newRow("a blank") << "12" << " 20" << "票据号码只能是数字" << qint64(0);
    QTest::newRow("a sign") << "+1" << "20" << "票据号码只能是数字" << qint64(0);
    // Unicode classes these characters as digits too, so the check has to accept 0 to 9 alone and
    // not whatever QChar::isDigit lets through.
    QTest::newRow("full-width digits") << "１２" << "20" << "票据号码只能是数字" << qint64(0);
}

void ReceiptRowsTest::rangeOfTypedNumbers()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, refusal);
    const auto range = ReceiptRange::parse(first, last);
    // An empty text in the table means the range parses. In the refused rows the count is a filler
    // that is not compared.
    if (!refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(range));
        QCOMPARE(std::get<QString>(range), refusal);
        return;
    }
    QVERIFY(std::holds_alternative<ReceiptRange>(range));
    QTEST(std::get<ReceiptRange>(range).count(), "count");
}

void ReceiptRowsTest::rangeWithoutAnother_data()
{
    // Ranges as "first-last/width"; the parts of the first the second does not write.
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("parts");
    QTest::newRow("the same") << "1-50/4" << "1-50/4" << "";
    QTest::newRow("inside the other") << "5-10/4" << "1-50/4" << "";
    QTest::newRow("apart") << "60-70/4" << "1-50/4" << "60-70/4";
    QTest::newRow("longer at the end") << "1-60/4" << "1-50/4" << "51-60/4";
    QTest::newRow("longer at the start") << "1-50/4" << "10-50/4" << "1-9/4";
    // Cutting out the middle leaves two parts, the lower one first.
    QTest::newRow("around the other") << "1-60/4" << "10-20/4" << "1-9/4 21-60/4";
    // Width 3 writes 001 to 099 where width 2 writes 01 to 99, so those texts differ. From 100 to
    // 120 both write the same three digits, and just that part is taken away.
    QTest::newRow("another width: the numbers both write in full") << "1-120/3" << "1-120/2" << "1-99/3";
    // With width 4 the greatest number is written 0120, with width 2 it is 120. No text is common
    // to both, so the range stays whole.
    QTest::newRow("another width, no number in full") << "1-120/4" << "1-120/2" << "1-120/4";
}

void ReceiptRowsTest::rangeWithoutAnother()
{
    // Splits 1-50/4 into 1, 50 and 4 and fills the range directly. Going through parse would tie
    // the width to the digits typed, while these cases set it freely.
    const auto parsed = [](const QString &text) {
        const QStringList p = text.split(QRegularExpression(QStringLiteral("[-/]")));
        return ReceiptRange{p[0].toLongLong(), p[1].toLongLong(), p[2].toInt()};
    };
    QFETCH(QString, range);
    QFETCH(QString, other);
    QStringList parts;
    for (const ReceiptRange &r : parsed(range).without(parsed(other)))
        parts << QStringLiteral("%1-%2/%3").arg(r.first).arg(r.last).arg(r.width);
    QTEST(parts.join(u' '), "parts");
}

void ReceiptRowsTest::writesOneRowPerNumber_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("withAmount");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("leading zeros kept") << "00001" << "00003" << false
                                        << QStringList{"00001=NULL", "00002=NULL", "00003=NULL"};
    // The width is a minimum: numbers starting at 998 simply grow a digit at 1000.
    QTest::newRow("crossing a width") << "998" << "1001" << true << QStringList{"998=50", "999=50", "1000=50", "1001=50"};
    QTest::newRow("zero") << "0" << "1" << false << QStringList{"0=NULL", "1=NULL"};
    // The last number is the greatest that parse accepts, so the writing has to stop there without
    // needing a number beyond it.
    QTest::newRow("the greatest numbers") << "999999999999999998" << "999999999999999999" << false
                                          << QStringList{"999999999999999998=NULL", "999999999999999999=NULL"};
    // Written as the server writes them (the test database builds its statements so):
    // one full statement and the rest in a shorter one.
    QStringList twoStatements;
    // 302 receipts are a full statement of 300 and a second one of 2. The list is padded to four
    // digits, as the first number 0001 asks.
    for (int k = 1; k <= 302; ++k)
        twoStatements << QStringLiteral("%1=NULL").arg(k, 4, 10, QChar(u'0'));
    QTest::newRow("two statements") << "0001" << "0302" << false << twoStatements;
}

void ReceiptRowsTest::writesOneRowPerNumber()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, withAmount);
    TestDatabase t;
    {
        // insert runs within a transaction that the caller opens and commits. The block closes it
        // before the rows are read back.
        Transaction tx(t.db());
        ReceiptRows::insert(t.db(), QStringLiteral("B1"), std::get<ReceiptRange>(ReceiptRange::parse(first, last)),
                            withAmount ? std::optional(Money::fromYuan(50)) : std::nullopt);
        tx.commit();
    }
    QTEST(receipts(t.db(), QStringLiteral("B1")), "rows");
}

void ReceiptRowsTest::serverStatementText()
{
    // One row takes the plain VALUES form. Several rows are chained with UNION ALL, because SQL
    // Server 2000 does not know VALUES with more than one row.
    QCOMPARE(ReceiptRows::insertSql(1),
             QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\") VALUES (?, ?, ?)"));
    QCOMPARE(ReceiptRows::insertSql(3),
             QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\") SELECT ?, ?, ?"
                            " UNION ALL SELECT ?, ?, ? UNION ALL SELECT ?, ?, ?"));
    // A full statement of the server: SQL Server 2000 takes it, within its bound values.
    const QString full = ReceiptRows::insertSql(ReceiptRows::rowsPerStatement(SqlDialect::sqlServer()));
    // 300 rows of three values each.
    QCOMPARE(full.count(u'?'), 900);
    QCOMPARE(ServerTexts::newerThan2000(full), QStringList());
    // The SQLite dialect writes row by row; the longer statements belong to the server.
    QCOMPARE(ReceiptRows::rowsPerStatement(SqlDialect::sqlite()), 1);
}

void ReceiptRowsTest::serverChunksStayWithinParameterLimit_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("one receipt") << "0001" << "0001" << QList<int>{1};
    QTest::newRow("one full statement") << "0001" << "0300" << QList<int>{300};
    QTest::newRow("one more") << "0001" << "0301" << QList<int>{300, 1};
    // 33 full statements carry 9,900 receipts and one more carries the last 100.
    QTest::newRow("10,000 receipts") << "00001" << "10000" << QList<int>(33, 300) + QList<int>{100};
    // 1,000 receipts ending at the greatest number: the splitting has to end on it even though the
    // last statement is not full.
    QTest::newRow("up to the greatest number") << "999999999999999000" << "999999999999999999"
                                               << QList<int>{300, 300, 300, 100};
}

void ReceiptRowsTest::serverChunksStayWithinParameterLimit()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    const ReceiptRange range = std::get<ReceiptRange>(ReceiptRange::parse(first, last));
    const QList<Chunk> chunks = serverChunks(range);
    QList<int> rows;
    QStringList numbers;
    for (const Chunk &c : chunks) {
        rows << c.rows;
        QCOMPARE(c.values.size(), c.rows * 3);
        // SQL Server accepts at most 2100 parameters in one statement; 300 rows use 900.
        QVERIFY(c.values.size() <= 2100);
        for (qsizetype i = 0; i < c.values.size(); i += 3) {
            QCOMPARE(c.values[i].toString(), QStringLiteral("B1"));
            numbers << c.values[i + 1].toString();
            // The amount is bound as text with four decimals, not as a floating-point number.
            QCOMPARE(c.values[i + 2].toString(), QStringLiteral("5.0000"));
        }
    }
    QTEST(rows, "rows");
    // Every number once, ascending, as wide as the first.
    QCOMPARE(numbers.size(), range.count());
    QCOMPARE(numbers.first(), first);
    QCOMPARE(numbers.last(), last);
    // Together with the size and the two ends checked above, steps of exactly 1 rule out a gap or
    // a repeat where two statements meet.
    for (qsizetype i = 1; i < numbers.size(); ++i)
        QCOMPARE(numbers[i].toLongLong(), numbers[i - 1].toLongLong() + 1);
}


void ReceiptRowsTest::receiptsHeldByStoredBooks_data()
{
    // Stored: B1 of SJ01 holding 0300001 to 0300050 (the first and every tenth written
    // here), B2 of SJ01 in another group holding 98 to 101, B3 of DE05 holding
    // 0500001 to 0500009, B4 of SJ01 holding a number with letters of that width.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("except"); // the book left out
    QTest::addColumn<QString>("held");   // receipt@book, empty: none
    // The answer is the lowest stored receipt within the range, not the book's first: B1 starts at
    // 0300001, but the range starts at 0300030.
    QTest::newRow("over the end of a book") << "SJ01" << "0300030" << "0300080" << "" << "0300030@B1";
    QTest::newRow("over its start") << "SJ01" << "0299990" << "0300001" << "" << "0300001@B1";
    QTest::newRow("around it: its first receipt") << "SJ01" << "0200000" << "0400000" << "" << "0300001@B1";
    QTest::newRow("inside it") << "SJ01" << "0300020" << "0300020" << "" << "0300020@B1";
    QTest::newRow("right after it") << "SJ01" << "0300051" << "0300100" << "" << "";
    QTest::newRow("right before it") << "SJ01" << "0299951" << "0300000" << "" << "";
    // 300001 and 0300001 are equal as numbers, yet a receipt is its text, so a book six digits
    // wide does not collide with one of seven.
    QTest::newRow("the same numbers of another width") << "SJ01" << "300001" << "300050" << "" << "";
    QTest::newRow("another type's receipts") << "SJ01" << "0500001" << "0500009" << "" << "";
    QTest::newRow("of that type") << "DE05" << "0500005" << "0500100" << "" << "0500005@B3";
    QTest::newRow("another group's book") << "SJ01" << "0100" << "0100" << "" << "";
    // The type decides and the group does not: B2 belongs to group 2 and still holds receipt 99
    // against a new book.
    QTest::newRow("another group's book, its width") << "SJ01" << "99" << "99" << "" << "99@B2";
    QTest::newRow("its numbers wider than its width") << "SJ01" << "100" << "120" << "" << "100@B2";
    // Text of two and of three digits has to be searched separately. As text 100 sorts before 90,
    // so a single comparison between the two ends would find nothing.
    QTest::newRow("a range growing wider") << "SJ01" << "90" << "100" << "" << "98@B2";
    // An edited book must not collide with its own receipts, so its ID is passed to be skipped.
    QTest::newRow("the book left out") << "SJ01" << "0300001" << "0300050" << "B1" << "";
    // 03002AB has seven characters and sorts between 0300100 and 0300500. Length and sort order
    // are not enough to make it a receipt of the range.
    QTest::newRow("a text of letters sorting inside") << "SJ01" << "0300100" << "0300500" << "" << "";
    QTest::newRow("the greatest numbers") << "SJ01" << "999999999999999990" << "999999999999999999" << "" << "";
}

void ReceiptRowsTest::receiptsHeldByStoredBooks()
{
    QFETCH(QString, type);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, except);
    QStringList b1;
    // The steps run 1, 10, 20, 30, 40, 50: the first goes up by 9 and the later ones by 10.
    for (int k = 1; k <= 50; k += k == 1 ? 9 : 10)
        b1 << QStringLiteral("03%1").arg(k, 5, 10, QLatin1Char('0'));
    TestDatabase t(heldBook(QStringLiteral("B1"), QStringLiteral("SJ01"), 1, b1)
                   + heldBook(QStringLiteral("B2"), QStringLiteral("SJ01"), 2, {"98", "99", "100", "101"})
                   + heldBook(QStringLiteral("B3"), QStringLiteral("DE05"), 1, {"0500001", "0500005", "0500009"})
                   + heldBook(QStringLiteral("B4"), QStringLiteral("SJ01"), 1, {"03002AB"}));
    // An ID of 0 stands for no book left out.
    const qint64 exceptId = except.isEmpty() ? 0
        : t.db().scalar(QStringLiteral("SELECT \"ID\" FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {except}).toLongLong();
    const ReceiptRange range = std::get<ReceiptRange>(ReceiptRange::parse(first, last));
    const std::optional<HeldReceipt> held = ReceiptRows::firstHeld(t.db(), type, range, exceptId);
    QTEST(held ? held->receipt + u'@' + held->book : QString(), "held");
}

void ReceiptRowsTest::heldReceiptsOfARangeStartingBeyondItsWidth()
{
    // A batch's later book: written with the first book's two digits, its numbers have
    // three, so no text of two digits is one of them.
    TestDatabase t(heldBook(QStringLiteral("B2"), QStringLiteral("SJ01"), 1, {"98", "99", "100", "101"}));
    const auto held = [&t](qint64 first, qint64 last) {
        // Width 2 with a first number of 100 is set by hand, since two typed numbers of three
        // digits would not give it.
        const std::optional<HeldReceipt> h = ReceiptRows::firstHeld(t.db(), QStringLiteral("SJ01"), {first, last, 2});
        return h ? h->receipt + u'@' + h->book : QString();
    };
    QCOMPARE(held(100, 120), QStringLiteral("100@B2"));
    // 98 and 99 sort after 102 as text, so a search that still looked at two-digit receipts here
    // would report them wrongly.
    QCOMPARE(held(102, 120), QString());
}

NORVANE_TEST_CLASS(ReceiptRowsTest)
#include "ReceiptRowsTest.moc"
