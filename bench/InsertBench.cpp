// Inserting 100,000 employee rows in one transaction: through Database (prepared once,
// values bound) against the sqlite3 C API doing the same on its own.
#include "Database.h"
#include "RatioReporter.h"
#include "Schema.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

constexpr int Rows = 100000;
const char *const InsertSql = "INSERT INTO \"员工档案\" (\"工号\", \"姓名\", \"帐号密码\", \"离职日期\", \"员工类别\", "
                              "\"身份证号码\") VALUES (?, ?, ?, ?, ?, ?)";

struct Row {
    QString no, name, password, category, idCard;
};

const std::vector<Row> &rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> out;
        out.reserve(Rows);
        for (int i = 0; i < Rows; ++i)
            out.push_back({QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("员工%1").arg(i), QStringLiteral("pw%1").arg(i % 997),
                           i % 3 ? QStringLiteral("正式员工") : QStringLiteral("合同工"),
                           QStringLiteral("3301021990%1").arg(i, 8, 10, QLatin1Char('0'))});
        return out;
    }();
    return all;
}

void BM_DatabaseInsert(benchmark::State &state)
{
    rows();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Database db(ConnectionTarget::sqlite(dir.filePath(QStringLiteral("b.sqlite"))));
        if (!db.open())
            state.SkipWithError("cannot open");
        state.ResumeTiming();
        Transaction tx(db);
        Database::Statement insert = db.prepare(QString::fromUtf8(InsertSql));
        for (const Row &r : rows())
            insert.exec({r.no, r.name, r.password, QVariant(), r.category, r.idCard});
        tx.commit();
    }
}

void bindText(sqlite3_stmt *st, int i, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_bind_text(st, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void BM_RawSqliteInsert(benchmark::State &state)
{
    rows();
    const QByteArray schema = Schema::resourceText(QStringLiteral(":/schema/sqlite.sql")).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3 *db = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("r.sqlite")).toUtf8().constData(), &db);
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, InsertSql, -1, &st, nullptr);
        for (const Row &r : rows()) {
            bindText(st, 1, r.no);
            bindText(st, 2, r.name);
            bindText(st, 3, r.password);
            sqlite3_bind_null(st, 4);
            bindText(st, 5, r.category);
            bindText(st, 6, r.idCard);
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DatabaseInsert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_DatabaseInsert", "BM_RawSqliteInsert"}});
}
