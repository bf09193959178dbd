/*
 * Tests Database on an embedded SQLite file: binding values, transactions, prepared and kept
 * statements, typed row reading, reopening, and error messages. A test usually builds its own
 * TestDatabase, so no rows carry over to another, and secondClient gives it a further connection
 * to the same data for questions of locking and visibility. failStatementForTest makes a chosen
 * coming statement fail, which is how tests reach failures in the middle of an action. Several
 * tests compare two routes to the same result, since callers may use either.
 */
#include "Database.h"
#include "FailingStatements.h"
#include "Money.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Transaction.h"

#include <QDate>
#include <QSqlQuery>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void bindsValuesNeverPastes();
    void storesDatesAsIsoText();
    void transactionRollsBackUnlessCommitted();
    void failedStatementLeavesNothing();
    void innerFailureDoomsOuterTransaction();
    void nestedTransactionJoinsOuter_data();
    void nestedTransactionJoinsOuter();
    void insertReturnsIdentity();
    void preparedStatementBindsEveryType();
    void preparedStatementCountsRowsChanged();
    void preparedInsertReturnsEachIdentity();
    void readStepsRowsWithBoundValues();
    void rowThatFailsIsNoEndOfRows();
    void readsValueAsNumber_data();
    void readsValueAsNumber();
    void readsValueAsMoney_data();
    void readsValueAsMoney();
    void sharedTextsAreConvertedOnce();
    void rerunReadsWithNewValues();
    void secondClientWaitsForWriteLock();
    void reconnectKeepsLiveConnection();
    void keptStatementsServeEveryUse_data();
    void keptStatementsServeEveryUse();
    void keptStatementHoldsNoLock_data();
    void keptStatementHoldsNoLock();
    void reopenedConnectionPreparesAnew();
    void embeddedFileKeepsTheCacheItIsGiven();
    void sessionIsSetUpAtEveryOpen();
    void badSqlReportsError();
    void errorIsTheDatabasesOwnReason_data();
    void errorIsTheDatabasesOwnReason();
    void failedCreationLeavesNoFile();
    void valueFreeTdsCannotReadIsRefused();
    void nullsBindAlikeOnEveryPath_data();
    void nullsBindAlikeOnEveryPath();
    void boundValuesHeldToTheServersLimit_data();
    void boundValuesHeldToTheServersLimit();
};

namespace {
// Shared by many tests. A second row with the same number is refused, which the failed-run case
// below relies on.
const QString Insert = QStringLiteral("INSERT INTO \"岗位类别\" (\"岗位类别编号\", \"岗位类别名称\") VALUES (?, ?)");
}

void DatabaseTest::bindsValuesNeverPastes()
{
    TestDatabase t;
    const QString hostile = QStringLiteral("x' OR '1'='1");
    t.db().exec(Insert, {QStringLiteral("01"), hostile});
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"岗位类别名称\" FROM \"岗位类别\" WHERE \"岗位类别编号\" = ?"),
                           {QStringLiteral("01")}).toString(),
             hostile);
    // Pasted between quotes, this text would make the condition = '' OR '1'='1', true for every
    // row. Bound, it is only a name nobody has, so no row is found and the result is an invalid
    // variant.
    QVERIFY(!t.db().scalar(QStringLiteral("SELECT 1 FROM \"岗位类别\" WHERE \"岗位类别名称\" = ?"),
                           {QStringLiteral("' OR '1'='1")}).isValid());
}

void DatabaseTest::storesDatesAsIsoText()
{
    TestDatabase t;
    t.db().exec(QStringLiteral("INSERT INTO \"员工档案\" (\"工号\", \"离职日期\") VALUES (?, ?)"),
                {QStringLiteral("1"), QDate(2024, 3, 9)});
    t.db().exec(QStringLiteral("INSERT INTO \"员工档案\" (\"工号\", \"离职日期\") VALUES (?, ?)"),
                {QStringLiteral("2"), QDateTime(QDate(2024, 3, 9), QTime(8, 5, 1))});
    // An invalid QVariant is bound as NULL.
    t.db().exec(QStringLiteral("INSERT INTO \"员工档案\" (\"工号\", \"离职日期\") VALUES (?, ?)"),
                {QStringLiteral("3"), QVariant()});
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"离职日期\" FROM \"员工档案\" ORDER BY \"工号\""));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2024-03-09"));
    QVERIFY(q.next());
    // A moment is stored with a blank between date and time, not the "T" of QDateTime's ISO
    // format.
    QCOMPARE(q.value(0).toString(), QStringLiteral("2024-03-09 08:05:01"));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
}

void DatabaseTest::transactionRollsBackUnlessCommitted()
{
    TestDatabase t;
    {
        // The block ends without a commit, so the destructor takes the insert back. The count has
        // to stand outside the block to see that.
        Transaction tx(t.db());
        t.db().exec(Insert, {QStringLiteral("01"), QStringLiteral("a")});
    }
    QCOMPARE(t.count(QStringLiteral("岗位类别")), 0);
    {
        Transaction tx(t.db());
        t.db().exec(Insert, {QStringLiteral("01"), QStringLiteral("a")});
        tx.commit();
    }
    QCOMPARE(t.count(QStringLiteral("岗位类别")), 1);
}

