// The receipt voucher print on a voucher of 7,000 lines (1,000 pages) and a layout
// ruled as the demo's: opening it (its lines read, laid out in pages and the first page
// filled into the layout) against its line query sent bare, its values read, with the sqlite3 C API on
// the same connection, and turning to the last page against turning to the second. A
// page turn fills from the pages in memory: the turns run with every statement made to
// fail, so one that read the database would stop the run.
#include "BenchDatabase.h"
#include "PaperFontMeasure.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "ReceiptVoucherLines.h"
#include "ReceiptVoucherPage.h"
#include "Transaction.h"
#include "VoucherLayoutLoader.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr int VoucherId = 1;
constexpr int Lines = 7000;

const QString LineSql = QStringLiteral("SELECT l.\"摘要\", l.\"科目代号\", l.\"科目名称\", l.\"借方金额\", l.\"贷方金额\""
                                       " FROM \"收入凭证明细\" l INNER JOIN \"收入凭证\" v ON l.\"凭证ID\" = v.\"ID\""
                                       " WHERE l.\"凭证ID\" = ? ORDER BY l.\"ID\"");

// The voucher, a second one of as many lines beside it, so that its lines are found
// through the index; and a layout of eight columns and ten rows with every keyword.
void fill(Database &db)
{
    Transaction tx(db);
    auto voucher = db.prepare(QStringLiteral("INSERT INTO \"收入凭证\" (\"ID\", \"凭证编号\") VALUES (?, ?)"));
    auto line = db.prepare(QStringLiteral("INSERT INTO \"收入凭证明细\" (\"凭证ID\", \"摘要\", \"科目代号\", \"科目名称\","
                                          " \"借方金额\", \"贷方金额\") VALUES (?, ?, '5101', '物业服务收入', NULL, ?)"));
    for (int id : {VoucherId, VoucherId + 1}) {
        voucher.exec({id, QStringLiteral("SR-%1").arg(id)});
        for (int n = 1; n <= Lines; ++n)
            line.exec({id, QStringLiteral("第%1户十二月物业服务费").arg(n), 100 + n % 900});
    }
    db.exec(QStringLiteral("INSERT INTO \"凭证自定义格式\" (\"ID\", \"格式代号\", \"格式名称\", \"高\", \"宽\")"
                           " VALUES (1, 'PZ01', '收款凭证', 140, 240)"));
    auto ruled = db.prepare(QStringLiteral("INSERT INTO \"凭证自定义格式线\" (\"格式ID\", \"X1\", \"Y1\", \"X2\", \"Y2\", \"W\")"
                                           " VALUES (1, ?, ?, ?, ?, 1)"));
    for (int k = 0; k < 9; ++k)
        ruled.exec({15 + 25 * k, 40, 15 + 25 * k, 112});
    for (int i = 0; i < 10; ++i)
        ruled.exec({15, 40 + 8 * i, 215, 40 + 8 * i});
    auto field = db.prepare(QStringLiteral("INSERT INTO \"凭证自定义格式内容\" (\"格式ID\", \"内容\", \"L\", \"T\", \"W\", \"行\","
                                           " \"字体\", \"字号\", \"粗体\") VALUES (1, ?, 20, 20, 40, 0, '宋体', 10, 0)"));
    for (const char *key : {"凭证类型", "凭证日期", "凭证编号", "附件张数", "核算单位", "单位(个人)", "制单人", "审批", "摘要",
                            "科目代码", "科目名称", "借方金额", "贷方金额", "合计", "合计(大写)"})
        field.exec({QString::fromUtf8(key)});
    tx.commit();
}

struct Filled {
    std::unique_ptr<BenchDatabase> file = BenchDatabase::open();
    std::optional<VoucherLayout> layout;
    ReceiptVoucherRequest request;
    PaperFontMeasure paper;

    Filled()
    {
        if (!file) {
            std::fprintf(stderr, "cannot open the benchmark file\n");
            std::exit(1);
        }
        fill(file->db);
        layout = VoucherLayoutLoader(file->db).load().layout;
        if (!layout) {
            std::fprintf(stderr, "the layout was refused\n");
            std::exit(1);
        }
        request.voucherId = VoucherId;
        request.number = QStringLiteral("SR-1");
        std::printf("voucher: %d lines, 2 vouchers\n", Lines);
    }
};

Filled &filled()
{
    static Filled f;
    return f;
}

void BM_OpenVoucher(benchmark::State &state)
{
    Filled &f = filled();
    int pages = 0;
    for (auto _ : state) {
        VoucherLayout page = *f.layout;
        const VoucherPages voucher(readReceiptVoucherLines(f.file->db, VoucherId));
        const ReceiptVoucherPage filler(f.request, voucher, f.paper);
        ReceiptVoucherPage::prepare(page, f.request);
        filler.fill(page, 1);
        pages = filler.pageCount();
        benchmark::DoNotOptimize(page);
    }
    state.counters["pages"] = pages;
}

void BM_OpenVoucherBare(benchmark::State &state)
{
    RawSqlite::measureBare(state, filled().file->db, LineSql, {VoucherId}, "rows", RawSqlite::Values::Read);
}

// Turns to `page` over and over, every statement failing meanwhile.
void turnTo(benchmark::State &state, int page)
{
    Filled &f = filled();
    const VoucherPages voucher(readReceiptVoucherLines(f.file->db, VoucherId));
    const ReceiptVoucherPage filler(f.request, voucher, f.paper);
    VoucherLayout layout = *f.layout;
    ReceiptVoucherPage::prepare(layout, f.request);
    filler.fill(layout, 1);
    f.file->db.failStatementForTest(1);
    for (auto _ : state)
        filler.fill(layout, page == 0 ? filler.pageCount() : page);
    f.file->db.failStatementForTest(0);
}

void BM_TurnToSecond(benchmark::State &state)
{
    turnTo(state, 2);
}

void BM_TurnToLast(benchmark::State &state)
{
    turnTo(state, 0);
}

BENCHMARK(BM_OpenVoucher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenVoucherBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnToSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnToLast)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the paper's font is measured
    const QStringList plan = printedQueryPlan(filled().file->db, "voucher lines", LineSql, {VoucherId});
    if (!searchesByIndex(plan, QStringLiteral("l"), QStringLiteral("凭证ID")) || !plan.filter(QStringLiteral("TEMP B-TREE")).isEmpty()) {
        std::fprintf(stderr, "the line query does not seek the voucher's lines by index in their order\n");
        return 1;
    }
    return runWithRatios(argc, argv, {{"BM_OpenVoucher", "BM_OpenVoucherBare"}, {"BM_TurnToLast", "BM_TurnToSecond"}});
}
