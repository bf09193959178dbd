// The reimbursement voucher print window on generated forms (FormGenerator;
// NORVANE_BENCH_SIZE=full for 200,000 forms with 1,000,000 lines) and a voucher layout
// of 200 detail rows:
// - the window opened for a list of 1,000 forms against one opened for a single form:
//   only the form on view is read, so the list costs no more than its IDs;
// - the page of a form of 200 lines with 10 approval steps filled, against the fill's
//   queries run bare with the sqlite3 C API on the same connection, their values read: the header,
//   the lines, the approval steps and each step's two name look-ups as a step names
//   them (the fill looks each of the route's three departments up once), each
//   statement prepared once as the program keeps its own prepared.
#include "Database.h"
#include "FormGenerator.h"
#include "PaperFontMeasure.h"
#include "PaymentVoucherForms.h"
#include "PaymentVoucherWindow.h"
#include "PaymentVouchers.h"
#include "Prompt.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "Session.h"
#include "Shell.h"
#include "Transaction.h"
#include "VoucherLayoutLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ListedForms = 1000;
constexpr int LargeFormLines = 200;
constexpr int ApprovalSteps = 10;

// A benchmark run asks nothing: any dialog is a fault.
class NoPrompt final : public Prompt {
public:
    void showMessage(const QString &text, const QString &, Icon) override { fail(text); }
    bool askQuestion(const QString &text, const QString &, Icon) override { fail(text); }
    QString saveFileName(const QString &caption, const QString &, const QString &, Overwrite) override { fail(caption); }
    QString openFileName(const QString &caption, const QString &, const QString &) override { fail(caption); }
    bool choosePrinter(QPrinter &) override { fail(QStringLiteral("printer")); }

private:
    [[noreturn]] static void fail(const QString &what)
    {
        std::fprintf(stderr, "unexpected prompt: %s\n", qPrintable(what));
        std::abort();
    }
};

class NoShell final : public Shell {
public:
    bool open(const QString &) override { return false; }
};

// The layout: eight columns, a heading row and 200 detail rows, and a field for every
// keyword the fill writes.
void writeLayout(Database &db)
{
    db.exec(QStringLiteral(R"(INSERT INTO "凭证自定义格式" ("ID", "格式代号", "格式名称", "高", "宽") VALUES (1, 'G1', '付款凭证', 1700, 210))"));
    Database::Statement line = db.prepare(QStringLiteral(
        R"(INSERT INTO "凭证自定义格式线" ("格式ID", "X1", "Y1", "X2", "Y2", "W") VALUES (1, ?, ?, ?, ?, 1))"));
    const double bottom = 40 + 8 * (LargeFormLines + 1);
    for (double x : {10, 49, 69, 99, 119, 139, 159, 179, 199})
        line.exec({x, 40, x, bottom});
    for (int i = 0; i < LargeFormLines + 2; ++i)
        line.exec({10, 40 + 8 * i, 199, 40 + 8 * i});
    Database::Statement field = db.prepare(QStringLiteral(
        R"(INSERT INTO "凭证自定义格式内容" ("格式ID", "内容", "L", "T", "W", "行", "字体", "字号", "粗体"))"
        R"( VALUES (1, ?, ?, ?, 30, 0, '宋体', 10, 0))"));
    const char *keywords[] = {"凭证类型", "凭证日期", "凭证编号", "附件张数", "核算单位", "收/付款方式", "单位(个人)",
                              "摘要",     "科目代码", "科目名称", "借方金额", "贷方金额", "税额",       "合计",
                              "合计(大写)", "审批",   "报销人",   "制单人"};
    int at = 0;
    for (const char *k : keywords) {
        field.exec({QString::fromUtf8(k), 10 + 10 * (at % 18), at < 7 ? 20 : 42});
        ++at;
    }
}

