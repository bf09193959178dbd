/*
 * Tests the batch generation of receipt books against a test database, without the dialog. A batch
 * goes in two steps: plan checks a BatchInput and either returns the planned books or throws
 * Refused, and generate then writes the plan book by book, asking a callback before each one. The
 * helpers build fixtures and turn stored rows into text, so one comparison covers a whole row. The
 * tests cover the order of the checks, duplicate numbers and held receipts, changes by another
 * client between the two steps, and what is left after a cancel or a failed statement.
 */
#include "BatchGeneration.h"

#include "Database.h"
#include "StockIn.h"
#include "StockInFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

using Plan = BatchGeneration::Plan;
using Outcome = BatchGeneration::Outcome;
using Rule = BatchInput::Rule;

// The example batch: serial rule, prefix PJ, serial 5 written "0000", receipts from
// 00000101, 50 a book, 2 books, stocked in on 2026-01-05.
BatchInput example()
{
    // A valid batch as it stands; a test changes the fields it is about. The last number agrees
    // with the others: 101 + 50 × 2 − 1 = 200.
    BatchInput in;
    in.type = stockInType(QStringLiteral("SJ01"));
    in.prefix = QStringLiteral("PJ");
    in.rule = Rule::Serial;
    in.serialStart = QStringLiteral("5");
    in.serialPattern = QStringLiteral("0000");
    in.copies = QStringLiteral("50");
    in.first = QStringLiteral("00000101");
    in.last = QStringLiteral("00000200");
    in.books = QStringLiteral("2");
    in.stockInDate = QDate(2026, 1, 5);
    return in;
}

// Adds no rows to 票据, so it can collide by its number and not by its receipts. The group is 1
// while the tests generate for group 3, so a match also shows that the check spans groups.
QString storedBook(const QString &number)
{
    return QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\", \"终止编号\","
                          " \"入库时间\", \"状态\") VALUES ('%1', 1, 'SJ01', '1', '1', '2025-01-01', '在库');")
        .arg(number);
}

// A stored book of the type and group holding the receipts first to last.
QString bookHolding(const QString &number, const QString &type, int group, int first, int last, int width = 8)
{
    // The text is a list of statements with a semicolon after each: the book's row, then an insert
    // for each receipt. Numbers are text, zero-filled to the width, so 101 becomes 00000101 at
    // width 8 and 0000101 at width 7.
    QString sql = QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\","
                                 " \"终止编号\", \"入库时间\", \"状态\") VALUES ('%1', %2, '%3', '%4', '%5', '2025-01-01', '在库');")
                      .arg(number)
                      .arg(group)
                      .arg(type, QString::number(first).rightJustified(width, u'0'),
                           QString::number(last).rightJustified(width, u'0'));
    for (int k = first; k <= last; ++k)
        sql += QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES ('%1', '%2');")
                   .arg(number, QString::number(k).rightJustified(width, u'0'));
    return sql;
}

// Every stored book: 入库单编号|票据类型编号|份数|起始编号|终止编号|入库时间|状态|税控机编号|税控|管理人ID,
// then the columns the batch leaves alone: 流水号, 备注 and 税务注销日期 Null, 使用 0.
QStringList books(Database &db)
{
    // The eleventh column folds four conditions into one flag, so a batch that starts to fill a
    // column it should leave alone fails the comparison of the whole row. A missing machine number
    // reads as the text NULL.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT \"入库单编号\", \"票据类型编号\", \"份数\", \"起始编号\", \"终止编号\", \"入库时间\", \"状态\","
        " COALESCE(\"税控机编号\", 'NULL'), \"税控\", \"管理人ID\", \"流水号\" IS NULL AND \"备注\" IS NULL"
        " AND \"税务注销日期\" IS NULL AND \"使用\" = 0 FROM \"票据入库单\" ORDER BY \"ID\""));
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 10; ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|') + (q.value(10).toBool() ? QString() : QStringLiteral(" (more columns written)"));
    }
    return out;
}

// A book's receipts as number=金额, in the order written; the other columns of 票据 must
// stay blank.
QStringList receipts(Database &db, const QString &book)
{
    // An exclamation mark is added to a receipt with one of the three dates set, which no expected
    // list contains. A NULL amount reads as NULL and so differs from 0.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"票据编号\", COALESCE(\"金额\", 'NULL'), \"开票日期\" IS NULL AND \"作废日期\" IS NULL"
                                         " AND \"核销日期\" IS NULL FROM \"票据\" WHERE \"入库单编号\" = ? ORDER BY \"ID\""),
                          {book});
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u'=' + q.value(1).toString() + (q.value(2).toBool() ? QString() : QStringLiteral("!"));
    return out;
}

// The receipts numbers first to last, zero-filled to the width, each worth the amount.
QStringList run(qint64 first, qint64 last, int width, const QString &amount)
{
    QStringList out;
    // rightJustified does not cut, so a number that outgrows the width is written in full: 100000
    // at width 5 stays 100000.
    for (qint64 k = first; k <= last; ++k)
        out << QString::number(k).rightJustified(width, u'0') + u'=' + amount;
    return out;
}