void DatabaseTest::failedStatementLeavesNothing()
{
    // Every statement of a three-statement action fails in turn; none leaves a row.
    TestDatabase t;
    // The action must be repeatable, as it runs again for each failing position. It uses the same
    // numbers 1 to 3 every time, so a row left by an earlier run would also make the next one
    // clash.
    const int statements = forEachFailingStatement(
        t.db(),
        [&] {
            Transaction tx(t.db());
            for (int i = 1; i <= 3; ++i)
                t.db().exec(Insert, {QString::number(i), QStringLiteral("n")});
            tx.commit();
        },
        [&] { QCOMPARE(t.count(QStringLiteral("岗位类别")), 0); });
    // Three, not five: beginning and committing are not counted as statements by the failure hook.
    // The last run goes through undisturbed, which leaves the three rows.
    QCOMPARE(statements, 3);
    QCOMPARE(t.count(QStringLiteral("岗位类别")), 3);
}

void DatabaseTest::innerFailureDoomsOuterTransaction()
{
    TestDatabase t;
    Transaction outer(t.db());
    t.db().exec(Insert, {QStringLiteral("01"), QStringLiteral("a")});
    {
        Transaction inner(t.db());
        t.db().exec(Insert, {QStringLiteral("02"), QStringLiteral("b")});
    } // abandoned
    // The abandoned inner transaction has spoiled the whole, so committing the outer one must
    // throw and not quietly store half of the work.
    QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
}

void DatabaseTest::nestedTransactionJoinsOuter_data()
{
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<bool>("commitRefused");
    QTest::addColumn<int>("rows");
    QTest::newRow("both commit") << true << true << false << 2;
    QTest::newRow("outer abandoned") << true << false << false << 0;
    // A refusal is expected only here: the outer transaction tries to commit after its inner one
    // was abandoned. When both are abandoned nobody asks for a commit, so there is nothing to
    // refuse.
    QTest::newRow("inner abandoned") << false << true << true << 0;
    QTest::newRow("both abandoned") << false << false << false << 0;
}

void DatabaseTest::nestedTransactionJoinsOuter()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(bool, commitRefused);
    QFETCH(int, rows);
    TestDatabase t;
    {
        Transaction outer(t.db());
        t.db().exec(Insert, {QStringLiteral("01"), QStringLiteral("a")});
        {
            Transaction inner(t.db());
            t.db().exec(Insert, {QStringLiteral("02"), QStringLiteral("b")});
            if (innerCommits)
                inner.commit();
        }
        // The inner commit wrote nothing yet: the outer transaction decides.
        QCOMPARE(t.secondClient()->scalar(QStringLiteral("SELECT COUNT(*) FROM \"岗位类别\"")).toInt(), 0);
        if (outerCommits) {
            try {
                outer.commit();
                // Reached only when the commit did not throw, so it catches a refusal that failed
                // to come.
                QVERIFY(!commitRefused);
            } catch (const DbError &e) {
                QVERIFY(commitRefused);
                QCOMPARE(e.message(), QStringLiteral("事务中的一部分操作已失败，整个操作已撤销"));
            }
        }
    }
    // Counted after the outer transaction's block has ended, when its rollback, if any, is done.
    QCOMPARE(t.count(QStringLiteral("岗位类别")), rows);
    // Whatever became of it, the next transaction starts afresh.
    Transaction next(t.db());
    // Number 03 is used by neither transaction above, so the insert cannot clash whichever rows
    // were kept.
    t.db().exec(Insert, {QStringLiteral("03"), QStringLiteral("c")});
    next.commit();
    QCOMPARE(t.count(QStringLiteral("岗位类别")), rows + 1);
}

void DatabaseTest::insertReturnsIdentity()
{
    TestDatabase t;
    // The dialect writes the insert so that running it yields the new identity as its result,
    // which is why scalar() can both insert and read it.
    const QString sql = t.db().dialect().insertReturningId(QStringLiteral("岗位权限设置"),
                                                           {QStringLiteral("组代号"), QStringLiteral("岗位代号")},
                                                           QStringLiteral("ID"));
    const int first = t.db().scalar(sql, {QStringLiteral("G1"), QStringLiteral("P1")}).toInt();
    const int second = t.db().scalar(sql, {QStringLiteral("G1"), QStringLiteral("P2")}).toInt();
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1);
}

void DatabaseTest::preparedInsertReturnsEachIdentity()
{
    TestDatabase t;
    // Prepared once and run twice: the second run must give its own identity and not repeat the
    // first.
    Database::Statement insert = t.db().prepare(t.db().dialect().insertReturningId(
        QStringLiteral("岗位权限设置"), {QStringLiteral("组代号"), QStringLiteral("岗位代号")}, QStringLiteral("ID")));
    const qint64 first = insert.insertReturningId({QStringLiteral("G1"), QStringLiteral("P1")});
    const qint64 second = insert.insertReturningId({QStringLiteral("G1"), QStringLiteral("P2")});
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1);
    // Looks the row up by the returned identity, to show that it belongs to the row just inserted.
    QCOMPARE(t.db().scalar(QStringLiteral(R"(SELECT "岗位代号" FROM "岗位权限设置" WHERE "ID" = ?)"), {second}).toString(),
             QStringLiteral("P2"));
}

