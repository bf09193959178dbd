/*
 * Checks that the SQLite and SQL Server schemas stay in step, and that opening an SQLite file
 * brings it up to the present schema. Several cases read the scripts as text below
 * NORVANE_SOURCE_DIR, split them into statements and match patterns, so they need no server.
 * Others change a file in a temporary directory through one connection, close it, and look at what
 * the next Database::open or DemoDatabase::ensure leaves. The last one sets a second thread
 * against an open in progress.
 */
#include "Database.h"
#include "DemoDatabase.h"
#include "Schema.h"
#include "ServerTexts.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Table name -> column names, in order, of every CREATE TABLE in a script.
QMap<QString, QStringList> tables(const QString &script)
{
    // Anchored at the start, which works because Schema::statements drops comments before a
    // statement. Names must be in double quotes; a table written otherwise is passed over.
    static const QRegularExpression head(QStringLiteral("^CREATE\\s+TABLE\\s+\"([^\"]+)\"\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^\\s*\"([^\"]+)\""));
    QMap<QString, QStringList> out;
    for (const QString &statement : Schema::statements(script)) {
        const auto m = head.match(statement);
        if (!m.hasMatch())
            continue;
        // The text between the table's opening bracket and the last closing one.
        const QString body = statement.mid(m.capturedEnd(), statement.lastIndexOf(u')') - m.capturedEnd());
        QStringList columns;
        int depth = 0;
        QString item;
        // The added comma closes the last item. Only commas outside brackets split: in "ID" int,
        // "金额" decimal(18,2), PRIMARY KEY ("ID") the comma of (18,2) is at depth 1 and stays in
        // its item. The third item does not begin with a quoted name, so the result is ID, 金额.
        for (const QChar c : body + u',') {
            if (c == u'(')
                ++depth;
            if (c == u')')
                --depth;
            if (c == u',' && depth == 0) {
                const auto cm = column.match(item);
                if (cm.hasMatch())
                    columns << cm.captured(1);
                item.clear();
            } else {
                item += c;
            }
        }
        out.insert(m.captured(1), columns);
    }
    return out;
}

// Gives an empty string when the file cannot be read, so callers must check that they got
// something before they trust a comparison.
QString sourceFile(const QString &relative)
{
    QFile f(QDir(qEnvironmentVariable("NORVANE_SOURCE_DIR")).filePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

class SchemaTest : public QObject {
    Q_OBJECT
private slots:
    void bothSchemasDeclareTheSameColumns();
    void serverSchemaIsSqlServer2000s();
    void serverSchemaIndexesTheLockedReads_data();
    void serverSchemaIndexesTheLockedReads();
    void splitsStatements();
    void demoDatabaseIsMadeOnceAndRemadeWhenStale();
    void uniqueKeysCompareAsOnTheServer_data();
    void uniqueKeysCompareAsOnTheServer();
    void olderFileGainsWhatItLacks();
    void twoClientsUpgradeAtOnce();
};

void SchemaTest::bothSchemasDeclareTheSameColumns()
{
    const auto lite = tables(sourceFile(QStringLiteral("src/db/schema/sqlite.sql")));
    const auto server = tables(sourceFile(QStringLiteral("src/db/schema/sqlserver.sql")));
    // Two unreadable scripts would give two empty maps, which are equal; these named tables rule
    // that out.
    QVERIFY(lite.contains(QStringLiteral("员工档案")));
    QVERIFY(lite.contains(QStringLiteral("GroupPrivilege")));
    // QMap sorts its keys, so the order of tables in the scripts does not matter, while the order
    // of columns within a table does.
    QCOMPARE(lite.keys(), server.keys());
    for (auto it = lite.cbegin(); it != lite.cend(); ++it)
        QCOMPARE(it.value(), server.value(it.key()));
}

void SchemaTest::serverSchemaIsSqlServer2000s()
{
    const QStringList statements = Schema::statements(sourceFile(QStringLiteral("src/db/schema/sqlserver.sql")));
    // Guards the loop below, which would pass without checking anything if the script could not be
    // read.
    QVERIFY(statements.size() > 100);
    for (const QString &statement : statements)
        QVERIFY2(ServerTexts::newerThan2000(statement).isEmpty(),
                 qPrintable(ServerTexts::newerThan2000(statement).join(u',') + u' ' + statement.left(120)));
}

// The numbering reads the greatest serial and whether a number is taken under UPDLOCK,
// HOLDLOCK: an index must lead with each column read, or the read locks the whole table.
void SchemaTest::serverSchemaIndexesTheLockedReads_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("voucher serial") << "报销单表" << "凭证流水号";
    QTest::newRow("voucher number") << "报销单表" << "凭证编号";
    QTest::newRow("bonus issue serial") << "奖金出纳记录" << "流水号";
    QTest::newRow("bonus issue number") << "奖金出纳记录" << "发放编号";
    QTest::newRow("salary payment serial") << "工资支付表" << "流水号";
    QTest::newRow("salary payment number") << "工资支付表" << "编号";
    QTest::newRow("receipt book serial") << "票据入库单" << "流水号";
    QTest::newRow("receipt book number") << "票据入库单" << "入库单编号";
}

// Passes when at least one index fits, whatever others the table has. An index on ("凭证编号", "ID")
// serves "凭证编号", but one on ("ID", "凭证编号") does not, since the pattern wants the column right
// after the bracket. Only CREATE INDEX and CREATE UNIQUE INDEX are recognised, so another word
// such as CLUSTERED would make the case fail.
void SchemaTest::serverSchemaIndexesTheLockedReads()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    // An index of no filter (a filtered one serves no read of any number) on the column first.
    const QRegularExpression index(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+\"[^\"]+\"\\s+ON\\s+\"%1\"\\s*"
                                                  "\\(\\s*\"%2\"[^;]*$")
                                       .arg(QRegularExpression::escape(table), QRegularExpression::escape(column)),
                                   QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = Schema::statements(sourceFile(QStringLiteral("src/db/schema/sqlserver.sql")));
    QVERIFY(std::any_of(statements.begin(), statements.end(), [&](const QString &statement) {
        return index.match(statement).hasMatch() && !statement.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive);
    }));
}

