#pragma once

#include "ConnectionTarget.h"
#include "Money.h"
#include "SqlDialect.h"
#include "StatementCache.h"

#include <QByteArray>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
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
public:
    explicit Database(ConnectionTarget target);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the connection (30 s login time-out, no command time-out). An embedded
    // file that does not exist yet is created with the schema. On failure the reason
    // is in lastError().
    bool open();
    bool isOpen() const;
    QString lastError() const { return lastError_; }

    // Reopens the connection only when it no longer answers: closing it under other
    // windows' live queries would break them. Reopening drops the kept statements.
    bool reconnect();

    const ConnectionTarget &target() const { return target_; }
    const SqlDialect &dialect() const { return *dialect_; }

    // Runs one statement with its values bound; the query is forward-only and must be
    // read to its end before the next statement. Throws DbError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an invalid variant when there is no row. Its
    // statement is kept prepared for the next use of the text.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // A writing statement prepared once and run many times with different values, for
    // bulk inserts and updates. Like read() and scalar(), it is kept prepared for the next
    // use of its text once it is dropped. On the embedded file it runs on SQLite's own prepared
    // statement: the generic driver's per-value bookkeeping would cost more than the
    // insert itself.
    class Statement {
    public:
        Statement(Statement &&other) noexcept;
        Statement &operator=(Statement &&) = delete;
        ~Statement();
        // Runs the statement with the values; returns the number of rows it changed.
        int exec(const QVariantList &params);
        // Runs an insert that returns its new row's identity (insertReturningId) and
        // returns that identity.
        qint64 insertReturningId(const QVariantList &params);

    private:
        friend class Database;
        Statement(Database &db, QString sql);
        int execNative(const QVariantList &params, qint64 *returnedId = nullptr);
        Database *db_;
        QString sql_;
        QSqlQuery query_;
        sqlite3_stmt *native_ = nullptr;
        bool holdsQuery_ = false; // query_ is a prepared statement to give back
        std::uint64_t generation_ = 0;
    };
    Statement prepare(const QString &sql);

    // A read of many rows, forward-only; read to its end (or dropped) before the next
    // statement. Its statement is kept prepared for the next read of the same text. On the embedded file it steps SQLite's own prepared statement, since
    // the generic driver's per-value bookkeeping costs more than the read itself.
    // Values come as exec's query gives them: integers, doubles, texts, null.
    class Rows {
    public:
        Rows(Rows &&other) noexcept;
        Rows &operator=(Rows &&) = delete;
        ~Rows();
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
            friend class Rows;
            static constexpr qsizetype Limit = 256;
            QHash<QByteArray, QString> seen_;
            QByteArray lastUtf8_; // the last one handed out, tried first
            QString last_;
        };
        QString text(int col, SharedTexts &texts) const;

        // A look-up sent many times over keeps its statement prepared: done() drops
        // what is left of a run's rows and frees the connection for other statements,
        // rerun() runs the statement again from the start with other values.
        void done();
        void rerun(const QVariantList &params);

    private:
        friend class Database;
        Rows(Database &db, const QString &sql, const QVariantList &params);
        void run(const QVariantList &params);
        Database *db_;
        QString sql_;
        QSqlQuery query_;
        sqlite3_stmt *native_ = nullptr;
        bool holdsQuery_ = false; // query_ is a prepared statement to give back
        std::uint64_t generation_ = 0;
        QVariantList stored_; // the bound values, which the statement reads in place
    };
    Rows read(const QString &sql, const QVariantList &params = {});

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
    // it off. Transaction control statements are not counted.
    void failStatementForTest(int n) { failAt_ = n; }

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

    void countStatement(const QString &sql);
    void bindAll(QSqlQuery &query, const QVariantList &params) const;
    [[noreturn]] void fail(const QSqlQuery &query, const QString &context) const;
    void execControl(const QString &sql);
    sqlite3 *nativeSqlite() const;

    ConnectionTarget target_;
    const SqlDialect *dialect_;
    QString name_;
    QString lastError_;
    StatementCache<NativeStatement> nativeStatements_;
    StatementCache<QSqlQuery> queries_;
    int failAt_ = 0;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
};
