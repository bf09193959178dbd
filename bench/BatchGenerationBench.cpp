// The batch generation of 1,000 books of 100 receipts (its checks, the duplicate query
// of every number among them, and the books written one Transaction each, their
// numbers probed under the write lock) against the sqlite3 C API inserting the same
// book and receipt rows with prepared statements: with a commit a book, as the
// generation commits, and in one transaction, the least the rows can cost.
#include "BatchGeneration.h"
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "RawSqlite.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int Books = 1000;
constexpr int Receipts = 100;

const char *const BookSql = "INSERT INTO \"票据入库单\" (\"管理人ID\", \"入库单编号\", \"票据类型编号\", \"份数\", \"起始编号\","
                            " \"终止编号\", \"入库时间\", \"状态\", \"税控机编号\", \"税控\")"
                            " VALUES (1, ?, 'DE05', ?, ?, ?, '2026-01-05', '在库', NULL, 0)";
const char *const ReceiptSql = "INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\") VALUES (?, ?, ?)";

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
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchDatabase> file = BenchDatabase::open();
        if (!file) {
            state.SkipWithError("cannot open");
            break;
        }
        state.ResumeTiming();
        BatchGeneration batch(file->db, 1);
        const auto checked = batch.check(in);
        const auto *plan = std::get_if<BatchGeneration::Plan>(&checked);
        if (!plan || batch.generate(*plan, [](int) { return true; }).written != Books)
            state.SkipWithError("not generated");
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}

void raw(benchmark::State &state, bool commitEachBook)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<RawSqlite>();
        sqlite3 *db = file->handle();
        state.ResumeTiming();
        sqlite3_stmt *book = nullptr, *receipt = nullptr;
        sqlite3_prepare_v2(db, BookSql, -1, &book, nullptr);
        sqlite3_prepare_v2(db, ReceiptSql, -1, &receipt, nullptr);
        char number[32], first[32], last[32], text[32];
        if (!commitEachBook)
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int b = 0; b < Books; ++b) {
            if (commitEachBook)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            std::snprintf(number, sizeof number, "PJ%08d", b + 1);
            std::snprintf(first, sizeof first, "%07d", b * Receipts + 1);
            std::snprintf(last, sizeof last, "%07d", (b + 1) * Receipts);
            RawSqlite::bindText(book, 1, number);
            sqlite3_bind_int(book, 2, Receipts);
            RawSqlite::bindText(book, 3, first);
            RawSqlite::bindText(book, 4, last);
            if (sqlite3_step(book) != SQLITE_DONE)
                state.SkipWithError("book insert failed");
            sqlite3_reset(book);
            for (int k = b * Receipts + 1; k <= (b + 1) * Receipts; ++k) {
                std::snprintf(text, sizeof text, "%07d", k);
                RawSqlite::bindText(receipt, 1, number);
                RawSqlite::bindText(receipt, 2, text);
                RawSqlite::bindText(receipt, 3, "5.0000");
                if (sqlite3_step(receipt) != SQLITE_DONE)
                    state.SkipWithError("receipt insert failed");
                sqlite3_reset(receipt);
            }
            if (commitEachBook)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (!commitEachBook)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(book);
        sqlite3_finalize(receipt);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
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