void SchemaTest::splitsStatements()
{
    // Four of the six semicolons are not separators: they stand in a comment, a string, a quoted
    // name and a bracketed name. The comment, the blank lines and the trailing blanks must vanish
    // too, and nothing may follow the last separator as an empty statement.
    const QStringList s = Schema::statements(QStringLiteral(
        "-- comment; with a semicolon\nINSERT INTO t VALUES ('a;b', \"c;\");\n\nSELECT [x;y] FROM t;  \n"));
    QCOMPARE(s, (QStringList{QStringLiteral("INSERT INTO t VALUES ('a;b', \"c;\")"),
                             QStringLiteral("SELECT [x;y] FROM t")}));
}

void SchemaTest::demoDatabaseIsMadeOnceAndRemadeWhenStale()
{
    QTemporaryDir dir;
    const QString path = DemoDatabase::ensure(dir.filePath(QStringLiteral("data")));
    {
        Database db(ConnectionTarget::sqlite(path));
        QVERIFY(db.open());
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"员工档案\"")).toInt() > 0);
        // A marker row: it survives when ensure() keeps the file and is lost when the file is made
        // again.
        db.exec(QStringLiteral("INSERT INTO \"岗位类别\" VALUES ('99', '用户自己加的')"));
    }
    QCOMPARE(DemoDatabase::ensure(dir.filePath(QStringLiteral("data"))), path);
    {
        Database db(ConnectionTarget::sqlite(path));
        QVERIFY(db.open());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"岗位类别\" WHERE \"岗位类别编号\" = '99'")).toInt(), 1);
        // An old version number makes the file stale. The block ends here so that the connection
        // is closed before ensure() replaces the file.
        db.exec(QStringLiteral("PRAGMA user_version = 1"));
    }
    DemoDatabase::ensure(dir.filePath(QStringLiteral("data")));
    Database db(ConnectionTarget::sqlite(path));
    QVERIFY(db.open());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"岗位类别\" WHERE \"岗位类别编号\" = '99'")).toInt(), 0);
}

void SchemaTest::uniqueKeysCompareAsOnTheServer_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("refused");
    QTest::newRow("group, trailing blank") << "票据管理人组" << "名称" << "PadTest" << "PadTest " << true;
    QTest::newRow("group, case") << "票据管理人组" << "名称" << "PadTest" << "PADTEST" << true;
    // SQL Server ignores blanks only at the end of a text when it compares, so a leading blank
    // makes another key.
    QTest::newRow("group, leading blank counts") << "票据管理人组" << "名称" << "PadTest" << " PadTest" << false;
    QTest::newRow("machine, trailing blank") << "票据税控机" << "税控机编号" << "N1 " << "N1" << true;
    QTest::newRow("machine, case and blanks") << "票据税控机" << "税控机编号" << "sk-9" << "SK-9  " << true;
    QTest::newRow("machine, other number") << "票据税控机" << "税控机编号" << "N1" << "N10" << false;
}

// The embedded file's unique indexes take two keys for one where SQL Server's
// collation does, so a key stored by another program is still guarded.
void SchemaTest::uniqueKeysCompareAsOnTheServer()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    // Rows of the table repeat keys such as PadTest, so each run needs a database without the
    // earlier run's insert.
    TestDatabase t;
    const QString insert = QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(table, column);
    t.db().exec(insert, {first});
    // Both outcomes are checked: an accepted insert must have been expected, and a refused one
    // must fail as a unique violation, not for some other reason such as a missing value.
    try {
        t.db().exec(insert, {second});
        QVERIFY(!refused);
    } catch (const DbError &e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QVERIFY(e.isUniqueViolation());
    }
}

