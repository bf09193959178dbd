/*
 * Checks how StockIn adds, edits and deletes receipt books, including what two clients do at the
 * same moment and what is left when a statement fails. Tests on stored data fill a TestDatabase
 * with the fixture's types and some books, adapt a BookInput from book() or typed(), and run the
 * action. refusalOf turns a thrown Refused into a value to compare. everything() takes a text
 * snapshot before and after, which shows that a refused action left no trace. Rules that need no
 * database, such as check, editable and the proposals, are called directly.
 */
#include "FailingStatements.h"
#include "StockIn.h"

#include "Database.h"
#include "StockInFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <thread>

namespace {

// The refusal an action throws; none when it runs through.
std::optional<Refusal> refusalOf(const std::function<void()> &action)
{
    // Catches Refused and nothing else: a database error or another exception passes through and
    // fails the test instead of looking like a refusal.
    try {
        action();
        return std::nullopt;
    } catch (const Refused &refused) {
        return refused.refusal();
    }
}

// A new book of receipts 0001 to 0003, numbered automatically in 2019.
BookInput book(const char *code = "SJ01")
{
    // The number mode is left at its default, which the tests rely on being automatic. Copies and
    // numbers are texts because the input holds what was typed, faults included. The receipts are
    // four digits wide, so they do not collide with the 01 and 02 of bookRow.
    BookInput in;
    in.managerId = 1;
    in.type = stockInType(QString::fromUtf8(code));
    in.copies = QStringLiteral("3");
    in.first = QStringLiteral("0001");
    in.last = QStringLiteral("0003");
    in.stockInDate = QDate(2019, 5, 6);
    // Fixed days keep the expected numbers, such as 2019-00000001, independent of the day the
    // tests run.
    in.savingDay = QDate(2019, 5, 7);
    return in;
}

BookInput typed(const QString &number)
{
    // The number goes in untouched, so blanks around it reach StockIn as typed.
    BookInput in = book();
    in.autoNumber = false;
    in.number = number;
    return in;
}

// A stored book: number, serial, status, used flag; issued when it has an issue line.
QString bookRow(const QString &number, const QString &serial = QStringLiteral("NULL"),
                const QString &status = QStringLiteral("在库"), int used = 0)
{
    // The serial is put in without quotes, so the caller can pass a number or NULL. Two books made
    // here hold the same receipts 01 and 02 of SJ01; plain SQL gets this overlap past the check
    // that addBook would apply.
    return QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"流水号\", \"管理人ID\", \"票据类型编号\", \"份数\","
                          " \"起始编号\", \"终止编号\", \"入库时间\", \"状态\", \"使用\") VALUES ('%1', %2, 1, 'SJ01', 2, '01',"
                          " '02', '2019-01-02', '%3', %4);"
                          "INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES ('%1', '01'), ('%1', '02');")
        .arg(number, serial, status)
        .arg(used);
}

QString issueLine(const QString &book, const QString &day)
{
    // The record's number is built from the day, giving PL-2024-03-05 for instance, so a second
    // line for a book needs another day. The line is written off and returned on that same day,
    // meaning the book is back but has been issued once.
    return QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"领用日期\") VALUES ('PL-%2', 0, '%2 09:30:00');"
                          "INSERT INTO \"票据领用清单\" (\"领用记录编号\", \"入库单编号\", \"核销日期\", \"归还日期\")"
                          " VALUES ('PL-%2', '%1', '%2', '%2');")
        .arg(book, day);
}

// Every book and receipt as text, to show that a refused or failed action changed nothing.
QStringList everything(Database &db)
{
    // The book's ID is part of its text, so a book deleted and stored anew would show as a change
    // even if the rest were equal.
    QStringList out;
    QSqlQuery books = db.exec(QStringLiteral("SELECT \"ID\", \"入库单编号\", \"流水号\", \"票据类型编号\", \"份数\", \"起始编号\","
                                             " \"终止编号\", \"入库时间\", \"状态\", \"备注\" FROM \"票据入库单\" ORDER BY \"ID\""));
    while (books.next()) {
        QStringList cells;
        // Runs over the ten columns selected above; a column added there needs this number raised.
        for (int i = 0; i < 10; ++i)
            cells << books.value(i).toString();
        out << cells.join(u'|');
    }
    QSqlQuery receipts = db.exec(QStringLiteral("SELECT \"入库单编号\", \"票据编号\", \"金额\" FROM \"票据\" ORDER BY \"ID\""));
    while (receipts.next())
        out << receipts.value(0).toString() + u'/' + receipts.value(1).toString() + u'/' + receipts.value(2).toString();
    return out;
}

qint64 idOf(Database &db, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT \"ID\" FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {number}).toLongLong();
}

QStringList receiptsOf(Database &db, const QString &number)
{
    // The order of writing, with a missing amount spelled out so that it differs from an empty
    // one.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"票据编号\", \"金额\" FROM \"票据\" WHERE \"入库单编号\" = ? ORDER BY \"ID\""),
                          {number});
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u'=' + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString());
    return out;
}

} // namespace

class StockInTest : public QObject {
    Q_OBJECT
private slots:
    void automaticNumber_data();
    void automaticNumber();
    void typedNumber();
    void existingTypedNumberIsRefused_data();
    void existingTypedNumberIsRefused();
    void storesTheEnteredBook_data();
    void storesTheEnteredBook();
    void checksInOrder_data();
    void checksInOrder();
    void refusesADayTheServerCannotStore();
    void textsAreMeasuredAgainstTheirColumns_data();
    void textsAreMeasuredAgainstTheirColumns();
    void editRewritesTheReceipts();
    void editIsCheckedInTheDatabase_data();
    void editIsCheckedInTheDatabase();
    void deleteTakesTheReceiptsAlong();
    void deleteIsCheckedInTheDatabase_data();
    void deleteIsCheckedInTheDatabase();
    void failureAnywhereLeavesNothing_data();
    void failureAnywhereLeavesNothing();
    void twoClientsNeverShareANumber();
    void heldReceiptsRefuseTheSave_data();
    void heldReceiptsRefuseTheSave();
    void editOfAnOverlappingOldBook_data();
    void editOfAnOverlappingOldBook();
    void twoClientsNeverShareAReceipt();
    void editRule_data();
    void editRule();
    void proposals();
};

