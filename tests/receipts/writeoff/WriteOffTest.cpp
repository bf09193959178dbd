#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "WriteOffBooks.h"
#include "WriteOffConfirmation.h"
#include "WriteOffFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

using Confirmation = WriteOffConfirmation;

WriteOffBooks::Filter department02()
{
    WriteOffBooks::Filter f;
    f.managerId = 1;
    f.departmentCode = QStringLiteral("02");
    return f;
}

QStringList numbers(const QList<WriteOffBooks::HeldBook> &books)
{
    QStringList out;
    for (const WriteOffBooks::HeldBook &b : books)
        out << b.number;
    return out;
}

// The books of 02 with these numbers, as the list gives them.
QList<WriteOffBooks::HeldBook> held(Database &db, const QStringList &wanted)
{
    QList<WriteOffBooks::HeldBook> out;
    for (const WriteOffBooks::HeldBook &b : WriteOffBooks::list(db, department02()))
        if (wanted.contains(b.number))
            out << b;
    return out;
}

Confirmation::Input input(Database &db, const QStringList &books, Confirmation::Options options = {})
{
    Confirmation::Input in;
    in.managerId = 1;
    in.departmentCode = QStringLiteral("02");
    in.date = QDate(2026, 12, 20);
    in.reason = QStringLiteral("已用完");
    in.userNo = QStringLiteral("1003");
    in.prefix = QStringLiteral("HX");
    in.number = QStringLiteral("HX00001");
    in.options = options;
    in.books = held(db, books);
    return in;
}

// What the confirmation wrote, none when it was refused.
std::optional<Confirmation::Done> doneOf(Database &db, const Confirmation::Input &in)
{
    try {
        return Confirmation(db).confirm(in);
    } catch (const Refused &) {
        return std::nullopt;
    }
}

// Why the confirmation was refused, none when it went through.
std::optional<Refusal> refusalOf(Database &db, const Confirmation::Input &in)
{
    try {
        Confirmation(db).confirm(in);
    } catch (const Refused &refused) {
        return refused.refusal();
    }
    return std::nullopt;
}

QString text(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toString();
}

int count(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

// Everything a write-off writes, as text: the records and lines, every receipt's void and
// write-off columns, every issue line's dates and every book's status.
QStringList writtenState(Database &db)
{
    const QStringList queries{
        QStringLiteral("SELECT * FROM \"票据核销记录\" ORDER BY \"核销记录编号\""),
        QStringLiteral("SELECT * FROM \"票据核销\" ORDER BY \"ID\""),
        QStringLiteral("SELECT \"ID\", \"作废日期\", \"作废原因\", \"核销日期\", \"核销人\" FROM \"票据\" ORDER BY \"ID\""),
        QStringLiteral("SELECT \"ID\", \"核销日期\", \"归还日期\" FROM \"票据领用清单\" ORDER BY \"ID\""),
        QStringLiteral("SELECT \"入库单编号\", \"状态\" FROM \"票据入库单\" ORDER BY \"ID\"")};
    QStringList out;
    for (const QString &sql : queries) {
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            out << row.join(u'|');
        }
    }
    return out;
}

// How HB-02 is taken after a list holding it was read.
enum class Taker {
    OtherClient, // another client writes it off
    OtherWindow, // another window of the same client writes it off
    LineReturned,         // its issue line is closed
    BackInStock,          // the book's status is no longer 领用
};

} // namespace