struct Generated {
    Generated()
    {
        if (!db.open())
            std::abort();
        QElapsedTimer timer;
        timer.start();
        const FormGenerator::Generated g = FormGenerator::generate(db, FormGenerator::Size::fromEnvironment());
        firstForm = 1;
        largeForm = g.forms + 1;
        Transaction tx(db);
        writeLayout(db);
        const QString department = db.scalar(QStringLiteral(R"(SELECT "部门代号" FROM "报销单表" WHERE "报销单ID" = 1)")).toString();
        // The route passes through the form's department and two others.
        QStringList route = {department};
        for (Database::Rows rows = db.read(QStringLiteral(R"(SELECT "职能部门编号" FROM "职能部门new" WHERE "职能部门编号" <> ? ORDER BY "职能部门编号")"), {department});
             route.size() < 3 && rows.next();)
            route << rows.text(0);
        const QString account = db.scalar(QStringLiteral(R"(SELECT "科目代号" FROM "财务科目" ORDER BY "科目代号")")).toString();
        db.exec(QStringLiteral(R"(INSERT INTO "报销单表" ("报销单ID", "报销单编号", "部门代号", "报销日期", "付款方式",)"
                               R"( "对方单位名称", "制单人", "报销人", "凭证编号") VALUES (?, 'BX-LARGE', ?, ?, '银行-网上银行',)"
                               R"( '供应商', '制单人', '报销人', 'o-large'))"),
                {largeForm, department, QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
        Database::Statement line = db.prepare(QStringLiteral(
            R"(INSERT INTO "报销单明细" ("报销单ID", "科目代号", "摘要", "金额", "税额") VALUES (?, ?, ?, ?, ?))"));
        for (int n = 0; n < LargeFormLines; ++n)
            line.exec({largeForm, account, QStringLiteral("第%1项费用").arg(n + 1), 100.0 + n, 6.0 + n % 7});
        Database::Statement employee =
            db.prepare(QStringLiteral(R"(INSERT INTO "员工档案" ("工号", "姓名") VALUES (?, ?))"));
        Database::Statement holder = db.prepare(QStringLiteral(
            R"(INSERT INTO "岗位员工new" ("员工代号", "岗位代号", "入岗日期", "离岗日期") VALUES (?, ?, ?, ?))"));
        Database::Statement step = db.prepare(QStringLiteral(
            R"(INSERT INTO "报销单审批" ("报销单ID", "审批环节序号", "审批日期", "部门代号", "岗位代号") VALUES (?, ?, ?, ?, ?))"));
        // Each post changed hands in 2020; the steps name the later holder.
        for (int s = 0; s < ApprovalSteps; ++s) {
            const QString post = QStringLiteral("P%1").arg(s);
            for (int h = 0; h < 2; ++h) {
                const QString number = QStringLiteral("E%1%2").arg(s).arg(h);
                employee.exec({number, QStringLiteral("员工%1").arg(number)});
                holder.exec({number, post, h == 0 ? QDate(2010, 1, 1) : QDate(2020, 7, 1),
                             h == 0 ? QVariant(QDate(2020, 6, 30)) : QVariant(QMetaType(QMetaType::QDate))});
            }
            step.exec({largeForm, s + 1, QDateTime(QDate(2026, 12, 2), QTime(9, s)), route.at(s % 3), post});
        }
        tx.commit();
        std::printf("forms: %lld forms, %lld lines, generated in %.1f s; form %lld has %d lines, %d approvals\n",
                    static_cast<long long>(g.forms), static_cast<long long>(g.lines), timer.elapsed() / 1000.0,
                    static_cast<long long>(largeForm), LargeFormLines, ApprovalSteps);
        if (!session.openConnection(db.target()))
            std::abort();
    }
    QTemporaryDir dir;
    Database db{ConnectionTarget::sqlite(dir.filePath(QStringLiteral("forms.sqlite")))};
    NoPrompt prompt;
    NoShell shell;
    Session session{prompt, shell};
    qint64 firstForm = 0;
    qint64 largeForm = 0;
};

Generated &generated()
{
    static Generated g;
    return g;
}

// The window opened, prepared on its first turn of the event loop, and closed.
void openWindow(benchmark::State &state, const VoucherPrintJob &job)
{
    for (auto _ : state) {
        PaymentVoucherWindow window(generated().session, job);
        window.show();
        QCoreApplication::processEvents();
        window.close();
    }
    state.counters["forms"] = double(job.formIds.size());
}

void BM_OpenListOf1000(benchmark::State &state)
{
    VoucherPrintJob job{VoucherPrintJob::Mode::List, {}};
    for (qint64 id = generated().firstForm; id < generated().firstForm + ListedForms; ++id)
        job.formIds << id;
    openWindow(state, job);
}

void BM_OpenSingleForm(benchmark::State &state)
{
    openWindow(state, {VoucherPrintJob::Mode::Single, {generated().firstForm}});
}

VoucherLayout loadedLayout()
{
    const VoucherLayoutLoader::Result loaded = VoucherLayoutLoader(generated().db).load();
    if (!loaded.layout) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.refusal));
        std::abort();
    }
    return *loaded.layout;
}