void DatabaseTest::readStepsRowsWithBoundValues()
{
    // The script given to the fixture fills the table before the test starts. The row of sheet B
    // must be kept out by the bound value.
    TestDatabase t(QStringLiteral(R"(INSERT INTO "工资单明细" ("工资单编号", "员工编号", "实发金额", "全部入卡") VALUES
        ('A', 'E1', 1234.5, 1), ('A', NULL, 7, NULL), ('B', 'E3', 1, 0);)"));
    Database::Rows rows = t.db().read(
        QStringLiteral(R"(SELECT "员工编号", "实发金额", "全部入卡" FROM "工资单明细" WHERE "工资单编号" = ? ORDER BY "ID")"),
        {QStringLiteral("A")});
    QVERIFY(rows.next());
    QCOMPARE(rows.text(0), QStringLiteral("E1"));
    QCOMPARE(Money::fromVariant(rows.value(1)).toString(2), QStringLiteral("1234.50"));
    QCOMPARE(rows.value(2).toInt(), 1);
    QVERIFY(rows.next());
    // QCOMPARE takes a null and an empty QString as equal, so the isNull check that follows is
    // what proves the NULL.
    QCOMPARE(rows.text(0), QString());
    QVERIFY(rows.value(0).isNull());
    QVERIFY(rows.value(2).isNull());
    QVERIFY(!rows.next());
    // The read counts as a statement for the failure hook.
    t.db().failStatementForTest(1);
    // The failure must come from read() itself, before a first row is asked for.
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().read(QStringLiteral(R"(SELECT 1)")));
}

void DatabaseTest::rowThatFailsIsNoEndOfRows()
{
    TestDatabase t;
    // SQLite computes the second row, and finds it overflows, only when stepping to it.
    Database::Rows rows = t.db().read(QStringLiteral("SELECT 1 UNION ALL SELECT abs(-9223372036854775807 - 1)"));
    // The first row is delivered normally, as the error does not exist yet.
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), 1);
    try {
        // The lowest 64-bit number has no positive counterpart, so abs() fails. Returning false
        // here would make a broken result look complete to a loop over next().
        rows.next();
        QFAIL("the failed row read as the end of the rows");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("integer overflow")), qPrintable(e.message()));
    }
}

void DatabaseTest::readsValueAsNumber_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QVariant>("number"); // invalid: not a number

    QTest::newRow("integer") << QVariant(7) << false << QVariant(7.0);
    QTest::newRow("double") << QVariant(-2.25) << false << QVariant(-2.25);
    QTest::newRow("null") << QVariant() << true << QVariant();
    QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5")) << false << QVariant(12.5);
    // A text is a number as a whole or not at all: the leading 12 is not taken out of it.
    QTest::newRow("text with a number first") << QVariant(QStringLiteral("12abc")) << false << QVariant();
    // An empty text is neither null nor a number, so callers cannot use a missing number as proof
    // of a NULL.
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false << QVariant();
}

void DatabaseTest::readsValueAsNumber()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, isNull);
    QFETCH(QVariant, number);
    TestDatabase t;
    // A bare parameter has no column type, so SQLite hands the value back as it was bound, without
    // converting texts to numbers.
    Database::Rows rows = t.db().read(QStringLiteral("SELECT ?"), {stored});
    QVERIFY(rows.next());
    QCOMPARE(rows.isNull(0), isNull);
    const std::optional<double> read = rows.number(0);
    // Compares whether there is a number at all before its value is looked at.
    QCOMPARE(read.has_value(), number.isValid());
    if (read)
        QCOMPARE(*read, number.toDouble());
}

void DatabaseTest::readsValueAsMoney_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("units"); // -1: not an amount

    QTest::newRow("whole yuan") << QVariant(12) << qint64(120000);
    // 12.3456789 is 123456.789 units, which rounds to 123457.
    QTest::newRow("real rounded to the unit") << QVariant(12.3456789) << qint64(123457);
    QTest::newRow("null is zero") << QVariant() << qint64(0);
    QTest::newRow("decimal text") << QVariant(QStringLiteral("1,234.5")) << qint64(12345000);
    QTest::newRow("text that is no amount") << QVariant(QStringLiteral("abc")) << qint64(-1);
    // 2^62 itself fits in 64 bits, but not after multiplying by the 10000 units of one yuan. The
    // overflow must be noticed and not wrap round.
    QTest::newRow("whole number past the range") << QVariant(qint64(1) << 62) << qint64(-1);
    QTest::newRow("real past the range") << QVariant(1e300) << qint64(-1);
}

