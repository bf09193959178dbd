/*
 * Runs StockIn::books and StockIn::checkQuery against a small fixed set of stored books and
 * compares what comes back. A query test builds a fresh TestDatabase from the SQL in Books, takes
 * a BookFilter from filter() or from a data row, and reduces the returned BookRow list to book
 * numbers or picks one row out of it by number. Expected lists are in the order the query returns,
 * so a filter case checks the order along with the selection. The refusal cases need no database,
 * because checkQuery judges the filter alone. The tests share Books, so a changed row there can
 * shift the expectations of several of them.
 */
#include "StockIn.h"

#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

using Order = BookFilter::Order;

// Group 1's receipt books of 物业服务费收据 (SJ01) at every stage, two invoice books
// (FP01, a name with a blank) on two machines, a book of a custom format and a book of
// group 2. Receipt 000120 is in a receipt book, an invoice book, the custom format's
// book and group 2's book.
//   2024-00000001  in stock, never issued
//   2024-00000002  stocked in at 15:30, issued, written off and cancelled for tax
//   2024-00000010  issued and written off, its line naming the record in other letters
//   B-7            issued twice on its latest issue day: the second line is still out
//   2025-00000003  issued, written off and returned, issued again
//   2025-00000004  in stock, its numbers typed without the leading zeros
const char *const Books = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "份数") VALUES
    ('SJ01', '物业服务费收据', 0, 50), ('FP01', '增值税 普通发票', 1, 50);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 50, 1);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态",
                          "税控机编号", "备注", "使用", "税务注销日期") VALUES
    ('2024-00000001', 1, 'SJ01', 50, '000101', '000150', '2024-01-10',          '在库', NULL,    NULL,       0, NULL),
    ('2024-00000002', 1, 'SJ01', 50, '000151', '000200', '2024-03-05 15:30:00', '核销', NULL,    '第二本',   0, '2024-12-20'),
    ('2024-00000010', 1, 'SJ01', 50, '000201', '000250', '2024-03-05',          '核销', NULL,    NULL,       0, NULL),
    ('B-7',           1, 'SJ01', 50, '000251', '000300', '2024-02-01',          '领用', NULL,    NULL,       0, NULL),
    ('2025-00000003', 1, 'SJ01', 50, '000301', '000350', '2025-01-02',          '领用', NULL,    NULL,       1, NULL),
    ('2025-00000004', 1, 'SJ01', 50, '101',    '150',    '2025-06-01',          '在库', NULL,    '退回重入', 0, NULL),
    ('2025-00000005', 1, 'FP01', 50, '000101', '000150', '2025-07-01',          '在库', 'SK001', NULL,       0, NULL),
    ('2025-00000006', 1, 'FP01', 50, '000151', '000200', '2025-07-01',          '在库', 'SK002', NULL,       0, NULL),
    ('2025-00000007', 1, 'ZS01', 50, '000101', '000150', '2025-07-01',          '在库', NULL,    NULL,       0, NULL),
    ('2025-00000008', 2, 'SJ01', 50, '000101', '000150', '2024-01-10',          '在库', NULL,    NULL,       0, NULL);
INSERT INTO "票据" ("入库单编号", "票据编号") VALUES
    ('2024-00000001', '000120'), ('2024-00000001', '000121'), ('2025-00000005', '000120'),
    ('2025-00000007', '000120'), ('2025-00000008', '000120');
INSERT INTO "票据领用记录" ("票据领用记录编号", "领用日期") VALUES
    ('PL-00000001', '2024-03-12 09:40:00'), ('PL-00000002', '2024-04-01 10:00:00'),
    ('PL-00000003', '2025-01-06 09:00:00'), ('PL-00000004', '2025-01-06 09:00:00'),
    ('PL-00000005', '2025-01-05 10:00:00'), ('PL-00000006', '2025-04-01 14:00:00'),
    ('PL-00000007', '2024-06-01 08:00:00');
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "核销日期", "归还日期") VALUES
    ('PL-00000001',  '2024-00000002', '2024-10-31', '2024-10-31'),
    ('pl-00000002 ', '2024-00000010', '2024-11-30', '2024-11-30'),
    ('PL-00000007',  'B-7',           '2024-09-01', '2024-09-01'),
    ('PL-00000003',  'B-7',           '2025-01-20', NULL),
    ('PL-00000004',  'B-7',           NULL,         NULL),
    ('PL-00000005',  '2025-00000003', '2025-03-01', '2025-03-01'),
    ('PL-00000006',  '2025-00000003', NULL,         NULL);
)sql";

