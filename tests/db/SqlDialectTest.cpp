/*
 * Tests how the two SQL dialects read stored values and what SQL they build. Some tests hand
 * values straight to fromStored(), storedDateTime() or storedDate(); others write to a
 * TestDatabase and read the column back. SQL pieces are run on that embedded file to show their
 * effect, and the last test compares the texts of both engines character by character. The tests
 * share constants and small helpers but no changing state: one that needs a database opens its own
 * for every row, and the one that changes the time zone puts it back, so their order doesn't
 * matter.
 */
#include "Database.h"
#include "SqlDialect.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

class SqlDialectTest : public QObject {
    Q_OBJECT
private slots:
    void readsStoredValues_data();
    void readsStoredValues();
    void readsTextsAsTheIsoReaderDoes_data();
    void readsTextsAsTheIsoReaderDoes();
    void readsLocalWallTimeInAZoneAheadOfUtc();
    void datesSurviveTheTable_data();
    void datesSurviveTheTable();
    void dayRangeFindsEveryFormOfItsFirstDay();
    void tableExistsFindsTablesOnly_data();
    void tableExistsFindsTablesOnly();
    void likeLiteralMatchesOnlyItself_data();
    void likeLiteralMatchesOnlyItself();
    void containsFindsATextInside_data();
    void containsFindsATextInside();
    void digitsAsNumberReadsOnlyDigits_data();
    void digitsAsNumberReadsOnlyDigits();
    void clockMovesByTheBoundSeconds();
    void textsOfBothEngines_data();
    void textsOfBothEngines();
};

namespace {

// Month and day differ and both need a leading zero, so swapped or unpadded parts would show up in
// a comparison.
const QDate Day(2024, 3, 9);
// Built from Day, so it has to stay below it: constants of one source file are initialized in the
// order they are written. It has no zone given and is therefore local time.
const QDateTime Moment(Day, QTime(8, 5, 1));

// Wraps a text the way a text column comes back. An empty literal gives an empty string and not a
// null, which is what nullOf() is for.
QVariant text(const char *stored)
{
    return QString::fromUtf8(stored);
}

// Makes a null that still knows its type. That differs from a variant holding an invalid QDate,
// which has a value and isn't null in Qt 6; the rows below rely on the difference.
QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

} // namespace

// Lets a data column carry a dialect pointer. The macro belongs outside any namespace and ahead of
// the first addColumn that uses the type.
Q_DECLARE_METATYPE(const SqlDialect *)

void SqlDialectTest::readsStoredValues_data()
{
    QTest::addColumn<const SqlDialect *>("dialect");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");
    const SqlDialect *sqlite = &SqlDialect::sqlite();
    const SqlDialect *server = &SqlDialect::sqlServer();
    const int date = QMetaType::QDate, dateTime = QMetaType::QDateTime;

    QTest::newRow("ISO date") << sqlite << text("2024-03-09") << date << QVariant(Day);
    QTest::newRow("ISO date as date-time") << sqlite << text("2024-03-09") << dateTime
                                           << QVariant(QDateTime(Day, QTime(0, 0)));
    QTest::newRow("date-time with a space") << sqlite << text("2024-03-09 08:05:01") << dateTime
                                            << QVariant(Moment);
    // Asked for a date, the dialect drops a time that reads well; compare the damaged times below.
    QTest::newRow("date-time as date") << sqlite << text("2024-03-09 08:05:01") << date << QVariant(Day);
    QTest::newRow("date-time with a T") << sqlite << text("2024-03-09T08:05:01") << dateTime
                                        << QVariant(Moment);
    QTest::newRow("padded") << sqlite << text(" 2024-03-09 ") << date << QVariant(Day);
    QTest::newRow("null text as date") << sqlite << nullOf(QMetaType::QString) << date << nullOf(QMetaType::QDate);
    QTest::newRow("null text as date-time") << sqlite << nullOf(QMetaType::QString) << dateTime
                                            << nullOf(QMetaType::QDateTime);
    // Even a variant without any type has to come back as a null of the type asked for.
    QTest::newRow("no value") << server << QVariant() << date << nullOf(QMetaType::QDate);
    // Text that can't be read gives an invalid date in a variant that is not null, while a stored
    // null stays null. Callers can thus tell damaged data from missing data.
    QTest::newRow("garbage") << sqlite << text("abc") << date << QVariant(QDate());
    QTest::newRow("empty text") << sqlite << text("") << dateTime << QVariant(QDateTime());
    QTest::newRow("no such day") << sqlite << text("2024-02-30") << date << QVariant(QDate());
    // The first ten characters alone would make a valid date. The damaged time still spoils the
    // whole value, so the reader can't simply cut the text after the day.
    QTest::newRow("damaged time as date") << sqlite << text("2024-03-09 25:99") << date << QVariant(QDate());
    QTest::newRow("damaged time") << sqlite << text("2024-03-09 xx") << dateTime << QVariant(QDateTime());
    QTest::newRow("server date-time as date") << server << QVariant(Moment) << date << QVariant(Day);
    QTest::newRow("server date-time") << server << QVariant(Moment) << dateTime << QVariant(Moment);
    QTest::newRow("server date as date-time") << server << QVariant(Day) << dateTime
                                              << QVariant(QDateTime(Day, QTime(0, 0)));
    // Types other than dates go through the same call: the text "12" becomes the integer 12.
    QTest::newRow("number text as integer") << sqlite << text("12") << int(QMetaType::Int) << QVariant(12);
}

