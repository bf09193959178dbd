/*
 * Runs SQL straight through the sqlite3 C API, to give benchmarks a bare time to set beside the
 * program's own database layer. A statement is prepared either for one call by stepToEnd or once
 * and kept by Prepared; both hand it to stepRows, which binds the values, steps over the rows and
 * reports a failure as -1 with a message. measureBare takes the connection out of an open
 * Database, prepares its statements ahead of the timed loop and then only runs them. An instance
 * instead owns a temporary file of its own, created with the program's schema.
 */
#include "RawSqlite.h"

#include "Database.h"
#include "Schema.h"

#include <QSqlDriver>

#include <vector>

RawSqlite::RawSqlite()
{
    // Static, so the resource is read and converted once however many fresh files a benchmark
    // opens.
    static const QByteArray schema = Schema::resourceText(QStringLiteral(":/schema/sqlite.sql")).toUtf8();
    sqlite3_open(dir_.filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db_);
    sqlite3_exec(db_, schema.constData(), nullptr, nullptr, nullptr);
}

RawSqlite::~RawSqlite()
{
    // Runs before the members are destroyed, so the file is closed by the time dir_ removes its
    // directory. Statements prepared on the handle must be finalized first, or SQLite refuses to
    // close it.
    sqlite3_close(db_);
}

void RawSqlite::bindText(sqlite3_stmt *statement, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The bytes die with this function while the statement is stepped later, hence
    // SQLITE_TRANSIENT, which makes SQLite take a copy.
    sqlite3_bind_text(statement, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void RawSqlite::bindText(sqlite3_stmt *statement, int i, const char *text)
{
    sqlite3_bind_text(statement, i, text, -1, SQLITE_TRANSIENT);
}

void RawSqlite::bind(sqlite3_stmt *statement, int i, const Database &db, const QVariant &value)
{
    // The type is tested after the conversion, and null before the type: a null variant of type
    // Int still reports Int and would be bound as 0.
    const QVariant stored = db.dialect().toStored(value);
    if (stored.isNull())
        sqlite3_bind_null(statement, i);
    else if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(statement, i, stored.toLongLong());
    else if (stored.typeId() == QMetaType::Double)
        sqlite3_bind_double(statement, i, stored.toDouble());
    else
        bindText(statement, i, stored.toString());
}

sqlite3 *RawSqlite::handleOf(Database &db)
{
    // The trivial query is only a way to reach the driver that holds the connection.
    const QVariant handle = db.exec(QStringLiteral("SELECT 1")).driver()->handle();
    // The variant stores the pointer itself, so constData() points to a sqlite3 * and is
    // dereferenced once. The type name is checked first because another driver's handle has
    // another type.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

namespace {

void readValues(sqlite3_stmt *statement)
{
    for (int col = 0, n = sqlite3_column_count(statement); col < n; ++col) {
        switch (sqlite3_column_type(statement, col)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 whole = sqlite3_column_int64(statement, col);
            benchmark::DoNotOptimize(whole);
            break;
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(statement, col);
            benchmark::DoNotOptimize(number);
            break;
        }
        case SQLITE_NULL:
            break;
        default: {
            // The text is fetched before its length, since fetching may convert the value to UTF-8
            // and the byte count must be that of the converted form.
            const unsigned char *text = sqlite3_column_text(statement, col);
            const int bytes = sqlite3_column_bytes(statement, col);
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(bytes);
        }
        }
    }
}

// Binds the values, then steps over the rows (reading them or not) until the end or
// rowLimit of them. The rows, or -1 with SQLite's message in `error`.
int stepRows(sqlite3_stmt *statement, const Database &db, const QVariantList &params, std::string &error,
             RawSqlite::Values values, int rowLimit)
{
    for (int i = 0; i < params.size(); ++i)
        RawSqlite::bind(statement, i + 1, db, params[i]);
    int rows = 0;
    // Starting at SQLITE_ROW makes a rowLimit of 0 return 0 without a step. The limit is tested
    // before stepping: with 3, the loop ends after the third row, rc is still SQLITE_ROW and 3 is
    // returned. A limit of -1 never equals rows, so the statement runs to its end.
    int rc = SQLITE_ROW;
    while (rows != rowLimit && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (values == RawSqlite::Values::Read)
            readValues(statement);
        ++rows;
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rows;
    // Copied into the string at once, because the callers' reset or finalize comes next and SQLite
    // may reuse its message buffer.
    error = sqlite3_errmsg(sqlite3_db_handle(statement));
    return -1;
}

} // namespace

int RawSqlite::stepToEnd(sqlite3 *handle, const Database &db, const QByteArray &sql, const QVariantList &params,
                         std::string &error, Values values, int rowLimit)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(handle);
        return -1;
    }
    const int rows = stepRows(statement, db, params, error, values, rowLimit);
    sqlite3_finalize(statement);
    return rows;
}

RawSqlite::Prepared::~Prepared()
{
    for (const auto &[sql, statement] : statements_)
        sqlite3_finalize(statement);
}

sqlite3_stmt *RawSqlite::Prepared::statement(const QByteArray &sql, std::string &error)
{
    // A reference into the map: a new text gets a null entry, which the prepare call fills in
    // place. On failure the entry is erased, so the same text is prepared afresh next time.
    sqlite3_stmt *&statement = statements_[sql];
    if (!statement
        && sqlite3_prepare_v2(handle_, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(handle_);
        statements_.erase(sql);
        return nullptr;
    }
    return statement;
}

int RawSqlite::Prepared::run(const QByteArray &sql, const QVariantList &params, std::string &error, Values values)
{
    sqlite3_stmt *kept = statement(sql, error);
    return kept ? run(kept, params, error, values) : -1;
}

int RawSqlite::Prepared::run(sqlite3_stmt *statement, const QVariantList &params, std::string &error, Values values)
{
    const int rows = stepRows(statement, db_, params, error, values, -1);
    // Done after a failed run too, as SQLite rejects new bindings on a statement that has been
    // stepped and not reset.
    sqlite3_reset(statement);
    return rows;
}

void RawSqlite::measureBare(benchmark::State &state, Database &db, const QString &sql, const QVariantList &params,
                            const char *counter, Values values)
{
    measureBare(state, db, QList<Statement>{{sql, params}}, counter, values);
}

void RawSqlite::measureBare(benchmark::State &state, Database &db, const QList<Statement> &statements,
                            const char *counter, Values values)
{
    sqlite3 *handle = handleOf(db);
    if (!handle) {
        state.SkipWithError("not an embedded file");
        return;
    }
    Prepared kept(handle, db);
    std::string error;
    std::vector<sqlite3_stmt *> prepared;
    for (const Statement &s : statements) {
        // Equal texts yield the same pointer twice, which works because each run binds its own
        // values and resets the statement afterwards.
        sqlite3_stmt *statement = kept.statement(s.sql.toUtf8(), error);
        if (!statement) {
            state.SkipWithError(error.c_str());
            return;
        }
        prepared.push_back(statement);
    }
    int rows = 0;
    for (auto _ : state) {
        // Starts again each iteration, so the counter shows the rows of one pass and not their
        // sum.
        rows = 0;
        for (size_t k = 0; k < prepared.size(); ++k) {
            const int run = kept.run(prepared[k], statements[qsizetype(k)].params, error, values);
            if (run < 0) {
                state.SkipWithError(error.c_str());
                return;
            }
            rows += run;
        }
    }
    state.counters[counter] = rows;
}
