// The single stock-in of receipt books against the sqlite3 C API inserting the same
// book and receipt rows with prepared statements in one transaction: one book of
// 10,000 receipts, and 1,000 books of 100 receipts. The stock-in takes each book's
// number under the write lock first (the greatest serial and a probe of the number);
// the 1,000 books are stored inside one enclosing transaction, as a batch would, so
// that both sides pay for one commit.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "StockIn.h"
#include "Transaction.h"

#include <QCoreApplication>


#include <cstdio>
#include <memory>

namespace {

const char *const BookSql = "INSERT INTO \"票据入库单\" (\"管理人ID\", \"入库单编号\", \"票据类型编号\", \"份数\", \"起始编号\","
                            " \"终止编号\", \"入库时间\", \"备注\", \"税控机编号\", \"状态\", \"流水号\", \"税控\")"
                            " VALUES (1, ?, 'DE05', ?, ?, ?, '2026-01-05', NULL, NULL, '在库', ?, 0)";
const char *const ReceiptSql = "INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\") VALUES (?, ?, ?)";

// Book b of `receipts` receipts: numbers from b * receipts + 1, five digits wide at least.
BookInput bookInput(int b, int receipts)
{
    BookInput in;
    in.managerId = 1;
    ReceiptTypes::ReceiptType t;
    t.code = QStringLiteral("DE05");
    t.name = QStringLiteral("停车费定额发票");
    t.faceValue = Money::fromYuan(5);
    in.type = t;
    in.copies = QString::number(receipts);
    in.first = QStringLiteral("%1").arg(b * receipts + 1, 5, 10, QLatin1Char('0'));
    in.last = QStringLiteral("%1").arg((b + 1) * receipts, 5, 10, QLatin1Char('0'));
    in.stockInDate = QDate(2026, 1, 5);
    in.savingDay = QDate(2026, 1, 5);
    return in;
}

void stockIn(benchmark::State &state, int books, int receipts)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchDatabase> file = BenchDatabase::open();
        if (!file) {
            state.SkipWithError("cannot open");
            break;
        }
        Database &db = file->db;
        std::vector<BookInput> inputs;
        for (int b = 0; b < books; ++b)
            inputs.push_back(bookInput(b, receipts));
        state.ResumeTiming();
        Transaction tx(db);
        StockIn s(db);
        for (const BookInput &in : inputs)
            if (s.addBook(in).refusal)
                state.SkipWithError("refused");
        tx.commit();
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}

void raw(benchmark::State &state, int books, int receipts)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<RawSqlite>();
        sqlite3 *db = file->handle();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *book = nullptr, *receipt = nullptr;
        sqlite3_prepare_v2(db, BookSql, -1, &book, nullptr);
        sqlite3_prepare_v2(db, ReceiptSql, -1, &receipt, nullptr);
        char number[32], first[32], last[32], text[32];
        for (int b = 0; b < books; ++b) {
            std::snprintf(number, sizeof number, "2026-%08d", b + 1);
            std::snprintf(first, sizeof first, "%05d", b * receipts + 1);
            std::snprintf(last, sizeof last, "%05d", (b + 1) * receipts);
            RawSqlite::bindText(book, 1, number);
            sqlite3_bind_int(book, 2, receipts);
            RawSqlite::bindText(book, 3, first);
            RawSqlite::bindText(book, 4, last);
            sqlite3_bind_int(book, 5, b + 1);
            if (sqlite3_step(book) != SQLITE_DONE)
                state.SkipWithError("book insert failed");
            sqlite3_reset(book);
            for (int k = b * receipts + 1; k <= (b + 1) * receipts; ++k) {
                std::snprintf(text, sizeof text, "%05d", k);
                RawSqlite::bindText(receipt, 1, number);
                RawSqlite::bindText(receipt, 2, text);
                RawSqlite::bindText(receipt, 3, "5.0000");
                if (sqlite3_step(receipt) != SQLITE_DONE)
                    state.SkipWithError("receipt insert failed");
                sqlite3_reset(receipt);
            }
        }
        sqlite3_finalize(book);
        sqlite3_finalize(receipt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}

void BM_StockInOneBook(benchmark::State &state) { stockIn(state, 1, 10000); }
void BM_RawOneBook(benchmark::State &state) { raw(state, 1, 10000); }
void BM_StockInThousandBooks(benchmark::State &state) { stockIn(state, 1000, 100); }
void BM_RawThousandBooks(benchmark::State &state) { raw(state, 1000, 100); }

BENCHMARK(BM_StockInOneBook)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawOneBook)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StockInThousandBooks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawThousandBooks)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_StockInOneBook", "BM_RawOneBook"}, {"BM_StockInThousandBooks", "BM_RawThousandBooks"}});
}