// Type and nullness are compared ahead of the value, so a typed null of the wrong type or an
// invalid date in place of a null is reported as such.
void SqlDialectTest::readsStoredValues()
{
    QFETCH(const SqlDialect *, dialect);
    QFETCH(QVariant, stored);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    const QVariant read = dialect->fromStored(stored, QMetaType::Type(type));
    QCOMPARE(read.typeId(), type);
    QCOMPARE(read.isNull(), expected.isNull());
    QCOMPARE(read, expected);
}

void SqlDialectTest::readsTextsAsTheIsoReaderDoes_data()
{
    QTest::addColumn<QString>("stored");
    // No row states its outcome, as the test asks Qt for it. The list mixes whole days, fractions
    // of a second, a missing seconds part, zone suffixes, outer blanks, impossible days and times,
    // and plain garbage; a new form needs only its text here.
    const char *const texts[] = {
        "2024-03-09",          "2024-03-09 00:00:00",     "2024-03-09T00:00:00", "2024-03-09 23:59:59",
        "2024-02-29 12:30:00", "2024-03-09 08:05:01.250", "2024-03-09 08:05:01.5", "2024-03-09 08:05",
        "2024-03-09 24:00:00", "2024-03-09 08:05:01Z",    "2024-03-09 08:05:01+08:00", " 2024-03-09 08:05:01 ",
        "1900-01-01 00:00:01", "2024-02-30 10:00:00",     "2024-03-09 25:00:00", "2024-13-01",
        "abc",                 "",                        "2024-03-09 08:05:01 garbage"};
    for (const char *t : texts)
        QTest::addRow("%s", t) << QString::fromUtf8(t);
}

void SqlDialectTest::readsTextsAsTheIsoReaderDoes()
{
    // Whatever a text holds, it reads as Qt's ISO reader takes it, the first time and
    // again when the same text comes back after another one.
    QFETCH(QString, stored);
    const SqlDialect &d = SqlDialect::sqlite();
    // The text is trimmed for Qt's reader, so the dialect has to ignore outer blanks by itself to
    // agree.
    const QDateTime expected = QDateTime::fromString(stored.trimmed(), Qt::ISODate);
    for (int pass = 0; pass < 2; ++pass) {
        const QDateTime read = d.storedDateTime(stored);
        QCOMPARE(read.isValid(), expected.isValid());
        QCOMPARE(read, expected);
        // Equal date-times are only the same moment, which can be written in several zones. The
        // spec and the printed text also catch a zone that got lost: "08:05:01Z" must stay UTC and
        // "+08:00" must keep its offset.
        QCOMPARE(read.timeSpec(), expected.timeSpec());
        QCOMPARE(read.toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs));
        // Ten characters is the length of a bare date, and such texts are compared as date-times
        // only. For the others the day must be the one of the full moment: "2024-03-09 24:00:00"
        // is midnight at the end of that day, so its date is 10 March.
        if (stored.trimmed().size() != 10)
            QCOMPARE(d.storedDate(stored), expected.date());
        // Puts a different text between the two passes. A result kept from the previous read and
        // handed out for the wrong text would fail here or in the second pass.
        QCOMPARE(d.storedDateTime(QStringLiteral("2001-01-01 01:01:01")), QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1)));
    }
}

