// The income voucher audit on a generated company (CompanyGenerator with ten years of
// income vouchers; NORVANE_BENCH_SIZE=full for 5,000,000 receipts): both department
// trees, a voucher shown with its bills, and a rejection, each against its statements
// sent bare with the sqlite3 C API on the same connection, and the invoice lines of a
// bill of one receipt and of a range. A tree is one query, not one per department; a
// rejection finds its voucher and its receipts through indexes, a bill's invoice lines
// through the index on book and receipt number. Every bare read is prepared once and
// reads every value it selects, as the program does.
// Each rejection runs inside a transaction rolled back afterwards, with the timing
// paused, so every run finds the same voucher pending.
#include "Database.h"
#include "GeneratedCompany.h"
#include "IncomeVoucherAudit.h"
#include "InvoiceLines.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {

struct Generated {
    GeneratedCompany company{CompanyGenerator::Size::fromEnvironment()};
    CompanyGenerator::Income income;

    Generated()
    {
        income = CompanyGenerator::generateIncome(company.db);
        std::printf("income: %lld vouchers, %lld lines, %lld bills, %lld invoice lines\n",
                    static_cast<long long>(income.vouchers), static_cast<long long>(income.lines),
                    static_cast<long long>(income.bills), static_cast<long long>(income.invoiceLines));
    }
};

Generated &generated()
{
    static Generated g;
    return g;
}

Database &db()
{
    return generated().company.db;
}

const QString TreeSql = QStringLiteral(
    "SELECT d.\"职能部门编号\", d.\"职能部门名称\", v.\"ID\", v.\"凭证编号\", v.\"金额\", v.\"审批日期\", v.\"审批同意\""
    " FROM (SELECT DISTINCT \"收款部门编号\" AS \"部门\" FROM \"收入凭证\") k"
    " INNER JOIN \"职能部门new\" d ON d.\"职能部门编号\" = k.\"部门\""
    " LEFT JOIN \"收入凭证\" v ON v.\"收款部门编号\" = k.\"部门\" AND %1"
    " ORDER BY d.\"职能部门编号\", v.\"交审日期\" DESC, v.\"ID\" DESC");
const QString PendingSql = TreeSql.arg(QStringLiteral("v.\"审批日期\" IS NULL AND v.\"交审日期\" IS NOT NULL"));
const QString RangeSql =
    TreeSql.arg(QStringLiteral("v.\"交审日期\" >= ? AND v.\"交审日期\" < ? AND v.\"预算转账\" = 0"));

QVariantList rangeParams()
{
    const QDate from = generated().income.lastMonth.addMonths(-1);
    return {QDateTime(from, QTime(0, 0)), QDateTime(from.addMonths(2), QTime(0, 0))};
}

void BM_PendingTree(benchmark::State &state)
{
    IncomeVoucherAudit audit(db());
    qsizetype departments = 0;
    for (auto _ : state)
        departments = audit.pendingTree().size();
    state.counters["departments"] = double(departments);
}

void BM_PendingTreeBare(benchmark::State &state)
{
    RawSqlite::measureBare(state, db(), PendingSql, {}, "rows", RawSqlite::Values::Read);
}

void BM_DateRangeTree(benchmark::State &state)
{
    IncomeVoucherAudit audit(db());
    const QDate from = generated().income.lastMonth.addMonths(-1);
    qsizetype departments = 0;
    for (auto _ : state)
        departments = audit.dateRangeTree(from, from.addMonths(2).addDays(-1)).size();
    state.counters["departments"] = double(departments);
}

void BM_DateRangeTreeBare(benchmark::State &state)
{
    RawSqlite::measureBare(state, db(), RangeSql, rangeParams(), "rows", RawSqlite::Values::Read);
}

void BM_ShowVoucher(benchmark::State &state)
{
    IncomeVoucherAudit audit(db());
    const int id = generated().income.pendingVoucher;
    for (auto _ : state) {
        const auto v = audit.voucher(id);
        const AttachedBills::BillList bills = AttachedBills::layout(audit.bills(id));
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(bills);
    }
}

const QString VoucherSql = QStringLiteral(
    "SELECT v.\"凭证编号\", v.\"凭证日期\", d.\"职能部门名称\", v.\"收款方式\", v.\"交审日期\", v.\"制单人\", v.\"审批日期\","
    " v.\"审批同意\", v.\"转帐\", v.\"作废日期\", v.\"上传日期\", l.\"ID\", l.\"摘要\", l.\"科目代号\", l.\"科目名称\","
    " l.\"借方金额\", l.\"贷方金额\" FROM \"收入凭证\" v"
    " LEFT JOIN \"职能部门new\" d ON d.\"职能部门编号\" = v.\"收款部门编号\""
    " LEFT JOIN \"收入凭证明细\" l ON l.\"凭证ID\" = v.\"ID\" WHERE v.\"ID\" = ? ORDER BY l.\"ID\"");
