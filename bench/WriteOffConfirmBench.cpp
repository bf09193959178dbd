// The write-off confirmation of 2,500 books (three batches) on a generated large
// company (CompanyGenerator; NORVANE_BENCH_SIZE=full for 5,000,000 receipts), against
// the same statements sent bare with the sqlite3 C API on the same connection: what the
// confirmation costs on top of its writes. Each run adds the books inside a transaction
// that is rolled back afterwards, with the timing paused, so every run finds the same
// company.
#include "Database.h"
#include "GeneratedCompany.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "RolledBackRuns.h"
#include "WriteOffConfirmation.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

// With batches of 1,000 this gives 1,000, 1,000 and 500 books, so a partly filled last batch is
// covered too.
constexpr int Books = 2500;

GeneratedCompany &generated()
{
    // Generated on first use. Both benchmarks reach it while preparing their arguments, before any
    // iteration starts, and then share its one connection.
    static GeneratedCompany g(CompanyGenerator::Size::fromEnvironment());
    return g;
}

// 2,500 books of the busiest group held by its department, each of four receipts: two
// issued and paid, two blank.
QList<WriteOffBooks::HeldBook> addBooks(Database &db)
{
    const CompanyGenerator::Company &c = generated().company;
    // The recursive counter yields WB00001 to WB02500. Its limit is the first mark in the text, so
    // Books is bound before the group and the type. The statements below find these books by the
    // WB prefix alone, so the generated company must have no such numbers of its own.
    db.exec(QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"份数\", \"起始编号\","
                           " \"终止编号\", \"入库时间\", \"状态\")"
                           " WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                           " SELECT printf('WB%05d', i), ?, ?, 4, '1', '4', '2026-01-01', '领用' FROM n"),
            {Books, c.busiestGroup, c.plainType});
    // Each book is crossed with 1 to 4, making 10,000 receipts. Numbers 1 and 2 get the amount 10
    // and both dates; for 3 and 4 the CASE has no ELSE and leaves NULL, which is what makes them
    // blank.
    db.exec(QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\", \"开票日期\", \"收款日期\")"
                           " WITH RECURSIVE k (j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 4)"
                           " SELECT b.\"入库单编号\", k.j, CASE WHEN k.j <= 2 THEN 10 END,"
                           " CASE WHEN k.j <= 2 THEN '2026-02-01' END, CASE WHEN k.j <= 2 THEN '2026-02-01' END"
                           " FROM \"票据入库单\" b, k WHERE b.\"入库单编号\" LIKE 'WB%'"));
    db.exec(QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"领用日期\", \"领用部门代号\")"
                           " VALUES ('WB-PL', '2026-01-02', ?)"),
            {c.department});
    db.exec(QStringLiteral("INSERT INTO \"票据领用清单\" (\"领用记录编号\", \"入库单编号\")"
                           " SELECT 'WB-PL', \"入库单编号\" FROM \"票据入库单\" WHERE \"入库单编号\" LIKE 'WB%'"));
    // The line IDs are given by the table, so they are read back: the write-off addresses issue
    // lines by ID.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"ID\", \"入库单编号\" FROM \"票据领用清单\" WHERE \"领用记录编号\" = 'WB-PL'"));
    QList<WriteOffBooks::HeldBook> out;
    while (q.next()) {
        WriteOffBooks::HeldBook b;
        b.issueLineId = q.value(0).toLongLong();
        b.number = q.value(1).toString();
        // Written down, not counted, so these figures must change together with the insert above:
        // 4 receipts, 2 of them issued at 10 each, which makes 20.
        b.receipts = 4;
        b.issued = 2;
        b.blank = 2;
        b.issuedAmount = Money::fromYuan(20);
        out << b;
    }
    return out;
}

WriteOffConfirmation::Input input(const QList<WriteOffBooks::HeldBook> &books)
{
    WriteOffConfirmation::Input in;
    in.managerId = generated().company.busiestGroup;
    in.departmentCode = generated().company.department;
    in.date = QDate(2026, 12, 20);
    in.reason = QStringLiteral("已用完");
    in.userNo = QStringLiteral("1003");
    in.prefix = QStringLiteral("WB");
    // The number of the write-off record. It equals the number of the first added book, but goes
    // into another column and doesn't refer to that book.
    in.number = QStringLiteral("WB00001");
    in.options = {true, false, true};
    in.books = books;
    return in;
}

// Runs `write` once per iteration on the books added afresh, all rolled back after.
template <class Write>
void onAddedBooks(benchmark::State &state, Write &&write)
{
    // The first lambda adds the books and builds the input, the second argument does the write.
    // Both benchmarks come through here, so they differ in the write alone.
    timeRolledBack(state, generated().db, [](Database &db) { return input(addBooks(db)); }, write);
    state.counters["books"] = Books;
}

void BM_ConfirmWriteOff(benchmark::State &state)
{
    // 2,500 books in batches of 1,000 make 3; another count means that the run didn't do the
    // expected work and is returned as false.
    onAddedBooks(state, [](Database &db, const WriteOffConfirmation::Input &in) {
        return WriteOffConfirmation(db).confirm(in).batches == 3;
    });
}

