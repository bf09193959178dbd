#include "RawSqlite.h"

#include "Database.h"
#include "Schema.h"

#include <QSqlDriver>

#include <vector>

RawSqlite::RawSqlite()
{
    static const QByteArray schema = Schema::resourceText(QStringLiteral(":/schema/sqlite.sql")).toUtf8();
    sqlite3_open(dir_.filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db_);
    sqlite3_exec(db_, schema.constData(), nullptr, nullptr, nullptr);
}

RawSqlite::~RawSqlite()
{
    sqlite3_close(db_);
}

void RawSqlite::bindText(sqlite3_stmt *statement, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void RawSqlite::bindText(sqlite3_stmt *statement, int i, const char *text)
{
    sqlite3_bind_text(statement, i, text, -1, SQLITE_TRANSIENT);
}

void RawSqlite::bind(sqlite3_stmt *statement, int i, const Database &db, const QVariant &value)
{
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
    const QVariant handle = db.exec(QStringLiteral("SELECT 1")).driver()->handle();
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
            const unsigned char *text = sqlite3_column_text(statement, col);
            const int bytes = sqlite3_column_bytes(statement, col);
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(bytes);
        }
        }
    }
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
    for (int i = 0; i < params.size(); ++i)
        bind(statement, i + 1, db, params[i]);
    int rows = 0;
    while (rows != rowLimit && sqlite3_step(statement) == SQLITE_ROW) {
        if (values == Values::Read)
            readValues(statement);
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

RawSqlite::Prepared::~Prepared()
{
    for (const auto &[sql, statement] : statements_)
        sqlite3_finalize(statement);
}

int RawSqlite::Prepared::run(const QByteArray &sql, const QVariantList &params, std::string &error, Values values)
{
    sqlite3_stmt *&statement = statements_[sql];
    if (!statement
        && sqlite3_prepare_v2(handle_, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(handle_);
        statements_.erase(sql);
        return -1;
    }
    for (int i = 0; i < params.size(); ++i)
        bind(statement, i + 1, db_, params[i]);
    int rows = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (values == Values::Read)
            readValues(statement);
        ++rows;
    }
    if (rc != SQLITE_DONE)
        error = sqlite3_errmsg(handle_);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? rows : -1;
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
    std::vector<sqlite3_stmt *> prepared;
    const auto finalize = [&prepared] {
        for (sqlite3_stmt *statement : prepared)
            sqlite3_finalize(statement);
    };
    for (const Statement &s : statements) {
        const QByteArray text = s.sql.toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()), &statement, nullptr)
            != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(handle));
            finalize();
            return;
        }
        prepared.push_back(statement);
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (size_t k = 0; k < prepared.size(); ++k) {
            sqlite3_stmt *statement = prepared[k];
            const QVariantList &params = statements[qsizetype(k)].params;
            for (int i = 0; i < params.size(); ++i)
                bind(statement, i + 1, db, params[i]);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                if (values == Values::Read)
                    readValues(statement);
                ++rows;
            }
            sqlite3_reset(statement);
        }
    }
    finalize();
    state.counters[counter] = rows;
}