class WriteOffTest : public QObject {
    Q_OBJECT
private slots:
    void listsEveryReceiptState();
    void listsOnlyWhatTheFilterAsks_data();
    void listsOnlyWhatTheFilterAsks();
    void countsEachListedLinesOwnBook_data();
    void countsEachListedLinesOwnBook();
    void proposesTheNextNumber_data();
    void proposesTheNextNumber();
    void refusesAnEmptyList();
    void refusesUnpaidReceiptsKept();
    void refusesAMisshapenNumber_data();
    void refusesAMisshapenNumber();
    void refusesATextLongerThanItsColumn_data();
    void refusesATextLongerThanItsColumn();
    void writesOffAsTheOptionsSay_data();
    void writesOffAsTheOptionsSay();
    void storesTheRecordWithItsTotals();
    void earlierVoidsKeepTheirDate();
    void takenNumberMovesToTheNextFree();
    void typedNumberLosesTheBlanksAroundIt_data();
    void typedNumberLosesTheBlanksAroundIt();
    void emptyPrefixIsStoredAsNull();
    void sendsBooksInBatches();
    void faultAtAnyStatementLeavesNothing_data();
    void faultAtAnyStatementLeavesNothing();
    void twoClientsGetDifferentNumbers();
    void refusesABookTakenSinceListed_data();
    void refusesABookTakenSinceListed();
    void writesOffAKeptBookAgainWhenListedAnew();
};

void WriteOffTest::listsEveryReceiptState()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    const QList<WriteOffBooks::HeldBook> books = WriteOffBooks::list(t.db(), department02());
    QCOMPARE(numbers(books), (QStringList{"HB-03", "HB-01", "HB-02"}));
    const WriteOffBooks::HeldBook &a1 = books[1];
    QCOMPARE(a1.issueLineId, 1);
    QCOMPARE(a1.typeName, QStringLiteral("物业服务费收据"));
    QCOMPARE(a1.issuedOn, QDate(2026, 6, 1));
    QCOMPARE(a1.firstNumber, QStringLiteral("0001"));
    QCOMPARE(a1.lastNumber, QStringLiteral("0004"));
    QCOMPARE(a1.receipts, 4);
    QCOMPARE(a1.issued, 2);
    QCOMPARE(a1.voided, 1);
    QCOMPARE(a1.blank, 1);
    QCOMPARE(a1.issuedAmount.toString(2), QStringLiteral("150.00"));
    QCOMPARE(a1.unpaid, 1);
    QCOMPARE(a1.unpaidAmount.toString(2), QStringLiteral("50.00"));
    QCOMPARE(a1.writtenOff, 0);
    QCOMPARE(books[0].blank, 4);
    QCOMPARE(books[0].issuedAmount.toString(2), QStringLiteral("0.00"));
    QCOMPARE(books[2].blank, 0);
}

void WriteOffTest::listsOnlyWhatTheFilterAsks_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("usedUp");
    QTest::addColumn<QStringList>("books");
    QTest::newRow("a type by its code") << 1 << "02" << "SJ01" << false << QStringList{"HB-01", "HB-02"};
    QTest::newRow("the other type") << 1 << "02" << "DE05" << false << QStringList{"HB-03"};
    QTest::newRow("used up only") << 1 << "02" << "" << true << QStringList{"HB-02"};
    QTest::newRow("another department") << 1 << "03" << "" << false << QStringList{"O"};
    QTest::newRow("the other group's books") << 2 << "02" << "" << false << QStringList{"G"};
    QTest::newRow("a department holding none") << 1 << "04" << "" << false << QStringList{};
}

void WriteOffTest::listsOnlyWhatTheFilterAsks()
{
    QFETCH(int, group);
    QFETCH(QString, department);
    QFETCH(QString, type);
    QFETCH(bool, usedUp);
    QFETCH(QStringList, books);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    WriteOffBooks::Filter f;
    f.managerId = group;
    f.departmentCode = department;
    if (!type.isEmpty())
        f.typeCode = type;
    f.usedUpOnly = usedUp;
    QCOMPARE(numbers(WriteOffBooks::list(t.db(), f)), books);
}

