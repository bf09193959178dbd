#pragma once

#include "CallSite.h"
#include "ConnectionTarget.h"
#include "Money.h"
#include "SqlDialect.h"
#include "StatementCache.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failed statement or connection. The message never carries a password field of a
// connection string (redactPasswords).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &nativeCode = {});
    const QString &message() const { return message_; }
    // The driver's error number where it gives one, else empty.
    const QString &nativeCode() const { return nativeCode_; }
    // A unique index refused the row (SQLite's constraint codes, SQL Server's 2601 and
    // 2627): a second client stored the same key first.
    bool isUniqueViolation() const;

private:
    QString message_;
    QString nativeCode_;
};

// The one shared connection of a login. Every statement goes through here with its
// values bound, so no value can change what the SQL does.
class Database {
    class Taken;

public:
    // The statements reads and bulk writes run on the embedded file: SQLite's own, or
    // Qt's driver, which is the path every statement takes on the server.
    enum class StatementPath { Native, Driver };

    explicit Database(ConnectionTarget target, StatementPath path = StatementPath::Native);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the connection (30 s login time-out, no command time-out) and sets its
    // session up (SqlDialect::sessionSetUp). An embedded file that does not exist yet is
    // created with the schema. On failure the reason is in lastError().
    bool open();
    bool isOpen() const;
    QString lastError() const { return lastError_; }

    // Reopens the connection only when it no longer answers: closing it under other
    // windows' live queries would break them. Reopening drops the kept statements.
    bool reconnect();

    const ConnectionTarget &target() const { return target_; }
    const SqlDialect &dialect() const { return watch_.dialect ? *watch_.dialect : *dialect_; }

    // Runs one statement with its values bound; the query is forward-only and must be
    // read to its end before the next statement. Throws DbError on failure.
    // (Every statement's call site goes along for the test hook watchStatementsForTest.)
    QSqlQuery exec(const QString &sql, const QVariantList &params = {},
                   CallSite from = {});
    // Runs one writing statement and returns the number of rows it changed, as the
    // driver reports it: -1 when the server does not say, which is never the count a
    // caller expects, so a write it cannot confirm counts as not done.
    int change(const QString &sql, const QVariantList &params = {},
               CallSite from = {});
    // The first column of the first row, or an invalid variant when there is no row. Its
    // statement is kept prepared for the next use of the text.
    QVariant scalar(const QString &sql, const QVariantList &params = {},
                    CallSite from = {});

private:
    // A kept statement taken out for one use, on the path the connection's reads and
    // bulk writes take, and given back finished when dropped.
    class Taken {
    public:
        Taken(Database &db, const QString &sql, CallSite from);
        Taken(Taken &&other) noexcept;
        Taken &operator=(Taken &&) = delete;
        ~Taken();
        // Counts the statement for the failure hook and binds the values; the driver's
        // statement also runs, SQLite's own is then stepped by the caller.
        void start(const QVariantList &params);
        // The next row of the run (on SQLite's own statement, the next step); throws
        // DbError on failure.
        bool next();
        // The rows the run changed, as change() reports them.
        int changes() const;
        // Lets go of what is left of a run (and of the file's read lock).
        void finish();

        Database *db;
        QString sql;
        CallSite from;
        QSqlQuery query;
        sqlite3_stmt *native = nullptr;

    private:
        bool holdsQuery_ = false; // query is a prepared statement to give back
        std::uint64_t generation_ = 0;
        QVariantList stored_; // the bound values, which SQLite's statement reads in place
    };

public:
    // A writing statement prepared once and run many times with different values, for
    // bulk inserts and updates. Like read() and scalar(), it is kept prepared for the next
    // use of its text once it is dropped. On the embedded file it runs on SQLite's own prepared
    // statement (unless the connection takes the driver's path): the generic driver's
    // per-value bookkeeping would cost more than the insert itself.
    class Statement {
    public:
        // Runs the statement with the values; returns the number of rows it changed, as
        // change() does.
        int exec(const QVariantList &params);
        // Runs an insert that returns its new row's identity (insertReturningId) and
        // returns that identity.
        qint64 insertReturningId(const QVariantList &params);

    private:
        friend class Database;
        Statement(Database &db, const QString &sql, CallSite from) : taken_(db, sql, from) {}
        Taken taken_;
    };
    Statement prepare(const QString &sql, CallSite from = {});

    // A read of many rows, forward-only; read to its end (or dropped) before the next
    // statement. Its statement is kept prepared for the next read of the same text. On the
    // embedded file it steps SQLite's own prepared statement (unless the connection takes
    // the driver's path), since the generic driver's per-value bookkeeping costs more than
    // the read itself.
    // Values come as exec's query gives them: integers, doubles, texts, null.
    class Rows {
    public:
        bool next(); // throws DbError on failure
        QVariant value(int col) const;
        // A text column, empty for null, without going through a QVariant.
        QString text(int col) const;
        // Typed reads for rows read by the thousand, without a QVariant on the
        // embedded file. A number is nothing for null or a value that does not read
        // as one (a text as QVariant::toDouble takes it; a truth value is 1 or 0).
        bool isNull(int col) const;
        std::optional<double> number(int col) const;
        // An amount as Money::fromVariant reads it (null is zero; a value that is no
        // amount is a DbError naming the column).
        Money money(int col) const;