void BM_FillLargeForm(benchmark::State &state)
{
    const PaperFontMeasure measure;
    const PaymentVouchers vouchers(generated().db, measure, {VoucherPrintJob::Mode::List, {generated().largeForm}});
    VoucherLayout page = loadedLayout();
    for (auto _ : state) {
        if (!vouchers.fill(page, 1).printable()) {
            state.SkipWithError("the large form does not fit");
            break;
        }
    }
    state.counters["lines"] = LargeFormLines;
}

// The statements of one fill, as the fill sends them (taken once the program's own
// constants are made, not while the benchmark's are).
const PaymentVoucherForms::Statements &fillSql()
{
    static const PaymentVoucherForms::Statements sql = PaymentVoucherForms::statements();
    return sql;
}

struct Lookup {
    QString department, post;
};

QList<Lookup> lookups()
{
    QList<Lookup> out;
    for (Database::Rows rows = generated().db.read(fillSql().approvals, {generated().largeForm}); rows.next();)
        out << Lookup{rows.text(0), rows.text(1)};
    return out;
}

const QVariantList DayParams = {QDateTime(QDate(2026, 12, 3), QTime(0, 0)), QDateTime(QDate(2026, 12, 2), QTime(0, 0))};

void BM_FillLargeFormBare(benchmark::State &state)
{
    Database &db = generated().db;
    const qint64 id = generated().largeForm;
    const QList<Lookup> steps = lookups();
    // Prepared once, as the program keeps its statements prepared.
    RawSqlite::Prepared prepared(RawSqlite::handleOf(db), db);
    const QByteArray header = fillSql().header.toUtf8(), lines = fillSql().lines.toUtf8(),
                     approvals = fillSql().approvals.toUtf8(), department = fillSql().department.toUtf8(),
                     holder = fillSql().holderOnDay.toUtf8();
    std::string error;
    constexpr auto Read = RawSqlite::Values::Read; // the values the window reads
    for (auto _ : state) {
        bool ok = prepared.run(header, {id, id}, error, Read) >= 0 && prepared.run(lines, {id}, error, Read) >= 0
            && prepared.run(approvals, {id}, error, Read) >= 0;
        for (const Lookup &s : steps)
            ok = ok && prepared.run(department, {s.department}, error, Read) >= 0
                && prepared.run(holder, QVariantList{s.post} + DayParams, error, Read) >= 0;
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["lines"] = LargeFormLines;
}

// Each read finds its rows through an index, not by reading its table whole.
void checkPlans()
{
    Database &db = generated().db;
    const qint64 id = generated().largeForm;
    const QStringList header = printedQueryPlan(db, "header", fillSql().header, {id, id});
    const QStringList lines = printedQueryPlan(db, "lines", fillSql().lines, {id});
    const QStringList approvals = printedQueryPlan(db, "approvals", fillSql().approvals, {id});
    const QStringList holder = printedQueryPlan(db, "post holder", fillSql().holderOnDay, QVariantList{"P1"} + DayParams);
    if (scansWhole(header, QStringLiteral("f")) || scansWhole(header, QStringLiteral("l"))
        || scansWhole(header, QStringLiteral("x")) || !searchesByIndex(lines, QStringLiteral("l"), QStringLiteral("报销单ID"))
        || !searchesByIndex(approvals, QStringLiteral("报销单审批"), QStringLiteral("报销单ID"))
        || !searchesByIndex(holder, QStringLiteral("p"), QStringLiteral("岗位代号"))) {
        std::fprintf(stderr, "a voucher query reads a table whole\n");
        std::abort();
    }
}

BENCHMARK(BM_OpenListOf1000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_OpenSingleForm)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_FillLargeForm)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_FillLargeFormBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    checkPlans();
    return runWithRatios(argc, argv,
                         {{"BM_OpenListOf1000", "BM_OpenSingleForm"}, {"BM_FillLargeForm", "BM_FillLargeFormBare"}});
}