void SqlDialectTest::readsLocalWallTimeInAZoneAheadOfUtc()
{
    // A moment stored as text is local wall time: in a zone eight hours ahead (without
    // daylight saving time) it is eight hours earlier in UTC.
    const QByteArray zone = qgetenv("TZ");
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so whether
    // TZ was set has to be remembered separately.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Asia/Shanghai");
    // A failing QCOMPARE returns from the function at once. The guard restores the zone on that
    // path too; otherwise later tests in the same process would run in the changed zone.
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
    });
    // Read only after TZ is set, since the zone in force decides which moment the wall time stands
    // for.
    const QDateTime read = SqlDialect::sqlite().storedDateTime(QStringLiteral("2024-03-09 08:05:07"));
    QCOMPARE(read.timeSpec(), Qt::LocalTime);
    QCOMPARE(read.time(), QTime(8, 5, 7));
    QCOMPARE(read.toUTC(), QDateTime(QDate(2024, 3, 9), QTime(0, 5, 7), Qt::UTC));
    // A bare date is midnight local time, and taking off eight hours crosses into the day before:
    // 10 March 00:00 becomes 9 March 16:00 in UTC.
    const QDateTime day = SqlDialect::sqlite().storedDateTime(QStringLiteral("2024-03-10"));
    QCOMPARE(day.toUTC(), QDateTime(QDate(2024, 3, 9), QTime(16, 0), Qt::UTC));
}

void SqlDialectTest::datesSurviveTheTable_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("prepared");
    // The nulls are typed because the test takes the type to read back from the value itself. The
    // date-time at midnight must return as a date-time, not shrink to a date.
    const QList<std::pair<const char *, QVariant>> values = {
        {"date", QVariant(Day)},
        {"leap day", QVariant(QDate(2024, 2, 29))},
        {"date-time", QVariant(Moment)},
        {"midnight", QVariant(QDateTime(Day, QTime(0, 0)))},
        {"last second", QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)))},
        {"null date", nullOf(QMetaType::QDate)},
        {"null date-time", nullOf(QMetaType::QDateTime)},
    };
    // Both ways of writing: a statement through the driver and SQLite's own prepared one.
    for (const auto &[name, value] : values) {
        QTest::addRow("%s", name) << value << false;
        QTest::addRow("%s, prepared", name) << value << true;
    }
}

// Writes one value by the chosen way, reads the raw column through the driver and lets
// fromStored() turn it back. What is compared is the round trip, so the stored form itself isn't
// fixed here.
void SqlDialectTest::datesSurviveTheTable()
{
    QFETCH(QVariant, value);
    QFETCH(bool, prepared);
    TestDatabase t;
    const QString insert = QStringLiteral("INSERT INTO \"职能部门new\" (\"职能部门编号\", \"起始日期\") VALUES (?, ?)");
    const QVariantList params{QStringLiteral("01"), value};
    if (prepared)
        t.db().prepare(insert).exec(params);
    else
        t.db().exec(insert, params);
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"起始日期\" FROM \"职能部门new\""));
    QVERIFY(q.next());
    // The column alone doesn't tell a date from a date-time, so the type of the written value says
    // which one to ask for.
    const QVariant read = t.db().dialect().fromStored(q.value(0), QMetaType::Type(value.typeId()));
    QCOMPARE(read.isNull(), value.isNull());
    QCOMPARE(read, value);
}

void SqlDialectTest::dayRangeFindsEveryFormOfItsFirstDay()
{
    // A day written as a date, as the start of the day and as a moment in it: a range
    // from that day to that day, bound as day starts, finds all three and not the next day.
    TestDatabase t;
    const QString insert = QStringLiteral("INSERT INTO \"职能部门new\" (\"职能部门编号\", \"起始日期\") VALUES (?, ?)");
    t.db().exec(insert, {QStringLiteral("01"), Day});
    t.db().exec(insert, {QStringLiteral("02"), QDateTime(Day, QTime(0, 0))});
    t.db().exec(insert, {QStringLiteral("03"), Moment});
    t.db().exec(insert, {QStringLiteral("04"), QDateTime(Day.addDays(1), QTime(0, 0))});
    // The range is half open: row 04 equals the upper bound and is left out by the < sign. SQLite
    // compares texts by character, where a bare "2024-03-09" sorts before "2024-03-09 00:00:00".
    // Writing and binding must therefore use forms that keep row 01 from falling below the lower
    // bound.
    const int found = t.db()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM \"职能部门new\" WHERE \"起始日期\" >= ?"
                                                 " AND \"起始日期\" < ?"),
                                  {QDateTime(Day, QTime(0, 0)), QDateTime(Day.addDays(1), QTime(0, 0))})
                          .toInt();
    QCOMPARE(found, 3);
}