// A row gives the stored books, then the number and the serial the next automatic book must get.
// The number is the year, a dash and the serial in eight digits.
void StockInTest::automaticNumber_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("serial");
    QTest::newRow("empty table") << QString() << "2019-00000001" << qint64(1);
    QTest::newRow("greatest serial 41") << bookRow("2019-00000041", "41") << "2019-00000042" << qint64(42);
    // Serials 2 to 5 are free but not filled: the next one follows the greatest, 6.
    QTest::newRow("gaps stay") << bookRow("2019-00000001", "1") + bookRow("2019-00000006", "6") << "2019-00000007"
                               << qint64(7);
    // The greatest serial is 6, so 7 would be next, but 2019-00000007 was typed by hand and has no
    // serial of its own. The search moves on to 8, and the stored serial moves with it.
    QTest::newRow("a typed number holds the next one")
        << bookRow("2019-00000006", "6") + bookRow("2019-00000007") << "2019-00000008" << qint64(8);
    // The serial does not start again with a new year: 41 from 2018 leads to 42 in 2019.
    QTest::newRow("another year's serial") << bookRow("2018-00000041", "41") << "2019-00000042" << qint64(42);
    // A typed number is stored with a NULL serial, so 500 plays no part in the greatest one and
    // the count starts at 1.
    QTest::newRow("typed numbers do not move it") << bookRow("00000500") << "2019-00000001" << qint64(1);
}

void StockInTest::automaticNumber()
{
    QFETCH(QString, rows);
    QFETCH(QString, number);
    TestDatabase t(stockInTypes(1) + rows);
    const StockIn::SaveResult saved = StockIn(t.db()).addBook(book());
    QCOMPARE(saved.book.number, number);
    // The serial is read from the table, since the next automatic number is worked out from it and
    // not from the number's text.
    QTEST(t.db().scalar(QStringLiteral("SELECT \"流水号\" FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {number}).toLongLong(),
          "serial");
    QCOMPARE(saved.book.id, idOf(t.db(), number));
}

void StockInTest::typedNumber()
{
    TestDatabase t(stockInTypes(1) + bookRow("2019-00000004", "4"));
    StockIn s(t.db());
    // Stored as typed, the blanks around it aside, without a serial; the serial runs on.
    const StockIn::SaveResult saved = s.addBook(typed(QStringLiteral(" 2019-00000005  ")));
    QCOMPARE(saved.book.number, QStringLiteral("2019-00000005"));
    QVERIFY(t.db().scalar(QStringLiteral("SELECT \"流水号\" FROM \"票据入库单\" WHERE \"入库单编号\" = '2019-00000005'")).isNull());
    // The typed book now holds 0001 to 0003 of the same type, so the next one needs other receipts
    // or it would be refused for those instead.
    BookInput next = book();
    next.first = QStringLiteral("0004");
    next.last = QStringLiteral("0006");
    // Serial 4 is still the greatest, because the typed book has none. 5 would be next, but its
    // number has just been taken by hand, so 6 follows.
    QCOMPARE(s.addBook(next).book.number, QStringLiteral("2019-00000006"));
}

// The stored book is ab-1. Case and surrounding blanks do not make a number new, and the message
// repeats what was typed without its blanks, not the stored spelling.
void StockInTest::existingTypedNumberIsRefused_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("named"); // the number the message names
    QTest::newRow("same") << "ab-1" << "ab-1";
    QTest::newRow("other case") << "AB-1" << "AB-1";
    QTest::newRow("trailing blanks") << "ab-1 " << "ab-1";
    QTest::newRow("a leading blank") << " ab-1" << "ab-1";
    QTest::newRow("blanks around, other case") << "  AB-1  " << "AB-1";
}

void StockInTest::existingTypedNumberIsRefused()
{
    QFETCH(QString, number);
    QFETCH(QString, named);
    TestDatabase t(stockInTypes(1) + bookRow("ab-1"));
    const QStringList before = everything(t.db());
    const auto refusal = refusalOf([&] { StockIn(t.db()).addBook(typed(number)); });
    // The whole refusal is compared, so a different icon or field fails as well as a different
    // text.
    QCOMPARE(refusal, (Refusal{.message = named + QStringLiteral("入库单编号已经存在，请输入新的编号"),
                               .field = StockIn::NumberField}));
    QCOMPARE(everything(t.db()), before);
}

void StockInTest::storesTheEnteredBook_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QString>("stored"); // 份数|备注|税控机编号|税控
    QTest::addColumn<QStringList>("receipts");
    QTest::newRow("receipt without face value") << "SJ01" << "3" << "第一批" << false << "3|第一批||0"
                                                << QStringList{"0001=NULL", "0002=NULL", "0003=NULL"};
    // The type's face value goes onto each of the three receipts, while types without one leave
    // the amount NULL. Copies left empty are stored as 0.
    QTest::newRow("face value 5") << "DE05" << "" << "" << false << "0|||0"
                                  << QStringList{"0001=5", "0002=5", "0003=5"};
    // The blanks around the copies are dropped before the text is read as a number.
    QTest::newRow("tax-control with its machine") << "FP01" << " 3 " << "" << true << "3||SK001|1"
                                                  << QStringList{"0001=NULL", "0002=NULL", "0003=NULL"};
}

