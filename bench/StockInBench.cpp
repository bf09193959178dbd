// The single stock-in of receipt books against the sqlite3 C API inserting the same
// book and receipt rows with prepared statements in one transaction: one book of
// 10,000 receipts, and 1,000 books of 100 receipts. The stock-in takes each book's
// number under the write lock first (the greatest serial and a probe of the number);
// the 1,000 books are stored inside one enclosing transaction, as a batch would, so
// that both sides pay for one commit.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "RawBooks.h"
#include "RawSqlite.h"
#include "StockIn.h"
#include "Transaction.h"

#include <QCoreApplication>

#include <vector>

namespace {

const char *const BookSql = "INSERT INTO \"票据入库单\" (\"管理人ID\", \"入库单编号\", \"票据类型编号\", \"份数\", \"起始编号\","
                            " \"终止编号\", \"入库时间\", \"备注\", \"税控机编号\", \"状态\", \"流水号\", \"税控\")"
                            " VALUES (1, ?, 'DE05', ?, ?, ?, '2026-01-05', NULL, NULL, '在库', ?, 0)";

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
    std::vector<BookInput> inputs;
    for (int b = 0; b < books; ++b)
        inputs.push_back(bookInput(b, receipts));
    BenchDatabase::onFreshFile(state, [&](Database &db) {
        Transaction tx(db);
        StockIn s(db);
        try {
            for (const BookInput &in : inputs)
                s.addBook(in);
        } catch (const Refused &) {
            state.SkipWithError("refused");
            return;
        }
        tx.commit();
    });
}

void raw(benchmark::State &state, int books, int receipts)
{
    RawSqlite::onFreshFile(state, [&](sqlite3 *db) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            RawBooks written(db, BookSql, "2026-", receipts, 5);
            for (int b = 0; b < books; ++b)
                if (!written.write(b))
                    state.SkipWithError("insert failed");
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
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
