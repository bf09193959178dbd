/*
 * Checks the life of a tax cancellation against a real database: listing the books that can be
 * cancelled, proposing a number, and saving a record with its lines and the date stamped on each
 * book. Most tests take an input built from the current list and proposal, save it, and then read
 * the tables back as joined text. The refusal and failure tests compare the tables afterwards to
 * show that a save is all or nothing. An input is a snapshot, so the moment it is taken relative
 * to other saves matters.
 */
#include "Database.h"
#include "DemoDatabase.h"
#include "TaxCancellation.h"
#include "TaxCancellationFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// selection.
QStringList numbers(const QList<TaxCancellation::Book> &books)
{
    QStringList out;
    for (const TaxCancellation::Book &b : books)
        out << b.number;
    return out;
}

// Reads the proposal and the list at the time of the call, so a book cancelled later stays in the
// input. The books follow the order of the list, not of wanted: {"A2", "D1"} gives D1, then A2. A
// wanted number that is not listed is skipped without notice.
TaxCancellation::Input input(Database &db, const QStringList &wanted)
{
    TaxCancellation::Input in;
    in.proposal = TaxCancellation::propose(db);
    in.number = in.proposal.text();
    in.date = QDate(2026, 12, 20);
    // Differs from the cancellation date so that a test can tell which of the two dates lands in
    // which column.
    in.today = QDate(2026, 12, 21);
    in.userNo = QStringLiteral("1003");
    in.note = QStringLiteral("年底注销");
    for (const TaxCancellation::Book &b : TaxCancellation::list(db))
        if (wanted.contains(b.number))
            in.books << b;
    return in;
}

// The rows of a query, each as its columns' texts joined by "|".
QStringList rows(Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    QStringList out;
    while (q.next()) {
        QStringList row;
        // NULL is spelled out because its text would otherwise look the same as an empty string.
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << row.join(u'|');
    }
    return out;
}

// What the save stored, none when it was refused.
std::optional<TaxCancellation::Saved> saved(Database &db, const TaxCancellation::Input &in)
{
    // Only a refusal becomes an empty result. A database error passes through and fails the
    // calling test.
    try {
        return TaxCancellation::save(db, in);
    } catch (const Refused &) {
        return std::nullopt;
    }
}

// The message of the refused save, empty when it was saved.
QString refusal(Database &db, const TaxCancellation::Input &in)
{
    try {
        TaxCancellation::save(db, in);
    } catch (const Refused &refused) {
        return refused.message();
    }
    return QString();
}

// What a cancellation writes: the records, their lines and the books' cancellation dates.
QStringList writtenState(Database &db)
{
    // Every query has a fixed order, so two snapshots can be compared directly. Books without a
    // cancellation date are included as <null>, which makes a wrongly stamped book show up as a
    // difference.
    return rows(db, QStringLiteral("SELECT \"注销记录编号\", \"流水号\" FROM \"票据税务注销记录\" ORDER BY 1"))
        + rows(db, QStringLiteral("SELECT \"注销记录编号\", \"入库单编号\" FROM \"票据税务注销清单\" ORDER BY \"ID\""))
        + rows(db, QStringLiteral("SELECT \"入库单编号\", \"税务注销日期\" FROM \"票据入库单\" ORDER BY \"ID\""));
}

} // namespace

class TaxCancellationTest : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyCancellableBooks_data();
    void listsOnlyCancellableBooks();
    void listsTheLatestIssueAndWriteOff();
    void latestWriteOffIsTheLineEnteredLast();
    void proposesTheNextNumber_data();
    void proposesTheNextNumber();
    void savesTheRecordLinesAndStamps();
    void refusesATakenNumberWritingNothing();
    void storesTheSerialOfTheStoredNumber_data();
    void storesTheSerialOfTheStoredNumber();
    void cancelsABookGivenTwiceOnce();
    void failedWriteLeavesNothing();
    void refusesAnEmptyList();
    void refusesABookCancelledSinceListed_data();
    void refusesABookCancelledSinceListed();
    void theDemoHasABookToCancel();
};

void TaxCancellationTest::listsOnlyCancellableBooks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("expected");
    // Type code, then the shorter number, then the number.
    QTest::newRow("every type") << QString() << QStringList{"D1", "A2", "TW", "A10"};
    // Plain text order would put A10 first. Comparing the length before the text keeps the
    // two-character A2 and TW ahead of it.
    QTest::newRow("SJ01") << QStringLiteral("SJ01") << QStringList{"A2", "TW", "A10"};
    QTest::newRow("DE05") << QStringLiteral("DE05") << QStringList{"D1"};
    QTest::newRow("unknown type") << QStringLiteral("XX") << QStringList{};
    QTest::newRow("a custom format's code") << QStringLiteral("ZF") << QStringList{};
}