void StockInTest::storesTheEnteredBook()
{
    QFETCH(QString, type);
    QFETCH(QString, copies);
    QFETCH(QString, remark);
    QFETCH(bool, machine);
    TestDatabase t(stockInTypes(1));
    BookInput in = book(type.toUtf8().constData());
    in.copies = copies;
    in.remark = remark;
    in.machineChosen = machine;
    in.machineNumber = machine ? QStringLiteral("SK001") : QString();
    const StockIn::SaveResult saved = StockIn(t.db()).addBook(in);
    QCOMPARE(saved.taxControlled, type == u"FP01");
    // No condition is needed, because the database starts without books and the save adds a single
    // one.
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"份数\", \"备注\", \"税控机编号\", \"税控\", \"管理人ID\", \"状态\", \"使用\","
                                             " \"入库时间\", \"起始编号\", \"终止编号\", \"票据类型编号\" FROM \"票据入库单\""));
    QVERIFY(q.next());
    QTEST(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()})
              .join(u'|'),
          "stored");
    // A NULL and an empty text look alike in the joined string above, so this asks separately: an
    // empty remark is stored as NULL.
    QVERIFY(q.value(1).isNull() == remark.isEmpty());
    QCOMPARE(q.value(4).toInt(), 1);
    QCOMPARE(q.value(5).toString(), QStringLiteral("在库"));
    QCOMPARE(q.value(6).toInt(), 0);
    // The day is stored without a time.
    QCOMPARE(q.value(7).toString(), QStringLiteral("2019-05-06"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("0001"));
    QCOMPARE(q.value(9).toString(), QStringLiteral("0003"));
    QCOMPARE(q.value(10).toString(), type);
    QTEST(receiptsOf(t.db(), saved.book.number), "receipts");
    // The row the list shows.
    QCOMPARE(saved.book.status, QStringLiteral("在库"));
    QCOMPARE(saved.book.machine, machine ? QStringLiteral("SK001") : QString());
    QCOMPARE(saved.book.copies, copies.trimmed().toInt());
    // A book just stored is in stock, unissued and unused, so it can be changed at once.
    QVERIFY(saved.book.editable());
}

// The rows leave later fields wrong on purpose, so the message shows which check comes first. The
// order is typed number, first number empty, last number empty, type, machine, digits of the
// first, digits of the last, their order, and copies. Moving a check changes which message a user
// sees first.
void StockInTest::checksInOrder_data()
{
    // The fields of a save: automatic number, typed number, type ("" none), machine
    // chosen, copies, first and last number; and the refusal expected.
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("plain");
    const QString number = StockIn::NumberField, first = StockIn::FirstField, last = StockIn::LastField,
                  copies = StockIn::CopiesField, type = StockIn::TypeField, machine = StockIn::MachineField;
    QTest::newRow("typed number empty, all else too")
        << false << "" << "" << false << "x" << "" << "" << "请输入入库单编号" << number << false;
    QTest::newRow("typed number of blanks") << false << "   " << "SJ01" << false << "3" << "1" << "3" << "请输入入库单编号"
                                            << number << false;
    // The text shown while numbers are automatic counts as no number at all; otherwise it could be
    // stored as one.
    QTest::newRow("placeholder as typed number") << false << "<保存时自动生成>" << "SJ01" << false << "3" << "1" << "3"
                                                 << "请输入入库单编号" << number << false;
    QTest::newRow("first empty, the last too")
        << true << "" << "" << false << "x" << "" << "" << "请输入起始编号" << first << false;
    QTest::newRow("last empty, no type") << true << "" << "" << false << "x" << "1" << "" << "请输入终止编号" << last
                                         << false;
    // The first number x is no digit either, but the missing type is reported before the digits
    // are looked at.
    QTest::newRow("no type") << true << "" << "" << false << "x" << "x" << "3" << "请选择票据类型！" << type << false;
    // Here the plain column is true: this refusal comes without an icon, unlike the others in the
    // table.
    QTest::newRow("tax-control without machine")
        << true << "" << "FP01" << false << "x" << "x" << "3" << "请选择对应的税控机" << machine << true;
    QTest::newRow("first not digits") << true << "" << "FP01" << true << "x" << "00a1" << "3" << "票据号码只能是数字"
                                      << first << false;
    // The value is 3, but 19 digits were typed. The refusal points at the last number, since the
    // first one is fine.
    QTest::newRow("last of 19 digits") << true << "" << "SJ01" << false << "x" << "1" << "0000000000000000003"
                                       << "票据号码不能超过18位" << last << false;
    // 5 is greater than 3. The blame goes to the last number although either could be wrong.
    QTest::newRow("end before start") << true << "" << "SJ01" << false << "x" << "0005" << "3"
                                      << "终止号码不能小于起始号码" << last << false;
    QTest::newRow("copies not a number") << true << "" << "SJ01" << false << "12abc" << "1" << "3"
                                         << "每本份数只能是整数" << copies << false;
    // With automatic numbering the empty number box is ignored, and empty copies are accepted too.
    QTest::newRow("automatic number, whatever the box holds")
        << true << "" << "SJ01" << false << "" << "1" << "3" << "" << "" << false;
}

// The date box offers no such day; the check holds any other caller to it too.
void StockInTest::refusesADayTheServerCannotStore()
{
    BookInput in = book();
    // SQL Server's datetime begins on 1753-01-01, so this is the last day it cannot hold.
    in.stockInDate = QDate(1752, 12, 31);
    const std::optional<Refusal> refusal = StockIn::check(in);
    QVERIFY(refusal);
    QCOMPARE(refusal->message, QStringLiteral("入库日期不能早于1753-01-01"));
    TestDatabase t(stockInTypes(1));
    // addBook applies the same check by itself, so a caller that skips check() is still refused
    // and no book is written.
    QCOMPARE(refusalOf([&] { StockIn(t.db()).addBook(in); }), refusal);
    QCOMPARE(t.count(QStringLiteral("票据入库单")), 0);
    // The first day that can be stored has to pass, which pins the limit from both sides.
    in.stockInDate = QDate(1753, 1, 1);
    QCOMPARE(StockIn::check(in), std::nullopt);
}

