// The voucher list of the upload window on a generated company (CompanyGenerator with
// ten years of income vouchers and the accounting program's mappings;
// NORVANE_BENCH_SIZE=full for the large one): the list of one month over all departments
// against the statements it sends run bare with the sqlite3 C API on the same
// connection, each prepared once, every selected value read; and the
// workbook of 100,000 entries against libxlsxwriter writing the same cells and formats.
// The selection finds a department's vouchers through the index on department and
// submission time, their lines and mappings through indexes.
#include "Database.h"
#include "GeneratedCompany.h"
#include "IncomeVoucherConversion.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "VoucherWorkbook.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

namespace L = VoucherImportLayout;

// The generated company together with what the benchmarks ask of it. The company member is built
// before the constructor body runs, so the body can add the income vouchers and the mappings to a
// finished database and then read the departments back.
struct Generated {
    GeneratedCompany company{CompanyGenerator::Size::fromEnvironment()};
    CompanyGenerator::Income income;
    QList<IncomeVoucherConversion::Department> departments;

    Generated()
    {
        income = CompanyGenerator::generateIncome(company.db);
        CompanyGenerator::generateVoucherMappings(company.db);
        QSqlQuery q = company.db.exec(
            QStringLiteral("SELECT \"职能部门编号\", \"职能部门名称\" FROM \"职能部门new\" ORDER BY \"职能部门编号\""));
        while (q.next())
            departments.append({q.value(0).toString(), q.value(1).toString()});
        std::printf("income: %lld vouchers, %lld lines; %lld departments\n", static_cast<long long>(income.vouchers),
                    static_cast<long long>(income.lines), static_cast<long long>(departments.size()));
    }
};

Generated &generated()
{
    // Built on the first call, which comes from the plan check in main, so generating the company
    // falls outside the measured loops. Later calls share the one database.
    static Generated g;
    return g;
}

Database &db()
{
    return generated().company.db;
}

// The month before the pending one: audited vouchers, none uploaded.
IncomeVoucherConversion::Range listedMonth()
{
    // The range is a whole calendar month when lastMonth is a first day: 2026-12-01 gives
    // 2026-11-01 to 2026-11-30 and the period 202611. Any later day would shift both ends.
    const QDate month = generated().income.lastMonth.addMonths(-1);
    return {month, month.addMonths(1).addDays(-1), month.toString(QStringLiteral("yyyyMM"))};
}

// The statements a run of the list sends, as it sends them: the mappings and the values
// of auxiliary item 2, read whole, then the lines of all departments in one statement.
const QString LinesSql = QStringLiteral(
    "SELECT v.\"收款部门编号\", v.\"ID\", v.\"凭证编号\", v.\"凭证日期\", v.\"交审日期\", v.\"收款方式\","
    " l.\"科目代号\", l.\"摘要\", l.\"贷方金额\""
    " FROM \"收入凭证\" v"
    " JOIN \"收入凭证明细\" l ON v.\"ID\" = l.\"凭证ID\""
    " JOIN \"财务部门第三方软件对照表\" m ON v.\"收款部门编号\" = m.\"MIS部门代号\""
    " JOIN \"财务部门对应第三方收款类型\" r ON v.\"收款方式\" = r.\"收款方式\""
    " JOIN \"设置管理处\" o ON v.\"收款部门编号\" = o.\"对应部门代号\""
    " WHERE v.\"转帐\" = 0 AND v.\"交审日期\" IS NOT NULL AND v.\"审批同意\" = 1"
    " AND v.\"作废日期\" IS NULL AND v.\"上传日期\" IS NULL"
    " AND v.\"收款部门编号\" IN (%1) AND v.\"交审日期\" >= ? AND v.\"交审日期\" < ?"
    " ORDER BY v.\"收款部门编号\", m.\"对应公司代码\", v.\"凭证日期\", v.\"交审日期\", v.\"ID\", l.\"ID\"");