void TaxCancellationTest::listsOnlyCancellableBooks()
{
    QFETCH(QString, type);
    QFETCH(QStringList, expected);
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    // An empty type in the data row stands for no filter at all, which is not the same as
    // filtering on an empty code.
    const std::optional<QString> filter = type.isEmpty() ? std::nullopt : std::optional<QString>(type);
    QCOMPARE(numbers(TaxCancellation::list(t.db(), filter)), expected);
}

void TaxCancellationTest::listsTheLatestIssueAndWriteOff()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    const QList<TaxCancellation::Book> books = TaxCancellation::list(t.db(), QStringLiteral("SJ01"));
    // Positions 0 and 1 rely on the order checked by the previous test: A2, then TW.
    const TaxCancellation::Book &a2 = books.at(0);
    QCOMPARE(a2.typeName, QStringLiteral("物业服务费收据"));
    QCOMPARE(a2.firstNumber, QStringLiteral("0201"));
    QCOMPARE(a2.lastNumber, QStringLiteral("0203"));
    QCOMPARE(a2.receipts, 3);
    QCOMPARE(a2.storedOn, QDate(2026, 5, 2));
    QCOMPARE(a2.issuedOn, QDate(2026, 6, 1));
    QCOMPARE(a2.department, QStringLiteral("江南花园管理处"));
    QCOMPARE(a2.recipient, QStringLiteral("王芳"));
    QCOMPARE(a2.returnedOn, QDate(2026, 6, 11));
    QCOMPARE(a2.writtenOffOn, QDate(2026, 6, 10));
    QCOMPARE(a2.writeOffNote, QStringLiteral("已用完"));
    // TW's latest write-off date has two records; the one without description is shown.
    QCOMPARE(books.at(1).number, QStringLiteral("TW"));
    QCOMPARE(books.at(1).writeOffNote, QString());
}

void TaxCancellationTest::latestWriteOffIsTheLineEnteredLast()
{
    // A third record of TW on its latest write-off date, entered last under a number that
    // sorts before the others: the note follows the line's ID, never the number text,
    // which the two engines' collations order differently.
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    t.run(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"流水号\", \"核销日期\", \"核销说明\")"
                         " VALUES ('HX00000', 0, '2026-06-10', '补录');"
                         "INSERT INTO \"票据核销\" (\"核销记录编号\", \"入库单编号\", \"核销份数\") VALUES ('HX00000', 'TW', 4);"));
    const QList<TaxCancellation::Book> books = TaxCancellation::list(t.db(), QStringLiteral("SJ01"));
    QCOMPARE(books.at(1).number, QStringLiteral("TW"));
    // Without the added line the note of TW is empty, as the previous test shows, so this text
    // must come from that line.
    QCOMPARE(books.at(1).writeOffNote, QStringLiteral("补录"));
}

void TaxCancellationTest::proposesTheNextNumber_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table") << QString() << QStringLiteral("00001");
    // The highest serial decides, not the row entered last: 7 + 1, padded to five digits, gives
    // 00008.
    QTest::newRow("no prefix") << QStringLiteral("('00007', NULL, 7), ('00003', NULL, 3)") << QStringLiteral("00008");
    // The serial column is what counts: a missing one is taken as 0, which gives 1, and the number
    // text X plays no part.
    QTest::newRow("missing serial counts 0") << QStringLiteral("('X', NULL, NULL)") << QStringLiteral("00001");
    QTest::newRow("prefix kept") << QStringLiteral("('ZX00004', 'ZX', 4)") << QStringLiteral("ZX00005");
    // Five digits is a minimum width, so a longer serial is neither cut nor wrapped.
    QTest::newRow("six digits") << QStringLiteral("('123456', NULL, 123456)") << QStringLiteral("123457");
    // Serial 9 beats 4 and brings its own prefix along, in the case in which it was stored.
    QTest::newRow("prefixes differing in case") << QStringLiteral("('zx00009', 'zx', 9), ('ZX00004', 'ZX', 4)")
                                                << QStringLiteral("zx00010");
}

