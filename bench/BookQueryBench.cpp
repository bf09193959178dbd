// The stock-in window's book query by one receipt number (the group's books of any type
// that hold it, each with its latest issue) on a generated company (CompanyGenerator)
// of 500,000 receipts, and with NORVANE_BENCH_SIZE=full on one of 5,000,000 receipts as
// well. The query must find the receipt through its index and each book's issue lines
// through theirs, so that ten times the receipts cost about the same: the run prints
// the ratio of the two sizes. The baseline in each size is the index lookup of the
// receipt number alone.
// Before measuring, each size's query plan is printed and checked: no table is scanned.
#include "CompanyGenerator.h"
#include "Database.h"
#include "RatioReporter.h"
#include "StockIn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Generated {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    BookFilter filter; // by the first receipt of one of the busiest group's issued books
};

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

std::unique_ptr<Generated> generate(const char *name, const CompanyGenerator::Size &size)
{
    auto out = std::make_unique<Generated>();
    out->db = std::make_unique<Database>(ConnectionTarget::sqlite(out->dir.filePath(QStringLiteral("company.sqlite"))));
    if (!out->db->open())
        std::abort();
    QElapsedTimer timer;
    timer.start();
    const CompanyGenerator::Company c = CompanyGenerator::generate(*out->db, size);
    std::printf("%s company: %lld books, %lld receipts, %lld issue lines, generated in %.1f s\n", name,
                static_cast<long long>(c.books), static_cast<long long>(c.receipts),
                static_cast<long long>(c.issueLines), timer.elapsed() / 1000.0);
    out->filter = receiptOfAnIssuedBook(*out->db, c.busiestGroup);
    return out;
}

// The plan, printed; false when it scans a table.
bool planSearchesByIndex(const char *name, Generated &g)
{
    const ReceiptTypes::SqlFragment statement = StockIn::booksStatement(g.db->dialect(), g.filter);
    QSqlQuery q = g.db->exec(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.params);
    bool scans = false;
    std::printf("plan of the query by receipt number %s (%s):\n", g.filter.receiptNumber->toUtf8().constData(), name);
    while (q.next()) {
        const QString detail = q.value(3).toString();
        std::printf("  %s\n", detail.toUtf8().constData());
        // f holds the few book numbers found for the receipt; every table must be searched.
        scans = scans || (detail.startsWith(QLatin1String("SCAN ")) && detail != QLatin1String("SCAN f"));
    }
    return !scans;
}

void queryByReceipt(benchmark::State &state, Generated *g)
{
    const StockIn stockIn(*g->db);
    std::size_t books = 0;
    for (auto _ : state)
        books = stockIn.books(g->filter).size();
    state.counters["books"] = static_cast<double>(books);
}

void receiptLookup(benchmark::State &state, Generated *g)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            g->db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"票据编号\" = ?"), {*g->filter.receiptNumber})
                .toInt());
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
        Generated &g = *(companies[name] = generate(name, size));
        if (!planSearchesByIndex(name, g)) {
            std::fprintf(stderr, "the query by receipt number scans a whole table\n");
            return 1;
        }
        const std::string query = std::string("BM_BookQueryByReceipt_") + name;
        const std::string lookup = std::string("BM_ReceiptLookup_") + name;
        benchmark::RegisterBenchmark(query.c_str(), queryByReceipt, &g)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(lookup.c_str(), receiptLookup, &g)->Unit(benchmark::kMicrosecond);
        ratios.emplace_back(query, lookup);
    }
    if (companies.size() == 2)
        ratios.emplace_back("BM_BookQueryByReceipt_full", "BM_BookQueryByReceipt_small");
    return runWithRatios(argc, argv, ratios);
}