void WriteOffTest::countsEachListedLinesOwnBook_data()
{
    // Rows added to the company, and the books listed for 02 with their issued and blank counts.
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QList<int>>("issued");
    QTest::addColumn<QList<int>>("blank");
    const QStringList listed{"HB-03", "HB-01", "HB-02"};
    QTest::newRow("as it is") << "" << listed << QList<int>{0, 2, 4} << QList<int>{4, 1, 0};
    QTest::newRow("a book on a second open line: listed twice, whole each time")
        << R"sql(INSERT INTO "票据领用记录" ("票据领用记录编号", "流水号", "管理人ID", "领用日期", "领用部门代号")
                 VALUES ('PL-4', 4, 1, '2026-06-09', '02');
                 INSERT INTO "票据领用清单" ("ID", "领用记录编号", "入库单编号") VALUES (7, 'PL-4', 'HB-01'))sql"
        << QStringList{"HB-03", "HB-01", "HB-01", "HB-02"} << QList<int>{0, 2, 2, 4} << QList<int>{4, 1, 1, 0};
    QTest::newRow("an issued book without receipts is not listed")
        << R"sql(INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态")
                 VALUES ('HB-04', 1, 'SJ01', 4, '0071', '0074', '2026-05-01', '领用');
                 INSERT INTO "票据领用清单" ("ID", "领用记录编号", "入库单编号") VALUES (7, 'PL-1', 'HB-04'))sql"
        << listed << QList<int>{0, 2, 4} << QList<int>{4, 1, 0};
    QTest::newRow("receipts of a book another department holds stay its own")
        << R"sql(INSERT INTO "票据" ("入库单编号", "票据编号", "金额", "开票日期", "预开") VALUES
                 ('O', '0052', 10, '2026-06-07', 0))sql"
        << listed << QList<int>{0, 2, 4} << QList<int>{4, 1, 0};
}

void WriteOffTest::countsEachListedLinesOwnBook()
{
    QFETCH(QString, added);
    QFETCH(QStringList, books);
    QFETCH(QList<int>, issued);
    QFETCH(QList<int>, blank);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    if (!added.isEmpty())
        t.run(added);
    const QList<WriteOffBooks::HeldBook> listed = WriteOffBooks::list(t.db(), department02());
    QCOMPARE(numbers(listed), books);
    QList<int> issuedRead, blankRead;
    for (const WriteOffBooks::HeldBook &b : listed) {
        issuedRead << b.issued;
        blankRead << b.blank;
    }
    QCOMPARE(issuedRead, issued);
    QCOMPARE(blankRead, blank);
}

void WriteOffTest::proposesTheNextNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typedPrefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("no record: the typed prefix and 1") << "" << "HX" << "HX00001" << "HX";
    QTest::newRow("a stored prefix replaces the typed one")
        << "('HX00012', 'HX', 12), ('HX00003', 'HX', 3)" << "ZZ" << "HX00013" << "HX";
    QTest::newRow("no stored prefix") << "('00004', NULL, 4)" << "HX" << "00005" << "";
    QTest::newRow("a record without serial counts 0") << "('HX-A', 'HX', NULL)" << "" << "HX00001" << "HX";
    QTest::newRow("six digits print in full") << "('HX99999', 'HX', 99999)" << "" << "HX100000" << "HX";
    // One prefix to the server's collation: the serial runs on over both spellings.
    QTest::newRow("prefixes differing in case") << "('hx00007', 'hx', 7), ('HX00003', 'HX', 3)" << "" << "hx00008"
                                                << "hx";
}

void WriteOffTest::proposesTheNextNumber()
{
    QFETCH(QString, stored);
    QFETCH(QString, typedPrefix);
    QFETCH(QString, number);
    QFETCH(QString, prefix);
    TestDatabase t;
    if (!stored.isEmpty())
        t.run(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"字\", \"流水号\") VALUES ") + stored);
    const WriteOffBooks::Proposal p = WriteOffBooks::propose(t.db(), typedPrefix);
    QCOMPARE(p.text(), number);
    QCOMPARE(p.prefix, prefix);
}

void WriteOffTest::refusesAnEmptyList()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    const Confirmation::Input in = input(t.db(), {});
    QVERIFY(in.books.isEmpty());
    const std::optional<Refusal> refusal = refusalOf(t.db(), in);
    QVERIFY(refusal);
    QCOMPARE(refusal->message, QStringLiteral("请先选择要核销的票据本"));
    QCOMPARE(t.count(QStringLiteral("票据核销记录")), 0);
    QCOMPARE(WriteOffBooks::propose(t.db(), QStringLiteral("HX")).text(), QStringLiteral("HX00001"));
}