void StockInTest::checksInOrder()
{
    QFETCH(bool, automatic);
    QFETCH(QString, type);
    QFETCH(bool, machine);
    QFETCH(QString, text);
    BookInput in = book();
    in.autoNumber = automatic;
    QFETCH(QString, number);
    in.number = number;
    in.type = type.isEmpty() ? std::nullopt : std::optional(stockInType(type));
    in.machineChosen = machine;
    QFETCH(QString, copies);
    in.copies = copies;
    QFETCH(QString, first);
    in.first = first;
    QFETCH(QString, last);
    in.last = last;
    const std::optional<Refusal> refusal = StockIn::check(in);
    // An empty text in the table marks the input that passes, and there is nothing to compare
    // after that.
    if (text.isEmpty()) {
        QVERIFY(!refusal);
        return;
    }
    QVERIFY(refusal);
    QCOMPARE(refusal->message, text);
    QTEST(refusal->field, "field");
    QTEST(refusal->icon == Prompt::Icon::None, "plain");
    // The save refuses the same way before writing anything.
    TestDatabase t(stockInTypes(1));
    // The complete refusal must equal the one from check(), so the save cannot answer with another
    // text, field or icon.
    QCOMPARE(refusalOf([&] { StockIn(t.db()).addBook(in); }), refusal);
    QCOMPARE(t.count(QStringLiteral("票据入库单")), 0);
}

void StockInTest::textsAreMeasuredAgainstTheirColumns_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("number"); // typed; empty for an automatic number
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("text");   // the refusal, empty when the book is stored
    QTest::addColumn<QString>("field");
    // Exactly as long as the number's column allows, so one more character is too many.
    const QString fifty = QStringLiteral("N").repeated(50);
    QTest::newRow("typed number") << false << fifty + u'1' << "" << "入库单编号不能超过50个字符（现有51个）"
                                  << StockIn::NumberField;
    // 52 characters are typed but the blanks go before measuring, which leaves 50. Measuring first
    // would refuse a number that fits.
    QTest::newRow("typed number, trailing blanks not stored") << false << fifty + "  " << "" << "" << "";
    // The measure is characters and not bytes: 200 of these take 600 bytes in UTF-8 and still
    // pass, as the row after next to this one shows.
    QTest::newRow("remark") << false << "" << QStringLiteral("备").repeated(201) << "备注不能超过200个字符（现有201个）"
                            << StockIn::RemarkField;
    QTest::newRow("remark at its size") << false << "" << QStringLiteral("备").repeated(200) << "" << "";
    // An edit has to measure its texts too, as it writes the same column.
    QTest::newRow("remark of an edit") << true << "" << QStringLiteral("备").repeated(201)
                                       << "备注不能超过200个字符（现有201个）" << StockIn::RemarkField;
}

void StockInTest::textsAreMeasuredAgainstTheirColumns()
{
    QFETCH(bool, edit);
    QFETCH(QString, number);
    QFETCH(QString, remark);
    QFETCH(QString, text);
    // B7 is stored for the edit cases alone; the others start without books.
    TestDatabase t(stockInTypes(1) + (edit ? bookRow("B7") : QString()));
    const QStringList before = everything(t.db());
    BookInput in = number.isEmpty() ? book() : typed(number);
    in.remark = remark;
    StockIn stockIn(t.db());
    // Gives both actions one form, so the checks below apply to adding and editing alike.
    const auto save = [&] {
        return edit ? stockIn.editBook(idOf(t.db(), QStringLiteral("B7")), in) : stockIn.addBook(in);
    };
    if (text.isEmpty()) {
        const StockIn::SaveResult saved = save();
        // Read by the ID that the save returned, which also shows that the ID leads to the stored
        // row. A NULL remark reads as the empty text expected for an empty one.
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"备注\" FROM \"票据入库单\" WHERE \"ID\" = ?"), {saved.book.id})
                     .toString(),
                 remark);
        return;
    }
    const auto refusal = refusalOf([&] { save(); });
    QVERIFY(refusal);
    QCOMPARE(refusal->message, text);
    QTEST(refusal->field, "field");
    // A text that is too long is announced with an icon, unlike the missing machine in
    // checksInOrder.
    QCOMPARE(refusal->icon, Prompt::Icon::Information);
    QCOMPARE(everything(t.db()), before);
}

void StockInTest::editRewritesTheReceipts()
{
    TestDatabase t(stockInTypes(1) + bookRow("B7") + bookRow("B8"));
    const qint64 id = idOf(t.db(), QStringLiteral("B7"));
    // Changes the type as well. Receipts 01 and 02 are held by B8, but under SJ01, so the new
    // range of DE05 is free.
    BookInput in = book("DE05");
    in.first = QStringLiteral("01");
    in.last = QStringLiteral("04");
    in.copies = QStringLiteral("4");
    in.remark = QStringLiteral("改");
    in.stockInDate = QDate(2019, 6, 1);
    const StockIn::SaveResult saved = StockIn(t.db()).editBook(id, in);
    // The input asks for an automatic number, yet an edit leaves the book's number as it is.
    QCOMPARE(saved.book.number, QStringLiteral("B7"));
    QCOMPARE(saved.book.id, id);
    // Joins the two numbers into one text: 01 and 04 give 0104.
    QCOMPARE(saved.book.first + saved.book.last, QStringLiteral("0104"));
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"票据类型编号\", \"份数\", \"起始编号\", \"终止编号\", \"入库时间\", \"备注\","
                                             " \"状态\", \"入库单编号\" FROM \"票据入库单\" WHERE \"ID\" = ?"),
                              {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString() + u'|'
                 + q.value(3).toString() + u'|' + q.value(4).toString() + u'|' + q.value(5).toString() + u'|'
                 + q.value(6).toString() + u'|' + q.value(7).toString(),
             QStringLiteral("DE05|4|01|04|2019-06-01|改|在库|B7"));
    // The book and its receipts agree; the other book keeps its own.
    QCOMPARE(receiptsOf(t.db(), QStringLiteral("B7")), (QStringList{"01=5", "02=5", "03=5", "04=5"}));
    // B8 holds receipts of the same numbers, so the rewriting has to go by the book and not by the
    // receipt number.
    QCOMPARE(receiptsOf(t.db(), QStringLiteral("B8")), (QStringList{"01=NULL", "02=NULL"}));
}

