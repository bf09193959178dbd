/*
 * Reads what the salary payment window shows: the right to open it, the payable sheets, the lists
 * split from their lines, and the stored payment tables. Sheet and table numbers leave here
 * unpadded, serve as keys in the window's trees and come back as arguments of buildLists() and
 * storedLists(). New lists pass through SalaryListBuilder, which needs its lines in employee
 * order, while stored ones are copied row by row without being split again.
 */
#include "SalarySheets.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "DateText.h"
#include "LoginContext.h"
#include "SqlFragment.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>
#include <utility>

namespace SalarySheets {

namespace {

// NULL becomes an empty text whatever column type the driver reports.
QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The values must keep the order of the conditions: type, department, post. One matching row is
// enough, and further ones change nothing.
bool hasRight(Database &db, const QString &departmentCode, const QString &postCode)
{
    const SqlDialect &d = db.dialect();
    const QString sql = QStringLiteral(R"(SELECT COUNT(*) FROM "专项审核权限表" WHERE "类型" = ? AND %1 AND %2)")
                            .arg(d.sameKey(QStringLiteral(R"("部门代号")")), d.sameKey(QStringLiteral(R"("岗位代号")")));
    return db.scalar(sql, {QString::fromUtf16(Right), departmentCode, postCode}).toLongLong() > 0;
}

bool hasRight(Database &db, const LoginContext &login)
{
    return hasRight(db, login.gDeptCode, login.gPostCode);
}

QString payableCondition(const QString &qualifier)
{
    // The single argument replaces all three %1 marks, so "s." prefixes each column. A NULL in
    // 审批通过 or 财务处理 makes its comparison unknown, and such a sheet is not payable.
    return QStringLiteral(R"(%1"审批日期" IS NOT NULL AND %1"审批通过" = 1 AND %1"财务处理" = 0)").arg(qualifier);
}

QList<UnpaidSheet> unpaidSheets(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT s."工资单编号", t."类型名称", s."年月", s."发放日期")"
                                         R"( FROM "工资单" s INNER JOIN "工资单类型" t ON s."工资单类别编号" = t."类型编号")"
                                         R"( WHERE )")
                          + payableCondition(QStringLiteral("s."))
                          + QStringLiteral(R"( ORDER BY s."工资单编号")"));
    QList<UnpaidSheet> sheets;
    while (q.next())
        sheets << UnpaidSheet{unpadded(q.value(0)), textOf(q.value(1)), textOf(q.value(2)), textOf(q.value(3))};
    return sheets;
}

// SalaryListBuilder joins only consecutive lines, so the order in which lines reach it decides how
// many rows an employee gets.
SalaryLists buildLists(Database &db, const QStringList &sheets)
{
    // The sheets are read in runs within the server's limit on a statement's values,
    // each run's lines in employee order. The lines of several runs are put in the order
    // one read would give before they are split; those of one go straight in.
    const QList<SqlFragment> runs =
        SqlFragment::inBatches(QStringLiteral(R"(l."工资单编号")"), QVariantList(sheets.begin(), sheets.end()));
    SalaryListBuilder lists;
    QList<std::pair<SalaryLine, qint64>> merged;
    for (const SqlFragment &of : runs) {
        // A line without an employee record is paid all the same, so it is listed too.
        Database::Rows q = db.read(
            QStringLiteral(R"(SELECT l."员工编号", e."姓名", l."实发金额", l."入卡金额", l."卡号", l."全部入卡", l."ID")"
                           R"( FROM "工资单明细" l LEFT JOIN "员工档案" e ON l."员工编号" = e."工号" WHERE )")
                + of.sql + QStringLiteral(R"( ORDER BY l."员工编号", l."ID")"),
            of.params);
        // An employee's lines come together, mostly with the same name and card.
        Database::Rows::SharedTexts employees, names, cards;
        while (q.next()) {
            // A value other than 0 in 全部入卡 means the whole net pay goes to the card.
            SalaryLine line{q.text(0, employees), q.text(1, names), q.money(2), q.money(3), q.text(4, cards),
                            q.value(5).toInt() != 0};
            if (runs.size() == 1)
                lists.add(line);
            else
                merged.emplace_back(std::move(line), q.value(6).toLongLong());
        }
    }
    // Suppose one run gives employee 01 with ID 5 and 02 with ID 6, and the next gives 01 with ID
    // 9. Unsorted, 02 would part the two lines of 01; sorted they come as 5, 9, 6, and those of 01
    // can share a row. With a single run merged is empty and this does nothing.
    std::stable_sort(merged.begin(), merged.end(), [](const auto &a, const auto &b) {
        return std::tie(a.first.employee, a.second) < std::tie(b.first.employee, b.second);
    });
    for (const auto &line : std::as_const(merged))
        lists.add(line.first);
    return lists.take();
}