// A line of the record, only while its book is held as listed, as the confirmation writes it.
const QByteArray LineSql = QStringLiteral(
    "INSERT INTO \"票据核销\" (\"核销记录编号\", \"入库单编号\", \"核销份数\", \"开票份数\", \"作废份数\", \"未用份数\","
    " \"开票金额合计\", \"预开份数\", \"预开金额合计\")"
    " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? FROM \"票据领用清单\" l INNER JOIN \"票据入库单\" b"
    " ON b.\"入库单编号\" = l.\"入库单编号\" WHERE l.\"ID\" = ?"
    " AND upper(rtrim(b.\"入库单编号\")) = upper(rtrim(?)) AND b.\"状态\" = ?"
    " AND l.\"归还日期\" IS NULL AND (SELECT COUNT(*) FROM \"票据核销\" w"
    " WHERE w.\"入库单编号\" = b.\"入库单编号\") = ?").toUtf8();

// The statements of the confirmation alone, with the same values, in batches of 1,000,
// each kept prepared from run to run as the program keeps its own.
void BM_ConfirmWriteOffBare(benchmark::State &state)
{
    Database &bench = generated().db;
    sqlite3 *handle = RawSqlite::handleOf(bench);
    // Declared outside the lambda so that the statements outlive a single run.
    RawSqlite::Prepared prepared(handle, bench);
    // The Database argument is not needed: the handle belongs to the same connection, so these
    // writes fall within the transaction that is rolled back.
    onAddedBooks(state, [&](Database &, const WriteOffConfirmation::Input &in) {
        std::string error;
        const auto run = [&](const QString &sql, const QVariantList &params) {
            // Zero or more counts as success, so a statement that touches no row passes here;
            // where the number of rows matters it is checked separately.
            return prepared.run(sql.toUtf8(), params, error) >= 0;
        };
        bool ok = run(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"字\", \"流水号\", \"管理人ID\","
                                     " \"核销部门代号\", \"核销日期\", \"核销人\", \"核销数量\") VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
                      {in.number, in.prefix, in.managerId, in.departmentCode, in.date, in.userNo, Books});
        // The offsets are 0, 1000 and 2000, and mid() cuts the last batch short at 500. A failed
        // batch ends the loop.
        for (qsizetype from = 0; ok && from < in.books.size(); from += WriteOffConfirmation::BatchSize) {
            QVariantList numbers, ids;
            QString marks, idMarks;
            for (const WriteOffBooks::HeldBook &b : in.books.mid(from, WriteOffConfirmation::BatchSize)) {
                numbers << b.number;
                ids << b.issueLineId;
                // One mark per book; the same list serves the book numbers and the line IDs, as
                // both have one value per book.
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            }
            // Begins with AND because it is appended to a WHERE clause, so the book numbers are
            // bound after all other values. Full batches produce identical SQL text, the batch of
            // 500 a different one.
            const QString of = QStringLiteral(" AND \"入库单编号\" IN (") + marks + u')';
            for (const WriteOffBooks::HeldBook &b : in.books.mid(from, WriteOffConfirmation::BatchSize)) {
                if (!ok)
                    break;
                // In the order of the marks in LineSql: nine column values, then the four
                // conditions of its WHERE, namely line ID, book number, status and the count of
                // earlier write-off lines.
                const QVariantList values{in.number,
                                          b.number,
                                          4,
                                          b.issued,
                                          b.voided,
                                          b.blank,
                                          b.issuedAmount.toSqlText(),
                                          b.unpaid,
                                          b.unpaidAmount.toSqlText(),
                                          b.issueLineId,
                                          b.number,
                                          QStringLiteral("领用"),
                                          b.writeOffLines};
                // An INSERT from a SELECT that finds nothing still succeeds, so only the row count
                // shows that the book was no longer held as listed. It has to be read before
                // another statement runs on this connection.
                ok = prepared.run(LineSql, values, error) >= 0 && sqlite3_changes(handle) == 1;
            }
            // These come after the lines, since LineSql requires the status 领用 and an empty return
            // date, which the last two updates change. The first update takes the receipts without
            // an issue date, the second those with one, so no receipt is stamped twice: in a batch
            // of 1,000 books each touches 2,000. The chain stops at the first failure.
            ok = ok
                && run(QStringLiteral("UPDATE \"票据\" SET \"作废日期\" = ?, \"作废原因\" = ?, \"核销日期\" = ?, \"核销人\" = ?"
                                      " WHERE \"作废日期\" IS NULL AND \"开票日期\" IS NULL") + of,
                       QVariantList{in.date, QStringLiteral("核销时作废"), in.date, in.userNo} + numbers)
                && run(QStringLiteral("UPDATE \"票据\" SET \"核销日期\" = ?, \"核销人\" = ? WHERE \"金额\" IS NOT NULL"
                                      " AND \"核销日期\" IS NULL AND \"核销人\" IS NULL AND \"开票日期\" IS NOT NULL") + of,
                       QVariantList{in.date, in.userNo} + numbers)
                && run(QStringLiteral("UPDATE \"票据领用清单\" SET \"核销日期\" = ?, \"归还日期\" = ? WHERE \"ID\" IN (")
                           + marks + u')',
                       QVariantList{in.date, in.date} + ids)
                && run(QStringLiteral("UPDATE \"票据入库单\" SET \"状态\" = ? WHERE 1 = 1") + of,
                       QVariantList{QStringLiteral("核销")} + numbers);
        }
        return ok;
    });
}

// The unmeasured half second runs the same work first, so that caches are filled before timing
// starts.
BENCHMARK(BM_ConfirmWriteOff)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(BM_ConfirmWriteOffBare)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1);

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before it can load its SQL driver plugins, so it comes
    // before the first use of the database.
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_ConfirmWriteOff", "BM_ConfirmWriteOffBare"}});
}
