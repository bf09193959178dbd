// The payment window's lists (PaymentLists::load) on a large generated set of forms:
// 200,000 reimbursement forms with 1,000,000 lines in five departments, one form in
// ten still to pay. The cash list of one department and of all departments, each
// against its own statement prepared, bound and stepped to its end with the sqlite3 C
// API on the same connection, no value read. Before measuring, the plan is printed and
// checked: every reading of the lines seeks the listed form's own lines through
// IX_报销单明细_单, so the cost follows the listed forms, not the million lines.
#include "BenchDatabase.h"
#include "PaymentLists.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int Forms = 200000;
constexpr int LinesPerForm = 5;

// Generated in a few statements: departments 01 to 05, forms spread over them and the
// three methods, claimed through 2026, every tenth one unpaid.
void generate(Database &db)
{
    db.exec(QStringLiteral(R"(INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "显示协调位置"))"
                           R"( VALUES ('01', '总公司', 1), ('02', '一处', 2), ('03', '二处', 3), ('04', '三处', 4),)"
                           R"( ('05', '四处', 5))"));
    db.exec(QStringLiteral(
                R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?))"
                R"( INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "报销人", "报销日期",)"
                R"( "审批日期", "审批通过", "付款方式", "出纳退回", "凭证编号", "财务支付确认日期"))"
                R"( SELECT i, 'BX' || i, '日常报销', '0' || (1 + (i / 10) % 5), '报销人' || (i % 97),)"
                R"( date('2026-01-01', '+' || (i % 360) || ' days'), date('2026-01-02', '+' || (i % 360) || ' days'),)"
                R"( 1, CASE i % 3 WHEN 0 THEN '现金' WHEN 1 THEN '银行--支票' ELSE '银行-网上银行' END, 0,)"
                R"( 'o' || i, CASE WHEN i % 10 = 0 THEN NULL ELSE '2026-12-01' END FROM n)"),
            {Forms});
    db.exec(QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?))"
                           R"( INSERT INTO "报销单明细" ("报销单ID", "科目代号", "摘要", "金额", "税额"))"
                           R"( SELECT 1 + i / ?, '6601', '第' || (i % ?) || '行', 100 + i % 1000, i % 13 FROM n)"),
            {Forms * LinesPerForm - 1, LinesPerForm, LinesPerForm});
    db.exec(QStringLiteral("ANALYZE"));
}

std::unique_ptr<BenchDatabase> &file()
{
    static std::unique_ptr<BenchDatabase> f = [] {
        std::unique_ptr<BenchDatabase> made = BenchDatabase::open();
        if (made)
            generate(made->db);
        return made;
    }();
    return f;
}

PaymentLists::Filter filter(bool oneDepartment)
{
    PaymentLists::Filter f{PaymentMethod::Cash, std::nullopt, QDate(2026, 12, 27)};
    if (oneDepartment)
        f.departmentCode = QStringLiteral("03");
    return f;
}

void measureList(benchmark::State &state, bool oneDepartment)
{
    PaymentLists::Loaded loaded;
    for (auto _ : state)
        loaded = PaymentLists::load(file()->db, filter(oneDepartment));
    state.counters["forms"] = static_cast<double>(loaded.forms.size());
}

void measureBare(benchmark::State &state, bool oneDepartment)
{
    const SqlFragment query = PaymentLists::listQuery(filter(oneDepartment));
    RawSqlite::measureBare(state, file()->db, query.sql, query.params, "forms");
}

void BM_PaymentListOneDepartment(benchmark::State &state) { measureList(state, true); }
void BM_PaymentListOneDepartmentBare(benchmark::State &state) { measureBare(state, true); }
void BM_PaymentListAllDepartments(benchmark::State &state) { measureList(state, false); }
void BM_PaymentListAllDepartmentsBare(benchmark::State &state) { measureBare(state, false); }

BENCHMARK(BM_PaymentListOneDepartment)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_PaymentListOneDepartmentBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_PaymentListAllDepartments)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_PaymentListAllDepartmentsBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);

// The plans, printed; false when one of them walks the lines.
bool plansSeekTheFormsLines()
{
    for (bool one : {true, false}) {
        const SqlFragment query = PaymentLists::listQuery(filter(one));
        const QStringList plan = printedQueryPlan(file()->db, one ? "plan of one department's cash list"
                                                                  : "plan of every department's cash list",
                                                  query.sql, query.params);
        for (const char *alias : {"f", "m", "a", "t"})
            if (scansWhole(plan, QString::fromUtf8(alias)))
                return false;
        for (const char *alias : {"m", "a", "t"})
            if (!searchesByIndex(plan, QString::fromUtf8(alias), QStringLiteral("报销单ID")))
                return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!file()) {
        std::fprintf(stderr, "cannot open the benchmark file\n");
        return 1;
    }
    if (!plansSeekTheFormsLines()) {
        std::fprintf(stderr, "the payment list reads the lines without their index\n");
        return 1;
    }
    return runWithRatios(argc, argv,
                         {{"BM_PaymentListOneDepartment", "BM_PaymentListOneDepartmentBare"},
                          {"BM_PaymentListAllDepartments", "BM_PaymentListAllDepartmentsBare"}});
}
