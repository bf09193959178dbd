/*
 * Generates a small company's receipt stock and checks that it is free of contradictions,
 * repeatable and correctly described by the figures returned with it. One company goes into t_
 * before the first test, and the stock, comparison and busiest-row tests read that shared copy.
 * Tests that generate again open a database of their own, so the shared rows stay as first
 * written. The stock rules are data rows holding SQL that lists offenders, which makes an empty
 * result a pass. Further tests book income vouchers on the stock and hand over sizes that must be
 * refused.
 */
#include "CompanyGenerator.h"
#include "Database.h"
#include "ReceiptStockRules.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace {

// Three groups over seven departments (one group gets three), one type of each kind and
// three more; small enough to generate in a blink, large enough for every fate.
const CompanyGenerator::Size Small{600, 20, 3, 7, 6};

// Every row of the receipt tables, one text a row.
QStringList dump(Database &db)
{
    // Rows come in rowid order, so two dumps are equal only when the rows also stand in the same
    // order. NULL and empty text both turn into an empty cell.
    QStringList rows;
    for (const char *table : {"票据入库单", "票据", "票据领用记录", "票据领用清单"}) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(table)));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            rows << cells.join(u'|');
        }
    }
    return rows;
}

} // namespace

class CompanyGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls a _data function first, then runs the test of the same name once for each row
    // added.
    void generatedStockHoldsNoContradiction_data();
    void generatedStockHoldsNoContradiction();
    void sameSizeGivesTheSameRows();
    void companyNamesItsBusiestRows();
    void refusesASizeItCannotLayOut_data();
    void refusesASizeItCannotLayOut();
    void incomeVouchersBookTheirBills();

private:
    // Empty until initTestCase, so the database is opened when the tests run and not when the test
    // object is constructed.
    std::optional<TestDatabase> t_;
    CompanyGenerator::Company company_;
};

void CompanyGeneratorTest::initTestCase()
{
    t_.emplace();
    company_ = CompanyGenerator::generate(t_->db(), Small);
}

void CompanyGeneratorTest::generatedStockHoldsNoContradiction_data()
{
    QTest::addColumn<QString>("sql");
    // A rule added to receiptStockRules is checked here without a change; its name labels the data
    // row.
    for (const StockRule &rule : receiptStockRules())
        QTest::newRow(rule.name) << rule.offenders;

    // The dates are compared as text, which works because ISO dates sort by time. COALESCE is
    // needed in the second part: SQLite's max() over several values is NULL as soon as one of them
    // is, so a receipt with one missing date would slip through. The empty text sorts before any
    // date.
    QTest::newRow("nothing happens after the day the company is seen on") << R"(
        SELECT "入库单编号" FROM "票据入库单" WHERE "入库时间" > '2026-12-27' OR "税务注销日期" > '2026-12-27'
        UNION ALL
        SELECT "入库单编号" || ' ' || "票据编号" FROM "票据"
        WHERE max(COALESCE("开票日期", ''), COALESCE("收款日期", ''), COALESCE("作废日期", ''),
                  COALESCE("核销日期", '')) > '2026-12-27'
        UNION ALL
        SELECT "领用记录编号" FROM "票据领用清单" WHERE "归还日期" > '2026-12-27')";

    // Turns the usual check round: each pair is a state and its number of rows, and the states
    // with 0 rows are the offenders. Without it the other rules could pass merely because the
    // stock lacks the rows they are about. column1 and column2 are SQLite's own names for the
    // columns of VALUES.
    QTest::newRow("every state of a book and a receipt occurs") << R"(
        SELECT s.column1 FROM (VALUES
            ('never issued', (SELECT COUNT(*) FROM "票据入库单" b WHERE "状态" = '在库' AND NOT EXISTS (
                SELECT 1 FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号"))),
            ('back in stock, used', (SELECT COUNT(*) FROM "票据入库单" WHERE "状态" = '在库' AND "使用" = 1)),
            ('out', (SELECT COUNT(*) FROM "票据入库单" WHERE "状态" = '领用')),
            ('written off', (SELECT COUNT(*) FROM "票据入库单" WHERE "状态" = '核销' AND "税务注销日期" IS NULL)),
            ('cancelled for tax', (SELECT COUNT(*) FROM "票据入库单" WHERE "税务注销日期" IS NOT NULL)),
            ('typed number', (SELECT COUNT(*) FROM "票据入库单" WHERE "流水号" IS NULL)),
            ('direct issue', (SELECT COUNT(*) FROM "票据领用记录" WHERE "领用人代号" = '电脑自动')),
            ('paid', (SELECT COUNT(*) FROM "票据" WHERE "收款日期" IS NOT NULL AND "核销日期" IS NULL)),
            ('pre-issued', (SELECT COUNT(*) FROM "票据" WHERE "预开" = 1)),
            ('voided', (SELECT COUNT(*) FROM "票据" WHERE "作废原因" = '填写错误')),
            ('voided at write-off', (SELECT COUNT(*) FROM "票据" WHERE "作废原因" = '核销时作废'))) s
        WHERE s.column2 = 0)";
}

void CompanyGeneratorTest::generatedStockHoldsNoContradiction()
{
    QFETCH(QString, sql);
    QCOMPARE(offenders(t_->db(), sql), QStringList());
}

void CompanyGeneratorTest::incomeVouchersBookTheirBills()
{
    // A separate database, because the vouchers must not touch the stock that
    // sameSizeGivesTheSameRows compares row by row.
    TestDatabase t;
    CompanyGenerator::generate(t.db(), Small);
    const CompanyGenerator::Income income = CompanyGenerator::generateIncome(t.db(), {2, 3});
    // 504 vouchers; the 7 is the number of departments in Small, so the product has to follow when
    // that size changes.
    QCOMPARE(income.vouchers, qint64(7 * 24 * 3));
    QCOMPARE(t.count(QStringLiteral("收入凭证")), int(income.vouchers));
    QCOMPARE(t.count(QStringLiteral("收入凭证附件清单")), int(income.bills));
    QCOMPARE(t.count(QStringLiteral("票据开票数据")), int(income.invoiceLines));
    // Only the last month is pending; the pending voucher the benchmarks take is valid.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"收入凭证\" WHERE \"审批日期\" IS NULL"
                                          " AND \"交审日期\" < '2026-12-01'")).toInt(), 0);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"收入凭证\" WHERE \"ID\" = ? AND \"审批日期\" IS NULL"
                                          " AND \"作废日期\" IS NULL"), {income.pendingVoucher}).toInt(), 1);
    // Every bill is a paid receipt booked to its voucher through one link; its invoice
    // lines add up to the receipt's amount.
    const char *unbooked = R"(
        SELECT COUNT(*) FROM "收入凭证附件清单" b JOIN "收入凭证" v ON v."ID" = b."凭证ID"
        WHERE NOT EXISTS (SELECT 1 FROM "票据" r WHERE r."入库单编号" = b."票据本编号"
                          AND instr(b."票据编号", r."票据编号") = 1 AND r."收款日期" IS NOT NULL
                          AND v."凭证编号" IN (r."收款凭证编号", r."退票凭证编号", r."内换凭证编号", r."税额凭证编号"))
           OR (SELECT SUM(i."金额") FROM "票据开票数据" i WHERE i."入库单编号" = b."票据本编号"
               AND instr(b."票据编号", i."票据编号") = 1) <> b."金额")";
    // Counts the bills that fail either half of the query. instr(...) = 1 means that the bill's
    // number begins with the receipt's number, so it may go on after it. The voucher may stand in
    // any one of the receipt's four voucher columns.
    QCOMPARE(t.db().scalar(QString::fromUtf8(unbooked)).toInt(), 0);
}