void SqlDialectTest::tableExistsFindsTablesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("table") << "凭证自定义格式" << true;
    // This name and the next share their beginning with a real table, so a match by prefix or
    // pattern would fail one of them.
    QTest::newRow("longer name") << "凭证自定义格式X" << false;
    QTest::newRow("shorter name") << "凭证自定义" << false;
    // sqlite_master lists indexes beside tables, so the condition on the type has to keep this
    // name out.
    QTest::newRow("an index") << "IX_凭证自定义格式线_格式" << false;
    // The name is bound as a value, so the quote and the OR stay part of the name looked for.
    // Spliced into the statement, they would make the condition true for any row.
    QTest::newRow("quote in the name") << "凭证自定义格式' OR '1'='1" << false;
}

void SqlDialectTest::tableExistsFindsTablesOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    TestDatabase t;
    // The query selects a row only if the table is there, so a valid variant means it exists; the
    // value in it doesn't matter.
    QCOMPARE(t.db().scalar(t.db().dialect().tableExists(), {name}).isValid(), exists);
}

void SqlDialectTest::likeLiteralMatchesOnlyItself_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    // The keyword "5%" has to become "5!%", which makes the pattern "%5!%%". It finds 打5%折 but not
    // 打55折, which an unescaped percent sign would let through.
    QTest::newRow("percent itself") << "5%" << "打5%折" << true;
    QTest::newRow("percent no wildcard") << "5%" << "打55折" << false;
    QTest::newRow("underscore itself") << "a_b" << "xa_by" << true;
    QTest::newRow("underscore no wildcard") << "a_b" << "axb" << false;
    // The escape character needs escaping as well: a lone "!" would take the closing wildcard of
    // the pattern as a plain percent sign.
    QTest::newRow("escape character") << "!" << "好!" << true;
    // Brackets form a character set in SQL Server's LIKE but are plain characters in SQLite's.
    // However the literal treats them, the text must still match itself on the embedded file.
    QTest::newRow("bracket") << "[a]" << "x[a]" << true;
    QTest::newRow("quote") << "'" << "O'Neil" << true;
}

void SqlDialectTest::likeLiteralMatchesOnlyItself()
{
    QFETCH(QString, keyword);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    TestDatabase t;
    // likeLiteral() escapes only the keyword, and the wildcards around it are added afterwards.
    // The ESCAPE clause must name the same character the function uses, as LIKE has no escape
    // character in SQLite without it.
    const QVariant found = t.db().scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '!'"),
                                         {text, u'%' + SqlDialect::likeLiteral(keyword) + u'%'});
    QCOMPARE(found.toBool(), matches);
}

void SqlDialectTest::containsFindsATextInside_data()
{
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("found");
    QTest::newRow("inside") << "0001(退票)" << "0001" << true;
    QTest::newRow("range end") << "0001-0009" << "0009" << true;
    QTest::newRow("absent") << "0001-0009" << "0005" << false;
    QTest::newRow("dash") << "0001" << "-" << false;
    // A find at the very first character counts as well, so the condition can't leave out the
    // first position of the haystack.
    QTest::newRow("at the start") << "-0009" << "-" << true;
    QTest::newRow("whole") << "0001" << "0001" << true;
    // As the server's CHARINDEX has it.
    QTest::newRow("empty needle") << "0001" << "" << false;
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("empty haystack") << "" << "0001" << false;
}