// For batches meant to pass: an unexpected refusal is logged with its message before it goes on to
// fail the test.
Plan checked(Database &db, const BatchInput &in)
{
    try {
        return BatchGeneration(db, 3).plan(in);
    } catch (const Refused &refused) {
        qWarning() << "refused:" << refused.message();
        throw;
    }
}

// What the checks of a batch gave: its plan, or the refusal they threw.
struct Checked {
    // checkOf sets one of the two and leaves the other empty.
    std::optional<Plan> plan;
    std::optional<Refusal> refusal;
};

// Catches Refused and nothing else, so a DbError still ends the test that meets it.
Checked checkOf(const BatchGeneration &batch, const BatchInput &in)
{
    try {
        return {batch.plan(in), std::nullopt};
    } catch (const Refused &refused) {
        return {std::nullopt, refused.refusal()};
    }
}

// Callback for generate that lets every book through; returning false would cancel before that
// book.
const auto always = [](int) { return true; };

} // namespace

// Qt Test runs the private slots as tests, except that a slot named with _data fills the rows for
// the test of the same name. Where a test needs a database it builds its own, so rows and tests do
// not affect one another.
class BatchGenerationTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheBooksOfEitherRule_data();
    void writesTheBooksOfEitherRule();
    void numbersThatGrowADigitAreWrittenInFull_data();
    void numbersThatGrowADigitAreWrittenInFull();
    void prefixLosesTheBlanksAroundIt();
    void checksInOrder_data();
    void checksInOrder();
    void bookNumbersMustFitTheirColumn_data();
    void bookNumbersMustFitTheirColumn();
    void existingNumbersRefuseTheWholeBatch_data();
    void existingNumbersRefuseTheWholeBatch();
    void duplicateQueriesHoldFiveHundredNumbersEach();
    void repeatedNumbersAreFound();
    void cancelStopsAfterTheCurrentBook();
    void failureLeavesWholeBooksOnly();
    void numberTakenMeanwhileStopsTheRun();
    void heldReceiptsRefuseTheWholeBatch_data();
    void heldReceiptsRefuseTheWholeBatch();
    void receiptHeldMeanwhileStopsTheRun();
    void longListsNameTheFirstNumbers_data();
    void longListsNameTheFirstNumbers();
    void proposedSerial_data();
    void proposedSerial();
    void lastNumber_data();
    void lastNumber();
};

void BatchGenerationTest::writesTheBooksOfEitherRule_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QString>("amount");
    // Shared end of the expected rows: date, status, no machine number, 税控 0 and group 3.
    const QString tail = QStringLiteral("|2026-01-05|在库|NULL|0|3");
    // Serial 5 under the pattern 0000 gives 0005, then 0006; the receipts run on from 150 to 151.
    QTest::newRow("serial rule") << int(Rule::Serial) << "SJ01" << "00000101" << "0000" << false
                                 << QStringList{"PJ0005|SJ01|50|00000101|00000150" + tail,
                                                "PJ0006|SJ01|50|00000151|00000200" + tail}
                                 << "0";
    // Here the book's number is the prefix and its first receipt number, and the serial is left
    // out.
    QTest::newRow("first-number rule") << int(Rule::FirstNumber) << "SJ01" << "00000101" << "0000" << false
                                       << QStringList{"PJ00000101|SJ01|50|00000101|00000150" + tail,
                                                      "PJ00000151|SJ01|50|00000151|00000200" + tail}
                                       << "0";
    // Eight serial digits from the default pattern; the receipts keep the first
    // number's seven.
    QTest::newRow("seven-digit first number, default pattern")
        << int(Rule::Serial) << "SJ01" << "0000101" << "00000000" << false
        << QStringList{"PJ00000005|SJ01|50|0000101|0000150" + tail, "PJ00000006|SJ01|50|0000151|0000200" + tail}
        << "0";
    // Without a pattern the serial is not padded.
    QTest::newRow("blank pattern") << int(Rule::Serial) << "SJ01" << "00000101" << "" << false
                                   << QStringList{"PJ5|SJ01|50|00000101|00000150" + tail,
                                                  "PJ6|SJ01|50|00000151|00000200" + tail}
                                   << "0";
    // The receipts take the type's face value 5 as their amount. The copies stay at the typed 50.
    QTest::newRow("face value 5") << int(Rule::Serial) << "DE05" << "00000101" << "0000" << false
                                  << QStringList{"PJ0005|DE05|50|00000101|00000150" + tail,
                                                 "PJ0006|DE05|50|00000151|00000200" + tail}
                                  << "5";
    // The machine binds the books whatever the type's own flag.
    const QString bound = QStringLiteral("|2026-01-05|在库|SK001|1|3");
    QTest::newRow("machine chosen for an ordinary type")
        << int(Rule::Serial) << "SJ01" << "00000101" << "0000" << true
        << QStringList{"PJ0005|SJ01|50|00000101|00000150" + bound, "PJ0006|SJ01|50|00000151|00000200" + bound}
        << "0";
}

