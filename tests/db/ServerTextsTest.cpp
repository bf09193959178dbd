/*
 * Tests the detector of SQL newer than SQL Server 2000 and the server texts of the dialect's
 * pieces. The first test hands plain statements to newerThan2000() and needs no database. The
 * second takes pieces from a TestDatabase's dialect, gets their server form from serverText(),
 * compares it with the expected text, passes that text through newerThan2000() and last runs the
 * statement on the embedded file. It leans on the first test: an empty finding means something
 * only if the detector finds what it should.
 */
#include "Database.h"
#include "ServerTexts.h"
#include "SqlDialect.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

// The check every test database puts on the server's form of the program's statements:
// what it finds, what it passes over, and that the server's form is the one checked.
class ServerTextsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data once to fill the table, then the slot of the same
    // name without the ending once for each row, so the two names have to match.
    void findsWhatSqlServer2000Lacks_data();
    void findsWhatSqlServer2000Lacks();
    void serverFormOfEachDialectPiece_data();
    void serverFormOfEachDialectPiece();
};

void ServerTextsTest::findsWhatSqlServer2000Lacks_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("found");
    // The statements hold Chinese names, hence fromUtf8. A raw literal ends at the first closing
    // parenthesis followed by a double quote, so a statement added here can't contain that pair.
    const auto row = [](const char *name, const char *sql, QStringList found) {
        QTest::newRow(name) << QString::fromUtf8(sql) << found;
    };
    row("multi-row VALUES", R"(INSERT INTO "票据" ("入库单编号", "票据编号") VALUES (?, ?), (?, ?))", {"VALUES (…), (…)"});
    row("a VALUES list as a table", R"(SELECT column1 FROM (VALUES (?), (?)))", {"VALUES (…), (…)"});
    row("common table expression", R"(WITH held AS (SELECT 1 AS a) SELECT a FROM held)", {"WITH … AS ("});
    // A quoted name and a column list stand between WITH and AS here; neither may hide the
    // expression.
    row("named columns of a quoted one", R"(WITH "h" ("a") AS (SELECT 1) SELECT "a" FROM "h")", {"WITH … AS ("});
    row("(MAX)", R"(CREATE TABLE "t" ("p" VARBINARY(MAX) NULL))", {"(MAX)"});
    row("OUTPUT", R"(INSERT INTO "t" ("a") OUTPUT INSERTED."ID" VALUES (?))", {"OUTPUT"});
    row("TRY_CONVERT", R"(SELECT TRY_CONVERT(int, "a") FROM "t")", {"TRY_CONVERT"});
    row("OFFSET … ROWS", R"(SELECT "a" FROM "t" ORDER BY "a" OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY)", {"OFFSET … ROWS"});
    row("IIF", R"(SELECT IIF("a" > 0, 1, 0) FROM "t")", {"IIF"});
    row("CONCAT", R"(SELECT CONCAT("a", N'-', "b") FROM "t")", {"CONCAT"});
    row("FORMAT", R"(SELECT FORMAT("d", 'yyyy') FROM "t")", {"FORMAT"});
    row("datetime2", R"(SELECT CAST(? AS datetime2))", {"date and time types of 2008"});
    row("LIMIT", R"(SELECT "a" FROM "t" LIMIT 1)", {"LIMIT"});
    row("RETURNING", R"(INSERT INTO "t" ("a") VALUES (?) RETURNING "ID")", {"RETURNING"});
    row("TOP with parentheses", R"(SELECT TOP (1) "a" FROM "t")", {"TOP (…)"});
    row("ROW_NUMBER", R"(SELECT ROW_NUMBER() OVER (ORDER BY "a") FROM "t")", {"OVER (…)"});
    row("filtered index", R"(CREATE UNIQUE INDEX "u" ON "t" ("a") WHERE "a" IS NOT NULL)", {"filtered index"});
    row("TRIM", R"(SELECT TRIM("a") FROM "t")", {"functions of 2012 and later"});
    row("SQLite's concatenation", R"(SELECT "a" || "b" FROM "t")", {"||"});
    // String lists compare in order, so the finding has to name WITH before LIMIT.
    row("two at once", R"(WITH h AS (SELECT 1 AS a) SELECT a FROM h LIMIT 1)", {"WITH … AS (", "LIMIT"});
    // What SQL Server 2000 runs.
    row("lock hints", R"(SELECT MAX("流水号") FROM "t" WITH (UPDLOCK, HOLDLOCK) WHERE "a" = ?)", {});
    row("identity of an insert",
        R"(SET NOCOUNT ON; INSERT INTO "t" ("a") VALUES (?); SELECT SCOPE_IDENTITY(); SET NOCOUNT OFF)", {});
    // The text "120), (?" looks like the end of one row and the start of the next, but it lies
    // inside the row's own parentheses. Only the nesting depth tells the two apart.
    row("one row with nested parentheses", R"(INSERT INTO "t" ("a", "b") VALUES (CONVERT(datetime, ?, 120), (?)))", {});
    row("rows as a UNION ALL", R"(INSERT INTO "t" ("a", "b") SELECT ?, ? UNION ALL SELECT ?, ?)", {});
    // Without parentheses TOP is the old form; the row with TOP (1) above is the one reported.
    row("TOP n", R"(SELECT TOP 1 "a" FROM "t" ORDER BY "a")", {});
    row("derived tables", R"(SELECT h."a" FROM (SELECT "a" FROM "t") h INNER JOIN (SELECT "a" FROM "u") c ON c."a" = h."a")",
        {});
    // The line break inside the raw literal matters: it ends the -- comment, so the last condition
    // is scanned as code and its || has to be passed over because of the quotes around it.
    row("words inside literals, names and comments",
        R"(SELECT "LIMIT 1", [WITH x AS (] FROM "t" WHERE "a" = N'VALUES (1), (2) IIF(' /* OFFSET 1 ROWS */ -- (MAX)
           AND "b" = 'it''s || not')",
        {});
    row("the old schema's image columns", R"(CREATE TABLE "t" ("p" IMAGE NULL, "d" DATETIME NULL))", {});
}