// The typed read gives what the generic read of the same value gives, refusals included.
void DatabaseTest::readsValueAsMoney()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, units);
    TestDatabase t;
    Database::Rows rows = t.db().read(QStringLiteral("SELECT ?"), {stored});
    QVERIFY(rows.next());
    // The -1 is only a mark for "refused", so this table cannot hold a negative amount as an
    // expected result.
    if (units < 0)
        QVERIFY_THROWS_EXCEPTION(DbError, rows.money(0));
    else
        QCOMPARE(rows.money(0).units(), units);
}

void DatabaseTest::sharedTextsAreConvertedOnce()
{
    TestDatabase t;
    const QStringList stored = {QStringLiteral("宋体"), QStringLiteral("宋体"), QStringLiteral("黑体"),
                                QStringLiteral("宋体")};
    // The fifth row is NULL, to check that the shared reading keeps it as a null text. SQLite
    // names the column of a VALUES list column1.
    Database::Rows rows = t.db().read(QStringLiteral("SELECT column1 FROM (VALUES (?), (?), (?), (?), (NULL))"),
                                      {stored[0], stored[1], stored[2], stored[3]});
    Database::Rows::SharedTexts texts;
    QStringList read;
    QList<const QChar *> data;
    while (rows.next()) {
        const QString text = rows.text(0, texts);
        read << text;
        // The address of the characters tells whether two texts share one copy. The list above
        // keeps each text alive, so an address cannot be reused by a later one.
        data << text.constData();
    }
    QCOMPARE(read, stored + QStringList{QString()});
    // Each text read before is handed out as the same copy, also after another one.
    QCOMPARE(data[1], data[0]);
    // The fourth text equals the first although another came between, so comparing with the
    // previous row alone would not be enough.
    QCOMPARE(data[3], data[0]);
    QVERIFY(data[2] != data[0]);

    // An empty text is an empty text, not a null one, also as the first text read.
    Database::Rows empty = t.db().read(QStringLiteral("SELECT ''"));
    Database::Rows::SharedTexts emptyTexts;
    QVERIFY(empty.next());
    const QString none = empty.text(0, emptyTexts);
    QVERIFY(none.isEmpty() && !none.isNull());

    // Past the texts it keeps, each is still read as it stands.
    Database::Rows many = t.db().read(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n"
                                                     " WHERE k < 600) SELECT '文' || (k % 300) FROM n"));
    Database::Rows::SharedTexts manyTexts;
    // 600 rows hold 300 different texts, each coming twice with 299 others in between. The counter
    // starts at 1 because the query's does.
    for (int k = 1; many.next(); ++k)
        QCOMPARE(many.text(0, manyTexts), QStringLiteral("文%1").arg(k % 300));

    // Past them too, a text repeated on the next row is handed out as the same copy.
    Database::Rows pairs = t.db().read(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n"
                                                      " WHERE k < 1199) SELECT '对' || (k / 2) FROM n"));
    Database::Rows::SharedTexts pairTexts;
    QString previous;
    for (int k = 0; pairs.next(); ++k) {
        // 1200 rows give 600 different texts in neighbouring pairs: rows 0 and 1 read 对0, rows 2
        // and 3 read 对1.
        const QString text = pairs.text(0, pairTexts);
        QCOMPARE(text, QStringLiteral("对%1").arg(k / 2));
        // An odd row is the second of its pair and must share the copy of the row before. Even
        // rows start a new text and have nothing to share.
        if (k % 2 == 1)
            QCOMPARE(text.constData(), previous.constData());
        previous = text;
    }
}

void DatabaseTest::rerunReadsWithNewValues()
{
    TestDatabase t;
    // The value 2 selects 二 and 三, of which only the first is read before the run is ended.
    Database::Rows rows = t.db().read(
        QStringLiteral("SELECT column1 FROM (VALUES ('一', 1), ('二', 2), ('三', 3)) WHERE column2 >= ? ORDER BY column2"), {2});
    QVERIFY(rows.next());
    QCOMPARE(rows.text(0), QStringLiteral("二"));
    rows.done(); // one row left unread
    // The second run must start from its own first row with the new value, without the unread row
    // of the first run showing up.
    rows.rerun({3});
    QStringList read;
    while (rows.next())
        read << rows.text(0);
    QCOMPARE(read, QStringList{QStringLiteral("三")});
    // Every run is a statement of its own.
    t.db().failStatementForTest(1);
    // rerun() throws at once when its statement fails, just as a fresh read() does.
    QVERIFY_THROWS_EXCEPTION(DbError, rows.rerun({1}));
}

