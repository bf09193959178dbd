// The salary payment on generated sheets (SalaryGenerator: 12 sheets of 20,000 lines).
// Building the lists of all 12 ticked sheets (the line query, the split, both grids
// filled in bulk) against the bare line query stepped with the sqlite3 C API; and the
// confirmation of 20,000 card and 5,000 cash lines against the same inserts prepared
// once and stepped bare. Each confirmation is rolled back afterwards with the timing
// paused, so every run pays the same sheets.
#include "Database.h"
#include "FlexGrid.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "RolledBackRuns.h"
#include "SalaryConfirmation.h"
#include "SalaryGenerator.h"
#include "SalaryLists.h"
#include "SalarySheets.h"
#include "SqlFragment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int CardLines = 20000;
constexpr int CashLines = 5000;

// Opens a temporary database and fills it with the default sheets. The member order matters: db
// takes its path from dir, so dir must be built first, and in the reverse order of destruction db
// goes before the directory is removed.
struct GeneratedSheets {
    GeneratedSheets()
    {
        if (!db.open())
            std::abort();
        QElapsedTimer timer;
        timer.start();
        sheets = SalaryGenerator::generate(db, {});
        std::printf("salary: %lld sheets generated in %.1f s\n", static_cast<long long>(sheets.size()),
                    timer.elapsed() / 1000.0);
    }
    QTemporaryDir dir;
    Database db{ConnectionTarget::sqlite(dir.filePath(QStringLiteral("salary.sqlite")))};
    QStringList sheets;
};

// Generated at the first call and shared by all the benchmarks here, which is why the
// confirmations have to be rolled back.
GeneratedSheets &generated()
{
    static GeneratedSheets g;
    return g;
}

// The grids and their formats are set up outside the loop, so an iteration times building the
// lists, turning them into rows and handing those to the grids.
void BM_BuildLists(benchmark::State &state)
{
    GeneratedSheets &g = generated();
    FlexGrid card;
    FlexGrid cash;
    card.setFormatString(SalaryListCells::cardFormat());
    cash.setFormatString(SalaryListCells::cashFormat());
    for (auto _ : state) {
        const SalaryLists lists = SalarySheets::buildLists(g.db, g.sheets);
        card.setRows(SalaryListCells::cardRows(lists, false));
        cash.setRows(SalaryListCells::cashRows(lists, false));
    }
    // Counts the sheet lines read, not the grid rows: 12 sheets of 20,000 give 240,000. It relies
    // on generate() having been called with the default Size.
    state.counters["lines"] = double(g.sheets.size()) * SalaryGenerator::Size{}.linesPerSheet;
}

// The line query of the build, stepped bare.
void BM_LineQueryBare(benchmark::State &state)
{
    GeneratedSheets &g = generated();
    // The condition and its parameters come from one fragment, so the sheet numbers are bound in
    // the order of its placeholders. The rows are only stepped over, as measureBare skips their
    // values by default.
    const SqlFragment of = SqlFragment::in(QStringLiteral(R"(l."工资单编号")"), QVariantList(g.sheets.begin(), g.sheets.end()));
    RawSqlite::measureBare(state, g.db,
                           QStringLiteral(R"(SELECT l."员工编号", e."姓名", l."实发金额", l."入卡金额", l."卡号", l."全部入卡")"
                                          R"( FROM "工资单明细" l LEFT JOIN "员工档案" e ON l."员工编号" = e."工号" WHERE )")
                               + of.sql + QStringLiteral(R"( ORDER BY l."员工编号", l."ID")"),
                           of.params, "lines");
}

