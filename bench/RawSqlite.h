#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

// The baseline side of the insert benchmarks: a fresh file with the program's schema,
// opened with the sqlite3 C API itself.
class RawSqlite {
public:
    RawSqlite();
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    sqlite3 *handle() const { return db_; }

    // Binds a text to a statement's parameter i (from 1), copied.
    static void bindText(sqlite3_stmt *statement, int i, const QString &text);
    static void bindText(sqlite3_stmt *statement, int i, const char *text);

private:
    QTemporaryDir dir_;
    sqlite3 *db_ = nullptr;
};