void BatchGenerationTest::writesTheBooksOfEitherRule()
{
    QFETCH(int, rule);
    QFETCH(QString, code);
    QFETCH(QString, first);
    QFETCH(QString, pattern);
    QFETCH(bool, machine);
    QFETCH(QStringList, books);
    QFETCH(QString, amount);
    TestDatabase t(stockInTypes(3));
    BatchInput in = example();
    in.rule = Rule(rule);
    in.type = stockInType(code);
    in.first = first;
    in.serialPattern = pattern;
    in.machineChosen = machine;
    // The number counts when machineChosen is set; otherwise the entry must not reach the table,
    // where NULL is expected.
    in.machineNumber = machine ? QStringLiteral("SK001") : QStringLiteral("[无]");
    BatchGeneration batch(t.db(), 3);
    QList<int> asked;
    // Records the books the callback is asked about: 1 and 2, counted from 1, and no further
    // question after the last book.
    const Outcome out = batch.generate(checked(t.db(), in), [&asked](int book) {
        asked << book;
        return true;
    });
    QCOMPARE(int(out.end), int(Outcome::End::Done));
    QCOMPARE(out.written, 2);
    QCOMPARE(asked, (QList<int>{1, 2}));
    // The qualified name reaches the helper, which the fetched variable books hides.
    QCOMPARE(::books(t.db()), books);
    // Receipts keep the width of the first number, whatever the serial pattern: 0000101 stays
    // seven digits beside PJ00000005.
    const int width = int(first.size());
    QCOMPARE(receipts(t.db(), books[0].section(u'|', 0, 0)), run(101, 150, width, amount));
    QCOMPARE(receipts(t.db(), books[1].section(u'|', 0, 0)), run(151, 200, width, amount));
    QCOMPARE(t.count(QStringLiteral("票据")), 100);
    // A second run refuses every number it wrote and writes nothing.
    const auto again = checkOf(batch, in);
    QVERIFY(again.refusal.has_value());
    QCOMPARE(again.refusal->message,
             "下列编号已经存在，请核对！\r\n" + books[0].section(u'|', 0, 0) + "\r\n" + books[1].section(u'|', 0, 0));
}

void BatchGenerationTest::numbersThatGrowADigitAreWrittenInFull_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QStringList>("books");
    const QString tail = QStringLiteral("|2026-01-05|在库|NULL|0|3");
    // The prefix is followed by 99998 and then by 100000, so the book's number grows along with
    // its receipts.
    QTest::newRow("first-number rule") << int(Rule::FirstNumber)
                                       << QStringList{"PJ99998|SJ01|2|99998|99999" + tail,
                                                      "PJ100000|SJ01|2|100000|100001" + tail};
    QTest::newRow("serial rule") << int(Rule::Serial)
                                 << QStringList{"PJ0005|SJ01|2|99998|99999" + tail, "PJ0006|SJ01|2|100000|100001" + tail};
}

void BatchGenerationTest::numbersThatGrowADigitAreWrittenInFull()
{
    // From 99998, two receipts a book, two books: the second book's numbers have six
    // digits, written in full as a single stock-in of 998 to 1001 writes them.
    QFETCH(int, rule);
    QFETCH(QStringList, books);
    TestDatabase t(stockInTypes(3));
    BatchInput in = example();
    in.rule = Rule(rule);
    in.first = QStringLiteral("99998");
    in.copies = QStringLiteral("2");
    in.last = QStringLiteral("100001");
    const Outcome out = BatchGeneration(t.db(), 3).generate(checked(t.db(), in), always);
    QCOMPARE(int(out.end), int(Outcome::End::Done));
    QCOMPARE(::books(t.db()), books);
    QCOMPARE(receipts(t.db(), books[0].section(u'|', 0, 0)), (QStringList{"99998=0", "99999=0"}));
    QCOMPARE(receipts(t.db(), books[1].section(u'|', 0, 0)), (QStringList{"100000=0", "100001=0"}));
    // The numbers in full are held: a batch over them is refused.
    in.prefix = QStringLiteral("QT");
    // The other prefix keeps the book numbers new, so the held receipt is what refuses the batch.
    // The first number 100001 is the last receipt of the second stored book.
    in.first = QStringLiteral("100001");
    const auto again = checkOf(BatchGeneration(t.db(), 3), in);
    QVERIFY(again.refusal.has_value());
    QCOMPARE(again.refusal->message, QStringLiteral("票据号码100001已经在票据本%1中，请核对！").arg(books[1].section(u'|', 0, 0)));
}

void BatchGenerationTest::prefixLosesTheBlanksAroundIt()
{
    TestDatabase t(stockInTypes(3));
    BatchInput in = example();
    in.prefix = QStringLiteral("  PJ ");
    BatchGeneration batch(t.db(), 3);
    QCOMPARE(int(batch.generate(checked(t.db(), in), always).end), int(Outcome::End::Done));
    // Counts under the bare prefix: a blank left in the number would bring this below 2.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"入库单编号\" IN ('PJ0005', 'PJ0006')"))
                 .toInt(),
             2);
    // The same books under a prefix typed with other blanks are the stored ones.
    in.prefix = QStringLiteral(" PJ");
    const auto again = checkOf(batch, in);
    QVERIFY(again.refusal.has_value());
    QCOMPARE(again.refusal->message, QStringLiteral("下列编号已经存在，请核对！\r\nPJ0005\r\nPJ0006"));
}

