#pragma once

#include "Database.h"
#include "Transaction.h"

#include <benchmark/benchmark.h>

// Times `write(db, input)` once per iteration inside a transaction that is rolled back
// afterwards, so that every run finds the same rows. `prepare(db)` gives the run's input
// inside that transaction, untimed like the rollback: whatever it writes is undone too.
// A write that returns false ends the benchmark with an error.
template <class Prepare, class Write>
void timeRolledBack(benchmark::State &state, Database &db, Prepare &&prepare, Write &&write)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Transaction outer(db);
            const auto input = prepare(db);
            state.ResumeTiming();
            if (!write(db, input)) {
                state.SkipWithError("write failed");
                break;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