void WriteOffTest::refusesUnpaidReceiptsKept()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    const Confirmation::Input in = input(t.db(), {"HB-03", "HB-01"});
    const std::optional<Refusal> refusal = refusalOf(t.db(), in);
    QVERIFY(refusal);
    QCOMPARE(refusal->message, QStringLiteral("存在未收款的预开票据，不能核销，请核对"));
    QCOMPARE(refusal->item, 1);
    QCOMPARE(t.count(QStringLiteral("票据核销记录")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"核销日期\" IS NOT NULL")), 0);
}

void WriteOffTest::refusesAMisshapenNumber_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");
    QTest::newRow("letters after the digits") << "HX" << "HX0001A";
    QTest::newRow("another prefix") << "HX" << "XX00001";
    QTest::newRow("the prefix alone") << "HX" << "HX";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("quote") << "" << "1' OR '1";
}

void WriteOffTest::refusesAMisshapenNumber()
{
    QFETCH(QString, prefix);
    QFETCH(QString, number);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Confirmation::Input in = input(t.db(), {"HB-02"});
    in.prefix = prefix;
    in.number = number;
    const std::optional<Refusal> refusal = refusalOf(t.db(), in);
    QVERIFY(refusal);
    QCOMPARE(refusal->message, QStringLiteral("核销记录编号应为编号字加数字，请核对"));
    QCOMPARE(t.count(QStringLiteral("票据核销记录")), 0);
}

void WriteOffTest::refusesATextLongerThanItsColumn_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("message");
    QTest::newRow("reason") << QStringLiteral("说").repeated(101) << "HX" << "核销原因不能超过100个字符（现有101个）";
    QTest::newRow("prefix") << "已用完" << QStringLiteral("H").repeated(21) << "编号字不能超过20个字符（现有21个）";
}

void WriteOffTest::refusesATextLongerThanItsColumn()
{
    QFETCH(QString, reason);
    QFETCH(QString, prefix);
    QFETCH(QString, message);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Confirmation::Input in = input(t.db(), {"HB-02"}, {true, false, true});
    in.reason = reason;
    in.prefix = prefix;
    in.number = prefix + QStringLiteral("00001");
    const std::optional<Refusal> refusal = refusalOf(t.db(), in);
    QVERIFY(refusal);
    QCOMPARE(refusal->message, message);
    QCOMPARE(t.count(QStringLiteral("票据核销记录")), 0);
    QCOMPARE(t.count(QStringLiteral("票据核销")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"核销日期\" IS NOT NULL")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM \"票据领用清单\" WHERE \"核销日期\" IS NOT NULL")), 0);
}

void WriteOffTest::writesOffAsTheOptionsSay_data()
{
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<bool>("voidBlank");
    QTest::addColumn<bool>("voidUnpaid");
    QTest::addColumn<bool>("returnBooks");
    QTest::addColumn<QStringList>("statuses");     // per book after the write-off
    QTest::addColumn<QList<int>>("writtenOffCounts"); // 核销份数 per line
    QTest::addColumn<QList<int>>("stampedReceipts");  // receipts with a write-off date, per book
    QTest::addColumn<QList<int>>("blankLeft");        // blank receipts, per book
    QTest::newRow("no option: issued stamped, nothing returned")
        << QStringList{"HB-03", "HB-02"} << false << false << false << QStringList{"领用", "领用"} << QList<int>{0, 4}
        << QList<int>{0, 4} << QList<int>{4, 0};
    QTest::newRow("return with blanks left: back in stock")
        << QStringList{"HB-03"} << false << false << true << QStringList{"在库"} << QList<int>{0} << QList<int>{0}
        << QList<int>{4};
    QTest::newRow("void blanks and return: written off for good")
        << QStringList{"HB-03"} << true << false << true << QStringList{"核销"} << QList<int>{4} << QList<int>{4}
        << QList<int>{0};
    QTest::newRow("used up and returned: written off for good")
        << QStringList{"HB-02"} << false << false << true << QStringList{"核销"} << QList<int>{4} << QList<int>{4}
        << QList<int>{0};
    QTest::newRow("void blanks without return keeps the book out")
        << QStringList{"HB-03"} << true << false << false << QStringList{"领用"} << QList<int>{4} << QList<int>{4}
        << QList<int>{0};
    // 0001 and 0002 issued, 0003 voided before, 0004 blank: each receipt counted once.
    QTest::newRow("every option") << QStringList{"HB-01"} << true << true << true << QStringList{"核销"}
                                  << QList<int>{4} << QList<int>{3} << QList<int>{0};
    QTest::newRow("unpaid voided, blank kept, returned")
        << QStringList{"HB-01"} << false << true << true << QStringList{"在库"} << QList<int>{3} << QList<int>{2}
        << QList<int>{1};
}