void BatchGenerationTest::checksInOrder_data()
{
    // The fields that differ from the example batch; "-" keeps the example's value.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("books");
    QTest::addColumn<QString>("text"); // empty: the batch passes
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("plain");
    // Many rows leave later fields blank or wrong, so the expected message shows which check comes
    // first. With nothing filled in the type is asked for, then the copies, the first number, the
    // last number and the number of books; the choice of rule comes after these.
    const int serial = int(Rule::Serial), none = int(Rule::None), firstRule = int(Rule::FirstNumber);
    const QString type = StockIn::TypeField, copies = StockIn::CopiesField, first = StockIn::FirstField,
                  last = StockIn::LastField, books = BatchGeneration::BooksField, machine = StockIn::MachineField,
                  nowhere;
    const auto row = [&](const char *name, const char *code, bool withMachine, int rule, const char *serialStart,
                         const char *pattern, const char *perBook, const char *firstNumber, const char *lastNumber,
                         const char *count, const char *text, const QString &field, bool plain) {
        QTest::newRow(name) << QString::fromUtf8(code) << withMachine << rule << QString::fromUtf8(serialStart)
                            << QString::fromUtf8(pattern) << QString::fromUtf8(perBook) << QString::fromUtf8(firstNumber)
                            << QString::fromUtf8(lastNumber) << QString::fromUtf8(count) << QString::fromUtf8(text)
                            << field << plain;
    };
    row("no type, nothing else either", "", false, none, "", "-", "", "", "", "", "请选择票据类型！", type, false);
    row("copies blank", "SJ01", false, none, "", "-", "  ", "", "", "", "请输入每本份数！", copies, false);
    row("copies not numeric", "SJ01", false, none, "", "-", "abc", "", "", "", "请输入整数！", copies, false);
    row("copies with a decimal point", "SJ01", false, none, "", "-", "2.5", "", "", "", "请输入整数！", copies, false);
    row("copies with an exponent", "SJ01", false, none, "", "-", "1e3", "", "", "", "请输入整数！", copies, false);
    row("copies with a thousands separator", "SJ01", false, none, "", "-", "1,000", "", "", "", "请输入整数！", copies,
        false);
    // One more than 2147483647, the largest signed 32-bit value.
    row("copies beyond 32 bits", "SJ01", false, none, "", "-", "2147483648", "", "", "", "请输入整数！", copies, false);
    row("copies zero", "SJ01", false, none, "", "-", "0", "", "", "", "每本份数必须大于0！", copies, false);
    row("copies negative", "SJ01", false, none, "", "-", "-3", "", "", "", "每本份数必须大于0！", copies, false);
    // The copies with blanks around them pass, and the refusal falls on the blank first number.
    row("first number blank", "SJ01", false, none, "", "-", " 50 ", " ", "", "", "请输入起始编号！", first, false);
    row("first number with a letter", "SJ01", false, none, "", "-", "50", "0010a", "", "", "票据号码只能是数字",
        first, false);
    row("first number with a blank", "SJ01", false, none, "", "-", "50", " 0101", "", "", "票据号码只能是数字",
        first, false);
    // The length of the text counts, zeros included: the value is 101.
    row("first number of 19 digits", "SJ01", false, none, "", "-", "50", "0000000000000000101", "", "",
        "票据号码不能超过18位", first, false);
    row("last number emptied by hand", "SJ01", false, none, "", "-", "50", "0101", "", "", "请输入终止编号！", last,
        false);
    // The last number x passes: it need not be a number, as long as it is not empty.
    row("books blank", "SJ01", false, none, "", "-", "50", "0101", "x", " ", "请输入本数！", books, false);
    row("books not numeric", "SJ01", false, none, "", "-", "50", "0101", "x", "abc", "请输入整数！", books, false);
    row("books with a decimal point", "SJ01", false, none, "", "-", "50", "0101", "x", "2.5", "请输入整数！", books,
        false);
    row("books zero", "SJ01", false, none, "", "-", "50", "0101", "x", "0", "本数必须大于0！", books, false);
    // 999999999999999990 + 5 × 3 − 1 = 1000000000000000004, 19 digits.
    row("beyond 18 digits", "SJ01", false, none, "", "-", "5", "999999999999999990", "x", "3",
        "票据号码不能超过18位", first, false);
    // 1 + 50 × 199 − 1 = 9950 still has four digits, so the missing machine is what stops the
    // batch.
    row("tax-control type without machine", "FP01", false, none, "", "-", "50", "0001", "x", "199",
        "请选择对应的税控机", machine, true);
    row("no rule", "FP01", true, none, "", "-", "50", "0001", "x", "2", "请选择票据本编号规则", nowhere, true);
    row("serial blank", "SJ01", false, serial, " ", "-", "50", "0001", "x", "2", "请输入票据本起始编号", nowhere, true);
    row("serial not numeric", "SJ01", false, serial, "abc", "-", "50", "0001", "x", "2", "请输入票据本起始编号",
        nowhere, true);
    row("serial with a decimal point", "SJ01", false, serial, "5.5", "-", "50", "0001", "x", "2",
        "请输入票据本起始编号", nowhere, true);
    row("serial negative", "SJ01", false, serial, "-1", "-", "50", "0001", "x", "2", "请输入票据本起始编号", nowhere,
        true);
    row("pattern of other characters", "SJ01", false, serial, "5", "00#0", "50", "0001", "x", "2", "格式只能由0组成",
        nowhere, true);
    // Batches that pass.
    row("the last receipt just fits", "SJ01", false, serial, "5", "-", "50", "0001", "x", "199", "", nowhere, false);
    // 101 + 50 × 200 − 1 = 10100 needs five digits after a first number of four, which is allowed.
    row("receipt numbers outgrow the first number", "SJ01", false, serial, "5", "-", "50", "0101", "x", "200", "",
        nowhere, false);
    // 999999999999999990 + 5 × 2 − 1 = 999999999999999999, exactly 18 digits.
    row("18 digits to the last", "SJ01", false, serial, "5", "-", "5", "999999999999999990", "x", "2", "", nowhere, false);
    // Neither the serial abc nor the pattern 0# is held against the batch under this rule.
    row("first-number rule, whatever the serial", "SJ01", false, firstRule, "abc", "0#", "50", "0001", "x", "2", "",
        nowhere, false);
    row("a last number of blanks is not empty", "SJ01", false, serial, " 5 ", "", " 50", "0001", " ", "2 ", "", nowhere,
        false);
}

