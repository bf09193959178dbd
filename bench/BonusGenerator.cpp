/*
 * Fills the sheet, line and card tables from recursive counters run inside the database, one
 * statement a table and all in one transaction, then builds the list of sheet numbers separately
 * in C++.
 */
#include "BonusGenerator.h"

#include "Database.h"
#include "Transaction.h"

namespace BonusGenerator {

QStringList generate(Database &db, const Size &size)
{
    Transaction tx(db);
    db.exec(QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?))"
                           R"( INSERT INTO "奖金单" ("编号", "标题", "制单部门", "日期", "审批日期", "同意", "退回"))"
                           R"( SELECT 'B' || substr('0000' || i, -4), '奖金单' || i, '01', '2026-12-01', '2026-12-02', 1, 0 FROM n)"),
            {size.sheets});
    // The bound sizes are integers, so i / ? drops the remainder. With 2,000 lines a sheet, i =
    // 1999 is the last line of B0001 and i = 2000 the first of B0002; with 20,000 employees, i =
    // 20000 is E00000 again.
    db.exec(QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?))"
                           R"( INSERT INTO "奖金单详细" ("奖金单编号", "员工编号", "姓名", "岗位编号", "岗位名称", "部门编号",)"
                           R"( "部门名称", "金额") SELECT 'B' || substr('0000' || (1 + i / ?), -4),)"
                           R"( 'E' || substr('00000' || (i % ?), -5), '员工' || (i % ?), 'P01', '岗位', '01', '部门',)"
                           R"( 100 + (i % 997) / 4.0 FROM n)"),
            {size.sheets * size.linesPerSheet - 1, size.linesPerSheet, size.employees, size.employees});
    db.exec(QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?))"
                           R"( INSERT INTO "银行卡设置" ("员工编号", "银行", "卡号"))"
                           R"( SELECT 'E' || substr('00000' || i, -5), '工商银行', '6222' || (1000000000000 + i) FROM n)"
                           R"( WHERE i % 2 = 0 UNION ALL SELECT 'E' || substr('00000' || i, -5), '建设银行',)"
                           R"( '6217' || (1000000000000 + i) FROM n WHERE i % 10 = 0)"),
            {size.employees - 1});
    db.exec(QStringLiteral("ANALYZE"));
    tx.commit();
    QStringList numbers;
    // Must spell the numbers as the SQL above does, B0001 for 1. The two forms agree up to 9999
    // sheets.
    for (int i = 1; i <= size.sheets; ++i)
        numbers << QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
    return numbers;
}

} // namespace BonusGenerator
