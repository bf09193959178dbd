// Inserting 100,000 employee rows in one transaction: through Database (prepared once,
// values bound) against the sqlite3 C API doing the same on its own.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "Transaction.h"

#include <QCoreApplication>

#include <vector>

namespace {

constexpr int Rows = 100000;
// Shared by both benchmarks, so each must bind its six values in this column order.
const char *const InsertSql = "INSERT INTO \"员工档案\" (\"工号\", \"姓名\", \"帐号密码\", \"离职日期\", \"员工类别\", "
                              "\"身份证号码\") VALUES (?, ?, ?, ?, ?, ?)";

// Has no field for the fourth column, 离职日期, which both benchmarks bind as null.
struct Row {
    QString no, name, password, category, idCard;
};

// Built on the first call and kept, so both benchmarks insert identical rows. i = 7 gives E000007,
// 员工7, pw7 and 正式员工; every third row, from 0 on, is 合同工.
const std::vector<Row> &rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> out;
        out.reserve(Rows);
        for (int i = 0; i < Rows; ++i)
            out.push_back({QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("员工%1").arg(i), QStringLiteral("pw%1").arg(i % 997),
                           i % 3 ? QStringLiteral("正式员工") : QStringLiteral("合同工"),
                           QStringLiteral("3301021990%1").arg(i, 8, 10, QLatin1Char('0'))});
        return out;
    }();
    return all;
}

void BM_DatabaseInsert(benchmark::State &state)
{
    // Builds the rows ahead of the measured insert, which would otherwise pay for them on its
    // first run.
    rows();
    BenchDatabase::onFreshFile(state, [](Database &db) {
        Transaction tx(db);
        Database::Statement insert = db.prepare(QString::fromUtf8(InsertSql));
        for (const Row &r : rows())
            insert.exec({r.no, r.name, r.password, QVariant(), r.category, r.idCard});
        tx.commit();
    });
}

void BM_RawSqliteInsert(benchmark::State &state)
{
    rows();
    RawSqlite::onFreshFile(state, [&state](sqlite3 *db) {
        // Takes the write lock at once, and one transaction around the loop spares a commit per
        // row.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, InsertSql, -1, &st, nullptr);
        for (const Row &r : rows()) {
            RawSqlite::bindText(st, 1, r.no);
            RawSqlite::bindText(st, 2, r.name);
            RawSqlite::bindText(st, 3, r.password);
            sqlite3_bind_null(st, 4);
            RawSqlite::bindText(st, 5, r.category);
            RawSqlite::bindText(st, 6, r.idCard);
            // An INSERT returns no rows, so success is SQLITE_DONE.
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            // A stepped statement must be reset before it accepts new values; the old ones stay
            // bound until the next pass overwrites all six.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}

// A fixed count keeps the library from choosing a different number of iterations for each side.
BENCHMARK(BM_DatabaseInsert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Qt loads its SQL drivers as plugins, which needs an application object first.
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_DatabaseInsert", "BM_RawSqliteInsert"}});
}
