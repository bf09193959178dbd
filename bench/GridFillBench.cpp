// Filling a FlexGrid with 100,000 rows × 10 columns read from a query, against reading
// the same query's values alone; and what the filled grid costs in memory. Both sides
// read the values through QSqlQuery and QVariant, which costs more than a bare read of
// the file: the ratio is what the grid adds to that read, not to the file's.
#include "Database.h"
#include "FlexGrid.h"
#include "RatioReporter.h"
#include "Transaction.h"

#include <QApplication>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr int Rows = 100000;
constexpr int Cols = 10;
const QString Select = QStringLiteral("SELECT c0, c1, c2, c3, c4, c5, c6, c7, c8, c9 FROM bench ORDER BY id");

// A database with one table of Rows rows: texts, dates and amounts as the lists show.
Database &database()
{
    static QTemporaryDir dir;
    static std::unique_ptr<Database> db = [] {
        auto d = std::make_unique<Database>(ConnectionTarget::sqlite(dir.filePath(QStringLiteral("grid.sqlite"))));
        if (!d->open())
            std::abort();
        d->exec(QStringLiteral("CREATE TABLE bench (id INTEGER PRIMARY KEY, c0 TEXT, c1 TEXT, c2 TEXT, c3 TEXT, "
                               "c4 TEXT, c5 REAL, c6 REAL, c7 TEXT, c8 TEXT, c9 INTEGER)"));
        Transaction tx(*d);
        Database::Statement insert = d->prepare(QStringLiteral(
            "INSERT INTO bench (c0, c1, c2, c3, c4, c5, c6, c7, c8, c9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < Rows; ++i)
            insert.exec({QString::number(i + 1), QStringLiteral("PZ-2019-%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("差旅费报销%1").arg(i % 97), QStringLiteral("2019-07-%1").arg(i % 28 + 1, 2, 10,
                                                                                                QLatin1Char('0')),
                         QStringLiteral("财务部%1").arg(i % 13), (i % 5000) * 1.25, (i % 300) * 0.5,
                         QStringLiteral("张三%1").arg(i % 211), QStringLiteral("6222020200%1").arg(i, 8, 10,
                                                                                                QLatin1Char('0')),
                         i});
        tx.commit();
        return d;
    }();
    return *db;
}

QList<QStringList> readRows()
{
    QList<QStringList> rows;
    rows.reserve(Rows);
    QSqlQuery q = database().exec(Select);
    while (q.next()) {
        QStringList cells;
        cells.reserve(Cols);
        for (int c = 0; c < Cols; ++c)
            cells << q.value(c).toString();
        rows << std::move(cells);
    }
    return rows;
}

void BM_QueryOnly(benchmark::State &state)
{
    database();
    for (auto _ : state) {
        QSqlQuery q = database().exec(Select);
        while (q.next())
            for (int c = 0; c < Cols; ++c)
                benchmark::DoNotOptimize(q.value(c).toString());
    }
}

void BM_GridFill(benchmark::State &state)
{
    database();
    FlexGrid grid;
    grid.setColCount(Cols);
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        grid.setRows(readRows());
        QApplication::processEvents(); // lay out and paint what is in view
    }
    if (grid.rows() != Rows + 1)
        state.SkipWithError("rows missing");
}

long residentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void reportMemory()
{
    database();
    auto grid = std::make_unique<FlexGrid>();
    grid->setColCount(Cols);
    grid->show();
    QApplication::processEvents();
    const long before = residentBytes();
    grid->setRows(readRows());
    QApplication::processEvents();
    const long after = residentBytes();
    std::printf("filled grid of %d rows x %d columns: %.1f MB resident (target at most 200 MB)\n", Rows, Cols,
                double(after - before) / (1024.0 * 1024.0));
}

BENCHMARK(BM_QueryOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    reportMemory();
    return runWithRatios(argc, argv,
                         {{"BM_GridFill", "BM_QueryOnly", {},
                           "the query side reads every value through QSqlQuery and QVariant, as the fill does"}});
}