void DatabaseTest::preparedStatementBindsEveryType()
{
    TestDatabase t;
    Database::Statement insert = t.db().prepare(QStringLiteral(
        "INSERT INTO \"职能部门new\" (\"职能部门编号\", \"职能部门名称\", \"起始日期\", \"终止日期\", \"序号\", \"帐号\")"
        " VALUES (?, ?, ?, ?, ?, ?)"));
    // One row takes text, dates, a null, a whole number and bytes. The next run puts other types
    // in the same places, a fraction for the number and text for the bytes, so nothing may be
    // fixed by the first run.
    insert.exec({QStringLiteral("01"), QStringLiteral("财务部"), QDate(2020, 1, 2), QVariant(), 7, QByteArray("6222")});
    insert.exec({QStringLiteral("02"), QStringLiteral("x' OR '1'='1"), QDate(2021, 5, 6), QDate(2022, 1, 1), 8.5,
                 QStringLiteral("6223")});
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"职能部门名称\", \"起始日期\", \"终止日期\", \"序号\", \"帐号\""
                                             " FROM \"职能部门new\" ORDER BY \"职能部门编号\""));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("财务部"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("2020-01-02"));
    QVERIFY(q.value(2).isNull());
    QCOMPARE(q.value(3).toInt(), 7);
    // Bytes must come back as the same bytes.
    QCOMPARE(q.value(4).toByteArray(), QByteArray("6222"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("x' OR '1'='1"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("2022-01-01"));
    QCOMPARE(q.value(3).toDouble(), 8.5);
    // A duplicate key fails and says why; the statement stays usable.
    QVERIFY_THROWS_EXCEPTION(DbError, insert.exec({QStringLiteral("01"), QString(), QVariant(), QVariant(), 0, QString()}));
    // The second failure comes from the hook and not from the data, since number 03 is still free.
    // The statement has to survive both kinds.
    t.db().failStatementForTest(1);
    QVERIFY_THROWS_EXCEPTION(DbError, insert.exec({QStringLiteral("03"), QString(), QVariant(), QVariant(), 0, QString()}));
    insert.exec({QStringLiteral("04"), QString(), QVariant(), QVariant(), 0, QString()});
    // Rows 01, 02 and 04: neither failed run left anything behind.
    QCOMPARE(t.count(QStringLiteral("职能部门new")), 3);
}

void DatabaseTest::preparedStatementCountsRowsChanged()
{
    TestDatabase t(QStringLiteral("INSERT INTO \"职能部门new\" (\"职能部门编号\", \"序号\") VALUES ('01', 1), ('02', 2), ('03', 2);"));
    Database::Statement update =
        t.db().prepare(QStringLiteral("UPDATE \"职能部门new\" SET \"帐号\" = 'x' WHERE \"序号\" = ?"));
    // Two rows carry the number 2, so exec() reports 2.
    QCOMPARE(update.exec({2}), 2);
    // Matching no row is a result of 0 and not an error.
    QCOMPARE(update.exec({9}), 0);
    // change() gives the same count for a statement that was not prepared beforehand.
    QCOMPARE(t.db().change(QStringLiteral("UPDATE \"职能部门new\" SET \"帐号\" = 'y' WHERE \"序号\" = ?"), {1}), 1);
    QCOMPARE(t.db().prepare(QStringLiteral("INSERT INTO \"职能部门new\" (\"职能部门编号\") VALUES (?)")).exec({QStringLiteral("04")}),
             1);
}

void DatabaseTest::secondClientWaitsForWriteLock()
{
    // The write lock is taken at BEGIN: while one client holds it, the other cannot
    // start writing, so a number read inside the transaction stays free until commit.
    TestDatabase t;
    auto other = t.secondClient();
    Transaction tx(t.db());
    t.db().exec(Insert, {QStringLiteral("01"), QStringLiteral("a")});
    // Shortens the wait for a lock to 50 milliseconds, so the refusal below comes quickly.
    other->exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    // The constructor itself throws, before the second client could read or write anything.
    QVERIFY_THROWS_EXCEPTION(DbError, Transaction blocked(*other));
    tx.commit();
    // With the first client's lock released by its commit, the same client that was refused can
    // now begin.
    Transaction later(*other);
    later.commit();
}

void DatabaseTest::reconnectKeepsLiveConnection()
{
    TestDatabase t;
    QSqlQuery live = t.db().exec(QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
    QVERIFY(live.next());
    // Must succeed without replacing the connection, since the query above is still between its
    // two rows.
    QVERIFY(t.db().reconnect());
    QVERIFY(live.next()); // not closed under the reader
    QCOMPARE(live.value(0).toInt(), 2);
}

namespace {

// The names of 岗位类别 from the code given on, through read(), scalar() or a
// prepared statement's text run by read().
const QString NamesFrom =
    QStringLiteral("SELECT \"岗位类别名称\" FROM \"岗位类别\" WHERE \"岗位类别编号\" >= ? ORDER BY \"岗位类别编号\"");

QStringList namesFrom(Database &db, const QString &code)
{
    QStringList names;
    // The reader lives only as long as the loop, so its statement is finished when the function
    // returns.
    for (Database::Rows rows = db.read(NamesFrom, {code}); rows.next();)
        names << rows.text(0);
    return names;
}

void insertCategories(Database &db)
{
    // One prepared statement serves all three rows, so its text has been used before the cases
    // below prepare it again.
    Database::Statement insert = db.prepare(Insert);
    insert.exec({QStringLiteral("01"), QStringLiteral("a")});
    insert.exec({QStringLiteral("02"), QStringLiteral("b")});
    insert.exec({QStringLiteral("03"), QStringLiteral("c")});
}

} // namespace

void DatabaseTest::keptStatementsServeEveryUse_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("again with other values") << "again";
    QTest::newRow("the same text twice at once") << "nested";
    QTest::newRow("after more texts than are kept") << "many";
    QTest::newRow("after a failed run") << "failed";
}

void DatabaseTest::keptStatementsServeEveryUse()
{
    QFETCH(QString, use);
    TestDatabase t;
    insertCategories(t.db());
    const QStringList all{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // A first complete read, so that each case starts with this statement's text already used.
    QCOMPARE(namesFrom(t.db(), QStringLiteral("01")), all);
    if (use == u"again") {
        QCOMPARE(namesFrom(t.db(), QStringLiteral("03")), QStringList{QStringLiteral("c")});
        // scalar() on the same text takes the first row only: from 02 on, that is b.
        QCOMPARE(t.db().scalar(NamesFrom, {QStringLiteral("02")}).toString(), QStringLiteral("b"));
    } else if (use == u"nested") {
        // The second read of the text runs while the first is half read: each has its own.
        Database::Rows outer = t.db().read(NamesFrom, {QStringLiteral("02")});
        QVERIFY(outer.next());
        QCOMPARE(namesFrom(t.db(), QStringLiteral("01")), all);
        // The inner read ran through all three rows in between, yet the outer one must still stand
        // on b and go on to c.
        QCOMPARE(outer.text(0), QStringLiteral("b"));
        QVERIFY(outer.next());
        QCOMPARE(outer.text(0), QStringLiteral("c"));
        QVERIFY(!outer.next());
    } else if (use == u"many") {
        // The number is part of the SQL, so these are 200 different texts.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(t.db().scalar(QStringLiteral("SELECT ? + %1").arg(i), {1}).toInt(), i + 1);
        // Whether or not the statement was dropped meanwhile, its next use must give the right
        // rows.
        QCOMPARE(namesFrom(t.db(), QStringLiteral("02")), all.mid(1));
        // Backwards and with another value: a binding left over from the first round would give i
        // + 1 in place of i + 2.
        for (int i = 199; i >= 0; --i)
            QCOMPARE(t.db().scalar(QStringLiteral("SELECT ? + %1").arg(i), {2}).toInt(), i + 2);
    } else {
        // Number 01 exists already, so the run fails on its key. The next line asks for the same
        // text again and must get a statement that works.
        QVERIFY_THROWS_EXCEPTION(DbError, t.db().prepare(Insert).exec({QStringLiteral("01"), QStringLiteral("x")}));
        t.db().prepare(Insert).exec({QStringLiteral("04"), QStringLiteral("d")});
        QCOMPARE(namesFrom(t.db(), QStringLiteral("03")), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    }
}

void DatabaseTest::keptStatementHoldsNoLock_data()
{
    QTest::addColumn<bool>("readToEnd");
    QTest::newRow("read to its end") << true;
    QTest::newRow("dropped half read") << false;
}

void DatabaseTest::keptStatementHoldsNoLock()
{
    // A statement kept for its next use is finished: another client can write at once.
    QFETCH(bool, readToEnd);
    TestDatabase t;
    insertCategories(t.db());
    {
        // The block ends the reader's life before the other client writes, as that is the moment
        // when the lock has to be gone.
        Database::Rows rows = t.db().read(NamesFrom, {QStringLiteral("01")});
        QVERIFY(rows.next());
        // Empty on purpose: it either drains the remaining rows or, in the second case, stops at
        // once and leaves two unread.
        while (readToEnd && rows.next()) {
        }
    }
    // The second client has a short wait, so a lock still held by the finished read would show as
    // an exception.
    auto other = t.secondClient();
    other->exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    Transaction tx(*other);
    other->exec(Insert, {QStringLiteral("04"), QStringLiteral("d")});
    tx.commit();
    QCOMPARE(namesFrom(t.db(), QStringLiteral("04")), QStringList{QStringLiteral("d")});
}

void DatabaseTest::reopenedConnectionPreparesAnew()
{
    // A temporary table lives in its connection only: a statement of the old connection
    // would still find it, one prepared on the new connection does not.
    TestDatabase t;
    t.db().exec(QStringLiteral("CREATE TEMP TABLE own (k INTEGER)"));
    t.db().exec(QStringLiteral("INSERT INTO own VALUES (1)"));
    const QString sql = QStringLiteral("SELECT k FROM own WHERE k >= ?");
    QCOMPARE(t.db().scalar(sql, {0}).toInt(), 1);
    // open() on a database already open replaces its connection, and the temporary table goes with
    // the old one.
    QVERIFY(t.db().open());
    // The same text worked a moment ago, so only a statement wrongly carried over could still find
    // the table.
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().scalar(sql, {0}));
}

void DatabaseTest::embeddedFileKeepsTheCacheItIsGiven()
{
    TestDatabase t;
    // SQLite takes a negative cache_size as kibibytes and a positive one as pages, hence the minus
    // sign and the factor 1024.
    QCOMPARE(t.db().scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(),
             -qint64(ConnectionTarget::DefaultCacheMB) * 1024);
    ConnectionTarget target = t.target();
    target.cacheMB = 64;
    // Opens the same file a second time with its own setting: 64 MB reads back as -65536.
    Database small(target);
    QVERIFY(small.open());
    QCOMPARE(small.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -64 * 1024);
}

// Every connection opened, the first and each reopened one, runs the dialect's session
// statements before anything else; the server's make images come whole and writes count.
void DatabaseTest::sessionIsSetUpAtEveryOpen()
{
    // Compares the server's statements as a plain list, so no server is needed. Their order counts
    // too.
    QCOMPARE(SqlDialect::sqlServer().sessionSetUp(ConnectionTarget::DefaultCacheMB),
             (QStringList{QStringLiteral("SET TEXTSIZE 2147483647"), QStringLiteral("SET NOCOUNT OFF")}));

    TestDatabase t;
    ConnectionTarget target = t.target();
    target.cacheMB = 64;
    Database db(target);
    QStringList ran;
    // Has to be set before open(), or the set-up statements would run unrecorded. The list must
    // outlive its use by the database.
    db.recordStatementsForTest(&ran);
    QVERIFY(db.open());
    const QStringList setUp = db.dialect().sessionSetUp(64);
    // First of all (the embedded file's schema check follows).
    QCOMPARE(ran.mid(0, setUp.size()), setUp);
    // Emptied so that whatever reconnect() runs would stand out.
    ran.clear();
    QVERIFY(db.reconnect()); // a live connection is kept as it is
    QVERIFY(ran.isEmpty());
    db.scalar(QStringLiteral("SELECT 1"));
    // Drops the query just recorded, so that the list begins with what the second open() runs.
    ran.clear();
    QVERIFY(db.open());
    QCOMPARE(ran.mid(0, setUp.size()), setUp);
    // SQLite keeps cache_size for the connection only, so this value shows that the reopened one
    // was set up as well.
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -64 * 1024);
}

void DatabaseTest::badSqlReportsError()
{
    TestDatabase t;
    try {
        t.db().exec(QStringLiteral("SELECT * FROM \"没有这张表\""));
        QFAIL("no error");
    } catch (const DbError &e) {
        // The table's name must survive in the message with its Chinese characters intact.
        QVERIFY(e.message().contains(QStringLiteral("没有这张表")));
    }
}

void DatabaseTest::errorIsTheDatabasesOwnReason_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("reason");
    // This one fails while the statement is being prepared. The other rows fail only when it runs,
    // which takes a different path to the error text.
    QTest::newRow("statement refused") << R"(SELECT * FROM "没有这张表")" << "no such table: 没有这张表";
    QTest::newRow("row refused while running")
        << R"(INSERT INTO "refusing" VALUES (1))" << "磁盘已满";
    QTest::newRow("unique key") << R"(INSERT INTO "keyed" VALUES (1))" << "UNIQUE constraint failed: keyed.k";
}