const QString BillColumns = QStringLiteral(
    "b.\"票据本编号\" AS \"票据本编号\", b.\"ID\", b.\"票据编号\" AS \"票据编号\", b.\"付款人\", b.\"开票日期\" AS \"开票日期\","
    " b.\"开票人\", b.\"收款人\", b.\"收款日期\", i.\"项目\" AS \"项目\"");
// "Contains" as the program writes it for the embedded file.
const QString BillJoin = QStringLiteral(
    " FROM \"收入凭证附件清单\" b INNER JOIN \"票据开票数据\" i ON i.\"入库单编号\" = b.\"票据本编号\" AND ")
    + SqlDialect::sqlite().contains(QStringLiteral("b.\"票据编号\""), QStringLiteral("i.\"票据编号\""))
    + QStringLiteral(" WHERE b.\"凭证ID\" = ? AND ");
const QString IsRange = SqlDialect::sqlite().contains(QStringLiteral("b.\"票据编号\""), QStringLiteral("'-'"));
const QString BillsSql = QStringLiteral("SELECT ") + BillColumns
    + QStringLiteral(", i.\"金额\", i.\"税额\", i.\"摘要\", b.\"金额\", b.\"税额\", i.\"ID\" AS \"行\"") + BillJoin
    + QStringLiteral("NOT ") + IsRange + QStringLiteral(" UNION ALL SELECT DISTINCT ") + BillColumns
    + QStringLiteral(", b.\"金额\", b.\"税额\", NULL, 0, 0, 0") + BillJoin + IsRange
    + QStringLiteral(" ORDER BY \"开票日期\", \"票据本编号\", \"票据编号\", \"行\", \"项目\"");

// The voucher's two reads, each prepared once as the program keeps them, their values read.
void BM_ShowVoucherBare(benchmark::State &state)
{
    const int id = generated().income.pendingVoucher;
    RawSqlite::measureBare(state, db(), {{VoucherSql, {id}}, {BillsSql, {id, id}}}, "rows", RawSqlite::Values::Read);
}

