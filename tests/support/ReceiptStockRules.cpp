/*
 * Holds the consistency rules of the receipt stock as SQLite queries that look for violations, and
 * runs such a query. A rule pairs a sentence saying what must hold with a select whose first
 * column names the offending book, receipt, issue record or line. A caller takes the rules from
 * the list and passes a rule's SQL to the function below; an empty answer means that the rule
 * holds for the rows present. The rules tie four tables together: books (票据入库单), their receipts
 * (票据), issue records (票据领用记录) and issue lines (票据领用清单).
 */
#include "ReceiptStockRules.h"

#include "Database.h"

#include <QSqlQuery>

// The queries depend on how SQL treats NULL. IS NOT counts NULL as a value, so a receipt without
// an amount is reported when its type has a face value of 100; with <> the comparison would give
// NULL and the row would slip through. The date comparisons use a plain < on purpose of the same
// rule: a missing date gives NULL and reports nothing. A <> between two conditions demands that
// both be true or both false, as for an issued book and its one open line. LEFT JOIN keeps books
// without receipts, whose count of 0 then differs from the expected one.
const QList<StockRule> &receiptStockRules()
{
    // Built on the first call and kept, so the returned reference stays valid. A book from
    // 00000101 to 00000150 must have 150 - 101 + 1 = 50 receipts, with eight digits in their
    // numbers. Serial 7 makes the issue number PL-00000007, while serial 0 marks a number that
    // must not begin with PL-. If three of the 50 receipts, 101 to 103, were written out before an
    // issue, its line must hold 47, start at '104' without zeros and, at a face value of 10,
    // amount to 470. Records of 电脑自动 instead repeat the book's own count and zero-filled start,
    // without an amount.
    static const QList<StockRule> rules{
        {"receipts are exactly the book's numbers, zero-filled to the first one's width", R"(
            SELECT b."入库单编号" FROM "票据入库单" b LEFT JOIN "票据" r ON r."入库单编号" = b."入库单编号"
            GROUP BY b."ID"
            HAVING COUNT(r."ID") <> CAST(b."终止编号" AS INTEGER) - CAST(b."起始编号" AS INTEGER) + 1
                OR COUNT(r."ID") <> b."份数" OR COUNT(DISTINCT r."票据编号") <> COUNT(r."ID")
                OR MIN(r."票据编号") <> b."起始编号" OR MAX(r."票据编号") <> b."终止编号"
                OR MIN(length(r."票据编号")) <> length(b."起始编号") OR MAX(length(r."票据编号")) <> length(b."起始编号"))"},
        {"a fixed-amount receipt carries its face value, a blank one without face value none", R"(
            SELECT r."入库单编号" || ' ' || r."票据编号" FROM "票据" r
            JOIN "票据入库单" b ON b."入库单编号" = r."入库单编号"
            LEFT JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
            WHERE (t."面值" > 0 AND r."金额" IS NOT t."面值")
               OR (COALESCE(t."面值", 0) = 0 AND r."开票日期" IS NULL AND r."金额" IS NOT NULL))"},
        {"automatic numbers are the stock-in year or PL- and the serial", R"(
            SELECT "入库单编号" FROM "票据入库单"
            WHERE "流水号" IS NOT NULL AND "入库单编号" <> strftime('%Y', "入库时间") || '-' || printf('%08d', "流水号")
            UNION ALL
            SELECT "票据领用记录编号" FROM "票据领用记录"
            WHERE ("流水号" > 0 AND "票据领用记录编号" <> 'PL-' || printf('%08d', "流水号"))
               OR ("流水号" = 0 AND "票据领用记录编号" LIKE 'PL-%'))"},
        {"a book is the group's type; a tax-control book is bound to a machine of its type", R"(
            SELECT b."入库单编号" FROM "票据入库单" b
            LEFT JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
            LEFT JOIN "票据税控机" m ON m."税控机编号" = b."税控机编号"
            WHERE NOT EXISTS (SELECT 1 FROM "票据管理人票据类型" g
                              WHERE g."管理人ID" = b."管理人ID" AND g."票据类型代号" = b."票据类型编号")
               OR b."税控" <> COALESCE(t."税控", 0)
               OR (b."税控" = 1) <> (m."税控机编号" IS NOT NULL AND m."对应票据类型" = b."票据类型编号"))"},
        {"an issued book has one line in use, no other book has one", R"(
            SELECT b."入库单编号" FROM "票据入库单" b
            WHERE (b."状态" = '领用') <> ((SELECT COUNT(*) FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号"
                                          AND l."核销日期" IS NULL AND l."归还日期" IS NULL) = 1)
               OR EXISTS (SELECT 1 FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号"
                          AND (l."核销日期" IS NULL) <> (l."归还日期" IS NULL)))"},
        {"a written-off book came back and all its receipts are written off", R"(
            SELECT b."入库单编号" FROM "票据入库单" b
            WHERE b."状态" = '核销'
              AND (NOT EXISTS (SELECT 1 FROM "票据领用清单" l WHERE l."入库单编号" = b."入库单编号" AND l."归还日期" IS NOT NULL)
                   OR EXISTS (SELECT 1 FROM "票据" r WHERE r."入库单编号" = b."入库单编号" AND r."核销日期" IS NULL))
            UNION ALL
            SELECT "入库单编号" FROM "票据入库单" WHERE "税务注销日期" IS NOT NULL AND "状态" <> '核销')"},
        // The window's issue counts the receipts still blank at the moment of the issue.
        {"an issue line holds the book's blank receipts at its issue", R"(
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
                   OR l."金额" <> blank."份数" * COALESCE(t."面值", 0)))"},
        {"a direct issue hands the whole book to its machine's department on its stock-in day", R"(
            SELECT h."票据领用记录编号" FROM "票据领用记录" h
            JOIN "票据领用清单" l ON l."领用记录编号" = h."票据领用记录编号"
            JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
            LEFT JOIN "票据税控机" m ON m."税控机编号" = b."税控机编号"
            WHERE h."领用人代号" = '电脑自动'
              AND (h."管理人ID" IS NOT b."管理人ID" OR h."领用数量" <> 1 OR date(h."领用日期") <> date(b."入库时间")
                   OR h."领用部门代号" IS NOT m."使用单位" OR l."领用份数" <> b."份数" OR l."起始编号" <> b."起始编号"
                   OR l."金额" IS NOT NULL))"},
        {"an issue record counts its lines and their amounts", R"(
            SELECT h."票据领用记录编号" FROM "票据领用记录" h
            LEFT JOIN "票据领用清单" l ON l."领用记录编号" = h."票据领用记录编号"
            WHERE h."领用人代号" <> '电脑自动'
            GROUP BY h."票据领用记录编号"
            HAVING h."领用数量" <> COUNT(l."ID") OR h."领用票面金额合计" <> COALESCE(SUM(l."金额"), 0))"},
        {"a group issues to its departments, to staff of the department, its own books", R"(
            SELECT h."票据领用记录编号" FROM "票据领用记录" h
            WHERE h."领用人代号" <> '电脑自动'
              AND (NOT EXISTS (SELECT 1 FROM "票据管理人管理部门" d
                               WHERE d."管理人ID" = h."管理人ID" AND d."部门" = h."领用部门代号")
                   OR NOT EXISTS (SELECT 1 FROM "岗位员工new" pe JOIN "岗位信息new" p ON p."岗位代号" = pe."岗位代号"
                                  WHERE pe."员工代号" = h."领用人代号" AND p."职能部门代号" = h."领用部门代号"
                                    AND pe."入岗日期" <= h."领用日期"
                                    AND (pe."离岗日期" IS NULL OR pe."离岗日期" > h."领用日期"))
                   OR EXISTS (SELECT 1 FROM "票据领用清单" l JOIN "票据入库单" b ON b."入库单编号" = l."入库单编号"
                              WHERE l."领用记录编号" = h."票据领用记录编号"
                                AND (b."管理人ID" <> h."管理人ID" OR b."入库时间" > h."领用日期"))))"},
        {"a receipt is written out while its book is out, paid or pre-issued, and voided after", R"(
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
               OR r."作废日期" < r."开票日期" OR r."收款日期" < r."开票日期" OR r."核销日期" < r."开票日期")"},
    };
    return rules;
}

// Gives the first column of the rows found, in the query's order. Duplicates stay, so a number
// caught by both halves of a UNION ALL appears twice. A NULL in that column becomes an empty
// string but still adds an entry, so judge a rule by whether the list is empty, not by its texts.
QStringList offenders(Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    return found;
}