        // The texts read from a column whose rows repeat a few texts (a font's name, a
        // keyword, an account): each is converted once and then handed out shared,
        // without an allocation. Texts beyond the first few hundred distinct ones are
        // converted each time instead of kept, except where a row repeats the text of
        // the row before (rows in the order of that column).
        class SharedTexts {
        public:
            SharedTexts() = default;
            SharedTexts(const SharedTexts &) = delete; // it points into itself
            SharedTexts &operator=(const SharedTexts &) = delete;

        private:
            friend class Rows;
            static constexpr qsizetype Limit = 256;
            QHash<QByteArray, QString> seen_;
            // The last one handed out, tried first: a text kept in seen_, or the copy
            // below of one beyond the limit. Pointed at rather than copied, as every
            // copy of a shared text counts its users.
            const QByteArray *lastUtf8_ = nullptr;
            const QString *last_ = nullptr;
            QByteArray unkeptUtf8_;
            QString unkept_;
            QSet<QString> converted_; // read through the driver, which converts them itself
        };
        QString text(int col, SharedTexts &texts) const;

        // A look-up sent many times over keeps its statement prepared: done() drops
        // what is left of a run's rows and frees the connection for other statements,
        // rerun() runs the statement again from the start with other values.
        void done();
        void rerun(const QVariantList &params);

    private:
        friend class Database;
        Rows(Database &db, const QString &sql, const QVariantList &params, CallSite from);
        Taken taken_;
    };
    Rows read(const QString &sql, const QVariantList &params = {},
              CallSite from = {});

    // The connection's one transaction, taken in units of work; Transaction is the way
    // to use them. Units nest: the outermost one begins and ends the transaction, and
    // once an inner unit was abandoned the whole of it can only be rolled back.
    // Begins a unit: the transaction itself when none is running, else joins it.
    void beginUnit();
    // Ends a unit as done: the outermost one commits. Throws DbError when an inner unit
    // was abandoned or the commit fails; the unit is then still open and must be
    // abandoned.
    void commitUnit();
    // Ends a unit as failed: the outermost one rolls back, an inner one dooms the
    // transaction. Never throws: a connection that is gone takes its transaction along.
    void abandonUnit() noexcept;

    // Test hook: the n-th statement from now (1 = the next) fails with a DbError; 0 turns
    // it off. Transaction control and session statements are not counted.
    void failStatementForTest(int n) { failAt_ = n; }

    // Test hook: statements are built with `dialect` instead of the engine's own (it must
    // build texts the engine runs), and each statement's text is handed to `observe`,
    // with the place in the code that sent it, before it runs; throwing from it fails
    // the statement. Null for both turns it off.
    struct StatementWatch {
        const SqlDialect *dialect = nullptr;
        std::function<void(const QString &sql, const CallSite &from)> observe;
    };
    void watchStatementsForTest(StatementWatch watch);
    // Test hook: every connection that opens from now on, in any part of the program, is
    // handed to `opened` once it is open (a test run watches them all so); null turns it
    // off.
    static void onEveryOpenForTest(std::function<void(Database &)> opened);
    // Test hook: every changed-row count reads `count` from now on, as a server that
    // does not report counts gives -1; std::nullopt turns it off.
    void reportChangedRowsForTest(std::optional<int> count) { reportedChanges_ = count; }
    // Test hook: the text of every statement the connection runs from now on, session
    // and transaction control included, is appended to `log`; null turns it off.
    void recordStatementsForTest(QStringList *log) { statementLog_ = log; }

private:
    struct FinalizeNative {
        void operator()(sqlite3_stmt *statement) const noexcept;
    };
    using NativeStatement = std::unique_ptr<sqlite3_stmt, FinalizeNative>;
    // A prepared statement of the text: the one kept from its last use, else a new one,
    // owned by the caller until given back. Throws DbError when it does not prepare.
    // scalar() runs on the driver's statement on both engines, as its values always did.
    sqlite3_stmt *takeNative(const QString &sql, std::uint64_t &generation);
    QSqlQuery takeQuery(const QString &sql, std::uint64_t &generation);
    // A statement taken above, finished and kept for the next use of its text.
    void giveBack(const QString &sql, sqlite3_stmt *statement, std::uint64_t generation);
    void giveBack(const QString &sql, QSqlQuery &query, std::uint64_t generation);
    void dropKeptStatements();

    void countStatement(const QString &sql, const CallSite &from);
    int changedRows(int reported) const { return reportedChanges_.value_or(reported); }
    void bindAll(QSqlQuery &query, const QVariantList &params) const;
    void execute(QSqlQuery &query, const QString &sql, const QVariantList &params);
    [[noreturn]] void fail(const QSqlQuery &query, const QString &context) const;
    void execControl(const QString &sql);
    void startSession();
    // The connection's SQLite handle; null on the server.
    sqlite3 *sqliteHandle() const;
    // SQLite's handle where reads and bulk writes run on SQLite's own statements.
    sqlite3 *nativeSqlite() const;

    ConnectionTarget target_;
    const SqlDialect *dialect_;
    StatementPath path_;
    QString name_;
    QString lastError_;
    StatementCache<NativeStatement> nativeStatements_;
    StatementCache<QSqlQuery> queries_;
    int failAt_ = 0;
    std::optional<int> reportedChanges_;
    QStringList *statementLog_ = nullptr;
    StatementWatch watch_;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
};