// Builds the type a filter carries without reading the database, using the same names as the rows
// of Books. FP01 gets the tax flag and the name with a blank in it; whatever else is passed gets
// the name of SJ01.
ReceiptTypes::ReceiptType type(const char *code)
{
    ReceiptTypes::ReceiptType t;
    t.code = QString::fromUtf8(code);
    t.name = t.code == u"FP01" ? QStringLiteral("增值税 普通发票") : QStringLiteral("物业服务费收据");
    t.taxControlled = t.code == u"FP01";
    return t;
}

// The starting point of the cases: group 1 and one type, the other members left at their defaults.
// With SJ01 it selects six of the ten stored books; the rest are two of FP01, one of ZS01 and one
// of group 2.
BookFilter filter(const char *code = "SJ01")
{
    BookFilter f;
    f.managerId = 1;
    f.type = type(code);
    return f;
}

// Keeps the order of the result and any repeats, so comparing with an expected list also fails on
// a wrong order or on a book listed twice.
QStringList numbers(const QList<BookRow> &books)
{
    QStringList out;
    for (const BookRow &b : books)
        out << b.number;
    return out;
}

// The pointer leads into the list passed in, so that list has to stay alive and unchanged while it
// is used. The number must match exactly, case and blanks included; nullptr means the list has no
// such book.
const BookRow *find(const QList<BookRow> &books, const char *number)
{
    for (const BookRow &b : books)
        if (b.number == QString::fromUtf8(number))
            return &b;
    return nullptr;
}

// A text that is not an ISO date gives an invalid QDate. That equals the QDate() standing for "no
// date" in the expectations, so a typo in a day reads as an empty date.
QDate day(const char *text)
{
    return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

} // namespace

// Makes BookFilter known to Qt's meta-type system, so that it can be a column type in addColumn
// and QFETCH. The macro belongs outside any namespace and ahead of the first such use.
Q_DECLARE_METATYPE(BookFilter)

class BookQueryTest : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs a slot with the one of the same name plus _data, which fills the table the test
    // then runs through row by row. Renaming one of a pair alone separates the test from its rows.
    void filters_data();
    void filters();
    void orders_data();
    void orders();
    void rowCarriesTheBookAndItsLatestIssue();
    void latestIssue_data();
    void latestIssue();
    void receiptNumberFindsTheGroupsStandardBooks_data();
    void receiptNumberFindsTheGroupsStandardBooks();
    void refusals_data();
    void refusals();
};