void StockInTest::editIsCheckedInTheDatabase_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("issued") << bookRow("B7", "NULL", "领用") + issueLine("B7", "2024-03-05")
                            << "票据本B7已经领用或者已经使用，不能修改";
    // The status is back to in stock, so it alone would allow the edit; the issue line is what
    // forbids it.
    QTest::newRow("returned after an issue") << bookRow("B7") + issueLine("B7", "2024-03-05")
                                             << "票据本B7已经领用或者已经使用，不能修改";
    // In stock and without an issue line: the used flag is enough to refuse.
    QTest::newRow("used") << bookRow("B7", "NULL", "在库", 1) << "票据本B7已经领用或者已经使用，不能修改";
    // No issue line and no used flag here, so the status alone has to stop the edit.
    QTest::newRow("written off") << bookRow("B7", "NULL", "核销") << "票据本B7已经领用或者已经使用，不能修改";
    QTest::newRow("deleted meanwhile") << bookRow("B8") << "该票据本已经不存在，可能已被其他用户删除";
}

void StockInTest::editIsCheckedInTheDatabase()
{
    QFETCH(QString, rows);
    TestDatabase t(stockInTypes(1) + rows);
    const QStringList before = everything(t.db());
    // Without a book B7, the edit names a book that is gone.
    const qint64 id = rows.contains(u"'B7'") ? idOf(t.db(), QStringLiteral("B7")) : 99;
    BookInput in = book();
    // When B7 is missing, B8 holds 01 and 02 of this range. The expected message therefore also
    // shows that the book's existence is checked before its receipts.
    in.first = QStringLiteral("01");
    in.last = QStringLiteral("05");
    const auto refusal = refusalOf([&] { StockIn(t.db()).editBook(id, in); });
    QVERIFY(refusal);
    QTEST(refusal->message, "message");
    QCOMPARE(everything(t.db()), before);
}

void StockInTest::deleteTakesTheReceiptsAlong()
{
    TestDatabase t(stockInTypes(1) + bookRow("B7") + bookRow("B8"));
    // B7 and B8 have the same receipt numbers. Deleting by number instead of by book would empty
    // B8 too, which the last line here would catch.
    QVERIFY(!refusalOf([&] { StockIn(t.db()).deleteBook(idOf(t.db(), QStringLiteral("B7"))); }));
    QCOMPARE(t.count(QStringLiteral("票据入库单")), 1);
    QVERIFY(receiptsOf(t.db(), QStringLiteral("B7")).isEmpty());
    QCOMPARE(receiptsOf(t.db(), QStringLiteral("B8")).size(), 2);
}

// The message has the issue day in its middle. Without an issue line that place stays empty, and
// the two halves of the sentence meet.
void StockInTest::deleteIsCheckedInTheDatabase_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("issued") << bookRow("B7", "NULL", "领用") + issueLine("B7", "2024-03-05")
                            << "已经2024-03-05或者已经使用，不能删除";
    // Of two issue lines the later day is named, 2025-01-09 and not 2024-03-05.
    QTest::newRow("issued twice") << bookRow("B7", "NULL", "领用") + issueLine("B7", "2024-03-05")
                                         + issueLine("B7", "2025-01-09")
                                  << "已经2025-01-09或者已经使用，不能删除";
    QTest::newRow("returned after an issue") << bookRow("B7") + issueLine("B7", "2024-03-05")
                                             << "已经2024-03-05或者已经使用，不能删除";
    // Refused for the used flag alone, so there is no day to name.
    QTest::newRow("used") << bookRow("B7", "NULL", "在库", 1) << "已经或者已经使用，不能删除";
    QTest::newRow("not in stock") << bookRow("B7", "NULL", "核销") << "已经或者已经使用，不能删除";
    QTest::newRow("deleted meanwhile") << bookRow("B8") << "该票据本已经不存在，可能已被其他用户删除";
}

void StockInTest::deleteIsCheckedInTheDatabase()
{
    QFETCH(QString, rows);
    TestDatabase t(stockInTypes(1) + rows);
    const QStringList before = everything(t.db());
    // As in the edit test, 99 stands for a book that another user has removed.
    const qint64 id = rows.contains(u"'B7'") ? idOf(t.db(), QStringLiteral("B7")) : 99;
    const auto refusal = refusalOf([&] { StockIn(t.db()).deleteBook(id); });
    QVERIFY(refusal);
    QTEST(refusal->message, "message");
    QCOMPARE(everything(t.db()), before);
}

void StockInTest::failureAnywhereLeavesNothing_data()
{
    // A row names the action and the least number of statements it is expected to run. An
    // automatic number needs more than a typed one, and an edit has the highest minimum.
    QTest::addColumn<QString>("action");
    // At least; the test database writes a book's receipts as the server does, in one
    // statement.
    QTest::addColumn<int>("statements");
    QTest::newRow("new book, automatic number") << "add" << 5;
    QTest::newRow("new book, typed number") << "typed" << 4;
    QTest::newRow("edit") << "edit" << 6;
    QTest::newRow("delete") << "delete" << 4;
}