void TaxCancellationTest::proposesTheNextNumber()
{
    QFETCH(QString, records);
    QFETCH(QString, expected);
    TestDatabase t;
    // The empty case must skip the statement, because VALUES with nothing after it is a syntax
    // error.
    if (!records.isEmpty())
        t.run(QStringLiteral("INSERT INTO \"票据税务注销记录\" (\"注销记录编号\", \"字\", \"流水号\") VALUES ") + records);
    QCOMPARE(TaxCancellation::propose(t.db()).text(), expected);
}

void TaxCancellationTest::savesTheRecordLinesAndStamps()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    const auto stored = saved(db, input(db, {"A2", "D1"}));
    QVERIFY(stored);
    QCOMPARE(stored->next.text(), QStringLiteral("00002"));
    // The quantity 2 counts books, not their 5 + 3 receipts. The prefix is NULL because the
    // proposal has none, and the user number is stored both as canceller and as operator code.
    QCOMPARE(rows(db, QStringLiteral("SELECT \"注销记录编号\", \"字\", \"流水号\", date(\"注销日期\"), \"注销数量\","
                                     " \"注销人\", \"注销说明\", \"CzyDH\", date(\"updatedate\")"
                                     " FROM \"票据税务注销记录\"")),
             QStringList{"00001|<null>|1|2026-12-20|2|1003|年底注销|1003|2026-12-21"});
    // D1 comes first although A2 was named first, since the input takes its books in list order.
    QCOMPARE(rows(db, QStringLiteral("SELECT \"注销记录编号\", \"入库单编号\", \"注销份数\" FROM \"票据税务注销清单\""
                                     " ORDER BY \"ID\"")),
             (QStringList{"00001|D1|5", "00001|A2|3"}));
    // Book C is left out because the fixture already gives it a cancellation date.
    QCOMPARE(rows(db, QStringLiteral("SELECT \"入库单编号\", date(\"税务注销日期\"), \"状态\" FROM \"票据入库单\""
                                     " WHERE \"税务注销日期\" IS NOT NULL AND \"入库单编号\" <> 'C'"
                                     " ORDER BY \"入库单编号\"")),
             (QStringList{"A2|2026-12-20|核销", "D1|2026-12-20|核销"}));
    QCOMPARE(numbers(TaxCancellation::list(db)), (QStringList{"TW", "A10"}));
    QCOMPARE(TaxCancellation::propose(db).text(), QStringLiteral("00002"));
}

void TaxCancellationTest::refusesATakenNumberWritingNothing()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    t.run(QStringLiteral("INSERT INTO \"票据税务注销记录\" (\"注销记录编号\", \"流水号\") VALUES ('00005', 5)"));
    TaxCancellation::Input in = input(db, {"A2"});
    // The trailing blank must not turn a taken number into a free one: "00005 " still collides
    // with 00005.
    in.number = QStringLiteral("00005 ");
    QCOMPARE(refusal(db, in), QStringLiteral("你输入的注销记录编号已经存在，请输入新的编号"));
    QCOMPARE(t.count(QStringLiteral("票据税务注销记录")), 1);
    QCOMPARE(t.count(QStringLiteral("票据税务注销清单")), 0);
    // The one dated book is C from the fixture, so A2 was not stamped.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"税务注销日期\" IS NOT NULL")).toInt(), 1);
}

void TaxCancellationTest::storesTheSerialOfTheStoredNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("next");
    QTest::newRow("the proposal") << QStringLiteral("00001") << QStringLiteral("1") << QStringLiteral("00002");
    // A typed number may jump ahead. Its digits give serial 40, and the next number continues from
    // there rather than from the proposal.
    QTest::newRow("another serial") << QStringLiteral("00040") << QStringLiteral("40") << QStringLiteral("00041");
    // A text that does not have the shape of the proposal yields no serial, so NULL is stored, and
    // the next number is the one after the proposal 00001.
    QTest::newRow("another shape") << QStringLiteral("年底-1") << QStringLiteral("<null>") << QStringLiteral("00002");
}

void TaxCancellationTest::storesTheSerialOfTheStoredNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, serial);
    QFETCH(QString, next);
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    TaxCancellation::Input in = input(db, {"A2"});
    // Replaces only the number, as typing over it would; the proposal inside the input stays
    // 00001.
    in.number = typed;
    const auto stored = saved(db, in);
    QVERIFY(stored);
    QCOMPARE(rows(db, QStringLiteral("SELECT \"注销记录编号\", \"流水号\" FROM \"票据税务注销记录\"")),
             QStringList{typed + u'|' + serial});
    QCOMPARE(stored->next.text(), next);
}