// What the user reads is the database's reason, without Qt's English words for the
// step that failed ("Unable to fetch row").
void DatabaseTest::errorIsTheDatabasesOwnReason()
{
    QFETCH(QString, sql);
    QFETCH(QString, reason);
    TestDatabase t(QStringLiteral(R"(
CREATE TABLE "refusing" (x INTEGER);
CREATE TABLE "keyed" (k INTEGER PRIMARY KEY);
INSERT INTO "keyed" VALUES (1);
)"));
    // The trigger lets the insert be prepared and refuses it while running, with a text that no
    // database would give by itself.
    t.db().exec(QStringLiteral(
        R"(CREATE TRIGGER "refuse" BEFORE INSERT ON "refusing" BEGIN SELECT RAISE(ABORT, '磁盘已满'); END)"));
    try {
        t.db().exec(sql);
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), reason);
    }
}

void DatabaseTest::failedCreationLeavesNoFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.sqlite"));
    {
        // The block closes the database before the file is looked for.
        Database db(ConnectionTarget::sqlite(file));
        // The third statement of opening fails, so the file is already being filled when the work
        // breaks off.
        db.failStatementForTest(3);
        QVERIFY(!db.open());
        QVERIFY(!db.lastError().isEmpty());
    }
    QVERIFY(!QFile::exists(file));
    Database again(ConnectionTarget::sqlite(file));
    // A half-made file left behind could be taken for a finished database. With it gone, the
    // second attempt starts from nothing.
    QVERIFY(again.open()); // made whole this time
    // The query can only succeed if the table was created, and a new file has no rows in it.
    QCOMPARE(again.scalar(QStringLiteral("SELECT COUNT(*) FROM \"GroupPrivilege\"")).toInt(), 0);
}