void WriteOffTest::writesOffAsTheOptionsSay()
{
    QFETCH(QStringList, books);
    QFETCH(bool, voidBlank);
    QFETCH(bool, voidUnpaid);
    QFETCH(bool, returnBooks);
    QFETCH(QStringList, statuses);
    QFETCH(QList<int>, writtenOffCounts);
    QFETCH(QList<int>, stampedReceipts);
    QFETCH(QList<int>, blankLeft);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    const Confirmation::Input in = input(db, books, {voidBlank, voidUnpaid, returnBooks});
    QCOMPARE(in.books.size(), books.size());
    const std::optional<Confirmation::Done> done = doneOf(db, in);
    QVERIFY(done);
    QCOMPARE(done->number, QStringLiteral("HX00001"));
    QCOMPARE(done->batches, 1);
    for (qsizetype i = 0; i < books.size(); ++i) {
        const QVariantList book{books[i]};
        QCOMPARE(text(db, QStringLiteral("SELECT \"状态\" FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), book),
                 statuses[i]);
        QCOMPARE(count(db,
                       QStringLiteral("SELECT \"核销份数\" FROM \"票据核销\" WHERE \"核销记录编号\" = 'HX00001'"
                                      " AND \"入库单编号\" = ?"),
                       book),
                 writtenOffCounts[i]);
        QCOMPARE(count(db,
                       QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"入库单编号\" = ? AND \"核销日期\" = ?"
                                      " AND \"核销人\" = '1003'"),
                       {books[i], QDate(2026, 12, 20)}),
                 stampedReceipts[i]);
        QCOMPARE(count(db,
                       QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"入库单编号\" = ? AND \"开票日期\" IS NULL"
                                      " AND \"作废日期\" IS NULL"),
                       book),
                 blankLeft[i]);
        // The issue line is closed on the write-off date exactly when the book is returned.
        QCOMPARE(count(db,
                       QStringLiteral("SELECT COUNT(*) FROM \"票据领用清单\" WHERE \"入库单编号\" = ?"
                                      " AND \"核销日期\" = ? AND \"归还日期\" = ?"),
                       {books[i], QDate(2026, 12, 20), QDate(2026, 12, 20)}),
                 returnBooks ? 1 : 0);
    }
    QCOMPARE(t.count(QStringLiteral("票据核销")), books.size());
}

void WriteOffTest::storesTheRecordWithItsTotals()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    Confirmation::Input in = input(db, {"HB-01", "HB-02"}, {true, true, false});
    in.reason = QStringLiteral("审计");
    QVERIFY(doneOf(db, in));
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT \"核销记录编号\", \"字\", \"流水号\", \"管理人ID\", \"核销部门代号\", \"核销人\", \"核销数量\", \"已开数量\","
        " \"作废数量\", \"未用数\", \"预开数量\", \"开票金额\", \"预开金额\", \"空白作废\", \"预开作废\", \"核销说明\""
        " FROM \"票据核销记录\""));
    QVERIFY(q.next());
    QStringList row;
    for (int c = 0; c < 16; ++c)
        row << q.value(c).toString();
    QCOMPARE(row, (QStringList{"HX00001", "HX", "1", "1", "02", "1003", "2", "6", "1", "1", "1", "190", "50", "1", "1",
                               "审计"}));
    QCOMPARE(db.dialect().storedDate(db.scalar(QStringLiteral("SELECT \"核销日期\" FROM \"票据核销记录\""))),
             QDate(2026, 12, 20));
    QVERIFY(!q.next());
    q = db.exec(QStringLiteral("SELECT \"核销份数\", \"开票份数\", \"作废份数\", \"未用份数\", \"开票金额合计\", \"预开份数\","
                               " \"预开金额合计\" FROM \"票据核销\" WHERE \"入库单编号\" = 'HB-01'"));
    QVERIFY(q.next());
    row.clear();
    for (int c = 0; c < 7; ++c)
        row << q.value(c).toString();
    QCOMPARE(row, (QStringList{"4", "2", "1", "1", "150", "1", "50"}));
}