void BatchGenerationTest::checksInOrder()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    BatchInput in = example();
    in.type = code.isEmpty() ? std::nullopt : std::optional(stockInType(code));
    QFETCH(bool, machine);
    in.machineChosen = machine;
    // Set in every row; machineChosen alone decides, as the row for FP01 without a machine shows.
    in.machineNumber = QStringLiteral("SK001");
    QFETCH(int, rule);
    in.rule = Rule(rule);
    QFETCH(QString, serial);
    in.serialStart = serial;
    QFETCH(QString, pattern);
    if (pattern != u"-")
        in.serialPattern = pattern;
    QFETCH(QString, copies);
    in.copies = copies;
    QFETCH(QString, first);
    in.first = first;
    QFETCH(QString, last);
    in.last = last;
    QFETCH(QString, books);
    in.books = books;
    TestDatabase t(stockInTypes(3));
    const auto result = checkOf(BatchGeneration(t.db(), 3), in);
    if (text.isEmpty()) {
        if (result.refusal)
            QFAIL(qPrintable(result.refusal->message));
        return;
    }
    QVERIFY(result.refusal.has_value());
    const Refusal &refusal = *result.refusal;
    QCOMPARE(refusal.message, text);
    QTEST(refusal.field, "field");
    QTEST(refusal.icon == Prompt::Icon::None, "plain");
}

void BatchGenerationTest::bookNumbersMustFitTheirColumn_data()
{
    // The example batch (two books, receipts from 00000101) with another prefix, rule
    // and serial; the refusal, empty when the batch passes.
    QTest::addColumn<int>("prefix"); // so many letters
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("text");
    const int serial = int(Rule::Serial), firstRule = int(Rule::FirstNumber);
    // 46 letters and the four digits 0005 or 0006 make 50, the most a book number may have.
    QTest::newRow("serial rule, just fits") << 46 << serial << "5" << "";
    QTest::newRow("serial rule, one over") << 47 << serial << "5" << "入库单编号不能超过50个字符（现有51个）";
    // The second book's serial is 10000: 46 letters and five digits make 51, so later books count
    // too.
    QTest::newRow("the second serial outgrows the pattern")
        << 46 << serial << "9999" << "入库单编号不能超过50个字符（现有51个）";
    QTest::newRow("first-number rule, just fits") << 42 << firstRule << "" << "";
    QTest::newRow("first-number rule, one over") << 43 << firstRule << "" << "入库单编号不能超过50个字符（现有51个）";
}

void BatchGenerationTest::bookNumbersMustFitTheirColumn()
{
    QFETCH(int, prefix);
    QFETCH(int, rule);
    QFETCH(QString, serial);
    QFETCH(QString, text);
    BatchInput in = example();
    in.prefix = QString(prefix, u'P');
    in.rule = Rule(rule);
    in.serialStart = serial;
    TestDatabase t(stockInTypes(3));
    const auto result = checkOf(BatchGeneration(t.db(), 3), in);
    if (text.isEmpty()) {
        QVERIFY(result.plan.has_value());
        // The last book is measured, since a serial that grows makes it the longest.
        QCOMPARE(result.plan->books.last().number.size(), 50);
        return;
    }
    QVERIFY(result.refusal.has_value());
    // Compares the whole refusal, so the field it names is checked together with the text.
    QCOMPARE(result.refusal, StockIn::notice(text, BatchGeneration::PrefixField));
}

void BatchGenerationTest::existingNumbersRefuseTheWholeBatch_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("one of them") << storedBook("PJ0006") << "下列编号已经存在，请核对！\r\nPJ0006";
    // PJ0009 lies beyond the batch's last number PJ0008 and is not listed; the two others come out
    // in rising order although PJ0007 was stored first.
    QTest::newRow("some of them, as stored")
        << storedBook("PJ0007") + storedBook("PJ0005") + storedBook("PJ0009")
        << "下列编号已经存在，请核对！\r\nPJ0005\r\nPJ0007";
    // As the server compares keys.
    QTest::newRow("other letter case, trailing blanks") << storedBook("pj0005  ")
                                                        << "下列编号已经存在，请核对！\r\npj0005";
}

