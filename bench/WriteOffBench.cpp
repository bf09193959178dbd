// The write-off window's book list (WriteOffBooks::list, every type) of the department
// the busiest group issues most books to, on a generated large company
// (CompanyGenerator; NORVANE_BENCH_SIZE=full for 5,000,000 receipts), against its own
// statement prepared, bound and stepped to its end with the sqlite3 C API on the same
// connection, no value read: what building the rows costs on top of finding them.
// Before measuring, the list's plan is printed and checked: the issue records are
// found by their department and the receipts by their book through indexes, so the
// cost follows the department's own books, not other departments' receipts.
#include "GeneratedCompany.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "WriteOffBooks.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

GeneratedCompany &generated()
{
    static GeneratedCompany g(CompanyGenerator::Size::fromEnvironment());
    return g;
}

WriteOffBooks::Filter busiestDepartment()
{
    WriteOffBooks::Filter f;
    f.managerId = generated().company.busiestGroup;
    f.departmentCode = generated().company.department;
    return f;
}

void BM_WriteOffList(benchmark::State &state)
{
    QList<WriteOffBooks::HeldBook> books;
    for (auto _ : state)
        books = WriteOffBooks::list(generated().db, busiestDepartment());
    state.counters["books"] = static_cast<double>(books.size());
}

void BM_WriteOffListBare(benchmark::State &state)
{
    const WriteOffBooks::ListQuery query = WriteOffBooks::listQuery(busiestDepartment());
    RawSqlite::measureBare(state, generated().db, query.sql, query.params, "books");
}

BENCHMARK(BM_WriteOffList)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_WriteOffListBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);

// The list's plan, printed; false when it scans the issue records or the receipts.
bool planSearchesByIndex()
{
    GeneratedCompany &g = generated();
    const WriteOffBooks::ListQuery query = WriteOffBooks::listQuery(busiestDepartment());
    const QStringList plan = printedQueryPlan(g.db, "plan of the write-off list", query.sql, query.params);
    return !scansWhole(plan, QStringLiteral("i")) && !scansWhole(plan, QStringLiteral("r"))
           && searchesByIndex(plan, QStringLiteral("r"), QStringLiteral("入库单编号"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("department %s of group %d\n", qPrintable(generated().company.department),
                generated().company.busiestGroup);
    if (!planSearchesByIndex()) {
        std::fprintf(stderr, "the write-off list scans a whole table or finds the receipts without an index\n");
        return 1;
    }
    return runWithRatios(argc, argv, {{"BM_WriteOffList", "BM_WriteOffListBare"}});
}
