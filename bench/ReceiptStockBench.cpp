// One manager group's in-stock books that still hold blank receipts, with their blank
// count, lowest blank number and face value, as the issue window lists them, on a
// generated large company (CompanyGenerator; NORVANE_BENCH_SIZE=full for 5,000,000
// receipts). Three measurements:
// - the list read into typed rows, against the database only counting the same rows:
//   what reading the rows out costs on top of finding them;
// - the blank-receipt summary of every book first, joined to the group's books after,
//   against the list: what summing the whole receipt table costs.
// Before measuring, the list's query plan is printed and checked: the group's books
// are found through an index and their receipts looked up by book, never scanned.
#include "GeneratedCompany.h"
#include "Money.h"
#include "QueryPlan.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

namespace {

const QString InStock = QStringLiteral(R"(
    SELECT b."入库单编号", b."票据类型编号", b."份数", b."起始编号", b."终止编号", b."入库时间", t."定额",
           COUNT(r."ID") AS "剩余份数", MIN(CAST(r."票据编号" AS INTEGER)) AS "最小编号", SUM(r."金额") AS "票面值"
    FROM "票据入库单" b
    JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
    JOIN "票据" r ON r."入库单编号" = b."入库单编号"
    WHERE b."管理人ID" = ? AND b."状态" = '在库' AND t."税控" = 0
      AND r."开票部门编号" IS NULL AND r."开票日期" IS NULL AND r."作废日期" IS NULL
    GROUP BY b."入库单编号", b."票据类型编号", b."份数", b."起始编号", b."终止编号", b."入库时间", t."定额"
    ORDER BY b."入库单编号")");

const QString SummaryFirst = QStringLiteral(R"(
    SELECT b."入库单编号", b."票据类型编号", b."份数", b."起始编号", b."终止编号", b."入库时间", t."定额",
           s."剩余份数", s."最小编号", s."票面值"
    FROM "票据入库单" b
    JOIN (SELECT "入库单编号", COUNT("ID") AS "剩余份数", MIN(CAST("票据编号" AS INTEGER)) AS "最小编号",
                 SUM("金额") AS "票面值"
          FROM "票据" WHERE "开票部门编号" IS NULL AND "开票日期" IS NULL AND "作废日期" IS NULL
          GROUP BY "入库单编号") s ON s."入库单编号" = b."入库单编号"
    JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
    WHERE b."管理人ID" = ? AND b."状态" = '在库' AND t."税控" = 0
    ORDER BY b."入库单编号")");

struct InStockRow {
    QString book, type;
    int count = 0;
    QString first, last;
    QDate stockIn;
    bool fixedAmount = false;
    int blanks = 0;
    qint64 lowest = 0;
    Money face;
};

GeneratedCompany &generated()
{
    static GeneratedCompany g(CompanyGenerator::Size::fromEnvironment());
    return g;
}

std::vector<InStockRow> readInStock(const QString &sql)
{
    GeneratedCompany &g = generated();
    std::vector<InStockRow> rows;
    QSqlQuery q = g.db.exec(sql, {g.company.busiestGroup});
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
                        q.value(4).toString(), g.db.dialect().storedDate(q.value(5)), q.value(6).toInt() != 0,
                        q.value(7).toInt(), q.value(8).toLongLong(), Money::fromVariant(q.value(9))});
    return rows;
}

void BM_InStockList(benchmark::State &state)
{
    std::size_t rows = 0;
    for (auto _ : state)
        rows = readInStock(InStock).size();
    state.counters["books"] = static_cast<double>(rows);
}

void BM_InStockCount(benchmark::State &state)
{
    GeneratedCompany &g = generated();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            g.db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + InStock + u')', {g.company.busiestGroup}).toInt());
}

void BM_InStockListSummaryFirst(benchmark::State &state)
{
    std::size_t rows = 0;
    for (auto _ : state)
        rows = readInStock(SummaryFirst).size();
    state.counters["books"] = static_cast<double>(rows);
}

// The list's plan, printed; false when it scans the receipts or the books.
bool planSearchesByIndex()
{
    GeneratedCompany &g = generated();
    const QStringList plan = printedQueryPlan(g.db, "plan of the in-stock list", InStock, {g.company.busiestGroup});
    return !scansWhole(plan, QStringLiteral("b")) && !scansWhole(plan, QStringLiteral("r"));
}

BENCHMARK(BM_InStockList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InStockCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InStockListSummaryFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!planSearchesByIndex()) {
        std::fprintf(stderr, "the in-stock list scans a whole table\n");
        return 1;
    }
    return runWithRatios(argc, argv,
                         {{"BM_InStockList", "BM_InStockCount"}, {"BM_InStockListSummaryFirst", "BM_InStockList"}});
}