void BatchGenerationTest::existingNumbersRefuseTheWholeBatch()
{
    QFETCH(QString, stored);
    TestDatabase t(stockInTypes(3) + stored);
    BatchInput in = example();
    in.books = QStringLiteral("4"); // PJ0005 to PJ0008
    const auto result = checkOf(BatchGeneration(t.db(), 3), in);
    QVERIFY(result.refusal.has_value());
    // The listed number is the stored one with its trailing blanks cut: for pj0005 the message
    // keeps the small letters.
    QTEST(result.refusal->message, "message");
    QCOMPARE(result.refusal->icon, Prompt::Icon::None);
    // The refusal comes from plan, before a receipt is written for the free numbers of the batch.
    QCOMPARE(t.count(QStringLiteral("票据")), 0);
}

void BatchGenerationTest::duplicateQueriesHoldFiveHundredNumbersEach()
{
    // 1,201 books: the numbers at both edges of every chunk are found.
    TestDatabase t(stockInTypes(3) + storedBook("PJ00001") + storedBook("PJ00500") + storedBook("PJ00501")
                   + storedBook("PJ01000") + storedBook("PJ01001") + storedBook("PJ01201"));
    BatchInput in = example();
    in.serialStart = QStringLiteral("1");
    // Five digits hold 1 to 1201 in one width, PJ00001 to PJ01201.
    in.serialPattern = QStringLiteral("00000");
    in.copies = QStringLiteral("1");
    in.first = QStringLiteral("000001");
    // 1201 numbers fall into chunks of 500, 500 and 201; the stored ones sit at both ends of
    // these.
    in.books = QStringLiteral("1201");
    BatchGeneration batch(t.db(), 3);
    const auto result = checkOf(batch, in);
    QVERIFY(result.refusal.has_value());
    QCOMPARE(result.refusal->message,
             QStringLiteral("下列编号已经存在，请核对！\r\nPJ00001\r\nPJ00500\r\nPJ00501\r\nPJ01000\r\nPJ01001\r\nPJ01201"));
    // Three statements in all: the third fails, a fourth would not be reached.
    t.db().failStatementForTest(3);
    QVERIFY_THROWS_EXCEPTION(DbError, batch.plan(in));
    t.db().failStatementForTest(4);
    // The refusal still comes, so a fourth statement did not run; the query for held receipts is
    // not reached once numbers are taken.
    QVERIFY(checkOf(batch, in).refusal.has_value());
    t.db().failStatementForTest(0);
}

void BatchGenerationTest::repeatedNumbersAreFound()
{
    const auto book = [](const char *number) { return BatchGeneration::Book{QString::fromUtf8(number), {1, 1, 1}}; };
    QCOMPARE(BatchGeneration::repeatedNumbers({book("PJ1"), book("PJ2"), book("PJ3")}), QStringList());
    // A repeat is listed in its own spelling each time it comes back: pj1 matches PJ1 despite the
    // case, and the later PJ1 is listed as well.
    QCOMPARE(BatchGeneration::repeatedNumbers({book("PJ1"), book("PJ2"), book("pj1"), book("PJ2"), book("PJ1")}),
             (QStringList{"pj1", "PJ2", "PJ1"}));
    QCOMPARE(BatchGeneration::repeatedMessage({"PJ1", "PJ2"}), QStringLiteral("下列编号在本批中重复，请核对！\r\nPJ1\r\nPJ2"));
}

void BatchGenerationTest::cancelStopsAfterTheCurrentBook()
{
    TestDatabase t(stockInTypes(3));
    BatchInput in = example();
    in.books = QStringLiteral("4");
    const Plan plan = checked(t.db(), in);
    // Lets books 1 and 2 pass and refuses the third, so 2 of 4 are written.
    const Outcome out = BatchGeneration(t.db(), 3).generate(plan, [](int book) { return book < 3; });
    QCOMPARE(int(out.end), int(Outcome::End::Cancelled));
    QCOMPARE(out.written, 2);
    QCOMPARE(books(t.db()).size(), 2);
    QCOMPARE(receipts(t.db(), QStringLiteral("PJ0006")).size(), 50);
    QCOMPARE(t.count(QStringLiteral("票据")), 100);
    // More than one book written is told as a range from the first to the last number; a single
    // one is named alone, as in failureLeavesWholeBooksOnly.
    QCOMPARE(BatchGeneration::stopMessage(plan, out), QStringLiteral("票据生成已取消：已生成2本（PJ0005 至 PJ0006），未生成2本。"));
    // Cancelled before the first book.
    TestDatabase empty(stockInTypes(3));
    // Refused at the first question, before a book is written; the message then has no range to
    // name.
    const Outcome none = BatchGeneration(empty.db(), 3).generate(checked(empty.db(), in), [](int) { return false; });
    QCOMPARE(none.written, 0);
    QCOMPARE(empty.count(QStringLiteral("票据入库单")), 0);
    QCOMPARE(BatchGeneration::stopMessage(plan, none), QStringLiteral("票据生成已取消：没有生成票据本。"));
}