RawSqlite::Statement linesStatement()
{
    const IncomeVoucherConversion::Range r = listedMonth();
    QVariantList params;
    for (const IncomeVoucherConversion::Department &d : generated().departments)
        params << d.code;
    // One mark for each department, put in place of %1: three departments give "?, ?, ?". The
    // parameters have to follow the marks from left to right, so the codes come first and the two
    // time bounds after them.
    const QString marks = QStringList(params.size(), QStringLiteral("?")).join(u", ");
    // The upper bound is midnight after the last day and is compared with <, so a voucher
    // submitted on 30 November at 23:59 is still inside a range that ends on that day.
    params << QDateTime(r.from, QTime(0, 0)) << QDateTime(r.to.addDays(1), QTime(0, 0));
    return {LinesSql.arg(marks), params};
}

QList<RawSqlite::Statement> listStatements()
{
    return {{QStringLiteral("SELECT \"MIS部门代号\", \"对应部门代号\", \"对应部门名称\", \"对应公司代码\""
                            " FROM \"财务部门第三方软件对照表\""), {}},
            {QStringLiteral("SELECT \"对应部门代号\", \"gyd_dh\" FROM \"设置管理处\""), {}},
            {QStringLiteral("SELECT \"收款方式\", \"对应凭证类型\", \"借方科目\" FROM \"财务部门对应第三方收款类型\""), {}},
            {QStringLiteral("SELECT DISTINCT \"核算项目2\" FROM \"财务部门对应第三方核算项目\" WHERE \"核算项目2\" IS NOT NULL"), {}},
            {QStringLiteral("SELECT \"核算项目2\", \"编码2\", \"名称2\", \"对应公司代码\", \"方向\""
                            " FROM \"财务部门对应第三方核算项目2详细\" ORDER BY \"ID\""), {}},
            linesStatement()};
}

void BM_ListMonth(benchmark::State &state)
{
    // Constructed before the loop, so the timing covers the run alone. The counter keeps the
    // number of entries of the last run.
    IncomeVoucherConversion conversion(db());
    qsizetype entries = 0;
    for (auto _ : state)
        entries = conversion.run(generated().departments, listedMonth()).entries.size();
    state.counters["entries"] = double(entries);
}

void BM_ListMonthBare(benchmark::State &state)
{
    RawSqlite::measureBare(state, db(), listStatements(), "rows", RawSqlite::Values::Read);
}

constexpr int ExportedEntries = 100000;

// The voucher grid of 100,000 entries: vouchers of one debit and four credit lines.
const VoucherWorkbook::GridCopy &exportGrid()
{
    // Built once by the lambda and then shared, so both export benchmarks write the same strings.
    // Each of them asks for the grid before its loop, which keeps the building out of the timing.
    static const VoucherWorkbook::GridCopy grid = [] {
        VoucherWorkbook::GridCopy g;
        g.headings = L::headings();
        for (int c = 0; c < L::ColumnCount; ++c)
            g.widthsTwips << (c >= L::Spare ? 0 : 1200 + 30 * (c % 7));
        g.rows.reserve(ExportedEntries);
        for (int i = 0; i < ExportedEntries; ++i) {
            // Five rows make a voucher: i = 0 to 4 is voucher 1 with entries 1 to 5, and i = 5
            // opens voucher 2. The whole grid holds 20,000 vouchers.
            const int voucher = i / 5 + 1, entry = i % 5 + 1;
            const bool debit = entry == 1;
            // The debit equals the sum of the four credits: voucher 1 has 401.00 against four
            // times 100.25. The remainder is divided by 4.0 and not by 4, because integer division
            // would drop the quarters and unbalance the voucher.
            const QString amount = QString::number(debit ? 400 + voucher % 97 : 100 + voucher % 97 / 4.0, 'f', 2);
            QStringList v(L::ColumnCount);
            v[L::RowNumber] = QString::number(i + 1);
            v[L::Company] = QStringLiteral("C1");
            v[L::BusinessDate] = v[L::AuxDate] = QStringLiteral("2026-11-%1").arg(voucher % 28 + 1, 2, 10, QChar(u'0'));
            v[L::Period] = QStringLiteral("11");
            v[L::VoucherType] = QStringLiteral("现收");
            v[L::VoucherNumber] = QStringLiteral("%1").arg(voucher, 4, 10, QChar(u'0'));
            v[L::EntryNumber] = QString::number(entry);
            v[L::Summary] = v[L::AuxSummary] = debit ? QStringLiteral("部门01收费") : QStringLiteral("部门01收物业服务费");
            v[L::Account] = debit ? QStringLiteral("1001") : QStringLiteral("5101");
            v[L::Currency] = QStringLiteral("BB01");
            v[L::ExchangeRate] = QStringLiteral("1");
            v[L::Direction] = debit ? QStringLiteral("1") : QStringLiteral("0");
            v[L::OriginalAmount] = amount;
            // Just one of the two amount columns is filled; the other stays an empty string, not a
            // zero.
            v[debit ? L::Debit : L::Credit] = amount;
            v[L::Quantity] = v[L::UnitPrice] = QStringLiteral("0");
            v[L::AttachmentCount] = QStringLiteral("1");
            v[L::PostedFlag] = QStringLiteral("FALSE");
            // Reads the voucher number back from the row, so it must come after that cell is set:
            // voucher 1 gets 10-20261105-现收0001.
            v[L::Reference] = QStringLiteral("10-20261105-现收") + v[L::VoucherNumber];
            v[L::CashFlowMark] = QStringLiteral("6");
            v[L::Item1Category] = QStringLiteral("项目核算");
            v[L::Item1Code] = QStringLiteral("BM01");
            v[L::Item1Name] = QStringLiteral("部门01");
            v[L::SourceId] = QString::number(voucher);
            g.rows << v;
        }
        return g;
    }();
    return grid;
}

