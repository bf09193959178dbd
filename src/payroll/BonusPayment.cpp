#include "BonusPayment.h"

#include "Database.h"

#include <QSqlQuery>

namespace {

// The ticked sheets' lines summed per employee number and name, unordered.
SqlFragment groupedLines(const QStringList &sheets)
{
    QVariantList numbers;
    for (const QString &s : sheets)
        numbers << s;
    const SqlFragment ofSheets = SqlFragment::in(QStringLiteral(R"("奖金单编号")"), numbers);
    return {QStringLiteral(R"(SELECT "员工编号", "姓名", SUM("金额") AS "金额" FROM "奖金单详细" WHERE )") + ofSheets.sql
                + QStringLiteral(R"( GROUP BY "员工编号", "姓名")"),
            ofSheets.params};
}

} // namespace

SqlFragment BonusPayment::listQuery(const QStringList &sheets)
{
    SqlFragment grouped = groupedLines(sheets);
    grouped.sql += QStringLiteral(R"( ORDER BY "员工编号", "姓名")");
    return grouped;
}

SqlFragment BonusPayment::payableCondition()
{
    return {QStringLiteral(R"("财务发放日期" IS NULL AND "退回" = ? AND "同意" = ? AND "审批日期" IS NOT NULL)"), {0, 1}};
}

QList<PayableBonusSheet> BonusPayment::payableSheets() const
{
    const SqlFragment payable = payableCondition();
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT "编号", "标题" FROM "奖金单" WHERE )") + payable.sql
                               + QStringLiteral(R"( ORDER BY "编号")"),
                           payable.params);
    QList<PayableBonusSheet> out;
    while (q.next())
        out << PayableBonusSheet{q.value(0).toString(), q.value(1).toString()};
    return out;
}

QList<BonusListRow> BonusPayment::paymentList(const QStringList &sheets) const
{
    if (sheets.isEmpty())
        return {};
    // Each employee's first stored card (the lowest ID) comes with his row, sought
    // through the cards' index: the cards of the whole list in the one read.
    const SqlFragment grouped = groupedLines(sheets);
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT g."员工编号", g."姓名", g."金额", c."银行", c."卡号", c."ID" FROM ()")
                               + grouped.sql
                               + QStringLiteral(R"() g LEFT JOIN "银行卡设置" c ON c."ID" = (SELECT MIN(f."ID") FROM "银行卡设置" f)"
                                                R"( WHERE f."员工编号" = g."员工编号") ORDER BY g."员工编号", g."姓名")"),
                           grouped.params);
    QList<BonusListRow> rows;
    while (q.next()) {
        BonusListRow r;
        r.employeeNo = q.value(0).toString();
        r.name = q.value(1).toString();
        r.amount = Money::fromVariant(q.value(2));
        if (!q.value(5).isNull()) {
            r.bank = q.value(3).toString();
            r.card = q.value(4).toString();
            r.storedCardId = q.value(5).toLongLong();
            r.saved = true;
        }
        rows << r;
    }
    return rows;
}

QString BonusPayment::nothingTickedMessage()
{
    return QStringLiteral("没有选择任何奖金单，请选择奖金单");
}
