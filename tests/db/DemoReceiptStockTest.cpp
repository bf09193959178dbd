/*
 * Runs SQL queries against a freshly made demo SQLite file and fails a case when its query returns
 * a row. Qt Test calls initTestCase first, which opens the one connection that the cases share.
 * The _data method then fills a table of names and queries, partly from receiptStockRules() and
 * partly written out here, and the test body runs once for each row of it.
 */
#include "Database.h"
#include "DemoDatabase.h"
#include "ReceiptStockRules.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The demo company's receipt books tell one consistent story, within the demo's dates,
// and give the receipt windows work on the smoke test's login. Each case is a query for
// the rows that break one rule; it must find none.
class DemoReceiptStockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsNoContradiction_data();
    void holdsNoContradiction();

private:
    // Declared before db_ so that it is destroyed after it: the connection closes before the
    // directory and the database file in it are deleted.
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

void DemoReceiptStockTest::initTestCase()
{
    db_ = std::make_unique<Database>(ConnectionTarget::sqlite(DemoDatabase::ensure(dir_.path())));
    // When this fails, Qt Test skips the cases, so none of them runs on a closed connection.
    QVERIFY(db_->open());
}

void DemoReceiptStockTest::holdsNoContradiction_data()
{
    QTest::addColumn<QString>("sql");
    for (const StockRule &rule : receiptStockRules())
        QTest::newRow(rule.name) << rule.offenders;

    // Dates are compared as text, so a bare '2026-12-27' sorts below the same day with a time;
    // limits ending in 23:59:59 let the last day's times through. SQLite's max() of several values
    // is NULL if one of them is, hence the COALESCE to '', which sorts below every date.
    QTest::newRow("every date lies between 2024 and the demo's last day") << R"(
        SELECT "入库单编号" FROM "票据入库单"
        WHERE "入库时间" NOT BETWEEN '2024-01-01' AND '2026-12-27' OR "税务注销日期" > '2026-12-27'
        UNION ALL
        SELECT "票据领用记录编号" FROM "票据领用记录" WHERE "领用日期" NOT BETWEEN '2024-01-01' AND '2026-12-27 23:59:59'
        UNION ALL
        SELECT "入库单编号" || ' ' || "票据编号" FROM "票据"
        WHERE max(COALESCE("开票日期", ''), COALESCE("收款日期", ''), COALESCE("作废日期", ''),
                  COALESCE("核销日期", '')) > '2026-12-27 23:59:59'
        UNION ALL
        SELECT "领用记录编号" FROM "票据领用清单" WHERE "归还日期" > '2026-12-27')";

    // The book detail window's vouchers and invoicing lines.
    QTest::newRow("a receipt is booked to vouchers that exist, for money it received") << R"(
        SELECT r."入库单编号" || ' ' || r."票据编号" FROM "票据" r
        WHERE (r."收款凭证编号" IS NOT NULL
               AND (r."收款日期" IS NULL OR r."作废日期" IS NOT NULL
                    OR NOT EXISTS (SELECT 1 FROM "收入凭证" v WHERE v."凭证编号" = r."收款凭证编号")))
           OR (r."内换日期" IS NULL) <> (r."内换凭证编号" IS NULL)
           OR r."内换日期" < r."收款日期"
           OR (r."内换凭证编号" IS NOT NULL
               AND NOT EXISTS (SELECT 1 FROM "收入凭证" v WHERE v."凭证编号" = r."内换凭证编号")))";

    // A comparison with NULL is not true, so a voucher not yet submitted, or one with no receipts,
    // passes the date checks. Approval date and decision must be both set or both empty. Equal
    // times are allowed.
    QTest::newRow("a voucher is submitted after its money came and decided after that") << R"(
        SELECT v."凭证编号" FROM "收入凭证" v
        WHERE (v."审批日期" IS NOT NULL AND (v."交审日期" IS NULL OR v."审批日期" < v."交审日期"))
           OR (v."审批日期" IS NULL) <> (v."审批同意" IS NULL)
           OR v."交审日期" < (SELECT MAX(r."收款日期") FROM "票据" r WHERE r."收款凭证编号" = v."凭证编号")
           OR v."交审日期" < (SELECT MAX(r."内换日期") FROM "票据" r WHERE r."内换凭证编号" = v."凭证编号")
           OR max(COALESCE(v."交审日期", ''), COALESCE(v."审批日期", '')) > '2026-12-27 23:59:59')";

    // The join repeats the receipt on each of its lines, so MAX picks its one amount while SUM
    // adds the lines: lines of 60 and 40 match a receipt of 100. The LEFT JOIN keeps lines without
    // a receipt, which then show up by their NULL "ID".
    QTest::newRow("invoicing lines add up to a written-out receipt's amount") << R"(
        SELECT l."入库单编号" || ' ' || l."票据编号" FROM "票据开票数据" l
        LEFT JOIN "票据" r ON r."入库单编号" = l."入库单编号" AND r."票据编号" = l."票据编号"
        GROUP BY l."入库单编号", l."票据编号"
        HAVING MAX(r."ID") IS NULL OR MAX(r."开票日期") IS NULL OR MAX(r."作废日期") IS NOT NULL
            OR SUM(l."金额") <> MAX(r."金额"))";

    // The check runs one way: a field switched off (0) in the type must be empty, but a field
    // switched on may be empty too.
    QTest::newRow("an invoicing line fills only the fields of its receipt type") << R"(
        SELECT l."入库单编号" || ' ' || l."票据编号" FROM "票据开票数据" l
        JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
        JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
        WHERE (l."品名" IS NOT NULL AND t."品名" = 0) OR (l."规格" IS NOT NULL AND t."规格" = 0)
           OR (l."项目" IS NOT NULL AND t."项目" = 0) OR (l."摘要" IS NOT NULL AND t."摘要" = 0)
           OR (l."单位" IS NOT NULL AND t."单位" = 0) OR (l."数量" IS NOT NULL AND t."数量" = 0)
           OR (l."单价" IS NOT NULL AND t."单价" = 0) OR (l."金额" IS NOT NULL AND t."金额" = 0))";

    // The finance manager is the smoke test's login.
    QTest::newRow("the finance manager holds every right of the finance office's group") << R"(
        SELECT 'CW01' WHERE NOT EXISTS (
            SELECT 1 FROM "票据管理人员" WHERE "管理人ID" = 1 AND "岗位" = 'CW01' AND "结束日期" IS NULL
                AND "入库" = 1 AND "领用" = 1 AND "核销" = 1 AND "凭证审核" = 1))";

    // Only standard types reach the issue window's list.
    QTest::newRow("every working group has books to issue and books out") << R"(
        SELECT g."名称" FROM "票据管理人组" g
        WHERE EXISTS (SELECT 1 FROM "票据管理人员" m WHERE m."管理人ID" = g."管理人ID" AND m."结束日期" IS NULL)
          AND (NOT EXISTS (SELECT 1 FROM "票据入库单" b JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
                           JOIN "票据" r ON r."入库单编号" = b."入库单编号"
                           WHERE b."管理人ID" = g."管理人ID" AND b."状态" = '在库' AND r."开票日期" IS NULL
                             AND r."作废日期" IS NULL AND r."开票部门编号" IS NULL)
               OR NOT EXISTS (SELECT 1 FROM "票据入库单" b
                              WHERE b."管理人ID" = g."管理人ID" AND b."状态" = '领用')))";
}

void DemoReceiptStockTest::holdsNoContradiction()
{
    QFETCH(QString, sql);
    QCOMPARE(offenders(*db_, sql), QStringList());
}

NORVANE_TEST_CLASS(DemoReceiptStockTest)
#include "DemoReceiptStockTest.moc"
