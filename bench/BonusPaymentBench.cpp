// The bonus payment on generated sheets (BonusGenerator: 50 ticked sheets, 100,000
// lines of 20,000 employees): the payment list (BonusPayment::paymentList, the grouped
// query and one query for the cards of the whole list) against the grouped query
// stepped bare; the confirmation of its 20,000 rows against the same inserts and
// updates through prepared statements of the sqlite3 C API on the same connection,
// each run rolled back with the timing paused; and 详细清单 of 100,000 rows through
// Workbook against libxlsxwriter writing the same cells and formats.
#include "BenchDatabase.h"
#include "BonusConfirmation.h"
#include "BonusGenerator.h"
#include "BonusPayment.h"
#include "BonusWorkbooks.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "RolledBackRuns.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// Data rows only; detailRows() puts a heading row before them.
constexpr int DetailRows = 100000;

// The order of the members matters: sheets is initialised from file, so file has to be declared
// first. When the file cannot be opened, sheets stays empty and main stops before any benchmark
// uses it.
struct Generated {
    std::unique_ptr<BenchDatabase> file = BenchDatabase::open();
    QStringList sheets = file ? BonusGenerator::generate(file->db) : QStringList();
};

Generated &generated()
{
    // Built at the first call, which main makes after creating the QCoreApplication, and then
    // shared by the benchmarks. They all work on this one connection, so a run that writes has to
    // be rolled back.
    static Generated g;
    return g;
}

const QList<BonusListRow> &listRows()
{
    // Queried once and kept, so that the confirmations get their rows without the list query being
    // timed with them.
    static const QList<BonusListRow> rows = BonusPayment(generated().file->db).paymentList(generated().sheets);
    return rows;
}

void BM_BonusList(benchmark::State &state)
{
    QList<BonusListRow> rows;
    // Both the query and the building of the row objects are timed, while the baseline below only
    // steps the statement.
    for (auto _ : state)
        rows = BonusPayment(generated().file->db).paymentList(generated().sheets);
    state.counters["rows"] = static_cast<double>(rows.size());
}

void BM_BonusListBare(benchmark::State &state)
{
    const SqlFragment query = BonusPayment::listQueries(generated().sheets).first(); // 50 sheets: one run
    RawSqlite::measureBare(state, generated().file->db, query.sql, query.params, "rows");
}

// One input for both confirmations, so that they write the same values. Filling it may run the
// list query, so it is called before the timed loop starts.
BonusConfirmation::Input confirmation()
{
    BonusConfirmation::Input in;
    in.method = BonusConfirmation::cashMethod();
    in.paymentDate = QDate(2026, 12, 20);
    in.today = QDate(2026, 12, 27);
    in.handler = QStringLiteral("陈静");
    in.sheets = generated().sheets;
    in.rows = listRows();
    return in;
}

// Runs `write` once per iteration, rolled back after with the timing paused.
template <class Write>
void rolledBack(benchmark::State &state, Write &&write)
{
    Database &db = generated().file->db;
    const BonusConfirmation::Input in = confirmation();
    // The input is copied from the one built above for the callback, not queried again. The
    // rollback returns the sheets to unpaid, without which a second run would find nothing left to
    // confirm.
    timeRolledBack(state, db, [&in](Database &) { return in; }, write);
    state.counters["rows"] = static_cast<double>(in.rows.size());
}

void BM_BonusConfirm(benchmark::State &state)
{
    // An empty number counts as a failed run.
    rolledBack(state, [](Database &db, const BonusConfirmation::Input &in) {
        return !BonusConfirmation::confirm(db, in).number.isEmpty();
    });
}