void CompanyGeneratorTest::sameSizeGivesTheSameRows()
{
    TestDatabase again;
    CompanyGenerator::generate(again.db(), Small);
    const QStringList first = dump(t_->db());
    // 600 books and 12000 receipts plus the reported issue rows. Checking the size first shows
    // that the dump really covers the four tables, so the comparison below cannot succeed on two
    // empty lists.
    QCOMPARE(qint64(first.size()), 600 + 600 * 20 + company_.issueRecords + company_.issueLines);
    QCOMPARE(dump(again.db()), first);
}

void CompanyGeneratorTest::companyNamesItsBusiestRows()
{
    QCOMPARE(company_.books, qint64(600));
    QCOMPARE(company_.receipts, qint64(600 * 20));
    QCOMPARE(qint64(t_->count(QStringLiteral("票据领用记录"))), company_.issueRecords);
    QCOMPARE(qint64(t_->count(QStringLiteral("票据领用清单"))), company_.issueLines);
    Database &db = t_->db();
    // Recomputes the group with the most books. LIMIT 1 leaves open which group wins a tie, so the
    // generated stock needs one clear leader; the same holds for the department below.
    QCOMPARE(db.scalar(QStringLiteral(R"(SELECT "管理人ID" FROM "票据入库单" GROUP BY "管理人ID"
                                         ORDER BY COUNT(*) DESC LIMIT 1)")).toInt(),
             company_.busiestGroup);
    // Within the busiest group's books, the department with the most issue lines; a book issued
    // twice counts twice.
    QCOMPARE(db.scalar(QStringLiteral(R"(SELECT h."领用部门代号" FROM "票据领用清单" l
                                         JOIN "票据领用记录" h ON h."票据领用记录编号" = l."领用记录编号"
                                         JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
                                         WHERE b."管理人ID" = ? GROUP BY h."领用部门代号"
                                         ORDER BY COUNT(*) DESC LIMIT 1)"),
                       {company_.busiestGroup}).toString(),
             company_.department);
    QCOMPARE(db.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "票据类型"
                                         WHERE "票据类型代号" = ? AND "税控" = 0 AND "定额" = 0)"),
                       {company_.plainType}).toInt(),
             1);
    // The machine only has to own some book of the busiest group, not the most, hence > 0.
    QVERIFY(db.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "票据入库单" WHERE "税控机编号" = ? AND "管理人ID" = ?)"),
                      {company_.machine, company_.busiestGroup}).toInt() > 0);
}

void CompanyGeneratorTest::refusesASizeItCannotLayOut_data()
{
    // Each row breaks one limit and keeps the other two values at those of Small (7, 6, 20), so
    // the exception can be put down to that limit. The 19 lies just below the 20 that Small is
    // generated with.
    QTest::addColumn<int>("departments");
    QTest::addColumn<int>("types");
    QTest::addColumn<int>("receiptsPerBook");
    QTest::newRow("fewer departments than groups") << 2 << 6 << 20;
    QTest::newRow("not every kind of type") << 7 << 2 << 20;
    QTest::newRow("too few receipts for a returned book") << 7 << 6 << 19;
}

void CompanyGeneratorTest::refusesASizeItCannotLayOut()
{
    QFETCH(int, departments);
    QFETCH(int, types);
    QFETCH(int, receiptsPerBook);
    TestDatabase t;
    // The receipts per book come second in Size, ahead of the group count 3, though they are the
    // last data column.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             CompanyGenerator::generate(t.db(), {10, receiptsPerBook, 3, departments, types}));
    // A refused size must leave no departments behind; this needs the fresh database above, since
    // the shared one already has some.
    QCOMPARE(t.count(QStringLiteral("职能部门new")), 0);
}

NORVANE_TEST_CLASS(CompanyGeneratorTest)
#include "CompanyGeneratorTest.moc"