void TaxCancellationTest::cancelsABookGivenTwiceOnce()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    TaxCancellation::Input in = input(db, {"TW"});
    // The same book twice must give one line and a stored quantity of 1, so both are checked
    // below.
    in.books << in.books.first();
    QVERIFY(saved(db, in));
    QCOMPARE(rows(db, QStringLiteral("SELECT \"入库单编号\" FROM \"票据税务注销清单\"")), QStringList{"TW"});
    QCOMPARE(db.scalar(QStringLiteral("SELECT \"注销数量\" FROM \"票据税务注销记录\"")).toInt(), 1);
}

void TaxCancellationTest::failedWriteLeavesNothing()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    const TaxCancellation::Input in = input(db, {"A2", "D1"});
    // The trigger lets the line of D1 in and fails on A2, the second book, so there is earlier
    // work to undo. In SQLite, ABORT takes back only the failing statement and leaves the
    // transaction open, so removing the rest depends on the save rolling back. The input is read
    // beforehand, so the trigger affects nothing but the save.
    db.exec(QStringLiteral("CREATE TRIGGER \"故障\" BEFORE INSERT ON \"票据税务注销清单\""
                           " WHEN NEW.\"入库单编号\" = 'A2' BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    QVERIFY_THROWS_EXCEPTION(DbError, TaxCancellation::save(db, in));
    QCOMPARE(t.count(QStringLiteral("票据税务注销记录")), 0);
    QCOMPARE(t.count(QStringLiteral("票据税务注销清单")), 0);
    // Only the date of book C from the fixture remains; neither D1 nor A2 kept a stamp.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"税务注销日期\" IS NOT NULL")).toInt(), 1);
}

void TaxCancellationTest::refusesAnEmptyList()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    const TaxCancellation::Input in = input(db, {});
    QVERIFY(in.books.isEmpty());
    QCOMPARE(refusal(db, in), QStringLiteral("请先选择要注销的票据本"));
    QCOMPARE(t.count(QStringLiteral("票据税务注销记录")), 0);
    // A refused save uses up no number, so the first one is still on offer.
    QCOMPARE(TaxCancellation::propose(db).text(), QStringLiteral("00001"));
}

void TaxCancellationTest::refusesABookCancelledSinceListed_data()
{
    QTest::addColumn<bool>("otherClient");
    QTest::newRow("by another client") << true;
    QTest::newRow("by another window of this client") << false;
}

void TaxCancellationTest::refusesABookCancelledSinceListed()
{
    QFETCH(bool, otherClient);
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany));
    Database &db = t.db();
    std::unique_ptr<Database> second = t.secondClient();
    // Without the other client both names refer to the same connection, which plays two windows of
    // one program.
    Database &other = otherClient ? *second : db;
    // Both lists read before either saved: this one D1 and A2, the other A2.
    TaxCancellation::Input stale = input(db, {"D1", "A2"});
    const TaxCancellation::Input first = input(other, {"A2"});
    QVERIFY(saved(other, first));
    const QStringList before = writtenState(db);
    // Both inputs were read with the proposal 00001, which the first save has now taken. Without a
    // fresh number the save could be refused for the number, and the check on the books would go
    // untested.
    stale.number = TaxCancellation::propose(db).text();
    // D1 is still free and stands before A2 in the input, yet one cancelled book refuses the whole
    // save.
    QCOMPARE(refusal(db, stale), QStringLiteral("票据本 A2 已被他人注销，本次注销未保存"));
    // Nothing of it: no record or line, D1 not stamped, the number still free.
    QCOMPARE(writtenState(db), before);
    QCOMPARE(TaxCancellation::propose(db).text(), stale.number);
    QCOMPARE(numbers(TaxCancellation::list(db)), (QStringList{"D1", "TW", "A10"}));
}

void TaxCancellationTest::theDemoHasABookToCancel()
{
    QTemporaryDir dir;
    // Declared after the directory and therefore destroyed before it, so the database object is
    // gone when the folder is removed.
    Database db(ConnectionTarget::sqlite(DemoDatabase::ensure(dir.path())));
    QVERIFY(db.open());
    QCOMPARE(numbers(TaxCancellation::list(db)), QStringList{"2024-00000003"});
    // Being offered 00002 means that the highest serial among the demo's records is 1.
    QCOMPARE(TaxCancellation::propose(db).text(), QStringLiteral("00002"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(TaxCancellationTest)
#include "TaxCancellationTest.moc"