// The confirmation's statements with the same values: the number's two reads, the
// issue, per sheet its row and its update, the lines. Those the program keeps prepared
// between confirmations are prepared once; the issue is prepared afresh, as there.
void BM_BonusConfirmBare(benchmark::State &state)
{
    // Runs on the handle beneath the program's own connection, so both sides share the same file,
    // page cache and settings.
    Database &db = generated().file->db;
    sqlite3 *handle = RawSqlite::handleOf(db);
    RawSqlite::Prepared prepared(handle, db);
    rolledBack(state, [&](Database &, const BonusConfirmation::Input &in) {
        std::string error;
        // A negative result means failure; zero or more is a success, so a statement that returns
        // or changes no rows still passes.
        const auto run = [&](const QString &sql, const QVariantList &params) {
            return prepared.run(sql.toUtf8(), params, error) >= 0;
        };
        // Can be the same in every run, because the rollback removes the rows that used it.
        const QString number = QStringLiteral("JF-2026-00000001");
        // The steps are chained with &&, so after a failure the rest are skipped and the run is
        // reported as failed instead of being timed as a shorter one.
        bool ok = run(QStringLiteral(R"(SELECT MAX("流水号") FROM "奖金出纳记录")"), {})
            && run(QStringLiteral(R"(SELECT COUNT(*) FROM "奖金出纳记录" WHERE upper(rtrim("发放编号")) = upper(rtrim(?)))"),
                   {number})
            && RawSqlite::stepToEnd(
                   handle, db,
                   QStringLiteral(R"(INSERT INTO "奖金出纳记录" ("发放编号", "发放日期", "经办人", "支付方式", "流水号"))"
                                  R"( VALUES (?, ?, ?, ?, 1))")
                       .toUtf8(),
                   {number, in.paymentDate, in.handler, in.method}, error)
                >= 0;
        // Two statements a sheet: its row under the payment number, then its payment date. The
        // conditions of the update leave a sheet alone that is already paid, returned or not
        // approved.
        for (const QString &sheet : in.sheets)
            ok = ok && run(QStringLiteral(R"(INSERT INTO "奖金出纳记录详细" ("发放编号", "奖金单编号") VALUES (?, ?))"),
                           {number, sheet})
                && run(QStringLiteral(R"(UPDATE "奖金单" SET "财务发放日期" = ? WHERE "编号" = ? AND "财务发放日期" IS NULL)"
                                      R"( AND "退回" = 0 AND "同意" = 1 AND "审批日期" IS NOT NULL)"),
                       {in.today, sheet});
        // Fetched once before the loop, so that the 20,000 rows bind and step the statement
        // directly without looking it up by its text.
        sqlite3_stmt *line = prepared.statement(
            QStringLiteral(
                R"(INSERT INTO "奖金出纳记录清单" ("发放编号", "员工编号", "姓名", "金额", "银行", "卡号") VALUES (?, ?, ?, ?, ?, ?))")
                .toUtf8(),
            error);
        ok = ok && line;
        // A null that still carries the string type. A row without bank or card stores NULL there,
        // not an empty text.
        const QVariant none(QMetaType(QMetaType::QString));
        for (const BonusListRow &r : in.rows) {
            if (!ok)
                break;
            const QVariantList values{number, r.employeeNo, r.name, r.amount.toSqlText(),
                                      r.bank.isEmpty() ? none : QVariant(r.bank),
                                      r.card.isEmpty() ? none : QVariant(r.card)};
            ok = prepared.run(line, values, error) >= 0;
        }
        return ok;
    });
}

// Made once and used by both workbook benchmarks, so they write identical cells. Row 1, for
// example, has employee E00001 and the amount 100.25, from 100 + 1 / 4.0, and the last column is
// always 18 characters: ten fixed and eight padded digits.
const QList<QStringList> &detailRows()
{
    static const QList<QStringList> rows = [] {
        QList<QStringList> out{{"序", "所在部门", "岗位", "员工类别", "工号", "姓名", "金额", "身份证"}};
        for (int i = 1; i <= DetailRows; ++i)
            out << QStringList{QString::number(i), QStringLiteral("01%1 部门%1").arg(i % 50),
                               QStringLiteral("P%1 岗位%1").arg(i % 80), QStringLiteral("正式员工"),
                               QStringLiteral("E%1").arg(i % 20000, 5, 10, QLatin1Char('0')),
                               QStringLiteral("员工%1").arg(i % 20000),
                               QString::number(100 + (i % 997) / 4.0, 'f', 2),
                               QStringLiteral("3301021988%1").arg(i, 8, 10, QLatin1Char('0'))};
        return out;
    }();
    return rows;
}

void BM_DetailWorkbook(benchmark::State &state)
{
    const QList<QStringList> &rows = detailRows();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("detail.xlsx"));
    for (auto _ : state) {
        // Removing the last run's file is not timed, and each run then creates its file anew.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        // Turning the rows into the sheet description is timed together with the writing, as it is
        // part of what the program does for an export.
        if (!Workbook::write(path, BonusWorkbooks::detailSheet(rows)))
            state.SkipWithError("write failed");
    }
}