// The end of the range is left out: for 2024 it runs from 1 January 2024 up to, but not including,
// 1 January 2025, so a time late on 31 December still counts. The generation date decides, even if
// payment falls in another year.
QList<PaymentTable> tablesOfYear(Database &db, int year)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "编号", "生成日期", "支付日期" FROM "工资支付表")"
                                         R"( WHERE "生成日期" >= ? AND "生成日期" < ? ORDER BY "编号")"),
                          {QDate(year, 1, 1), QDate(year + 1, 1, 1)});
    QList<PaymentTable> tables;
    while (q.next())
        tables << PaymentTable{unpadded(q.value(0)), db.dialect().storedDate(q.value(1)),
                               db.dialect().storedDate(q.value(2))};
    return tables;
}

// Names come from the stored lines and not from 员工档案, so a later change to an employee's record
// does not alter an old table. A number without lines gives two empty lists.
SalaryLists storedLists(Database &db, const QString &table)
{
    SalaryLists lists;
    QSqlQuery card = db.exec(QStringLiteral(R"(SELECT "ID", "员工编号", "姓名", "卡号", "入卡金额" FROM "工资支付入卡表")"
                                            R"( WHERE "支付表编号" = ? ORDER BY "ID")"),
                             {table});
    while (card.next())
        lists.card << CardRow{textOf(card.value(1)), textOf(card.value(2)), textOf(card.value(3)),
                              moneyAt(card, 4), card.value(0).toLongLong()};
    QSqlQuery cash = db.exec(QStringLiteral(R"(SELECT "ID", "员工编号", "姓名", "金额" FROM "工资支付现金表")"
                                            R"( WHERE "支付表编号" = ? ORDER BY "ID")"),
                             {table});
    while (cash.next())
        lists.cash << CashRow{textOf(cash.value(1)), textOf(cash.value(2)), moneyAt(cash, 3),
                              cash.value(0).toLongLong()};
    return lists;
}

QString sheetText(const UnpaidSheet &s)
{
    // The texts go in together, so a percent mark inside a type name is not taken for a
    // placeholder. Type A, number 12, month 2024-05 and day 10 give "A 12(年月：2024-05 发放日期：10日)".
    return QStringLiteral("%1 %2(年月：%3 发放日期：%4日)").arg(s.typeName, s.number, s.yearMonth, s.payDay);
}

QString tableText(const PaymentTable &t)
{
    // An invalid payment date stands for a table not yet paid and is shown in words.
    const QString paid = t.paid.isValid() ? DateText::day(t.paid) : QStringLiteral("未支付");
    return QStringLiteral("%1  (生成日期：%2 支付日期：%3").arg(t.number, DateText::day(t.generated), paid);
}

// The window's load() shows this and then lists nothing.
QString noRightMessage()
{
    return QStringLiteral("你没有处理工资支付的权限");
}

// Shown by build() after it has already cleared the earlier lists.
QString nothingTickedMessage()
{
    return QStringLiteral("请选择工资单");
}

} // namespace SalarySheets
