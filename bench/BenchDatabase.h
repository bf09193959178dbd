#pragma once

#include "Database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

    // Runs body(db) in every iteration of the benchmark, each on a fresh file.
    template <class Body>
    static void onFreshFile(benchmark::State &state, Body &&body)
    {
        for (auto _ : state) {
            state.PauseTiming();
            std::unique_ptr<BenchDatabase> file = open();
            if (!file) {
                state.SkipWithError("cannot open");
                break;
            }
            state.ResumeTiming();
            body(file->db);
            state.PauseTiming();
            file.reset();
            state.ResumeTiming();
        }
    }
};