void ServerTextsTest::findsWhatSqlServer2000Lacks()
{
    QFETCH(QString, sql);
    QTEST(ServerTexts::newerThan2000(sql), "found");
}

// A test database builds each dialect piece marked with its server form: the statement
// runs on the file, and its server text, checked above, is SQL Server's dialect's own.
void ServerTextsTest::serverFormOfEachDialectPiece_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("serverForm");
    const SqlDialect &server = SqlDialect::sqlServer();
    const QString number = QStringLiteral("\"编号\"");
    QTest::newRow("lock hint") << "lock hint" << server.updateLockHint();
    QTest::newRow("same key") << "same key" << server.sameKey(number);
    // Written out by hand, as contains() goes around the result of keyOf(): serverText() has to
    // resolve the inner piece as well as the outer one, and the key comes out as the bare column.
    QTest::newRow("a piece around another") << "contains a key" << QStringLiteral("CHARINDEX(?, \"编号\") > 0");
    QTest::newRow("text length") << "text length" << server.textLength(number);
    QTest::newRow("digits as a number") << "digits as a number" << server.digitsAsNumber(number);
    QTest::newRow("table exists") << "table exists" << server.tableExists();
}

void ServerTextsTest::serverFormOfEachDialectPiece()
{
    QFETCH(QString, piece);
    QFETCH(QString, serverForm);
    TestDatabase t;
    const SqlDialect &d = t.db().dialect();
    const QString number = QStringLiteral("\"编号\"");
    const QString from = QStringLiteral(" FROM \"工资支付表\"");
    struct Built {
        QString piece;
        QString statement; // a statement of the piece, run on the embedded file
        QVariantList params;
    };
    // Binds a single value, so a condition given to it must hold exactly one placeholder.
    const auto where = [&](const QString &condition) {
        return Built{condition, QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" WHERE ") + condition,
                     {QStringLiteral("1")}};
    };
    const auto selected = [&](const QString &expression) {
        return Built{expression, QStringLiteral("SELECT ") + expression + from, {}};
    };
    // The keys must match the piece column above. Every row builds all the pieces but checks and
    // runs only its own. The lock hint is appended right after the table name, so a space it needs
    // must be its own; the table check is a whole statement already.
    const QHash<QString, Built> built{
        {QStringLiteral("lock hint"), {d.updateLockHint(), QStringLiteral("SELECT COUNT(*)") + from + d.updateLockHint(), {}}},
        {QStringLiteral("same key"), where(d.sameKey(number))},
        {QStringLiteral("contains a key"), where(d.contains(d.keyOf(number), QStringLiteral("?")))},
        {QStringLiteral("text length"), selected(d.textLength(number))},
        {QStringLiteral("digits as a number"), selected(d.digitsAsNumber(number))},
        {QStringLiteral("table exists"), {d.tableExists(), d.tableExists(), {QStringLiteral("工资支付表")}}},
    };
    // A name without an entry yields an empty Built, whose empty piece then fails the comparison
    // with the server form.
    const Built b = built.value(piece);
    QCOMPARE(ServerTexts::serverText(b.piece), serverForm);
    QVERIFY(ServerTexts::newerThan2000(serverForm).isEmpty());
    // Comes last: a failed QCOMPARE or QVERIFY leaves the function, so a piece with a wrong server
    // text is not run.
    t.db().exec(b.statement, b.params);
}

NORVANE_TEST_CLASS(ServerTextsTest)
#include "ServerTextsTest.moc"