void WriteOffTest::earlierVoidsKeepTheirDate()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    QVERIFY(doneOf(db, input(db, {"HB-01"}, {true, true, true})));
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"作废日期\", \"作废原因\", \"核销日期\" FROM \"票据\""
                                         " WHERE \"票据编号\" = '0003'"));
    QVERIFY(q.next());
    QCOMPARE(db.dialect().storedDate(q.value(0)), QDate(2026, 5, 1));
    QCOMPARE(q.value(1).toString(), QStringLiteral("填写错误"));
    QVERIFY(q.value(2).isNull());
    QCOMPARE(text(db, QStringLiteral("SELECT \"作废原因\" FROM \"票据\" WHERE \"票据编号\" = '0002'")),
             QStringLiteral("核销时作废"));
    QCOMPARE(text(db, QStringLiteral("SELECT \"作废原因\" FROM \"票据\" WHERE \"票据编号\" = '0004'")),
             QStringLiteral("核销时作废"));
}

void WriteOffTest::takenNumberMovesToTheNextFree()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    t.run(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"字\", \"流水号\") VALUES"
                         " ('HX00012', 'HX', 12), ('hx00013', 'HX', 13)"));
    Confirmation::Input in = input(db, {"HB-02"});
    in.number = QStringLiteral("HX00012");
    QCOMPARE(Confirmation(db).confirm(in).number, QStringLiteral("HX00014"));
    QCOMPARE(count(db, QStringLiteral("SELECT \"流水号\" FROM \"票据核销记录\" WHERE \"核销记录编号\" = 'HX00014'")), 14);
    QCOMPARE(WriteOffBooks::propose(db, QString()).text(), QStringLiteral("HX00015"));
    // A typed number that is free is stored as typed, its serial read from it.
    in.books = held(db, {"HB-03"});
    in.number = QStringLiteral("HX00200");
    QCOMPARE(Confirmation(db).confirm(in).serial, 200);
}

void WriteOffTest::typedNumberLosesTheBlanksAroundIt_data()
{
    // HX00012 is stored already.
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("stored"); // 核销记录编号|字|流水号
    QTest::newRow("blanks around the number") << "HX" << "  HX00007 " << "HX00007|HX|7";
    QTest::newRow("blanks around the 字 as well") << " HX " << " HX00007" << "HX00007|HX|7";
    QTest::newRow("a stored number typed with blanks") << " HX" << " HX00012 " << "HX00013|HX|13";
    QTest::newRow("a 字 of blanks is none") << "  " << " 00003 " << "00003|NULL|3";
}

void WriteOffTest::typedNumberLosesTheBlanksAroundIt()
{
    QFETCH(QString, prefix);
    QFETCH(QString, number);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    t.run(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"字\", \"流水号\") VALUES ('HX00012', 'HX', 12)"));
    Confirmation::Input in = input(db, {"HB-02"});
    in.prefix = prefix;
    in.number = number;
    const std::optional<Confirmation::Done> done = doneOf(db, in);
    QVERIFY(done);
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"核销记录编号\", COALESCE(\"字\", 'NULL'), \"流水号\" FROM \"票据核销记录\""
                                         " WHERE \"核销记录编号\" <> 'HX00012'"));
    QVERIFY(q.next());
    QTEST(q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString(), "stored");
    QCOMPARE(done->number, q.value(0).toString());
}