void BookQueryTest::filters_data()
{
    QTest::addColumn<BookFilter>("filter");
    QTest::addColumn<QStringList>("books");
    // Hands a copy of the basic filter to the setter and returns it, so a row states just what
    // differs. The type can be changed because in Books the books with a machine number are of
    // FP01.
    const auto with = [](auto set, const char *code = "SJ01") {
        BookFilter f = filter(code);
        set(f);
        return f;
    };
    QTest::newRow("the type alone") << filter()
                                    << QStringList{"B-7", "2024-00000001", "2024-00000002", "2024-00000010",
                                                   "2025-00000003", "2025-00000004"};
    // 2024-00000002 was stocked in at 15:30 that day. Comparing its time with a bare last day of
    // 2024-03-05 would drop it, so the last day has to reach to its end.
    QTest::newRow("one day, whatever the time of day")
        << with([](BookFilter &f) { f.stockInDays = std::pair(day("2024-03-05"), day("2024-03-05")); })
        << QStringList{"2024-00000002", "2024-00000010"};
    // The two books found were stocked in on exactly the first and the last day of the range; a
    // strict comparison at either end would lose one of them.
    QTest::newRow("both ends included")
        << with([](BookFilter &f) { f.stockInDays = std::pair(day("2024-01-10"), day("2024-02-01")); })
        << QStringList{"B-7", "2024-00000001"};
    // A reversed range is not turned round: it selects nothing, although four of the books lie
    // between the two days.
    QTest::newRow("first day after the last")
        << with([](BookFilter &f) { f.stockInDays = std::pair(day("2024-03-05"), day("2024-01-10")); })
        << QStringList();
    QTest::newRow("machine") << with([](BookFilter &f) { f.machine = QStringLiteral("SK002"); }, "FP01")
                             << QStringList{"2025-00000006"};
    // Lower case and a trailing blank still find the machine stored as SK001, so the match must
    // not be a plain comparison of characters.
    QTest::newRow("machine as the server compares it")
        << with([](BookFilter &f) { f.machine = QStringLiteral("sk001 "); }, "FP01") << QStringList{"2025-00000005"};
    QTest::newRow("numbers with their zeros")
        << with([](BookFilter &f) { f.numbers = std::pair(QStringLiteral("000101"), QStringLiteral("000150")); })
        << QStringList{"2024-00000001"};
    // 101 and 000101 are the same number but not the same text. This pair finds the book stored
    // without zeros and the pair above finds the one stored with them.
    QTest::newRow("numbers as typed")
        << with([](BookFilter &f) { f.numbers = std::pair(QStringLiteral("101"), QStringLiteral("150")); })
        << QStringList{"2025-00000004"};
    // The two numbers have to be one book's own first and last. 000101 to 000200 covers
    // 2024-00000001 and 2024-00000002 together, yet neither has that pair.
    QTest::newRow("numbers are no range")
        << with([](BookFilter &f) { f.numbers = std::pair(QStringLiteral("000101"), QStringLiteral("000200")); })
        << QStringList();
    QTest::newRow("in stock") << with([](BookFilter &f) { f.status = QStringLiteral("在库"); })
                              << QStringList{"2024-00000001", "2025-00000004"};
    QTest::newRow("issued") << with([](BookFilter &f) { f.status = QStringLiteral("领用"); })
                            << QStringList{"B-7", "2025-00000003"};
    QTest::newRow("written off, cancelled or not") << with([](BookFilter &f) { f.status = QStringLiteral("核销"); })
                                                   << QStringList{"2024-00000002", "2024-00000010"};
    // No row of Books stores this status. It comes from a tax cancellation date on a book stored
    // as 核销, which is why 2024-00000002 turns up here and in the case above.
    QTest::newRow("cancelled for tax") << with([](BookFilter &f) { f.status = QStringLiteral("税务注销"); })
                                       << QStringList{"2024-00000002"};
    // An empty status that was set differs from one left alone: it matches no book, while the
    // first row of the table, without a status, gets all six.
    QTest::newRow("no status chosen") << with([](BookFilter &f) { f.status = QString(); }) << QStringList();
    // The conditions narrow one another. The year 2024 leaves four books, the status leaves
    // 2024-00000002 and 2024-00000010, and the number pair leaves the last of these.
    QTest::newRow("filters combine") << with([](BookFilter &f) {
        f.stockInDays = std::pair(day("2024-01-01"), day("2024-12-31"));
        f.status = QStringLiteral("核销");
        f.numbers = std::pair(QStringLiteral("000201"), QStringLiteral("000250"));
    }) << QStringList{"2024-00000010"};
}

void BookQueryTest::filters()
{
    QFETCH(BookFilter, filter);
    TestDatabase t(QString::fromUtf8(Books));
    QTEST(numbers(StockIn(t.db()).books(filter)), "books");
}

