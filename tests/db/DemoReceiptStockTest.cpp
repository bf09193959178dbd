#include "Database.h"
#include "DemoDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The demo company's receipt books tell one consistent story: what the stock-in, the
// issue, the company's fee programs and the write-off would have left behind. Each case
// is a query for the rows that break one rule; it must find none.
class DemoReceiptStockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsNoContradiction_data();
    void holdsNoContradiction();

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

void DemoReceiptStockTest::initTestCase()
{
    db_ = std::make_unique<Database>(ConnectionSpec::sqlite(DemoDatabase::ensure(dir_.path())));
    QVERIFY(db_->open());
}

void DemoReceiptStockTest::holdsNoContradiction_data()
{
    QTest::addColumn<QString>("offenders");

    QTest::newRow("receipts are exactly the book's numbers, zero-filled to the first one's width") << R"(
        SELECT b."入库单编号" FROM "票据入库单" b LEFT JOIN "票据" r ON r."入库单编号" = b."入库单编号"
        GROUP BY b."ID"
        HAVING COUNT(r."ID") <> CAST(b."终止编号" AS INTEGER) - CAST(b."起始编号" AS INTEGER) + 1
            OR COUNT(r."ID") <> b."份数" OR COUNT(DISTINCT r."票据编号") <> COUNT(r."ID")
            OR MIN(r."票据编号") <> b."起始编号" OR MAX(r."票据编号") <> b."终止编号"
            OR MIN(length(r."票据编号")) <> length(b."起始编号") OR MAX(length(r."票据编号")) <> length(b."起始编号"))";

    QTest::newRow("a fixed-amount receipt carries its face value, a blank one without face value none") << R"(
        SELECT r."入库单编号" || ' ' || r."票据编号" FROM "票据" r
        JOIN "票据入库单" b ON b."入库单编号" = r."入库单编号"
        LEFT JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
        WHERE (t."面值" > 0 AND r."金额" IS NOT t."面值")
           OR (COALESCE(t."面值", 0) = 0 AND r."开票日期" IS NULL AND r."金额" IS NOT NULL))";

    QTest::newRow("automatic numbers are the stock-in year or PL- and the serial") << R"(
        SELECT "入库单编号" FROM "票据入库单"
        WHERE "流水号" IS NOT NULL AND "入库单编号" <> strftime('%Y', "入库时间") || '-' || printf('%08d', "流水号")
        UNION ALL
        SELECT "票据领用记录编号" FROM "票据领用记录"
        WHERE ("流水号" > 0 AND "票据领用记录编号" <> 'PL-' || printf('%08d', "流水号"))
           OR ("流水号" = 0 AND "票据领用记录编号" LIKE 'PL-%'))";

    QTest::newRow("a book is the group's type; a tax-control book is bound to a machine of its type") << R"(
        SELECT b."入库单编号" FROM "票据入库单" b
        LEFT JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
        LEFT JOIN "票据税控机" m ON m."税控机编号" = b."税控机编号"
        WHERE NOT EXISTS (SELECT 1 FROM "票据管理人票据类型" g
                          WHERE g."管理人ID" = b."管理人ID" AND g."票据类型代号" = b."票据类型编号")
           OR b."税控" <> COALESCE(t."税控", 0)
           OR (b."税控" = 1) <> (m."税控机编号" IS NOT NULL AND m."对应票据类型" = b."票据类型编号"))";

    QTest::newRow("an issued book has one line in use, no other book has one") << R"(
        SELECT b."入库单编号" FROM "票据入库单" b
        WHERE (b."状态" = '领用') <> ((SELECT COUNT(*) FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号"
                                      AND l."核销日期" IS NULL AND l."归还日期" IS NULL) = 1)
           OR EXISTS (SELECT 1 FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号"
                      AND (l."核销日期" IS NULL) <> (l."归还日期" IS NULL)))";

    QTest::newRow("a written-off book came back and all its receipts are written off") << R"(
        SELECT b."入库单编号" FROM "票据入库单" b
        WHERE b."状态" = '核销'
          AND (NOT EXISTS (SELECT 1 FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号" AND l."归还日期" IS NOT NULL)
               OR EXISTS (SELECT 1 FROM "票据" r WHERE r."入库单编号" = b."入库单编号" AND r."核销日期" IS NULL))
        UNION ALL
        SELECT "入库单编号" FROM "票据入库单" WHERE "税务注销日期" IS NOT NULL AND "状态" <> '核销')";

    // The window's issue counts the receipts still blank at the moment of the issue.
    QTest::newRow("an issue line holds the book's blank receipts at its issue") << R"(
        SELECT l."领用记录编号" || ' ' || l."入库单编号" FROM "票据领用清单" l
        JOIN "票据领用记录" h ON h."票据领用记录编号" = l."领用记录编号"
        JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
        LEFT JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
        LEFT JOIN (SELECT l2."ID" AS "行", COUNT(*) AS "份数", CAST(MIN(r."票据编号") AS INTEGER) AS "起始"
                   FROM "票据领用清单" l2
                   JOIN "票据领用记录" h2 ON h2."票据领用记录编号" = l2."领用记录编号"
                   JOIN "票据" r ON r."入库单编号" = l2."入库单编号"
                   WHERE (r."开票日期" IS NULL OR r."开票日期" > h2."领用日期")
                     AND (r."作废日期" IS NULL OR r."作废日期" > h2."领用日期")
                   GROUP BY l2."ID") blank ON blank."行" = l."ID"
        WHERE h."领用人代号" <> '电脑自动'
          AND (l."领用份数" IS NOT blank."份数" OR l."起始编号" IS NOT CAST(blank."起始" AS TEXT)
               OR l."金额" <> blank."份数" * COALESCE(t."面值", 0)))";

    QTest::newRow("a direct issue hands the whole book to its machine's department on its stock-in day") << R"(
        SELECT h."票据领用记录编号" FROM "票据领用记录" h
        JOIN "票据领用清单" l ON l."领用记录编号" = h."票据领用记录编号"
        JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
        LEFT JOIN "票据税控机" m ON m."税控机编号" = b."税控机编号"
        WHERE h."领用人代号" = '电脑自动'
          AND (h."管理人ID" IS NOT NULL OR h."领用数量" <> 1 OR date(h."领用日期") <> date(b."入库时间")
               OR h."领用部门代号" IS NOT m."使用单位" OR l."领用份数" <> b."份数" OR l."起始编号" <> b."起始编号"
               OR l."金额" IS NOT NULL))";

    QTest::newRow("an issue record counts its lines and their amounts") << R"(
        SELECT h."票据领用记录编号" FROM "票据领用记录" h
        LEFT JOIN "票据领用清单" l ON l."领用记录编号" = h."票据领用记录编号"
        WHERE h."管理人ID" IS NOT NULL
        GROUP BY h."票据领用记录编号"
        HAVING h."领用数量" <> COUNT(l."ID") OR h."领用票面金额合计" <> COALESCE(SUM(l."金额"), 0))";

    QTest::newRow("a group issues to its departments, to staff of the department, its own books") << R"(
        SELECT h."票据领用记录编号" FROM "票据领用记录" h
        WHERE h."管理人ID" IS NOT NULL
          AND (NOT EXISTS (SELECT 1 FROM "票据管理人管理部门" d
                           WHERE d."管理人ID" = h."管理人ID" AND d."部门" = h."领用部门代号")
               OR NOT EXISTS (SELECT 1 FROM "岗位员工new" pe JOIN "岗位信息new" p ON p."岗位代号" = pe."岗位代号"
                              WHERE pe."员工代号" = h."领用人代号" AND p."职能部门代号" = h."领用部门代号"
                                AND pe."入岗日期" <= h."领用日期"
                                AND (pe."离岗日期" IS NULL OR pe."离岗日期" > h."领用日期"))
               OR EXISTS (SELECT 1 FROM "票据领用清单" l JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
                          WHERE l."领用记录编号" = h."票据领用记录编号"
                            AND (b."管理人ID" <> h."管理人ID" OR b."入库时间" > h."领用日期"))))";

    QTest::newRow("a receipt is written out while its book is out, paid or pre-issued, and voided after") << R"(
        SELECT r."入库单编号" || ' ' || r."票据编号" FROM "票据" r
        WHERE (r."开票日期" IS NOT NULL
               AND NOT EXISTS (SELECT 1 FROM "票据领用清单" l
                               JOIN "票据领用记录" h ON h."票据领用记录编号" = l."领用记录编号"
                               WHERE l."入库单编号" = r."入库单编号" AND h."领用日期" <= r."开票日期"
                                 AND (l."归还日期" IS NULL OR r."开票日期" <= l."归还日期")))
           OR (r."开票日期" IS NULL AND (r."收款日期" IS NOT NULL OR r."预开" = 1 OR r."开票部门编号" IS NOT NULL))
           OR (r."预开" = 1 AND r."收款日期" IS NOT NULL)
           OR (r."作废日期" IS NULL) <> (r."作废原因" IS NULL)
           OR (r."核销日期" IS NULL) <> (r."核销人" IS NULL)
           OR r."作废日期" < r."开票日期" OR r."收款日期" < r."开票日期" OR r."核销日期" < r."开票日期")";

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
    QFETCH(QString, offenders);
    QSqlQuery q = db_->exec(offenders);
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    QCOMPARE(found, QStringList());
}

NORVANE_TEST_CLASS(DemoReceiptStockTest)
#include "DemoReceiptStockTest.moc"
