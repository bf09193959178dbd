#include "RawSqlite.h"

#include "Schema.h"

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