void BookQueryTest::orders_data()
{
    // The order travels as an int, so the enum needs no meta-type of its own; orders() casts it
    // back.
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("books");
    // Length decides before text. B-7 has 3 characters and the others 13, so it comes first,
    // whereas plain text order would put it last because B sorts after the digits.
    QTest::newRow("book number, shorter first")
        << int(Order::Number)
        << QStringList{"B-7", "2024-00000001", "2024-00000002", "2024-00000010", "2025-00000003", "2025-00000004"};
    // The day alone comes before a time on that day.
    QTest::newRow("stock-in date")
        << int(Order::StockInDate)
        << QStringList{"2024-00000001", "B-7", "2024-00000010", "2024-00000002", "2025-00000003", "2025-00000004"};
    QTest::newRow("issue date, never issued first")
        << int(Order::IssueDate)
        << QStringList{"2024-00000001", "2025-00000004", "2024-00000002", "2024-00000010", "B-7", "2025-00000003"};
    // The four books without a date tie and are expected as Books inserts them, not by number,
    // which would put B-7 first. B-7 and 2025-00000003 were written off on earlier issue lines,
    // but their latest line has no such date and that one counts.
    QTest::newRow("write-off date, none first")
        << int(Order::WriteOffDate)
        << QStringList{"2024-00000001", "B-7", "2025-00000003", "2025-00000004", "2024-00000002", "2024-00000010"};
}

void BookQueryTest::orders()
{
    QFETCH(int, order);
    TestDatabase t(QString::fromUtf8(Books));
    BookFilter f = filter();
    f.order = static_cast<Order>(order);
    QTEST(numbers(StockIn(t.db()).books(f)), "books");
}

void BookQueryTest::rowCarriesTheBookAndItsLatestIssue()
{
    TestDatabase t(QString::fromUtf8(Books));
    const QList<BookRow> books = StockIn(t.db()).books(filter());
    const BookRow *b = find(books, "2024-00000002");
    QVERIFY(b);
    // The whole row is compared, so members not set here, such as the machine and the used flag,
    // are expected at their defaults.
    BookRow expected;
    // The database assigns the ID, so it is read back instead of written down.
    expected.id = t.db().scalar(QStringLiteral("SELECT \"ID\" FROM \"票据入库单\" WHERE \"入库单编号\" = '2024-00000002'"))
                      .toLongLong();
    expected.number = QStringLiteral("2024-00000002");
    expected.typeCode = QStringLiteral("SJ01");
    expected.typeName = QStringLiteral("物业服务费收据");
    expected.copies = 50;
    expected.first = QStringLiteral("000151");
    expected.last = QStringLiteral("000200");
    // Stored with 15:30 and issued at 09:40; the row carries the bare days.
    expected.stockInDate = day("2024-03-05");
    expected.issueDate = day("2024-03-12");
    expected.writeOffDate = day("2024-10-31");
    expected.taxCancelDate = day("2024-12-20");
    expected.remark = QStringLiteral("第二本");
    expected.status = QStringLiteral("核销");
    QCOMPARE(*b, expected);
    // The stored status remains 核销 while the text shown changes, because the cancellation date
    // takes precedence.
    QCOMPARE(b->statusText(), QStringLiteral("税务注销"));
    QVERIFY(find(books, "2025-00000003")->used);
    // A type's name is shown whole, blanks and all.
    const QList<BookRow> invoices = StockIn(t.db()).books(filter("FP01"));
    // Checked before indexing. Number order then puts 2025-00000005, the book on SK001, at index
    // 0.
    QCOMPARE(invoices.size(), 2);
    QCOMPARE(invoices[0].typeName, QStringLiteral("增值税 普通发票"));
    QCOMPARE(invoices[0].machine, QStringLiteral("SK001"));
}

void BookQueryTest::latestIssue_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QDate>("issued");
    QTest::addColumn<QDate>("writtenOff");
    QTest::addColumn<QString>("status");
    QTest::newRow("never issued") << "2024-00000001" << QDate() << QDate() << "在库";
    // The issue line names its record as pl-00000002 with a trailing blank, while the record is
    // PL-00000002. Unless the join ignores both differences, the issue date goes missing.
    QTest::newRow("written off, not cancelled") << "2024-00000010" << day("2024-04-01") << day("2024-11-30") << "核销";
    // PL-00000003 and PL-00000004 have the same date and time, so the date cannot decide between
    // them. The line written later wins and has no write-off; taking the other would show
    // 2025-01-20.
    QTest::newRow("twice on the latest day: the last line written")
        << "B-7" << day("2025-01-06") << QDate() << "领用";
    // Both dates come from one line, the one of 2025-04-01. Taking the greatest of each column
    // separately would bring in the write-off of 2025-03-01 from the issue before.
    QTest::newRow("returned and issued again") << "2025-00000003" << day("2025-04-01") << QDate() << "领用";
}