void BatchGenerationTest::failureLeavesWholeBooksOnly()
{
    // Three books of three receipts: each book's statements fail in turn.
    BatchInput in = example();
    in.copies = QStringLiteral("3");
    in.books = QStringLiteral("3");
    Plan plan;
    // The failing statement moves one further per round until a run meets none and ends Done.
    // Statements 1 to 4 belong to the first book, 5 to 8 to the second and 9 to 12 to the third,
    // so round 13 completes.
    int failing = 1;
    for (;; ++failing) {
        TestDatabase t(stockInTypes(3));
        // Planned before the failure is armed, so that the queries of the checks are not counted.
        plan = checked(t.db(), in);
        t.db().failStatementForTest(failing);
        const Outcome out = BatchGeneration(t.db(), 3).generate(plan, always);
        t.db().failStatementForTest(0);
        if (out.end == Outcome::End::Done)
            break;
        QCOMPARE(int(out.end), int(Outcome::End::Failed));
        QVERIFY(out.error);
        QVERIFY(out.error->message().contains(QStringLiteral("测试注入")));
        // The books before the failing one whole, the failing one and those after it not at all.
        QStringList numbers;
        for (const QString &row : books(t.db()))
            numbers << row.section(u'|', 0, 0);
        // If statement 5 fails, written is 1 and PJ0005 alone is stored; rows of a book begun and
        // not finished must be gone.
        QCOMPARE(numbers, (QStringList{"PJ0005", "PJ0006", "PJ0007"}.mid(0, out.written)));
        for (const QString &n : numbers)
            QCOMPARE(receipts(t.db(), n).size(), 3);
        QCOMPARE(t.count(QStringLiteral("票据")), 3 * out.written);
    }
    // Each book: its number and its receipts probed under the lock, its row and its
    // three receipts (in one statement, as the server writes them).
    QCOMPARE(failing, 3 * 4 + 1);
    // An Outcome made by hand: 3 planned less 1 written leaves 2.
    QCOMPARE(BatchGeneration::stopMessage(plan, {Outcome::End::Failed, 1, std::nullopt}),
             QStringLiteral("票据生成已停止：已生成1本（PJ0005），未生成2本。"));
}

void BatchGenerationTest::numberTakenMeanwhileStopsTheRun()
{
    TestDatabase t(stockInTypes(3));
    // The lock finds it even where the database has no unique index.
    t.run(QStringLiteral("DROP INDEX \"UX_票据入库单_编号\""));
    BatchInput in = example();
    in.books = QStringLiteral("3");
    // The check finds no conflict here; the number is taken afterwards.
    const Plan plan = checked(t.db(), in);
    // Another workstation stores the second number between the check and the run.
    t.secondClient()->exec(storedBook(QStringLiteral("pj0006")).chopped(1));
    // The first book goes in, and the second is stopped by its probe: pj0006 equals PJ0006 under
    // the database's comparison of keys.
    const Outcome out = BatchGeneration(t.db(), 3).generate(plan, always);
    QCOMPARE(int(out.end), int(Outcome::End::Taken));
    QCOMPARE(out.written, 1);
    QCOMPARE(books(t.db()).size(), 2);
    QCOMPARE(t.count(QStringLiteral("票据")), 50);
    QCOMPARE(BatchGeneration::stopMessage(plan, out),
             QStringLiteral("编号PJ0006已经存在，票据生成已停止：已生成1本（PJ0005），未生成2本。"));
}

void BatchGenerationTest::heldReceiptsRefuseTheWholeBatch_data()
{
    // The example batch of four books holds 00000101 to 00000300; a stored book of the
    // type holding one of them, in any group, refuses it before anything is written.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message"); // empty: the batch passes
    const QString held = QStringLiteral("票据号码%1已经在票据本%2中，请核对！");
    // 00000101 is the batch's first receipt, so an overlap of one number is enough.
    QTest::newRow("in the first book") << bookHolding("B1", "SJ01", 3, 90, 101) << held.arg("00000101", "B1");
    // 300 is the last number of the fourth book: 101 + 50 × 4 − 1.
    QTest::newRow("in the last book, another group's") << bookHolding("B2", "SJ01", 7, 300, 320) << held.arg("00000300", "B2");
    // B3 is stored first, but the lowest held number counts, 180 in B4.
    QTest::newRow("the first of several") << bookHolding("B3", "SJ01", 3, 250, 260) + bookHolding("B4", "SJ01", 3, 180, 181)
                                          << held.arg("00000180", "B4");
    // 100 and 301 are the direct neighbours of the range 101 to 300.
    QTest::newRow("just before and after") << bookHolding("B5", "SJ01", 3, 1, 100) + bookHolding("B6", "SJ01", 3, 301, 400)
                                           << "";
    QTest::newRow("of another type") << bookHolding("B7", "DE05", 3, 101, 300) << "";
    // 0000101 and 00000101 are different texts, and receipt numbers are compared as text.
    QTest::newRow("the numbers of another width") << bookHolding("B8", "SJ01", 3, 101, 300, 7) << "";
}

void BatchGenerationTest::heldReceiptsRefuseTheWholeBatch()
{
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TestDatabase t(stockInTypes(3) + stored);
    // The stored books bring receipts of their own, so the table is compared with this and not
    // with 0.
    const int receiptsBefore = t.count(QStringLiteral("票据"));
    BatchInput in = example();
    in.books = QStringLiteral("4");
    const auto result = checkOf(BatchGeneration(t.db(), 3), in);
    if (message.isEmpty()) {
        QVERIFY(result.plan.has_value());
        return;
    }
    QVERIFY(result.refusal.has_value());
    QCOMPARE(result.refusal, (Refusal{.message = message, .field = StockIn::FirstField}));
    QCOMPARE(t.count(QStringLiteral("票据")), receiptsBefore);
}

