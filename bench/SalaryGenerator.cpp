/*
 * Fills a database with employees, approved salary sheets and their lines through prepared inserts
 * in one transaction, and returns the sheet numbers for a caller to pay. Every generated value
 * follows from a loop index, so equal sizes give equal rows.
 */
#include "SalaryGenerator.h"

#include "Database.h"
#include "Transaction.h"

namespace SalaryGenerator {

QStringList generate(Database &db, const Size &size)
{
    Transaction tx(db);
    db.exec(QStringLiteral(R"(INSERT INTO "专项审核权限表" ("类型", "部门代号", "岗位代号") VALUES ('工资支付', '0101', 'CW01'))"));
    db.exec(QStringLiteral(R"(INSERT INTO "工资单类型" ("类型编号", "类型名称") VALUES ('01', '月度工资'))"));
    Database::Statement employee =
        db.prepare(QStringLiteral(R"(INSERT INTO "员工档案" ("工号", "姓名") VALUES (?, ?))"));
    for (int e = 0; e < size.employees; ++e)
        employee.exec({QStringLiteral("G%1").arg(e, 6, 10, QChar(u'0')), QStringLiteral("员工%1").arg(e)});
    Database::Statement sheet = db.prepare(
        QStringLiteral(R"(INSERT INTO "工资单" ("工资单编号", "工资单类别编号", "年月", "发放日期", "审批通过", "审批日期", "财务处理"))"
                       R"( VALUES (?, '01', ?, '2026-12-28', 1, '2026-12-20', 0))"));
    Database::Statement line = db.prepare(
        QStringLiteral(R"(INSERT INTO "工资单明细" ("工资单编号", "员工编号", "应发金额", "实发金额", "入卡金额", "卡号", "全部入卡"))"
                       R"( VALUES (?, ?, ?, ?, ?, ?, ?))"));
    QStringList numbers;
    for (int s = 0; s < size.sheets; ++s) {
        const QString number = QStringLiteral("GZ%1").arg(s, 4, 10, QChar(u'0'));
        numbers << number;
        // The months repeat after twelve sheets: sheet 0 is 202601, sheet 11 is 202612 and sheet
        // 12 is 202601 again.
        sheet.exec({number, QStringLiteral("2026%1").arg(s % 12 + 1, 2, 10, QChar(u'0'))});
        for (int l = 0; l < size.linesPerSheet; ++l) {
            const int e = l % size.employees;
            const QString net = QString::number(3000 + (l % 5000)) + QStringLiteral(".50");
            const int kind = l % 4; // whole card, part card, part card, cash
            line.exec({number, QStringLiteral("G%1").arg(e, 6, 10, QChar(u'0')), net, net,
                       kind == 1 || kind == 2 ? QStringLiteral("2000.00") : QStringLiteral("0"),
                       kind == 3 ? QString() : QStringLiteral("6222%1").arg(e, 12, 10, QChar(u'0')), kind == 0 ? 1 : 0});
        }
    }
    tx.commit();
    return numbers;
}

} // namespace SalaryGenerator