void StockInTest::failureAnywhereLeavesNothing()
{
    QFETCH(QString, action);
    QFETCH(int, statements);
    // B7 has serial 3, so the automatic number starts from a stored serial and the edit and the
    // delete have a book to work on.
    TestDatabase t(stockInTypes(1) + bookRow("B7", "3"));
    const qint64 id = idOf(t.db(), QStringLiteral("B7"));
    const QStringList before = everything(t.db());
    StockIn s(t.db());
    BookInput in = book();
    in.last = QStringLiteral("0004");
    // Runs the action with a failure put into its statements one after another and calls the
    // second function to compare the snapshot. A statement outside the transaction would leave its
    // change behind and show up here.
    const int ran = forEachFailingStatement(
        t.db(),
        [&] {
            if (action == u"add")
                s.addBook(in);
            else if (action == u"typed")
                s.addBook(typed(QStringLiteral("T1")));
            else if (action == u"edit")
                s.editBook(id, in);
            else
                s.deleteBook(id);
        },
        [&] { QCOMPARE(everything(t.db()), before); });
    // Shows that the action did get through in the end. Without this, an action that changes
    // nothing at all would pass the comparisons above.
    QVERIFY(everything(t.db()) != before);
    // Guards the test itself: if fewer statements were reached, some failures would not have been
    // tried. The count is printed when it falls short.
    QVERIFY2(ran >= statements, qPrintable(QString::number(ran)));
}

void StockInTest::twoClientsNeverShareANumber()
{
    TestDatabase t(stockInTypes(1));
    // The lock alone must keep the numbers apart: the server's schema may have no index.
    t.run(QStringLiteral("DROP INDEX \"UX_票据入库单_编号\""));
    constexpr int Books = 15;
    // Each book has receipts of its own: a receipt held twice would be refused.
    const auto stockIn = [&t](QStringList *numbers, int *refused, int client) {
        // Opened inside the function, so the connection is made on the thread that uses it. Qt
        // allows a database connection to be used just from the thread that created it.
        std::unique_ptr<Database> db = t.secondClient();
        StockIn s(*db);
        // Keeps the ranges apart: client 1 with k = 0 gets 1001 to 1003 and with k = 29 gets 1291
        // to 1293, while client 2 starts at 2001. The range is four digits wide throughout.
        const auto ownReceipts = [client](BookInput in, int k) {
            in.first = QStringLiteral("%1").arg(client * 1000 + k * 10 + 1, 4, 10, QLatin1Char('0'));
            in.last = QStringLiteral("%1").arg(client * 1000 + k * 10 + 3, 4, 10, QLatin1Char('0'));
            return in;
        };
        // A round stores one automatic book on an even k and tries one typed number on the odd k
        // after it. Both clients type the same T0 to T14, so they compete for those.
        for (int i = 0; i < Books; ++i) {
            *numbers << s.addBook(ownReceipts(book(), 2 * i)).book.number;
            if (refusalOf([&] { s.addBook(ownReceipts(typed(QStringLiteral("T%1").arg(i)), 2 * i + 1)); }))
                ++*refused;
        }
    };
    QStringList mine, theirs;
    // Each thread writes to its own list and counter, and they are added up after the join, so no
    // lock is needed for them.
    int myRefusals = 0, theirRefusals = 0;
    std::thread other(stockIn, &theirs, &theirRefusals, 1);
    // The main thread acts as the second client while the other one runs, which makes the saves
    // overlap.
    stockIn(&mine, &myRefusals, 2);
    other.join();
    const QStringList all = mine + theirs;
    // 2 clients with 15 automatic numbers each must give 30 different ones; the set would shrink
    // if one were given out twice.
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * Books);
    // Each typed number went to one of the two, and was refused to the other.
    QCOMPARE(myRefusals + theirRefusals, Books);
    // 30 automatic books and 15 typed ones.
    QCOMPARE(t.count(QStringLiteral("票据入库单")), 3 * Books);
    // COUNT(DISTINCT) passes over NULL, so the typed books without a serial do not count and 30 is
    // the number of automatic ones.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT \"流水号\") FROM \"票据入库单\"")).toInt(), 2 * Books);
    // 45 books with three receipts each. A refused save that left receipts behind would push this
    // over 135.
    QCOMPARE(t.count(QStringLiteral("票据")), 3 * 3 * Books);
}

void StockInTest::heldReceiptsRefuseTheSave_data()
{
    // B7 and B8 of SJ01 hold the receipts 01 and 02 each; the save names the first
    // receipt of its range that another book of the type holds, and writes nothing.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message"); // empty: saved
    const QString held = QStringLiteral("票据号码%1已经在票据本%2中，请核对！");
    // B7 and B8 both hold 02; the message names B7, the one stored first.
    QTest::newRow("new book over a book's last receipt") << "add" << "SJ01" << "02" << "05" << held.arg("02", "B7");
    // 00 is free, so the message names 01, the first receipt that is held and not the first of the
    // range.
    QTest::newRow("new book, typed number") << "typed" << "SJ01" << "00" << "01" << held.arg("01", "B7");
    QTest::newRow("new book after the books") << "add" << "SJ01" << "03" << "05" << "";
    // The same numbers under another type are other receipts.
    QTest::newRow("new book of another type") << "add" << "DE05" << "01" << "02" << "";
    // B8 held 02 together with B7 before the edit, so it may keep it. 03 and 04 are new to B8 and
    // free.
    QTest::newRow("edit over receipts it shared already") << "edit B8" << "SJ01" << "02" << "04" << "";
    // With B7's receipts gone, 01 and 02 are held by B8 alone. An edit that did not leave out the
    // book's own receipts would refuse itself.
    QTest::newRow("edit within its own receipts, B7 gone") << "edit alone" << "SJ01" << "01" << "03" << "";
    QTest::newRow("edit into another type") << "edit B8" << "DE05" << "01" << "02" << "";
}