void SqlDialectTest::containsFindsATextInside()
{
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(bool, found);
    TestDatabase t;
    // The haystack is bound first because SQLite's text names it first. The server's CHARINDEX(n,
    // h) names the needle first, so this order fits the embedded file only. NOT binds more loosely
    // than a comparison, which lets it stand before the condition without parentheses.
    const QString condition = SqlDialect::sqlite().contains(QStringLiteral("?"), QStringLiteral("?"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT ") + condition, {haystack, needle}).toBool(), found);
    // Negated, as the bill lists use it to tell single bills from ranges.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT NOT ") + condition, {haystack, needle}).toBool(), !found);
}

void SqlDialectTest::digitsAsNumberReadsOnlyDigits_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("number"); // null: passed over
    QTest::newRow("leading zeros") << text("0001235") << QVariant(Q_INT64_C(1235));
    QTest::newRow("plain") << text("1235") << QVariant(Q_INT64_C(1235));
    // Beyond the 15 or so digits floating point holds exactly.
    QTest::newRow("17 digits") << text("12345678901234567") << QVariant(Q_INT64_C(12345678901234567));
    // The largest number accepted. Eighteen digits always fit a signed 64-bit integer, whose
    // maximum has nineteen.
    QTest::newRow("18 digits") << text("999999999999999999") << QVariant(Q_INT64_C(999999999999999999));
    QTest::newRow("18 with leading zeros") << text("000000000000000001") << QVariant(Q_INT64_C(1));
    // This one would still fit 64 bits, but the limit goes by the length of the text, not by the
    // value. Leading zeros count towards it too.
    QTest::newRow("19 digits") << text("1000000000000000000") << QVariant();
    QTest::newRow("beyond 64 bits") << text("99999999999999999999") << QVariant();
    QTest::newRow("marker") << text("1235(退票)") << QVariant();
    QTest::newRow("letters") << text("ABC") << QVariant();
    QTest::newRow("decimal") << text("12.5") << QVariant();
    QTest::newRow("blank inside") << text("12 5") << QVariant();
    // Needs its own condition in the SQL: an empty text has no character that isn't a digit, and
    // SQLite would cast it to 0.
    QTest::newRow("empty") << text("") << QVariant();
    QTest::newRow("null") << nullOf(QMetaType::QString) << QVariant();
    // These are digits in Unicode but lie outside the range 0-9 that GLOB checks by character
    // code. The server's text compares in a binary collation to the same end.
    QTest::newRow("full-width digits") << text("１２３") << QVariant();
}

void SqlDialectTest::digitsAsNumberReadsOnlyDigits()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, number);
    TestDatabase t;
    const SqlDialect &d = SqlDialect::sqlite();
    // The TEXT column keeps leading zeros; a numeric one would turn "0001235" into 1235 before the
    // piece saw it.
    t.db().exec(QStringLiteral("CREATE TABLE n (v TEXT)"));
    t.db().exec(QStringLiteral("INSERT INTO n (v) VALUES (?)"), {stored});
    const QString asNumber = d.digitsAsNumber(QStringLiteral("v"));
    // MIN() passes over nulls and gives null when nothing else is left. With a single row, a null
    // result means that the text was not taken as a number.
    const QVariant read = t.db().scalar(QStringLiteral("SELECT ") + d.exactInteger(QStringLiteral("MIN(") + asNumber + u')')
                                        + QStringLiteral(" FROM n"));
    QCOMPARE(read.isNull(), number.isNull());
    if (number.isNull())
        return;
    QCOMPARE(read.toLongLong(), number.toLongLong());
    // Compared with a bound number exactly: the next number up is another one.
    const QString equal = QStringLiteral("SELECT COUNT(*) FROM n WHERE ") + asNumber + QStringLiteral(" = ?");
    QCOMPARE(t.db().scalar(equal, {number.toLongLong()}).toInt(), 1);
    // Floating point would fail here: above 2 to the power of 53, doubles of this size are at
    // least 2 apart, so 12345678901234567 would be rounded to a neighbour and equal the wrong
    // number.
    QCOMPARE(t.db().scalar(equal, {number.toLongLong() + 1}).toInt(), 0);
    QCOMPARE(t.db().scalar(equal, {number.toLongLong() - 1}).toInt(), 0);
}

// The embedded file's clock is UTC, stored as the ISO text its moments are compared in.
void SqlDialectTest::clockMovesByTheBoundSeconds()
{
    TestDatabase t;
    const QString clock = SqlDialect::sqlite().utcNowPlusSeconds();
    // SQLite's clock text has whole seconds, so it can lie up to a second behind. Started at
    // 10:00:00.9, the statement may give 10:01:30, although 90 seconds on is 10:01:30.9; the
    // second taken off here allows for that.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QString at = t.db().scalar(QStringLiteral("SELECT ") + clock, {90}).toString();
    // The text is a date of ten characters, a blank and the time, hence left(10) and mid(11). It
    // names no zone, so UTC has to be given explicitly.
    const QDateTime read(QDate::fromString(at.left(10), Qt::ISODate), QTime::fromString(at.mid(11), Qt::ISODate), Qt::UTC);
    QVERIFY2(read >= before.addSecs(90) && read <= QDateTime::currentDateTimeUtc().addSecs(91), qPrintable(at));
    // arg() fills both places with the same piece, each with its own placeholder, bound in order
    // as -1 and 0. The fixed width of the text makes comparing by character the same as comparing
    // by time.
    QVERIFY(t.db().scalar(QStringLiteral("SELECT %1 < %1").arg(clock), {-1, 0}).toBool());
}