VoucherWorkbook::GridCopy cashFlowGrid()
{
    VoucherWorkbook::GridCopy g;
    g.headings = CashFlowImportLayout::headings();
    for (int c = 0; c < CashFlowImportLayout::ColumnCount; ++c)
        g.widthsTwips << 1100;
    return g;
}

void BM_ExportVouchers(benchmark::State &state)
{
    const VoucherWorkbook::GridCopy &grid = exportGrid();
    const VoucherWorkbook::GridCopy flows = cashFlowGrid();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vouchers.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        // Turning the grids into sheets is part of an export, so it is timed. Workbook::write gets
        // pointers, so both sheets have to live until it returns.
        const WorkbookSheet vouchers = VoucherWorkbook::voucherSheet(grid);
        const WorkbookSheet cashFlow = VoucherWorkbook::cashFlowSheet(flows);
        if (!Workbook::write(path, {&vouchers, &cashFlow}))
            state.SkipWithError("write failed");
    }
}

bool isAmount(int c)
{
    return c == L::OriginalAmount || c == L::Debit || c == L::Credit;
}

// These columns are written as numbers without a number format of their own. Amounts are kept
// apart in isAmount because they also get two decimals and right alignment.
bool isCount(int c)
{
    return c == L::Period || c == L::EntryNumber || c == L::ExchangeRate || c == L::Direction || c == L::Quantity
        || c == L::UnitPrice || c == L::AttachmentCount || c == L::CashFlowMark;
}

bool isCentred(int c)
{
    return c == L::EntryNumber || c == L::ExchangeRate || c == L::Direction || c == L::CashFlowMark;
}