// FreeTDS would end the password at its "};" and read the rest as more properties.
void DatabaseTest::valueFreeTdsCannotReadIsRefused()
{
    ConnectionTarget target;
    target.server = QStringLiteral("127.0.0.1");
    target.port = QStringLiteral("1");
    target.user = QStringLiteral("u");
    target.password = QStringLiteral("x};UID=sa");
    Database db(target);
    QVERIFY(!db.open());
    // The exact text shows that the value was the reason, and not a server that did not answer.
    QCOMPARE(db.lastError(), QStringLiteral("连接设置中含有“};”，ODBC驱动程序无法读取"));
}

namespace {

// The ways a value goes into a statement: the driver's statement, SQLite's own prepared
// one (also as an insert returning its identity), and a read.
enum class Path { Exec, Prepared, PreparedInsert, Read };

} // namespace

// Lets the enum stand in a test data column.
Q_DECLARE_METATYPE(Path)

void DatabaseTest::nullsBindAlikeOnEveryPath_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("storedNull");
    // The flag says whether NULL is stored. A null text and an empty one are both isEmpty(), but
    // only the null one may become NULL.
    const QList<std::tuple<const char *, QVariant, bool>> values = {
        {"null text", QVariant(QString()), true},
        {"empty text", QVariant(QStringLiteral("")), false},
        {"text", QVariant(QStringLiteral("工商银行")), false},
        {"null bytes", QVariant(QByteArray()), true},
        {"no date", QVariant(QDate()), true},
        {"no moment", QVariant(QDateTime()), true},
        {"typed null", QVariant(QMetaType(QMetaType::QString)), true},
    };
    const QList<std::pair<const char *, Path>> paths = {
        {"exec", Path::Exec}, {"prepared", Path::Prepared}, {"prepared insert", Path::PreparedInsert}, {"read", Path::Read}};
    // Every value goes down every path: 7 values by 4 paths make 28 rows.
    for (const auto &[pathName, path] : paths)
        for (const auto &[valueName, value, storedNull] : values)
            QTest::addRow("%s, %s", valueName, pathName) << path << value << storedNull;
}