namespace {

// Names a piece of SQL without building it, so that one data row can serve both engines.
enum class Text { InsertReturningId, Contains, DigitsAsNumber, ExactInteger, TableExists, UtcNowPlusSeconds };

// Builds the named piece with the same arguments whichever dialect is given, so differences
// between the results come from the dialect alone. The switch has no default, which lets compilers
// warn about a value added to the enum without a case.
QString textOf(const SqlDialect &d, Text text)
{
    switch (text) {
    case Text::InsertReturningId:
        return d.insertReturningId(QStringLiteral("T"), {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("ID"));
    case Text::Contains:
        return d.contains(QStringLiteral("h"), QStringLiteral("n"));
    case Text::DigitsAsNumber:
        return d.digitsAsNumber(QStringLiteral("c"));
    case Text::ExactInteger:
        return d.exactInteger(QStringLiteral("MIN(c)"));
    case Text::TableExists:
        return d.tableExists();
    case Text::UtcNowPlusSeconds:
        return d.utcNowPlusSeconds();
    }
    // Reached only by a value outside the enum; the empty text then matches none of the expected
    // ones.
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Text)

// The server runs nowhere here: its texts are checked as texts, in the T-SQL of SQL
// Server 2000, beside the embedded file's, which the tests above run.
void SqlDialectTest::textsOfBothEngines_data()
{
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("server");
    // RETURNING hands back the new key directly. The server needs a second SELECT, and NOCOUNT has
    // to be on before the insert so that its row count isn't reported as a result ahead of the
    // identity.
    QTest::newRow("insert returning its identity")
        << Text::InsertReturningId << R"(INSERT INTO "T" ("a", "b") VALUES (?, ?) RETURNING "ID")"
        << R"(SET NOCOUNT ON; INSERT INTO "T" ("a", "b") VALUES (?, ?); SELECT SCOPE_IDENTITY(); SET NOCOUNT OFF)";
    // SQLite's instr() finds an empty needle at position 1. The character put in front moves real
    // finds to 2 or beyond: "-" in "-0009" is found at 2 and counts, while an empty needle stays
    // at 1 and doesn't.
    QTest::newRow("contains") << Text::Contains << "instr(char(1) || h, n) > 1" << "CHARINDEX(n, h) > 0";
    // Exact integers of at most 18 digits, never floating point.
    QTest::newRow("digits as a number")
        << Text::DigitsAsNumber
        << "CASE WHEN c <> '' AND length(c) <= 18 AND c NOT GLOB '*[^0-9]*' THEN CAST(c AS INTEGER) END"
        << "CASE WHEN c <> N'' AND LEN(c) <= 18 AND c COLLATE Latin1_General_BIN NOT LIKE N'%[^0-9]%'"
           " THEN CONVERT(decimal(19,0), c) END";
    // The driver reads the server's decimal as floating point.
    QTest::newRow("an integer read exactly") << Text::ExactInteger << "MIN(c)" << "CONVERT(bigint, MIN(c))";
    // The bare name, resolved as the statements resolve it, not only among dbo's tables.
    QTest::newRow("table exists")
        << Text::TableExists << "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"
        << "SELECT 1 FROM sysobjects WHERE id = OBJECT_ID(QUOTENAME(?)) AND OBJECTPROPERTY(id, N'IsUserTable') = 1";
    // The bound number is joined into SQLite's modifier, so 90 becomes "90 seconds" and -1 becomes
    // "-1 seconds". The server takes the number as an argument of its own.
    QTest::newRow("the clock moved on") << Text::UtcNowPlusSeconds << "datetime('now', ? || ' seconds')"
                                        << "DATEADD(second, ?, GETUTCDATE())";
}

// The placeholders are counted in the expected texts, which equal the built ones once the
// comparisons have passed: two on each side for the insert, one for the table check. The count
// says nothing about their order.
void SqlDialectTest::textsOfBothEngines()
{
    QFETCH(Text, text);
    QFETCH(QString, sqlite);
    QFETCH(QString, server);
    QCOMPARE(textOf(SqlDialect::sqlite(), text), sqlite);
    QCOMPARE(textOf(SqlDialect::sqlServer(), text), server);
    // As many values bound on both.
    QCOMPARE(sqlite.count(u'?'), server.count(u'?'));
}

NORVANE_TEST_CLASS(SqlDialectTest)
#include "SqlDialectTest.moc"