void StockInTest::heldReceiptsRefuseTheSave()
{
    QFETCH(QString, action);
    QFETCH(QString, type);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);
    TestDatabase t(stockInTypes(1) + bookRow("B7") + bookRow("B8"));
    // The receipts go but the book stays, still saying 01 to 02. The save must pass all the same,
    // so the check has to look at receipts and not at the ranges written in books.
    if (action == u"edit alone")
        t.run(QStringLiteral("DELETE FROM \"票据\" WHERE \"入库单编号\" = 'B7'"));
    const QStringList before = everything(t.db());
    // typed() brings its own type, SJ01, which is also what the table names for that row.
    BookInput in = action == u"typed" ? typed(QStringLiteral("T1")) : book(type.toUtf8().constData());
    in.first = first;
    in.last = last;
    StockIn s(t.db());
    const auto refusal = refusalOf([&] {
        // Covers both edit actions, which differ in the setup above and not in the call.
        if (action.startsWith(u"edit"))
            s.editBook(idOf(t.db(), QStringLiteral("B8")), in);
        else
            s.addBook(in);
    });
    if (message.isEmpty()) {
        QVERIFY(!refusal);
        // A save that neither refuses nor writes would otherwise pass as a success.
        QVERIFY(everything(t.db()) != before);
        return;
    }
    // Whichever receipt of the range is held, the refusal points at the field of the first number.
    QCOMPARE(refusal, (Refusal{.message = message, .field = StockIn::FirstField}));
    QCOMPARE(everything(t.db()), before);
}

void StockInTest::editOfAnOverlappingOldBook_data()
{
    // Stored before receipts were checked: B7 of SJ01 holds 01 to 05 and B8 of SJ01
    // 04 to 06, so the two share 04 and 05; B9 of DE05 holds 05. Only what an edit of
    // B8 adds to it is checked.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message"); // empty: saved
    const QString held = QStringLiteral("票据号码%1已经在票据本%2中，请核对！");
    QTest::newRow("the remark alone") << "SJ01" << "04" << "06" << "";
    // 05 is still shared with B7, but B8 held it before. Giving up 04 adds nothing, so there is
    // nothing to check.
    QTest::newRow("fewer receipts") << "SJ01" << "05" << "06" << "";
    QTest::newRow("more receipts nobody holds") << "SJ01" << "04" << "08" << "";
    // 03 is new to B8 and B7 holds it. The shared 04 and 05 are not what is reported.
    QTest::newRow("a receipt only the other book held") << "SJ01" << "03" << "06" << held.arg("03", "B7");
    // 004 is another text than 04, so none of B8's old receipts carry over. The new ones are
    // checked in full and nobody holds them.
    QTest::newRow("another width: all its numbers are new") << "SJ01" << "004" << "006" << "";
    // What B8 held under SJ01 does not count for DE05. Of 04 to 06 in the new type, 05 is in B9.
    QTest::newRow("into another type: all its numbers are new") << "DE05" << "04" << "06" << held.arg("05", "B9");
}

void StockInTest::editOfAnOverlappingOldBook()
{
    // Writes a book with one receipt for each number from first to last, padded to two digits: 4
    // and 6 give 04, 05 and 06 and a count of 3. Plain SQL is needed because addBook would refuse
    // the overlap.
    const auto stored = [](const char *number, const char *type, int first, int last) {
        QString sql = QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"份数\","
                                     " \"起始编号\", \"终止编号\", \"入库时间\", \"状态\", \"备注\") VALUES"
                                     " ('%1', 1, '%2', %3, '%4', '%5', '2019-01-02', '在库', '旧');")
                          .arg(QString::fromUtf8(number), QString::fromUtf8(type))
                          .arg(last - first + 1)
                          .arg(first, 2, 10, QLatin1Char('0'))
                          .arg(last, 2, 10, QLatin1Char('0'));
        for (int k = first; k <= last; ++k)
            sql += QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES ('%1', '%2');")
                       .arg(QString::fromUtf8(number))
                       .arg(k, 2, 10, QLatin1Char('0'));
        return sql;
    };
    QFETCH(QString, type);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);
    TestDatabase t(stockInTypes(1) + stored("B7", "SJ01", 1, 5) + stored("B8", "SJ01", 4, 6)
                   + stored("B9", "DE05", 5, 5));
    const QStringList before = everything(t.db());
    BookInput in = book(type.toUtf8().constData());
    in.first = first;
    in.last = last;
    // A new remark makes sure the edit that keeps the range still changes something that can be
    // seen.
    in.remark = QStringLiteral("改正备注");
    const auto refusal = refusalOf([&] { StockIn(t.db()).editBook(idOf(t.db(), QStringLiteral("B8")), in); });
    if (!message.isEmpty()) {
        QCOMPARE(refusal, (Refusal{.message = message, .field = StockIn::FirstField}));
        QCOMPARE(everything(t.db()), before);
        return;
    }
    QVERIFY(!refusal);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"备注\" || \"起始编号\" || \"终止编号\" FROM \"票据入库单\""
                                          " WHERE \"入库单编号\" = 'B8'")),
             QVariant(QStringLiteral("改正备注") + first + last));
    // The old receipts must be gone and not added to: 004 to 006 leaves 3, where keeping the old
    // ones would give 6.
    QCOMPARE(receiptsOf(t.db(), QStringLiteral("B8")).size(), last.toInt() - first.toInt() + 1);
}

