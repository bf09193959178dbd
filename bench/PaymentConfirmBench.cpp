// The payment confirmation of 1,000 ticked cash forms on generated forms (FormGenerator;
// NORVANE_BENCH_SIZE=full for 200,000 forms with 1,000,000 lines), against the same
// statements stepped bare with the sqlite3 C API on the same connection, kept prepared
// where the program keeps them: what the confirmation costs on top of its writes. Each
// run is rolled back afterwards, with the timing paused, so every run pays the same
// forms.
#include "Database.h"
#include "FormGenerator.h"
#include "PaymentConfirmation.h"
#include "PaymentLists.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "RolledBackRuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Ticked = 1000;

struct GeneratedForms {
    GeneratedForms()
    {
        if (!db.open())
            std::abort();
        QElapsedTimer timer;
        timer.start();
        const FormGenerator::Generated g = FormGenerator::generate(db, FormGenerator::Size::fromEnvironment());
        std::printf("forms: %lld forms, %lld lines, generated in %.1f s\n", static_cast<long long>(g.forms),
                    static_cast<long long>(g.lines), timer.elapsed() / 1000.0);
    }
    QTemporaryDir dir;
    Database db{ConnectionTarget::sqlite(dir.filePath(QStringLiteral("forms.sqlite")))};
};

Database &database()
{
    static GeneratedForms g;
    return g.db;
}

// The first 1,000 payable numbered cash forms, as the cash list gives them.
PaymentConfirmation::Input input()
{
    const PaymentLists::Loaded listed =
        PaymentLists::load(database(), {PaymentMethod::Cash, std::nullopt, QDate(2026, 12, 27)});
    PaymentConfirmation::Input in{PaymentMethod::Cash, QDateTime(QDate(2026, 12, 20), QTime(9, 30)),
                                  QDateTime(QDate(2026, 12, 27), QTime(15, 0)), QStringLiteral("李明"), {}};
    for (const PayableForm &f : listed.forms) {
        if (in.forms.size() == Ticked)
            break;
        if (!f.voucherNumber.isEmpty())
            in.forms << f;
    }
    return in;
}

// Runs `write` once per iteration on the same ticked forms, rolled back after.
template <class Write>
void onTickedForms(benchmark::State &state, Write &&write)
{
    const PaymentConfirmation::Input in = input();
    if (in.forms.size() != Ticked) {
        state.SkipWithError("too few payable forms");
        return;
    }
    timeRolledBack(state, database(), [&](Database &) { return in; }, write);
    state.counters["forms"] = Ticked;
}

void BM_ConfirmPayment(benchmark::State &state)
{
    onTickedForms(state, [](Database &db, const PaymentConfirmation::Input &in) {
        return PaymentConfirmation::confirm(db, in).lines == Ticked;
    });
}

// The confirmation's statements with the same values: the number's two reads, the
// head, the lines, and per batch the contract, payment and allocation updates. Those the
// program keeps prepared between confirmations are prepared once; the head is prepared
// afresh, as there.
void BM_ConfirmPaymentBare(benchmark::State &state)
{
    Database &db = database();
    sqlite3 *handle = RawSqlite::handleOf(db);
    RawSqlite::Prepared prepared(handle, db);
    onTickedForms(state, [&](Database &, const PaymentConfirmation::Input &in) {
        std::string error;
        const auto run = [&](const QString &sql, const QVariantList &params) {
            return prepared.run(sql.toUtf8(), params, error) >= 0;
        };
        const QString number = QStringLiteral("现金-2026-00001");
        const QVariant today = in.now.date();
        const QVariant none(QMetaType(QMetaType::QString));
        Money amount;
        for (const PayableForm &f : in.forms)
            amount += f.total();
        bool ok = run(QStringLiteral(R"(SELECT MAX("流水号") FROM "报销支付确认单" WHERE "支付方式" = ? AND "支付日期" >= ?)"
                                     R"( AND "支付日期" < ?)"),
                      {QStringLiteral("现金"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                       QDateTime(QDate(2027, 1, 1), QTime(0, 0))})
            && run(QStringLiteral(R"(SELECT COUNT(*) FROM "报销支付确认单" WHERE upper(rtrim("报销支付单编号")) = upper(rtrim(?)))"),
                   {number})
            && RawSqlite::stepToEnd(
                   handle, db,
                   QStringLiteral(R"(INSERT INTO "报销支付确认单" ("报销支付单编号", "流水号", "支付日期", "确认人", "支付方式", "金额"))"
                                  R"( VALUES (?, 1, ?, ?, ?, ?))")
                       .toUtf8(),
                   {number, in.paymentDate, in.operatorName, QStringLiteral("现金"), amount.toSqlText()}, error)
                >= 0;
        sqlite3_stmt *line = prepared.statement(
            QStringLiteral(R"(INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "单位", "金额"))"
                           R"( VALUES (?, ?, ?, ?, ?, ?, ?))")
                .toUtf8(),
            error);
        ok = ok && line;
        for (const PayableForm &f : in.forms) {
            if (!ok)
                break;
            const QVariantList values{number, f.voucherNumber, f.cardBank, f.cardNumber, f.claimant, none,
                                      f.total().toSqlText()};
            ok = prepared.run(line, values, error) >= 0;
        }
        const SqlFragment payable = ReimbursementForm::payableCondition();
        const QString set = QStringLiteral(R"(UPDATE "报销单表" SET "报销支付单编号" = ?, "财务支付确认日期" = ? WHERE )");
        for (qsizetype from = 0; ok && from < in.forms.size(); from += PaymentConfirmation::BatchSize) {
            QVariantList ids, contracts;
            for (const PayableForm &f : in.forms.mid(from, PaymentConfirmation::BatchSize)) {
                ids << f.id;
                if (f.type == QString::fromUtf16(ReimbursementForm::ContractPayment))
                    contracts << f.number;
            }
            const SqlFragment ofForms = SqlFragment::in(QStringLiteral(R"("报销单ID")"), ids);
            const SqlFragment sources = SqlFragment::in(QStringLiteral(R"(a."报销单ID")"), ids);
            const SqlFragment ofContracts = SqlFragment::in(QStringLiteral(R"("凭证编号")"), contracts);
            ok = (contracts.isEmpty()
                  || run(QStringLiteral(R"(UPDATE "合同付款记录" SET "支付确认单编号" = ? WHERE )") + ofContracts.sql,
                         QVariantList{number} + ofContracts.params))
                && run(set + payable.sql + QStringLiteral(" AND ") + ofForms.sql,
                       QVariantList{number, today} + payable.params + ofForms.params)
                && run(set
                           + QStringLiteral(R"("报销单编号" IN (SELECT d."报销单编号" FROM "分摊单表" a INNER JOIN)"
                                            R"( "分摊单明细表" d ON a."分摊单编号" = d."分摊单编号" WHERE )")
                           + sources.sql + u')',
                       QVariantList{number, today} + sources.params);
        }
        return ok;
    });
}

BENCHMARK(BM_ConfirmPayment)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_ConfirmPaymentBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_ConfirmPayment", "BM_ConfirmPaymentBare"}});
}