// The same cells and looks: the brown heading and first column, text formats for 工号
// and 身份证, numbers where the sheet holds numbers, the font, borders and widths.
void BM_DetailXlsxwriter(benchmark::State &state)
{
    const QList<QStringList> &rows = detailRows();
    // Converted before the loop, since libxlsxwriter takes UTF-8: the baseline's time holds no
    // text conversion, only the library's work and the parsing of the number cells.
    std::vector<std::vector<QByteArray>> utf8;
    for (const QStringList &r : rows) {
        utf8.emplace_back();
        for (const QString &cell : r)
            utf8.back().push_back(cell.toUtf8());
    }
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("baseline.xlsx")));
    for (auto _ : state) {
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "详细清单");
        // Formats belong to the workbook they were added to and are freed with it, so they are
        // made again in each run.
        const auto format = [&](bool brown, bool centred, bool text) {
            lxw_format *f = workbook_add_format(book);
            format_set_font_name(f, "微软雅黑");
            format_set_font_size(f, 10.5);
            format_set_border(f, LXW_BORDER_THIN);
            if (brown) {
                format_set_bg_color(f, 0x996633);
                format_set_font_color(f, 0xFFFFFF);
            }
            if (centred) {
                format_set_align(f, LXW_ALIGN_CENTER);
                format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
            }
            if (text)
                format_set_num_format(f, "@");
            return f;
        };
        // Five combinations cover the sheet. They are made once a workbook and shared by its
        // cells, because a format added for each cell would swell both the time and the file.
        lxw_format *heading = format(true, true, false);
        lxw_format *headingText = format(true, true, true);
        lxw_format *first = format(true, false, false);
        lxw_format *plain = format(false, false, false);
        lxw_format *text = format(false, false, true);
        for (size_t r = 0; r < utf8.size(); ++r) {
            for (lxw_col_t c = 0; c < 8; ++c) {
                // Columns count from zero: 4 is the employee number and 7 the identity number. The
                // text format keeps a long run of digits from being shown as a rounded number.
                const bool textColumn = c == 4 || c == 7;
                lxw_format *f = r == 0 ? (textColumn ? headingText : heading) : c == 0 ? first : textColumn ? text : plain;
                // Below the heading, columns 0 and 6 go in as numbers and the others as strings.
                // In row 1 the "1" of column 0 becomes the number 1, while "E00001" stays text;
                // the heading row is text throughout.
                if (r > 0 && (c == 0 || c == 6))
                    worksheet_write_number(sheet, lxw_row_t(r), c, rows[int(r)][c].toDouble(), f);
                else
                    worksheet_write_string(sheet, lxw_row_t(r), c, utf8[r][c].constData(), f);
            }
        }
        // Columns 4 to 6 are not listed and keep the default width. The null format leaves the
        // cells' own formats in force.
        for (auto [column, width] : {std::pair{0, 4.0}, {1, 24.0}, {2, 28.0}, {3, 31.0}, {7, 22.0}})
            worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
        // Here the library assembles and writes the file, then frees the workbook, so this call
        // has to stay inside the timed loop. Neither book nor its formats may be used afterwards.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("libxlsxwriter failed");
    }
}

// The warm-up runs are left out of the result, so that first-time costs such as filling the page
// cache do not count against whichever benchmark comes first.
BENCHMARK(BM_BonusList)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_BonusListBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5);
BENCHMARK(BM_BonusConfirm)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_BonusConfirmBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
// A fixed number of runs, with no search for an iteration count, as each one writes a complete
// workbook.
BENCHMARK(BM_DetailWorkbook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DetailXlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Generates the data before any benchmark runs. It must come before listRows(), which uses the
    // file without checking it.
    if (!generated().file) {
        std::fprintf(stderr, "cannot open the benchmark file\n");
        return 1;
    }
    std::printf("bonus: %lld sheets, payment list of %lld rows\n", static_cast<long long>(generated().sheets.size()),
                static_cast<long long>(listRows().size()));
    // Each pair names the program's benchmark first and its baseline second; the names must match
    // the registered functions.
    return runWithRatios(argc, argv, {{"BM_BonusList", "BM_BonusListBare"},
                                      {"BM_BonusConfirm", "BM_BonusConfirmBare"},
                                      {"BM_DetailWorkbook", "BM_DetailXlsxwriter"}});
}