void StockInTest::twoClientsNeverShareAReceipt()
{
    // Two workstations store books of the same receipts at the same moment: the check
    // under the write lock lets one of each pair through.
    TestDatabase t(stockInTypes(1));
    constexpr int Books = 10;
    const auto stockIn = [&t](int *refused) {
        std::unique_ptr<Database> db = t.secondClient();
        StockIn s(*db);
        for (int i = 0; i < Books; ++i) {
            // Numbering is automatic, so the two clients do not collide on the book number and a
            // refusal can only come from the receipts.
            BookInput in = book();
            // Both clients use the same range in the same round, 0001 to 0005 for the first and
            // 0091 to 0095 for the tenth, and different rounds do not touch.
            in.first = QStringLiteral("%1").arg(i * 10 + 1, 4, 10, QLatin1Char('0'));
            in.last = QStringLiteral("%1").arg(i * 10 + 5, 4, 10, QLatin1Char('0'));
            if (refusalOf([&] { s.addBook(in); }))
                ++*refused;
        }
    };
    int mine = 0, theirs = 0;
    std::thread other(stockIn, &theirs);
    stockIn(&mine);
    other.join();
    // One refusal for each of the ten ranges, whichever client came second. How they split between
    // the two depends on timing and is not checked.
    QCOMPARE(mine + theirs, Books);
    QCOMPARE(t.count(QStringLiteral("票据入库单")), Books);
    // Counted once as different numbers and once as rows. Both being 50 means that no receipt is
    // stored twice.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT \"票据编号\") FROM \"票据\"")).toInt(), 5 * Books);
    QCOMPARE(t.count(QStringLiteral("票据")), 5 * Books);
}

// The rule without a database: a book can be edited when it is in stock, has no issue date and is
// not flagged as used. The last column is the status as shown, which differs from the stored one
// for a tax cancellation.
void StockInTest::editRule_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("issued");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("taxCancelled");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("in stock") << "在库" << false << false << false << true << "在库";
    // The status looks like the row above; the issue date left from before makes the difference.
    QTest::newRow("returned after an issue") << "在库" << true << false << false << false << "在库";
    QTest::newRow("used") << "在库" << false << true << false << false << "在库";
    QTest::newRow("issued") << "领用" << true << false << false << false << "领用";
    QTest::newRow("written off") << "核销" << true << false << false << false << "核销";
    QTest::newRow("cancelled for tax") << "核销" << true << false << true << false << "税务注销";
}

void StockInTest::editRule()
{
    QFETCH(QString, status);
    QFETCH(bool, issued);
    QFETCH(bool, used);
    QFETCH(bool, taxCancelled);
    BookRow b;
    b.status = status;
    b.used = used;
    // An issue date left unset is what marks a book as never issued.
    if (issued)
        b.issueDate = QDate(2024, 3, 5);
    if (taxCancelled)
        b.taxCancelDate = QDate(2025, 1, 1);
    QTEST(b.editable(), "editable");
    QTEST(b.statusText(), "shown");
}

void StockInTest::proposals()
{
    // The last number: first + copies - 1, as wide as the first.
    QCOMPARE(StockIn::proposedLast(QStringLiteral("000101"), QStringLiteral("50")), QStringLiteral("000150"));
    // 99 + 2 - 1 is 100, which grows past the two digits of the first number; with 0099 the result
    // keeps its four.
    QCOMPARE(StockIn::proposedLast(QStringLiteral("99"), QStringLiteral("2")), QStringLiteral("100"));
    QCOMPARE(StockIn::proposedLast(QStringLiteral("0099"), QStringLiteral("2")), QStringLiteral("0100"));
    // Empty copies count as 0, so the proposal falls one below the first number: 101 + 0 - 1 =
    // 100.
    QCOMPARE(StockIn::proposedLast(QStringLiteral("000101"), QString()), QStringLiteral("000100"));
    // The leading digits of the copies are used and the text after them is dropped: 50本 counts as
    // 50. A save is stricter and refuses such a text.
    QCOMPARE(StockIn::proposedLast(QStringLiteral("000101"), QStringLiteral("50本")), QStringLiteral("000150"));
    // With one copy the last number is the first, even at the greatest number of 18 digits.
    QCOMPARE(StockIn::proposedLast(QStringLiteral("999999999999999999"), QStringLiteral("1")),
             QStringLiteral("999999999999999999"));
    // Without a first number there is nothing to count from, and no proposal is made.
    QCOMPARE(StockIn::proposedLast(QString(), QStringLiteral("50")), std::nullopt);
    // The first number after the last one entered: at least eight digits.
    QCOMPARE(StockIn::nextFirst(QStringLiteral("00000150")), QStringLiteral("00000151"));
    // The width comes from the minimum of eight digits and not from the four typed here.
    QCOMPARE(StockIn::nextFirst(QStringLiteral("0150")), QStringLiteral("00000151"));
    // An empty text counts as 0, so the first proposal is 1.
    QCOMPARE(StockIn::nextFirst(QString()), QStringLiteral("00000001"));
    // Nine digits are more than the minimum and stay nine.
    QCOMPARE(StockIn::nextFirst(QStringLiteral("123456789")), QStringLiteral("123456790"));
    // The typed number proposed: the next serial alone.
    TestDatabase empty(stockInTypes(1));
    // Unlike the automatic number, the proposal has no year in front.
    QCOMPARE(StockIn(empty.db()).proposedTypedNumber(), QStringLiteral("00000001"));
    // Serial 124 leads to 125. The book 00000500 was typed and has no serial, so its higher number
    // is passed over.
    TestDatabase t(stockInTypes(1) + bookRow("2019-00000124", "124") + bookRow("00000500"));
    QCOMPARE(StockIn(t.db()).proposedTypedNumber(), QStringLiteral("00000125"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(StockInTest)
#include "StockInTest.moc"