void BatchGenerationTest::receiptHeldMeanwhileStopsTheRun()
{
    TestDatabase t(stockInTypes(3));
    BatchInput in = example();
    in.books = QStringLiteral("3");
    const Plan plan = checked(t.db(), in);
    // Another workstation stores a book holding a receipt of the second book between
    // the check and the run.
    std::unique_ptr<Database> other = t.secondClient();
    // exec gets one statement at a time here, so the fixture is split at its semicolons; the empty
    // part after the last one is dropped.
    for (const QString &statement : bookHolding("X1", "SJ01", 1, 170, 170).split(u';', Qt::SkipEmptyParts))
        other->exec(statement);
    // Receipt 170 lies in the second book, 151 to 200, so the first book is written and the run
    // ends at the second.
    const Outcome out = BatchGeneration(t.db(), 3).generate(plan, always);
    QCOMPARE(int(out.end), int(Outcome::End::Held));
    QCOMPARE(out.written, 1);
    QCOMPARE(books(t.db()).size(), 2);
    // 50 receipts of PJ0005 and the one of X1.
    QCOMPARE(t.count(QStringLiteral("票据")), 51);
    QCOMPARE(BatchGeneration::stopMessage(plan, out),
             QStringLiteral("票据号码00000170已经在票据本X1中，票据生成已停止：已生成1本（PJ0005），未生成2本。"));
}

void BatchGenerationTest::longListsNameTheFirstNumbers_data()
{
    // A batch of 3,000 stored numbers would give a message taller than any screen.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("tail"); // after the listed numbers
    QTest::newRow("ten: all of them") << 10 << "\r\nPJ0010";
    // From eleven numbers on, ten are listed and the count given is that of the whole list, not of
    // the rest.
    QTest::newRow("eleven: ten and the count") << 11 << "\r\nPJ0010\r\n…等11本";
    QTest::newRow("3000") << 3000 << "\r\nPJ0010\r\n…等3000本";
}

void BatchGenerationTest::longListsNameTheFirstNumbers()
{
    QFETCH(int, count);
    QFETCH(QString, tail);
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers << QStringLiteral("PJ%1").arg(i, 4, 10, QLatin1Char('0'));
    // Holds the first nine numbers, common to the rows; the tenth comes with the tail column.
    QString listed;
    for (int i = 1; i <= 9; ++i)
        listed += QStringLiteral("\r\nPJ%1").arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(BatchGeneration::existingMessage(numbers), QStringLiteral("下列编号已经存在，请核对！") + listed + tail);
    QCOMPARE(BatchGeneration::repeatedMessage(numbers), QStringLiteral("下列编号在本批中重复，请核对！") + listed + tail);
}

void BatchGenerationTest::proposedSerial_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("proposal");
    // Without a book to go by, the serial starts at 1.
    QTest::newRow("no book at all") << QString() << "PJ" << "1";
    QTest::newRow("the prefix's greatest serial") << storedBook("PJ0005") + storedBook("PJ0012") << "PJ" << "13";
    // A year and a serial is no serial of the empty prefix, nor is another group's prefix.
    QTest::newRow("other shapes do not count")
        << storedBook("2026-00000041") + storedBook("QT0900") + storedBook("PJ-01") << "PJ" << "1";
    // 21 + 1: an empty prefix takes numbers made of digits alone.
    QTest::newRow("no prefix") << storedBook("2026-00000041") + storedBook("00000021") << "" << "22";
    QTest::newRow("blanks around the prefix") << storedBook("PJ0005") + storedBook("PJ0012") << " PJ  " << "13";
}

void BatchGenerationTest::proposedSerial()
{
    QFETCH(QString, stored);
    QFETCH(QString, prefix);
    TestDatabase t(stockInTypes(3) + stored);
    // The stored books belong to group 1 and the proposal is asked for group 3, so serials are
    // counted across groups.
    QTEST(BatchGeneration(t.db(), 3).proposedSerial(prefix), "proposal");
}

void BatchGenerationTest::lastNumber_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("books");
    QTest::addColumn<QString>("last"); // "none": left as it is
    // 101 + 50 × 2 − 1 = 200, filled to eight digits.
    QTest::newRow("the example") << "00000101" << "50" << "2" << "00000200";
    // 99 + 1 × 2 − 1 = 100; the first number's width is a minimum.
    QTest::newRow("wider than the first number") << "99" << "1" << "2" << "100";
    // Blank books count as 0: 101 + 50 × 0 − 1 = 100.
    QTest::newRow("no books yet") << "0101" << "50" << "" << "0100";
    QTest::newRow("first number blank") << "  " << "50" << "2" << "none";
    QTest::newRow("18 digits") << "999999999999999990" << "5" << "2" << "999999999999999999";
}

void BatchGenerationTest::lastNumber()
{
    QFETCH(QString, first);
    QFETCH(QString, copies);
    QFETCH(QString, books);
    QFETCH(QString, last);
    QCOMPARE(BatchGeneration::lastNumber(first, copies, books).value_or(QStringLiteral("none")), last);
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(BatchGenerationTest)
#include "BatchGenerationTest.moc"