void WriteOffTest::emptyPrefixIsStoredAsNull()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    Confirmation::Input in = input(db, {"HB-02"});
    in.prefix.clear();
    in.number = QStringLiteral("00001");
    QVERIFY(doneOf(db, in));
    QVERIFY(db.scalar(QStringLiteral("SELECT \"字\" FROM \"票据核销记录\"")).isNull());
}

void WriteOffTest::sendsBooksInBatches()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    t.run(QStringLiteral(
        "INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"份数\", \"起始编号\", \"终止编号\","
        " \"入库时间\", \"状态\")"
        " WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500)"
        " SELECT printf('M%04d', i), 1, 'SJ01', 1, '1', '1', '2026-05-01', '领用' FROM n;"
        "INSERT INTO \"票据领用清单\" (\"领用记录编号\", \"入库单编号\")"
        " SELECT 'PL-1', \"入库单编号\" FROM \"票据入库单\" WHERE \"入库单编号\" LIKE 'M%';"
        "INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\", \"开票日期\", \"收款日期\")"
        " SELECT \"入库单编号\", '1', 10, '2026-06-01', '2026-06-01' FROM \"票据入库单\" WHERE \"入库单编号\" LIKE 'M%'"));
    WriteOffBooks::Filter f = department02();
    f.usedUpOnly = true;
    Confirmation::Input in = input(db, {}, {false, false, true});
    for (const WriteOffBooks::HeldBook &b : WriteOffBooks::list(db, f))
        if (b.number.startsWith(u'M'))
            in.books << b;
    QCOMPARE(in.books.size(), 2500);
    const auto done = Confirmation(db).confirm(in);
    QCOMPARE(done.batches, 3);
    QCOMPARE(t.count(QStringLiteral("票据核销")), 2500);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"状态\" = '核销'")), 2500);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"核销日期\" IS NOT NULL")), 2500);
}

void WriteOffTest::faultAtAnyStatementLeavesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    const QString abort = QStringLiteral(" BEGIN SELECT RAISE(ABORT, '写入失败'); END");
    QTest::newRow("the record") << QStringLiteral("BEFORE INSERT ON \"票据核销记录\"") + abort;
    QTest::newRow("a line") << QStringLiteral("BEFORE INSERT ON \"票据核销\"") + abort;
    QTest::newRow("voiding the blanks")
        << QStringLiteral("BEFORE UPDATE ON \"票据\" WHEN OLD.\"开票日期\" IS NULL") + abort;
    QTest::newRow("voiding the unpaid")
        << QStringLiteral("BEFORE UPDATE ON \"票据\" WHEN OLD.\"预开\" = 1") + abort;
    QTest::newRow("stamping the issued")
        << QStringLiteral("BEFORE UPDATE ON \"票据\" WHEN OLD.\"收款日期\" IS NOT NULL") + abort;
    QTest::newRow("closing the issue line") << QStringLiteral("BEFORE UPDATE ON \"票据领用清单\"") + abort;
    QTest::newRow("the book's status") << QStringLiteral("BEFORE UPDATE ON \"票据入库单\"") + abort;
}

void WriteOffTest::faultAtAnyStatementLeavesNothing()
{
    QFETCH(QString, trigger);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    const Confirmation::Input in = input(db, {"HB-01", "HB-02"}, {true, true, true});
    db.exec(QStringLiteral("CREATE TRIGGER \"故障\" ") + trigger);
    QVERIFY_THROWS_EXCEPTION(DbError, Confirmation(db).confirm(in));
    QCOMPARE(t.count(QStringLiteral("票据核销记录")), 0);
    QCOMPARE(t.count(QStringLiteral("票据核销")), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"核销日期\" IS NOT NULL"
                                      " OR \"作废原因\" = '核销时作废'")),
             0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM \"票据领用清单\" WHERE \"核销日期\" IS NOT NULL")), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"状态\" = '领用'")), 5);
}

void WriteOffTest::twoClientsGetDifferentNumbers()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    std::unique_ptr<Database> other = t.secondClient();
    // Both proposed HX00001 before either confirmed.
    const Confirmation::Input first = input(t.db(), {"HB-02"});
    const Confirmation::Input second = input(*other, {"HB-03"});
    const auto a = Confirmation(t.db()).confirm(first);
    const auto b = Confirmation(*other).confirm(second);
    QCOMPARE(a.number, QStringLiteral("HX00001"));
    QCOMPARE(b.number, QStringLiteral("HX00002"));
    QCOMPARE(t.count(QStringLiteral("票据核销记录")), 2);
}

