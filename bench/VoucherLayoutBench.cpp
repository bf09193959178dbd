// Loading a voucher layout of many ruled lines, fixed texts and keyword fields (1,000
// each; NORVANE_BENCH_SIZE=full for 10,000) against the loader's statements sent bare
// with the sqlite3 C API on the same connection: the four table checks, the layout
// row with the counts of its rows, and the three reads of its rows, each value read into
// a plain variable. A second layout of as many rows sits in the same tables, so each
// read and count must find its layout's rows through the 格式ID index. The two sides run
// in repetitions shuffled together, their medians compared.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "Transaction.h"
#include "VoucherLayoutLoader.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <tuple>

namespace {

struct LayoutSize {
    int rows = 10000; // of each kind: lines, texts and fields
    static LayoutSize full() { return {}; }
    static LayoutSize small() { return {1000}; }
};

const QString Keywords[] = {QStringLiteral("凭证编号"), QStringLiteral("摘要"),     QStringLiteral("科目代码"),
                            QStringLiteral("科目名称"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                            QStringLiteral("合计"),     QStringLiteral("合计(大写)")};

// Layouts 1 and 2, each with `rows` lines (vertical and horizontal in turn), texts and
// fields, so that every keyword finds the grid lines it needs.
void fill(Database &db, int rows)
{
    Transaction tx(db);
    auto layout = db.prepare(QStringLiteral(
        "INSERT INTO \"凭证自定义格式\" (\"ID\", \"格式代号\", \"格式名称\", \"高\", \"宽\") VALUES (?, ?, ?, 140, 240)"));
    auto line = db.prepare(QStringLiteral("INSERT INTO \"凭证自定义格式线\" (\"格式ID\", \"X1\", \"Y1\", \"X2\", \"Y2\", \"W\")"
                                          " VALUES (?, ?, ?, ?, ?, 1)"));
    auto text = db.prepare(QStringLiteral("INSERT INTO \"凭证自定义格式文字\" (\"格式ID\", \"内容\", \"L\", \"T\", \"字体\", \"字号\","
                                          " \"粗体\") VALUES (?, ?, ?, ?, '宋体', 10, ?)"));
    auto field = db.prepare(QStringLiteral("INSERT INTO \"凭证自定义格式内容\" (\"格式ID\", \"内容\", \"L\", \"T\", \"W\", \"行\","
                                           " \"字体\", \"字号\", \"粗体\") VALUES (?, ?, ?, ?, 30, 0, '宋体', 10, 0)"));
    for (int id = 1; id <= 2; ++id) {
        layout.exec({id, QStringLiteral("G%1").arg(id), QStringLiteral("格式%1").arg(id)});
        for (int k = 0; k < rows; ++k) {
            const double at = 5 + k % 200;
            if (k % 2 == 0)
                line.exec({id, at, 5, at, 135});
            else
                line.exec({id, 5, at, 235, at});
            text.exec({id, QStringLiteral("文字%1").arg(k), at, at / 2, k % 2});
            field.exec({id, Keywords[k % std::size(Keywords)], at, at / 2});
        }
    }
    tx.commit();
}

struct Filled {
    std::unique_ptr<BenchDatabase> file = BenchDatabase::open();
    int rows = sizeFromEnvironment<LayoutSize>().rows;

    Filled()
    {
        if (!file) {
            std::fprintf(stderr, "cannot open the benchmark file\n");
            std::exit(1);
        }
        fill(file->db, rows);
        std::printf("layout: 2 layouts of %d lines, %d texts and %d fields\n", rows, rows, rows);
    }
};

Database &db()
{
    static Filled filled;
    return filled.file->db;
}

const QString TableSql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
// The loader's own statement: its counts are part of what a load must read.
const QString LayoutSql = VoucherLayoutLoader::layoutStatement();
const QString LinesSql = QStringLiteral(
    "SELECT \"ID\", \"X1\", \"Y1\", \"X2\", \"Y2\", \"W\" FROM \"凭证自定义格式线\" WHERE \"格式ID\" = ? ORDER BY \"ID\"");
const QString TextsSql = QStringLiteral("SELECT \"ID\", \"内容\", \"L\", \"T\", \"字体\", \"字号\", \"粗体\""
                                        " FROM \"凭证自定义格式文字\" WHERE \"格式ID\" = ? ORDER BY \"ID\"");
const QString FieldsSql = QStringLiteral("SELECT \"ID\", \"内容\", \"L\", \"T\", \"W\", \"字体\", \"字号\", \"粗体\""
                                         " FROM \"凭证自定义格式内容\" WHERE \"格式ID\" = ? ORDER BY \"ID\"");

void BM_LoadLayout(benchmark::State &state)
{
    VoucherLayoutLoader loader(db());
    qsizetype drawn = 0;
    for (auto _ : state) {
        const VoucherLayoutLoader::Result result = loader.load();
        if (!result.layout) {
            state.SkipWithError(result.refusal.toStdString().c_str());
            break;
        }
        drawn = result.layout->lines.size() + result.layout->texts.size() + result.layout->fields.size();
    }
    state.counters["rows"] = double(drawn);
}

void BM_LoadLayoutBare(benchmark::State &state)
{
    sqlite3 *handle = RawSqlite::handleOf(db());
    std::string error;
    const auto run = [&](const QString &sql, const QVariantList &params, int rowLimit = -1) {
        return RawSqlite::stepToEnd(handle, db(), sql.toUtf8(), params, error, RawSqlite::Values::Read, rowLimit);
    };
    int drawn = 0;
    for (auto _ : state) {
        bool ok = true;
        for (const char *table : {"凭证自定义格式", "凭证自定义格式线", "凭证自定义格式文字", "凭证自定义格式内容"})
            ok = ok && run(TableSql, {QString::fromUtf8(table)}) == 1;
        ok = ok && run(LayoutSql, {}, 1) == 1; // the loader reads the first layout only
        drawn = 0;
        for (const QString *sql : {&LinesSql, &TextsSql, &FieldsSql}) {
            const int rows = ok ? run(*sql, {1}) : -1;
            ok = rows >= 0;
            drawn += rows;
        }
        if (!ok) {
            state.SkipWithError(error.empty() ? "a layout table is missing" : error.c_str());
            break;
        }
    }
    state.counters["rows"] = double(drawn);
}

// Each of the three reads, and each count of their rows, seeks the layout's rows in the
// 格式ID index.
bool plansUseIndexes()
{
    const QString layoutIndex = QStringLiteral("格式ID");
    const QStringList layoutPlan = printedQueryPlan(db(), "layout", LayoutSql, {});
    bool ok = true;
    for (const auto &[caption, sql, table] : {std::tuple{"lines", &LinesSql, "凭证自定义格式线"},
                                              std::tuple{"texts", &TextsSql, "凭证自定义格式文字"},
                                              std::tuple{"fields", &FieldsSql, "凭证自定义格式内容"}}) {
        const QStringList plan = printedQueryPlan(db(), caption, *sql, {1});
        const QString alias = QString::fromUtf8(table);
        ok = ok && searchesByIndex(plan, alias, layoutIndex) && !scansWhole(plan, alias)
            && searchesByIndex(layoutPlan, alias, layoutIndex) && !scansWhole(layoutPlan, alias);
    }
    return ok;
}

BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLayoutBare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!plansUseIndexes()) {
        std::fprintf(stderr, "a layout read does not seek its layout's rows by index\n");
        return 1;
    }
    return runWithRatios(argc, argv, {{"BM_LoadLayout", "BM_LoadLayoutBare"}}, 9);
}
