// The batch generation of 1,000 books of 100 receipts (its checks, the duplicate query
// of every number among them, and the books written one Transaction each, their
// numbers probed under the write lock) against the sqlite3 C API inserting the same
// book and receipt rows with prepared statements: with a commit a book, as the
// generation commits, and in one transaction, the least the rows can cost.
#include "BatchGeneration.h"
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "RawBooks.h"
#include "RawSqlite.h"
#include "Refusal.h"

#include <QCoreApplication>

namespace {

constexpr int Books = 1000;
constexpr int Receipts = 100;

const char *const BookSql = "INSERT INTO \"票据入库单\" (\"管理人ID\", \"入库单编号\", \"票据类型编号\", \"份数\", \"起始编号\","
                            " \"终止编号\", \"入库时间\", \"状态\", \"税控机编号\", \"税控\")"
                            " VALUES (1, ?, 'DE05', ?, ?, ?, '2026-01-05', '在库', NULL, 0)";

// Serial rule: PJ00000001 on, receipts 0000001 to 0100000, worth 5 each.
BatchInput batchInput()
{
    BatchInput in;
    ReceiptTypes::ReceiptType t;
    t.code = QStringLiteral("DE05");
    t.faceValue = Money::fromYuan(5);
    in.type = t;
    in.prefix = QStringLiteral("PJ");
    in.rule = BatchInput::Rule::Serial;
    in.serialStart = QStringLiteral("1");
    in.serialPattern = QStringLiteral("00000000");
    in.copies = QString::number(Receipts);
    in.first = QStringLiteral("0000001");
    in.last = QStringLiteral("0100000");
    in.books = QString::number(Books);
    in.stockInDate = QDate(2026, 1, 5);
    return in;
}

void BM_BatchGeneration(benchmark::State &state)
{
    const BatchInput in = batchInput();
    BenchDatabase::onFreshFile(state, [&](Database &db) {
        BatchGeneration batch(db, 1);
        try {
            if (batch.generate(batch.plan(in), [](int) { return true; }).written != Books)
                state.SkipWithError("not generated");
        } catch (const Refused &) {
            state.SkipWithError("refused");
        }
    });
}

void raw(benchmark::State &state, bool commitEachBook)
{
    RawSqlite::onFreshFile(state, [&](sqlite3 *db) {
        RawBooks books(db, BookSql, "PJ", Receipts, 7);
        if (!commitEachBook)
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int b = 0; b < Books; ++b) {
            if (commitEachBook)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (!books.write(b))
                state.SkipWithError("insert failed");
            if (commitEachBook)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (!commitEachBook)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}

void BM_RawCommitEachBook(benchmark::State &state) { raw(state, true); }
void BM_RawOneTransaction(benchmark::State &state) { raw(state, false); }

BENCHMARK(BM_BatchGeneration)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawCommitEachBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_BatchGeneration", "BM_RawCommitEachBook"}, {"BM_BatchGeneration", "BM_RawOneTransaction"}});
}