void WriteOffTest::refusesABookTakenSinceListed_data()
{
    QTest::addColumn<int>("taker");
    QTest::addColumn<bool>("takerReturns"); // the return option of the taking write-off
    QTest::addColumn<bool>("returnBooks");  // the return option of the stale list's
    QTest::newRow("another client returned it") << int(Taker::OtherClient) << true << true;
    QTest::newRow("another client kept it out") << int(Taker::OtherClient) << false << true;
    QTest::newRow("both keeping it out") << int(Taker::OtherClient) << false << false;
    QTest::newRow("another window returned it") << int(Taker::OtherWindow) << true << false;
    QTest::newRow("another window kept it out") << int(Taker::OtherWindow) << false << false;
    QTest::newRow("its issue line closed") << int(Taker::LineReturned) << false << true;
    QTest::newRow("back in stock") << int(Taker::BackInStock) << false << false;
}

void WriteOffTest::refusesABookTakenSinceListed()
{
    QFETCH(int, taker);
    QFETCH(bool, takerReturns);
    QFETCH(bool, returnBooks);
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    std::unique_ptr<Database> other = t.secondClient();
    // Both lists read before either confirmed; HB-03 is taken by nobody.
    const Confirmation::Input stale = input(db, {"HB-03", "HB-02"}, {true, false, returnBooks});
    Database &takerDb = taker == int(Taker::OtherWindow) ? db : *other;
    const Confirmation::Input first = input(takerDb, {"HB-02"}, {false, false, takerReturns});
    switch (Taker(taker)) {
    case Taker::OtherClient:
    case Taker::OtherWindow:
        QVERIFY(doneOf(takerDb, first));
        break;
    case Taker::LineReturned:
        other->exec(QStringLiteral("UPDATE \"票据领用清单\" SET \"归还日期\" = '2026-06-30' WHERE \"ID\" = 2"));
        break;
    case Taker::BackInStock:
        other->exec(QStringLiteral("UPDATE \"票据入库单\" SET \"状态\" = '在库' WHERE \"入库单编号\" = 'HB-02'"));
        break;
    }
    const QStringList before = writtenState(db);
    Confirmation::Input again = stale;
    again.number = WriteOffBooks::propose(db, QStringLiteral("HX")).text();
    const std::optional<Refusal> refusal = refusalOf(db, again);
    QVERIFY(refusal);
    QCOMPARE(refusal->message, QStringLiteral("票据本 HB-02 已被他人核销或归还，本次核销未保存"));
    QCOMPARE(refusal->item, 1);
    // Nothing of the record: no record or line, HB-03's receipts not voided, no date
    // overwritten, and the number still free.
    QCOMPARE(writtenState(db), before);
    QCOMPARE(WriteOffBooks::propose(db, QStringLiteral("HX")).text(), again.number);
}

void WriteOffTest::writesOffAKeptBookAgainWhenListedAnew()
{
    TestDatabase t(QString::fromUtf8(WriteOffCompany));
    Database &db = t.db();
    QVERIFY(doneOf(db, input(db, {"HB-02"})));
    // Listed again after a write-off that kept it out, the book is written off once more.
    Confirmation::Input again = input(db, {"HB-02"}, {false, false, true});
    QCOMPARE(again.books.size(), 1);
    QCOMPARE(again.books.first().writeOffLines, 1);
    again.number = QStringLiteral("HX00002");
    QVERIFY(doneOf(db, again));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM \"票据核销\" WHERE \"入库单编号\" = 'HB-02'")), 2);
    QCOMPARE(text(db, QStringLiteral("SELECT \"状态\" FROM \"票据入库单\" WHERE \"入库单编号\" = 'HB-02'")),
             QStringLiteral("核销"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(WriteOffTest)
#include "WriteOffTest.moc"
