#pragma once

#include "Database.h"

#include <QTemporaryDir>

#include <memory>

// The program's side of the insert benchmarks: a fresh embedded file opened through
// Database. Made and destroyed with the timing paused, as RawSqlite is.
struct BenchDatabase {
    QTemporaryDir dir;
    Database db{ConnectionTarget::sqlite(dir.filePath(QStringLiteral("bench.sqlite")))};

    static std::unique_ptr<BenchDatabase> open()
    {
        auto made = std::make_unique<BenchDatabase>();
        return made->db.open() ? std::move(made) : nullptr;
    }
};