NORVANE_TEST_CLASS(SchemaTest)
void SchemaTest::olderFileGainsWhatItLacks()
{
    // A file made by an earlier version: a table of the program's own, a plain index and
    // a unique one missing, and rows of its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("older.sqlite"));
    // The query yields 1 or no row at all, and without a row the value is invalid.
    const auto has = [](Database &db, const QString &type, const QString &name) {
        return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"), {type, name})
            .isValid();
    };
    {
        Database db(ConnectionTarget::sqlite(path));
        QVERIFY(db.open());
        // The first open has made a complete file, which is now cut back to an older state.
        // Dropping the table drops its index as well, so the upgrade has to restore both.
        db.exec(QStringLiteral(R"(DROP TABLE "凭证上传占用")"));
        db.exec(QStringLiteral(R"(DROP INDEX "IX_岗位员工new_员工")"));
        db.exec(QStringLiteral(R"(DROP INDEX "UX_票据管理人组_名称")"));
        // The names differ only by a trailing blank, which the unique index counts as equal, so
        // this insert must come after the index is dropped.
        db.exec(QStringLiteral(R"(INSERT INTO "票据管理人组" ("名称") VALUES (?), (?))"),
                {QStringLiteral("财务组"), QStringLiteral("财务组 ")});
    }
    Database db(ConnectionTarget::sqlite(path));
    QVERIFY2(db.open(), qPrintable(db.lastError()));
    QVERIFY(has(db, QStringLiteral("table"), QStringLiteral("凭证上传占用")));
    QVERIFY(has(db, QStringLiteral("index"), QStringLiteral("IX_凭证上传占用_标记")));
    QVERIFY(has(db, QStringLiteral("index"), QStringLiteral("IX_岗位员工new_员工")));
    // A unique index the stored rows may break is left out, and the rows stay.
    QVERIFY(!has(db, QStringLiteral("index"), QStringLiteral("UX_票据管理人组_名称")));
    // Both rows are still there, so the upgrade did not merge or delete them to make the index
    // fit.
    QCOMPARE(db.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "票据管理人组")")).toInt(), 2);

    // A file that lacks nothing opens as it is.
    Database again(ConnectionTarget::sqlite(path));
    QVERIFY(again.open());
}

// Two workstations open the same older file at once: the one that looks first and
// finds a table missing waits for the other's upgrade and then creates nothing twice.
void SchemaTest::twoClientsUpgradeAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("older.sqlite"));
    const QString table = QStringLiteral(R"("凭证上传占用")");
    {
        Database db(ConnectionTarget::sqlite(path));
        QVERIFY(db.open());
        db.exec(QStringLiteral("DROP TABLE ") + table);
    }
    // The table and its index, taken in script order so that the table is created before the index
    // on it.
    QStringList itsStatements;
    for (const QString &statement : Schema::statements(Schema::resourceText(QStringLiteral(":/schema/sqlite.sql"))))
        if (statement.contains(table))
            itsStatements << statement;

    // The other client makes the table, and commits only after this one has looked.
    std::promise<void> made;
    // Written by the other thread and read here only after join(), which makes the plain bool
    // sufficient.
    bool otherMadeIt = true;
    std::thread other;
    const auto otherUpgrades = [&] {
        const QString name = QStringLiteral("other client");
        {
            // Qt wants a connection used in the thread that made it, so it is added here. The
            // inner block destroys the connection and the query before removeDatabase, which
            // otherwise warns that the connection is still in use.
            QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            connection.setDatabaseName(path);
            connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            const bool open = connection.open();
            QSqlQuery q(connection);
            // IMMEDIATE takes the write lock at once, so the client under test cannot start its
            // own upgrade until the commit.
            otherMadeIt = open && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (const QString &statement : itsStatements)
                otherMadeIt = otherMadeIt && q.exec(statement);
            // Signalled even after a failure, or the waiting observer would hang for good.
            made.set_value();
            // Keeps the transaction open while the first client goes on. Until the commit that
            // client cannot see the new table, so its look finds the table missing.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            otherMadeIt = otherMadeIt && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(name);
    };
    Database db(ConnectionTarget::sqlite(path));
    db.watchStatementsForTest({.observe = [&](const QString &sql, const CallSite &) {
        // Only the first look starts the thread; joinable() is true from then on. A second pass
        // would also fail because get_future() may be called only once.
        if (sql.contains(QStringLiteral("sqlite_master")) && !other.joinable()) {
            other = std::thread(otherUpgrades);
            made.get_future().wait();
        }
    }});
    // Kept in a variable and checked after the join: a failing QVERIFY returns, and destroying a
    // thread that is still joinable ends the whole program.
    const bool opened = db.open();
    QVERIFY(other.joinable());
    other.join();
    // The observer must go before the next query, which names sqlite_master too: after join() the
    // thread is no longer joinable, so the observer would start the other client again.
    db.watchStatementsForTest({});
    QVERIFY(otherMadeIt);
    QVERIFY2(opened, qPrintable(db.lastError()));
    // tbl_name is the owning table for an index and the table's own name for a table, so this
    // counts both.
    const QVariant madeOnce = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = ?"),
                                        {QStringLiteral("凭证上传占用")});
    QCOMPARE(madeOnce.toInt(), 2); // the table and its index
}

#include "SchemaTest.moc"