// Lists of the confirmation's size, made up rather than built, so both sides write
// exactly the same rows.
SalaryConfirmation::Input confirmationInput()
{
    GeneratedSheets &g = generated();
    SalaryConfirmation::Input in{QDate(2026, 12, 27), QStringLiteral("刘芳"), QStringLiteral("0101"),
                                 QStringLiteral("CW01"), g.sheets, {}};
    for (int i = 0; i < CardLines; ++i)
        in.lists.card << CardRow{QStringLiteral("G%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("员工%1").arg(i),
                                 QStringLiteral("6222%1").arg(i, 12, 10, QChar(u'0')), Money::fromYuan(3000 + i % 500)};
    for (int i = 0; i < CashLines; ++i)
        in.lists.cash << CashRow{QStringLiteral("G%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("员工%1").arg(i),
                                 Money::fromYuan(500 + i % 100)};
    return in;
}

// The input is built once, before any timing. The prepare step hands out a copy of it in each
// iteration, which timeRolledBack makes while the clock is paused.
template <class Write>
void rolledBack(benchmark::State &state, Write &&write)
{
    Database &db = generated().db;
    const SalaryConfirmation::Input in = confirmationInput();
    timeRolledBack(state, db, [&in](Database &) { return in; }, write);
    state.counters["lines"] = CardLines + CashLines;
}

// A run counts as written when the last cash row comes back with a positive id. last() needs a
// non-empty list, so CashLines must stay above 0.
void BM_Confirm(benchmark::State &state)
{
    rolledBack(state, [](Database &db, const SalaryConfirmation::Input &in) {
        return SalaryConfirmation::confirm(db, in).lists.cash.last().id > 0;
    });
}

// The confirmation's inserts, each prepared once and stepped bare, its identity read.
void BM_ConfirmInsertsBare(benchmark::State &state)
{
    rolledBack(state, [](Database &db, const SalaryConfirmation::Input &in) {
        // This is the connection on which timeRolledBack opened its transaction, so the bare
        // inserts are undone with it and the fixed payment number can be used again in every
        // iteration.
        sqlite3 *handle = RawSqlite::handleOf(db);
        const QString number = QStringLiteral("202612-00000001");
        const auto insertAll = [&](const char *sql, const auto &rows, const auto &values) {
            sqlite3_stmt *insert = nullptr;
            if (sqlite3_prepare_v2(handle, sql, -1, &insert, nullptr) != SQLITE_OK)
                return false;
            bool ok = true;
            for (const auto &r : rows) {
                const QVariantList v = values(r);
                for (int i = 0; i < v.size(); ++i)
                    RawSqlite::bind(insert, i + 1, db, v[i]);
                // RETURNING makes a successful insert yield a row, so success is SQLITE_ROW and
                // not SQLITE_DONE. After a failure ok stays false and the remaining rows are no
                // longer stepped.
                ok = ok && sqlite3_step(insert) == SQLITE_ROW;
                sqlite3_column_int64(insert, 0);
                // SQLite has made the insert by the time it returns the row, so there is no need
                // to step on to the end. The reset lets the next row's values be bound.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            return ok;
        };
        // The cash rows are inserted only when all the card rows went in. Amounts are bound in
        // their SQL text form.
        return insertAll(R"(INSERT INTO "工资支付入卡表" ("支付表编号", "员工编号", "姓名", "卡号", "入卡金额") VALUES (?, ?, ?, ?, ?) RETURNING "ID")",
                         in.lists.card,
                         [&](const CardRow &r) {
                             return QVariantList{number, r.employee, r.name, r.card, r.amount.toSqlText()};
                         })
            && insertAll(R"(INSERT INTO "工资支付现金表" ("支付表编号", "员工编号", "姓名", "金额") VALUES (?, ?, ?, ?) RETURNING "ID")",
                         in.lists.cash, [&](const CashRow &r) {
                             return QVariantList{number, r.employee, r.name, r.amount.toSqlText()};
                         });
    });
}

BENCHMARK(BM_BuildLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineQueryBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Confirm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfirmInsertsBare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pairs refer to the benchmarks by the names BENCHMARK registers, which are the function
    // names, so renaming a function means changing its pair as well.
    return runWithRatios(argc, argv,
                         {{"BM_BuildLists", "BM_LineQueryBare"}, {"BM_Confirm", "BM_ConfirmInsertsBare"}});
}
