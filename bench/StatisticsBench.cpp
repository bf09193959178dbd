// The two statistics on a generated large company (CompanyGenerator;
// NORVANE_BENCH_SIZE=full for 100,000 books): the stock by status and type
// (StockStatistics::count, every standard type) and the department issue summary
// (IssueSummary::count, every department and type). Each reads one grouped query; it
// is measured against that query prepared, bound and stepped to its end with the
// sqlite3 C API on the same connection, no value read: what reading the groups and
// laying them out costs on top of the grouping. Both plans are printed first.
#include "GeneratedCompany.h"
#include "IssueSummary.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "StockStatistics.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

GeneratedCompany &generated()
{
    static GeneratedCompany g(CompanyGenerator::Size::fromEnvironment());
    return g;
}

QStringList typeCodes()
{
    QStringList codes;
    for (const ReceiptTypes::ReceiptType &t : ReceiptTypes::standardTypes(generated().db))
        codes << t.code;
    return codes;
}

// Every department, as the window ticks them with 全选.
QList<DepartmentTree::Picked> departments()
{
    QList<DepartmentTree::Picked> out;
    QSqlQuery q = generated().db.exec(QStringLiteral("SELECT \"职能部门编号\", \"职能部门名称\" FROM \"职能部门new\""
                                                     " ORDER BY \"显示协调位置\""));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

template <class Count>
void counted(benchmark::State &state, Count count)
{
    qint64 books = 0;
    for (auto _ : state) {
        const CountTable::Table table = count();
        books = 0;
        for (qint64 n : table.totals)
            books += n;
    }
    state.counters["books"] = static_cast<double>(books);
}

void bare(benchmark::State &state, const CountTable::GroupedQuery &query)
{
    RawSqlite::measureBare(state, generated().db, query.sql, query.params, "groups");
}

void BM_StockStatistics(benchmark::State &state)
{
    const StockStatistics statistics(generated().db);
    const QStringList codes = typeCodes();
    counted(state, [&] { return statistics.count(codes); });
}

void BM_BareStockGroups(benchmark::State &state) { bare(state, StockStatistics::query()); }

void BM_IssueSummary(benchmark::State &state)
{
    const IssueSummary summary(generated().db);
    const QStringList codes = typeCodes();
    const QList<DepartmentTree::Picked> all = departments();
    counted(state, [&] { return summary.count(all, codes); });
}

void BM_BareIssueGroups(benchmark::State &state) { bare(state, IssueSummary::query()); }

BENCHMARK(BM_StockStatistics)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);
BENCHMARK(BM_BareStockGroups)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);
BENCHMARK(BM_IssueSummary)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);
BENCHMARK(BM_BareIssueGroups)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const auto &[caption, query] : {std::pair{"plan of the stock statistics", StockStatistics::query()},
                                         std::pair{"plan of the issue summary", IssueSummary::query()}})
        printedQueryPlan(generated().db, caption, query.sql, query.params);
    return runWithRatios(argc, argv,
                         {{"BM_StockStatistics", "BM_BareStockGroups"}, {"BM_IssueSummary", "BM_BareIssueGroups"}});
}
