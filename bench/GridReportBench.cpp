// A grid report printed to PDF at 1,000 and at 10,000 rows: the cost should grow with
// the rows alone, so the ratio of the two runs should stay near 10 (per row near 1).
#include "FlexGrid.h"
#include "GridReport.h"
#include "PageSurface.h"
#include "Prompt.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Nothing is asked of a report that fits the paper.
class SilentPrompt final : public Prompt {
public:
    void showMessage(const QString &, const QString &, Icon) override {}
    // Questions are declined and file names come back empty, while choosePrinter accepts the
    // printer as it was set up, so a run never waits for input.
    bool askQuestion(const QString &, const QString &, Icon) override { return false; }
    QString saveFileName(const QString &, const QString &, const QString &, Overwrite) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &) override { return true; }
};

// The grid and its data are built once, outside the timed loop; each iteration pays for a new
// printer, surface and report, and writes to the same file name.
void printReport(benchmark::State &state, int rows)
{
    FlexGrid grid;
    grid.setFormatString(QStringLiteral("序号  |<部门名称            |<报销人    |>金额        |<摘要                |"));
    grid.setKeyColumn(5);
    // Column 1 holds i / 4, so its texts repeat in runs for merging: rows 1 to 3 share one
    // department, rows 4 to 7 the next.
    grid.setMergeCol(1, true);
    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data << QStringList{QString::number(i), QStringLiteral("财务部%1").arg(i / 4), QStringLiteral("张三%1").arg(i),
                            QStringLiteral("%1.50").arg(i * 10), QStringLiteral("差旅费报销"), QString::number(i)};
    grid.setRows(data);
    QTemporaryDir dir;
    SilentPrompt prompt;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
        PrinterSurface surface(printer);
        GridReport report(grid, QStringLiteral("滨江物业总公司"), QStringLiteral("报销支付清单"), {}, true, 1);
        // The order matters: render runs only when prepare has succeeded.
        if (!report.prepare(surface, prompt) || !report.render(surface))
            state.SkipWithError("report not printed");
    }
    state.counters["rows"] = rows;
    // The rate is rows times iterations over time, and inverting it gives seconds per row: 5 runs
    // of 1,000 rows in 0.5 s give 0.0001.
    state.counters["time_per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GridReport1k(benchmark::State &state)
{
    printReport(state, 1000);
}

void BM_GridReport10k(benchmark::State &state)
{
    printReport(state, 10000);
}

BENCHMARK(BM_GridReport1k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GridReport10k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("linear growth: the ratio below is 10 rows-for-rows; time_per_row compares the runs per row\n");
    return runWithRatios(argc, argv, {{"BM_GridReport10k", "BM_GridReport1k"}});
}