void BookQueryTest::latestIssue()
{
    QFETCH(QString, book);
    TestDatabase t(QString::fromUtf8(Books));
    // B-7 has three issue lines and 2025-00000003 has two, so joining the lines without picking
    // the latest would give nine rows instead of six.
    const QList<BookRow> books = StockIn(t.db()).books(filter());
    // Every book once.
    QCOMPARE(books.size(), 6);
    const BookRow *b = find(books, book.toUtf8().constData());
    QVERIFY(b);
    QTEST(b->issueDate, "issued");
    QTEST(b->writeOffDate, "writtenOff");
    QTEST(b->statusText(), "status");
}

void BookQueryTest::receiptNumberFindsTheGroupsStandardBooks_data()
{
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QStringList>("found"); // number and type name
    // Four stored books hold 000120. The one of the custom format and the one of group 2 are left
    // out.
    QTest::newRow("in two types") << "000120"
                                  << QStringList{"2024-00000001 物业服务费收据", "2025-00000005 增值税 普通发票"};
    QTest::newRow("in one book") << "000121" << QStringList{"2024-00000001 物业服务费收据"};
    QTest::newRow("only as zero-filled") << "120" << QStringList();
}

void BookQueryTest::receiptNumberFindsTheGroupsStandardBooks()
{
    QFETCH(QString, receipt);
    TestDatabase t(QString::fromUtf8(Books));
    // The other filters play no part: none of these books would pass them.
    BookFilter f = filter("FP01");
    // A receipt number turns the query into a search across the group's types: the FP01 chosen
    // above does not keep out 2024-00000001, which is of SJ01. The group still counts.
    f.receiptNumber = receipt;
    f.status = QStringLiteral("领用");
    f.machine = QString();
    f.stockInDays = std::pair(day("2020-01-01"), day("2020-01-01"));
    QStringList found;
    for (const BookRow &b : StockIn(t.db()).books(f))
        found << b.number + u' ' + b.typeName;
    QTEST(found, "found");
}

void BookQueryTest::refusals_data()
{
    QTest::addColumn<BookFilter>("filter");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");
    const auto with = [](auto set) {
        BookFilter f = filter();
        set(f);
        return f;
    };
    QTest::newRow("no type") << with([](BookFilter &f) { f.type.reset(); }) << true << "请选择票据类型！";
    // Both faults are present, and the message shows that the type is looked at first.
    QTest::newRow("no type before no receipt number") << with([](BookFilter &f) {
        f.type.reset();
        f.receiptNumber = QString();
    }) << true << "请选择票据类型！";
    QTest::newRow("no receipt number") << with([](BookFilter &f) { f.receiptNumber = QString(); }) << true
                                       << "请输入查询的票据编号";
    // The refusal is there but its message is empty, so a caller has to test for the refusal
    // itself and not for a text.
    QTest::newRow("no machine: a stop without a word") << with([](BookFilter &f) { f.machine = QString(); }) << true
                                                       << "";
    // The same empty machine as in the row before passes here, because a search by receipt does
    // not use it.
    QTest::newRow("a receipt number needs no machine") << with([](BookFilter &f) {
        f.machine = QString();
        f.receiptNumber = QStringLiteral("000120");
    }) << false << "";
    // An empty status and an empty number pair are no reason to refuse; the query simply runs with
    // them.
    QTest::newRow("every filter set") << with([](BookFilter &f) {
        f.machine = QStringLiteral("SK001");
        f.status = QString();
        f.numbers = std::pair(QString(), QString());
    }) << false << "";
}

void BookQueryTest::refusals()
{
    QFETCH(BookFilter, filter);
    QFETCH(bool, refused);
    const std::optional<Refusal> refusal = StockIn::checkQuery(filter);
    QCOMPARE(refusal.has_value(), refused);
    if (!refused)
        return;
    QTEST(refusal->message, "text");
    QCOMPARE(refusal->icon, Prompt::Icon::None);
}

// The class with Q_OBJECT is defined in a source file, so moc's output has to be included below
// it, where the class is complete.
NORVANE_TEST_CLASS(BookQueryTest)
#include "BookQueryTest.moc"
