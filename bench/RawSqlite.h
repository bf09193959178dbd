#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

class Database;

// The baseline side of the insert benchmarks: a fresh file with the program's schema,
// opened with the sqlite3 C API itself.
class RawSqlite {
public:
    RawSqlite();
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    sqlite3 *handle() const { return db_; }

    // Runs body(handle) in every iteration of the benchmark, each on a fresh file.
    template <class Body>
    static void onFreshFile(benchmark::State &state, Body &&body)
    {
        for (auto _ : state) {
            state.PauseTiming();
            auto file = std::make_unique<RawSqlite>();
            state.ResumeTiming();
            body(file->handle());
            state.PauseTiming();
            file.reset();
            state.ResumeTiming();
        }
    }

    // Binds a text to a statement's parameter i (from 1), copied.
    static void bindText(sqlite3_stmt *statement, int i, const QString &text);
    static void bindText(sqlite3_stmt *statement, int i, const char *text);
    // Binds a value to parameter i as Database stores it: whole numbers as integers,
    // doubles as reals, null as null, anything else as text.
    static void bind(sqlite3_stmt *statement, int i, const Database &db, const QVariant &value);

    // The sqlite3 connection under a Database on an embedded file, for running its own
    // statements bare on the same connection; null on any other. Only while no query
    // of the Database is being read.
    static sqlite3 *handleOf(Database &db);
    // Whether a bare query reads its rows' values or only steps over them. Read takes
    // every selected column of every row into a plain variable by its stored type (a
    // whole number, a double, a text's UTF-8 bytes): the least a program that uses the
    // values must do.
    enum class Values { Skipped, Read };
    // A query of the Database run bare on that connection: prepared, its values bound as
    // above, stepped to its end (or over its first rowLimit rows, as a caller that
    // wants only those reads it), finalised. Returns its rows, or -1 with SQLite's
    // message in `error`.
    static int stepToEnd(sqlite3 *handle, const Database &db, const QByteArray &sql, const QVariantList &params,
                         std::string &error, Values values = Values::Skipped, int rowLimit = -1);
    // Statements of one connection kept prepared by their text, as Database keeps the
    // program's: each run binds its values as above, steps it to its end (reading the
    // values or not) and resets it. Lives no longer than the connection.
    class Prepared {
    public:
        Prepared(sqlite3 *handle, const Database &db) : handle_(handle), db_(db) {}
        ~Prepared();
        Prepared(const Prepared &) = delete;
        Prepared &operator=(const Prepared &) = delete;
        // The statement kept for the text, prepared at its first use; null with SQLite's
        // message in `error`. Owned by this object.
        sqlite3_stmt *statement(const QByteArray &sql, std::string &error);
        // A run of the text's statement, or of one statement() gave, for a caller that
        // runs it many times without looking it up. The rows, or -1 with SQLite's
        // message in `error`.
        int run(const QByteArray &sql, const QVariantList &params, std::string &error, Values values = Values::Skipped);
        int run(sqlite3_stmt *statement, const QVariantList &params, std::string &error,
                Values values = Values::Skipped);

    private:
        sqlite3 *handle_;
        const Database &db_;
        std::map<QByteArray, sqlite3_stmt *> statements_;
    };
    // The benchmark loop of such a bare query, prepared once as Database keeps its
    // statements prepared: each iteration binds it, steps it to its end and resets it;
    // the rows of the last run go into the named counter. Skips on another engine or an
    // error.
    static void measureBare(benchmark::State &state, Database &db, const QString &sql, const QVariantList &params,
                            const char *counter, Values values = Values::Skipped);
    // The same for the statements one action sends in turn, each prepared once; the
    // counter takes the rows of all of them.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    static void measureBare(benchmark::State &state, Database &db, const QList<Statement> &statements,
                            const char *counter, Values values = Values::Skipped);

private:
    QTemporaryDir dir_;
    sqlite3 *db_ = nullptr;
};