// The server's driver binds a null text, bytes or date as NULL: the embedded file must
// store the same row whichever way the value went in.
void DatabaseTest::nullsBindAlikeOnEveryPath()
{
    QFETCH(Path, path);
    QFETCH(QVariant, value);
    QFETCH(bool, storedNull);
    TestDatabase t;
    // Column x has no type, so SQLite stores what it is given without converting it. The ID column
    // is there for the path that returns an identity.
    t.db().exec(QStringLiteral("CREATE TABLE v (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, x)"));
    const QString insert = QStringLiteral("INSERT INTO v (x) VALUES (?)");
    switch (path) {
    case Path::Exec:
        t.db().exec(insert, {value});
        break;
    case Path::Prepared:
        t.db().prepare(insert).exec({value});
        break;
    case Path::PreparedInsert:
        // Checks the identity as well, since a run that bound the value properly but returned none
        // would otherwise pass.
        QVERIFY(t.db().prepare(t.db().dialect().insertReturningId(QStringLiteral("v"), {QStringLiteral("x")},
                                                                  QStringLiteral("ID")))
                    .insertReturningId({value})
                > 0);
        break;
    case Path::Read: {
        // A read stores nothing, so the statement itself is asked whether its value arrived as
        // NULL. The case then returns, as the table checked below is still empty.
        Database::Rows rows = t.db().read(QStringLiteral("SELECT ? IS NULL"), {value});
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt() == 1, storedNull);
        return;
    }
    }
    // Exactly one row was inserted, so no condition is needed to find it.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT x IS NULL FROM v")).toInt() == 1, storedNull);
}

void DatabaseTest::boundValuesHeldToTheServersLimit_data()
{
    QTest::addColumn<bool>("throughRead");
    QTest::newRow("scalar, on the driver's statement") << false;
    QTest::newRow("read, on the connection's statement path") << true;
}

// A statement with more values than the server takes fails on the embedded file too.
void DatabaseTest::boundValuesHeldToTheServersLimit()
{
    QFETCH(bool, throughRead);
    TestDatabase t;
    // Builds one placeholder for each value, so 3 gives IN (?,?,?), with the same value bound to
    // all of them.
    const auto countOf = [&](int values) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM \"岗位类别\" WHERE \"岗位类别编号\" IN (")
            + QStringList(values, QStringLiteral("?")).join(u',') + u')';
        const QVariantList params(values, QStringLiteral("01"));
        if (throughRead) {
            Database::Rows rows = t.db().read(sql, params);
            // COUNT gives one row even for an empty table, so true means that the statement ran.
            return rows.next();
        }
        // A count of 0 is still a valid variant, so this too tells only whether the statement ran.
        return t.db().scalar(sql, params).isValid();
    };
    // The limit itself is allowed and one value more is refused, which pins the edge from both
    // sides.
    QVERIFY(countOf(SqlDialect::MaxBoundValues));
    QVERIFY_THROWS_EXCEPTION(DbError, countOf(SqlDialect::MaxBoundValues + 1));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(DatabaseTest)
#include "DatabaseTest.moc"