// The same cells: amounts and counts as numbers, everything else as strings; the
// heading filled, bold and centred, the block in 微软雅黑 9 with borders, the widths.
void BM_ExportXlsxwriter(benchmark::State &state)
{
    const VoucherWorkbook::GridCopy &grid = exportGrid();
    // libxlsxwriter takes UTF-8, so the cells are converted before the loop and the baseline is
    // timed without that conversion.
    std::vector<std::vector<QByteArray>> utf8;
    utf8.reserve(size_t(grid.rows.size()));
    for (const QStringList &r : grid.rows) {
        utf8.emplace_back();
        for (const QString &cell : r)
            utf8.back().push_back(cell.toUtf8());
    }
    const QStringList flowHeadings = CashFlowImportLayout::headings();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("baseline.xlsx")));
    for (auto _ : state) {
        lxw_workbook *book = workbook_new(path.constData());
        // Makes a new format at each call, so the changes made to amount and centred below leave
        // plain as it is. The workbook owns its formats and frees them on closing, which is why
        // they are made again in every iteration.
        const auto format = [&](bool heading) {
            lxw_format *f = workbook_add_format(book);
            format_set_font_name(f, "微软雅黑");
            format_set_font_size(f, 9);
            format_set_border(f, LXW_BORDER_THIN);
            if (heading) {
                format_set_bold(f);
                format_set_align(f, LXW_ALIGN_CENTER);
                format_set_bg_color(f, 0xC0C0FF);
            }
            return f;
        };
        lxw_format *heading = format(true);
        lxw_format *plain = format(false);
        lxw_format *amount = format(false);
        format_set_num_format(amount, "#0.00");
        format_set_align(amount, LXW_ALIGN_RIGHT);
        lxw_format *centred = format(false);
        format_set_align(centred, LXW_ALIGN_CENTER);

        lxw_worksheet *sheet = workbook_add_worksheet(book, "凭证");
        // Grid column 0 is not exported; grid column c lands in sheet column c - 1. A width of
        // 1200 twips becomes about 10.9 characters.
        for (int c = 1; c <= L::LastVisibleColumn; ++c) {
            worksheet_write_string(sheet, 0, lxw_col_t(c - 1), grid.headings[c].toUtf8().constData(), heading);
            worksheet_set_column(sheet, lxw_col_t(c - 1), lxw_col_t(c - 1), grid.widthsTwips[c] / 110.0, nullptr);
        }
        for (size_t r = 0; r < utf8.size(); ++r) {
            for (int c = 1; c <= L::LastVisibleColumn; ++c) {
                const QByteArray &text = utf8[r][size_t(c)];
                lxw_format *f = isAmount(c) ? amount : isCentred(c) ? centred : plain;
                if (text.isEmpty())
                    worksheet_write_blank(sheet, lxw_row_t(r + 1), lxw_col_t(c - 1), f);
                else if (isAmount(c) || isCount(c))
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c - 1), text.toDouble(), f);
                else
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c - 1), text.constData(), f);
            }
        }
        lxw_worksheet *flows = workbook_add_worksheet(book, "现金流量");
        for (int c = 0; c < flowHeadings.size(); ++c) {
            worksheet_write_string(flows, 0, lxw_col_t(c), flowHeadings[c].toUtf8().constData(), heading);
            // The width of 10 is 1100 / 110, the twips of cashFlowGrid on the scale used for the
            // voucher sheet.
            worksheet_set_column(flows, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
        }
        // libxlsxwriter assembles and writes the file on closing, so this call belongs inside the
        // timed loop, and failures of the writing show up here.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("libxlsxwriter failed");
    }
}

// The selection, as the list sends it for all departments at once, finds its vouchers
// through the department and submission index and reads no whole table of vouchers,
// lines or mappings.
bool planUsesIndexes()
{
    const RawSqlite::Statement lines = linesStatement();
    const QStringList plan = printedQueryPlan(db(), "voucher selection", lines.sql, lines.params);
    // SQLite names the range bound in the plan line of v. Without this test a plan that uses only
    // the department part of the index would pass, although it reads a department's vouchers of
    // all submission dates.
    const bool submissionRange = plan.filter(QStringLiteral("SEARCH v ")).join(u' ').contains(QStringLiteral("交审日期>?"));
    // A scan of r is accepted: that table is keyed by payment method and holds a single generated
    // row.
    return searchesByIndex(plan, QStringLiteral("v"), QStringLiteral("收款部门编号")) && submissionRange
        && !scansWhole(plan, QStringLiteral("l")) && !scansWhole(plan, QStringLiteral("m"))
        && !scansWhole(plan, QStringLiteral("o"));
}

BENCHMARK(BM_ListMonth)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_ListMonthBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_ExportVouchers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportXlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A plan that fails the check ends the program with 1 before any benchmark runs, so no ratio
    // is reported for it.
    if (!planUsesIndexes()) {
        std::fprintf(stderr, "the voucher selection scans a whole table or misses its index\n");
        return 1;
    }
    return runWithRatios(argc, argv,
                         {{"BM_ListMonth", "BM_ListMonthBare"}, {"BM_ExportVouchers", "BM_ExportXlsxwriter"}});
}