// Runs `reject` once per iteration, rolled back after with the timing paused.
template <class Reject>
void rollingBack(benchmark::State &state, Reject &&reject)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Transaction outer(db());
            state.ResumeTiming();
            if (!reject()) {
                state.SkipWithError("reject failed");
                break;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_Reject(benchmark::State &state)
{
    IncomeVoucherAudit audit(db());
    const VoucherHeader shown = audit.voucher(generated().income.pendingVoucher)->header;
    rollingBack(state, [&] { return !audit.reject(shown); });
}

// The five statements of a rejection: the result written where the voucher is still
// pending, then the four links released.
void BM_RejectBare(benchmark::State &state)
{
    sqlite3 *handle = RawSqlite::handleOf(db());
    const int id = generated().income.pendingVoucher;
    const QString number = db().scalar(QStringLiteral("SELECT \"凭证编号\" FROM \"收入凭证\" WHERE \"ID\" = ?"), {id}).toString();
    std::string error;
    rollingBack(state, [&] {
        if (RawSqlite::stepToEnd(handle, db(),
                                 "UPDATE \"收入凭证\" SET \"审批日期\" = ?, \"审批同意\" = ? WHERE \"ID\" = ?"
                                 " AND \"凭证编号\" = ? AND \"作废日期\" IS NULL AND \"上传日期\" IS NULL"
                                 " AND \"审批日期\" IS NULL AND \"审批同意\" IS NULL",
                                 {QDate::currentDate(), 0, id, number}, error)
            != 0)
            return false;
        for (const char *link : {"收款凭证编号", "退票凭证编号", "内换凭证编号", "税额凭证编号"}) {
            const QString column = SqlDialect::quoted(QString::fromUtf8(link));
            if (RawSqlite::stepToEnd(handle, db(), QStringLiteral("UPDATE \"票据\" SET %1 = NULL WHERE %1 = ?").arg(column).toUtf8(),
                                     {number}, error) < 0)
                return false;
        }
        return true;
    });
}

// The bills the invoice-line reads list: the pending voucher's first bill of one
// receipt, and every receipt of its book that has invoice lines, as one range.
struct LinedBills {
    QString book;
    InvoiceLines::Receipts single;
    InvoiceLines::Receipts range;
};

const LinedBills &linedBills()
{
    static const LinedBills bills = [] {
        QSqlQuery q = db().exec(QStringLiteral("SELECT \"票据本编号\", \"票据编号\" FROM \"收入凭证附件清单\""
                                               " WHERE \"凭证ID\" = ? AND NOT instr(\"票据编号\", '-') > 0 ORDER BY \"ID\""),
                                {generated().income.pendingVoucher});
        q.next();
        LinedBills out;
        out.book = q.value(0).toString();
        out.single = {q.value(1).toString(), {}};
        QSqlQuery span = db().exec(QStringLiteral("SELECT MIN(\"票据编号\"), MAX(\"票据编号\"), COUNT(*) FROM \"票据开票数据\""
                                                  " WHERE \"入库单编号\" = ?"),
                                   {out.book});
        span.next();
        out.range = {span.value(0).toString(), span.value(1).toString()};
        std::printf("invoice lines of book %s: %lld, receipts %s to %s\n", qPrintable(out.book),
                    static_cast<long long>(span.value(2).toLongLong()), qPrintable(out.range.first),
                    qPrintable(out.range.last));
        return out;
    }();
    return bills;
}

const QString SingleLinesSql = QStringLiteral(
    "SELECT \"项目\", \"摘要\", \"单位\", \"数量\", \"单价\", \"金额\", \"税额\", \"科目代号\""
    " FROM \"票据开票数据\" WHERE \"入库单编号\" = ? AND \"票据编号\" = ? ORDER BY \"ID\"");
const QString RangeLinesSql =
    QStringLiteral("SELECT \"项目\", \"摘要\", \"单位\", COUNT(\"ID\"), \"金额\", SUM(\"金额\"), SUM(\"税额\"),"
                   " \"科目代号\" FROM \"票据开票数据\" WHERE \"入库单编号\" = ? AND ")
    + SqlDialect::sqlite().digitsAsNumber(QStringLiteral("\"票据编号\""))
    + QStringLiteral(" BETWEEN ? AND ? GROUP BY \"项目\", \"摘要\", \"单位\", \"金额\", \"科目代号\" ORDER BY MIN(\"ID\")");

QVariantList singleParams()
{
    return {linedBills().book, linedBills().single.first};
}

QVariantList rangeLinesParams()
{
    const LinedBills &bills = linedBills();
    return {bills.book, bills.range.first.toLongLong(), bills.range.last.toLongLong()};
}

void invoiceLinesOf(benchmark::State &state, const InvoiceLines::Receipts &receipts)
{
    IncomeVoucherAudit audit(db());
    qsizetype lines = 0;
    for (auto _ : state)
        lines = audit.invoiceLines(linedBills().book, receipts).size();
    state.counters["lines"] = double(lines);
}

void BM_SingleInvoiceLines(benchmark::State &state)
{
    invoiceLinesOf(state, linedBills().single);
}

void BM_SingleInvoiceLinesBare(benchmark::State &state)
{
    RawSqlite::measureBare(state, db(), SingleLinesSql, singleParams(), "lines", RawSqlite::Values::Read);
}

void BM_RangeInvoiceLines(benchmark::State &state)
{
    invoiceLinesOf(state, linedBills().range);
}

void BM_RangeInvoiceLinesBare(benchmark::State &state)
{
    RawSqlite::measureBare(state, db(), RangeLinesSql, rangeLinesParams(), "lines", RawSqlite::Values::Read);
}

// The reads the rejection depends on find their rows through indexes, never a scan.
bool plansUseIndexes()
{
    bool ok = true;
    for (const char *link : {"收款凭证编号", "退票凭证编号", "内换凭证编号", "税额凭证编号"}) {
        const QString column = QString::fromUtf8(link);
        const QStringList plan = printedQueryPlan(
            db(), link, QStringLiteral("SELECT 1 FROM \"票据\" r WHERE r.%1 = ?").arg(SqlDialect::quoted(column)),
            {QStringLiteral("SR-1")});
        ok = ok && searchesByIndex(plan, QStringLiteral("r"), column);
    }
    const QStringList pending = printedQueryPlan(db(), "pending tree", PendingSql, {});
    const QStringList lines = printedQueryPlan(db(), "voucher", VoucherSql, {1});
    const QStringList bills = printedQueryPlan(db(), "bills", BillsSql, {1, 1});
    // One receipt is sought on both columns of the index; a range on its book, the
    // receipt numbers compared as numbers within it.
    const QString invoices = QStringLiteral("票据开票数据");
    const QString book = QStringLiteral("入库单编号");
    ok = ok
        && searchesByIndex(printedQueryPlan(db(), "single receipt lines", SingleLinesSql, singleParams()), invoices,
                           QStringList{book, QStringLiteral("票据编号")})
        && searchesByIndex(printedQueryPlan(db(), "range lines", RangeLinesSql, rangeLinesParams()), invoices, book);
    return ok && !scansWhole(pending, QStringLiteral("v")) && !scansWhole(lines, QStringLiteral("l"))
        && !scansWhole(bills, QStringLiteral("b"));
}

BENCHMARK(BM_PendingTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PendingTreeBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateRangeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateRangeTreeBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowVoucher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowVoucherBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleInvoiceLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleInvoiceLinesBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeInvoiceLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeInvoiceLinesBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RejectBare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!plansUseIndexes()) {
        std::fprintf(stderr, "an audit read scans a whole table or misses its index\n");
        return 1;
    }
    return runWithRatios(argc, argv,
                         {{"BM_PendingTree", "BM_PendingTreeBare"},
                          {"BM_DateRangeTree", "BM_DateRangeTreeBare"},
                          {"BM_ShowVoucher", "BM_ShowVoucherBare"},
                          {"BM_SingleInvoiceLines", "BM_SingleInvoiceLinesBare"},
                          {"BM_RangeInvoiceLines", "BM_RangeInvoiceLinesBare"},
                          {"BM_Reject", "BM_RejectBare"}});
}
