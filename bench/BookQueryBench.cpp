// The stock-in window's book query by one receipt number (the group's books of any type
// that hold it, each with its latest issue) on a generated company (CompanyGenerator)
// of 500,000 receipts, and with NORVANE_BENCH_SIZE=full on one of 5,000,000 receipts as
// well. The query must find the receipt through its index and each book's issue lines
// through theirs, so that ten times the receipts cost about the same: the run prints
// the ratio of the two sizes. The baseline in each size is the query's own statement
// prepared, bound and stepped to its end with the sqlite3 C API on the same connection,
// no value read: what building the rows costs on top of finding them.
// Before measuring, each size's query plan is printed and checked: no table is scanned.
#include "GeneratedCompany.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "StockIn.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The receipt looked for: the first of the issued book halfway through the group's.
BookFilter receiptOfAnIssuedBook(Database &db, int group)
{
    const int issued = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"管理人ID\" = ? AND \"状态\" = '领用'"),
                                 {group})
                           .toInt();
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"票据类型编号\", \"起始编号\" FROM \"票据入库单\""
                                         " WHERE \"管理人ID\" = ? AND \"状态\" = '领用' ORDER BY \"ID\" LIMIT 1 OFFSET ?"),
                          {group, issued / 2});
    if (!q.next())
        std::abort();
    BookFilter f;
    f.managerId = group;
    ReceiptTypes::ReceiptType type;
    type.code = q.value(0).toString();
    f.type = type;
    f.receiptNumber = q.value(1).toString();
    return f;
}

// A generated company and the query by the first receipt of one of its busiest
// group's issued books.
struct Generated {
    explicit Generated(const CompanyGenerator::Size &size)
        : company(size), filter(receiptOfAnIssuedBook(company.db, company.company.busiestGroup))
    {
    }
    GeneratedCompany company;
    BookFilter filter;
};

// The plan, printed; false when it scans a table.
bool planSearchesByIndex(const char *name, Generated &g)
{
    const SqlFragment statement = StockIn::booksStatement(g.company.db.dialect(), g.filter);
    const std::string caption = "plan of the query by receipt number " + g.filter.receiptNumber->toStdString() + " ("
        + name + ")";
    const QStringList plan = printedQueryPlan(g.company.db, caption.c_str(), statement.sql, statement.params);
    // f holds the few book numbers found for the receipt; every table must be searched.
    return std::none_of(plan.begin(), plan.end(), [](const QString &step) {
        return step.startsWith(QLatin1String("SCAN ")) && step != QLatin1String("SCAN f");
    });
}

void queryByReceipt(benchmark::State &state, Generated *g)
{
    const StockIn stockIn(g->company.db);
    std::size_t books = 0;
    for (auto _ : state)
        books = stockIn.books(g->filter).size();
    state.counters["books"] = static_cast<double>(books);
}

void queryBare(benchmark::State &state, Generated *g)
{
    const SqlFragment statement = StockIn::booksStatement(g->company.db.dialect(), g->filter);
    RawSqlite::measureBare(state, g->company.db, statement.sql, statement.params, "books");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The small company always: the full one is measured against it.
    std::vector<std::pair<const char *, CompanyGenerator::Size>> sizes = {{"small", CompanyGenerator::Size::small()}};
    if (const CompanyGenerator::Size wanted = CompanyGenerator::Size::fromEnvironment();
        wanted.books > CompanyGenerator::Size::small().books)
        sizes.emplace_back("full", wanted);

    std::map<std::string, std::unique_ptr<Generated>> companies;
    std::vector<Ratio> ratios;
    for (const auto &[name, size] : sizes) {
        std::printf("%s ", name); // before the company's own line
        Generated &g = *(companies[name] = std::make_unique<Generated>(size));
        if (!planSearchesByIndex(name, g)) {
            std::fprintf(stderr, "the query by receipt number scans a whole table\n");
            return 1;
        }
        const std::string query = std::string("BM_BookQueryByReceipt_") + name;
        const std::string bare = std::string("BM_BookQueryByReceiptBare_") + name;
        benchmark::RegisterBenchmark(query.c_str(), queryByReceipt, &g)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(bare.c_str(), queryBare, &g)->Unit(benchmark::kMicrosecond);
        ratios.emplace_back(query, bare);
    }
    if (companies.size() == 2)
        ratios.emplace_back("BM_BookQueryByReceipt_full", "BM_BookQueryByReceipt_small");
    return runWithRatios(argc, argv, ratios);
}
