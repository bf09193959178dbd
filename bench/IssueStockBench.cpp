// The issue window's in-stock list (BookIssue::listStock with no type, 全部) on a
// generated large company whose first group holds half the books and whose second one
// in a hundred (CompanyGenerator; NORVANE_BENCH_SIZE=full for 5,000,000 receipts).
// Two measurements:
// - each group's list against its own statement prepared, bound and stepped
//   to its end with the sqlite3 C API on the same connection, no value read: what
//   building the rows costs on top of finding them;
// - the list of the small group against the large one's, per book listed and per blank
//   receipt: near 1 when the list's cost follows the group's own books, not the whole
//   receipt table.
// Before measuring, both groups' shares are printed, and the list's plan printed and
// checked: the books are not scanned, the receipts are looked up by book through an
// index and summed in the order they come, without a sort of them all.
#include "BookIssue.h"
#include "GeneratedCompany.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

GeneratedCompany &generated()
{
    static GeneratedCompany g([] {
        CompanyGenerator::Size size = CompanyGenerator::Size::fromEnvironment();
        size.shares = CompanyGenerator::Size::Shares::HalfAndOneInHundred;
        return size;
    }());
    return g;
}

// The window's reading, its group chosen.
BookIssue issueOf(int group)
{
    BookIssue issue(generated().db);
    issue.chooseGroup(group);
    return issue;
}

void list(benchmark::State &state, int group)
{
    BookIssue issue = issueOf(group);
    for (auto _ : state)
        issue.listStock({});
    qint64 blanks = 0;
    for (const StockBook &b : issue.stock())
        blanks += b.blankReceipts;
    state.counters["books"] = static_cast<double>(issue.stock().size());
    state.counters["blanks"] = static_cast<double>(blanks);
}

void bare(benchmark::State &state, int group)
{
    const BookIssue::StockQuery query = issueOf(group).stockQuery({});
    RawSqlite::measureBare(state, generated().db, query.sql, query.params, "books");
}

void BM_ListStockBusiest(benchmark::State &state) { list(state, generated().company.busiestGroup); }
void BM_BareStockBusiest(benchmark::State &state) { bare(state, generated().company.busiestGroup); }
void BM_ListStockQuietest(benchmark::State &state) { list(state, generated().company.quietestGroup); }
void BM_BareStockQuietest(benchmark::State &state) { bare(state, generated().company.quietestGroup); }

// Warmed up first: a run on the large company's half reads hundreds of megabytes, and
// the first one after the others finds few of its pages in memory.
BENCHMARK(BM_ListStockBusiest)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_BareStockBusiest)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_ListStockQuietest)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_BareStockQuietest)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);

// The group's books and receipts, and their share of the company's.
void printShare(const char *caption, int group)
{
    GeneratedCompany &g = generated();
    const qint64 books =
        g.db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"管理人ID\" = ?"), {group}).toLongLong();
    const qint64 receipts = g.db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" b"
                                                       " INNER JOIN \"票据\" r ON r.\"入库单编号\" = b.\"入库单编号\""
                                                       " WHERE b.\"管理人ID\" = ?"),
                                        {group})
                                .toLongLong();
    std::printf("%s group %d: %lld books, %lld receipts (%.1f%% of all)\n", caption, group,
                static_cast<long long>(books), static_cast<long long>(receipts),
                100.0 * static_cast<double>(receipts) / static_cast<double>(g.company.receipts));
}

// The list's plan, printed; false when it scans the books or the receipts, does not
// look the receipts up by book through an index, or sorts them to group them.
bool planSearchesByIndex()
{
    GeneratedCompany &g = generated();
    const BookIssue::StockQuery query = issueOf(g.company.quietestGroup).stockQuery({});
    const QStringList plan = printedQueryPlan(g.db, "plan of the in-stock list", query.sql, query.params);
    return !scansWhole(plan, QStringLiteral("b")) && !scansWhole(plan, QStringLiteral("r"))
           && searchesByIndex(plan, QStringLiteral("r"), QStringLiteral("入库单编号"))
           && !plan.contains(QLatin1String("USE TEMP B-TREE FOR GROUP BY"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    printShare("busiest", generated().company.busiestGroup);
    printShare("quietest", generated().company.quietestGroup);
    if (!planSearchesByIndex()) {
        std::fprintf(stderr,
                     "the in-stock list scans a whole table, finds the receipts without an index or sorts them\n");
        return 1;
    }
    return runWithRatios(argc, argv,
                         {{"BM_ListStockBusiest", "BM_BareStockBusiest"},
                          {"BM_ListStockQuietest", "BM_BareStockQuietest"},
                          {"BM_ListStockQuietest", "BM_ListStockBusiest", "books"},
                          {"BM_ListStockQuietest", "BM_ListStockBusiest", "blanks"}});
}
