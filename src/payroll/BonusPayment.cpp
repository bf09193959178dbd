#include "BonusPayment.h"

#include "ColumnText.h"
#include "Database.h"

#include <QHash>
#include <QSqlQuery>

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
    QVariantList numbers;
    for (const QString &s : sheets)
        numbers << s;
    const SqlFragment ofSheets = SqlFragment::in(QStringLiteral(R"("奖金单编号")"), numbers);

    QList<BonusListRow> rows;
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT "员工编号", "姓名", SUM("金额") FROM "奖金单详细" WHERE )") + ofSheets.sql
                               + QStringLiteral(R"( GROUP BY "员工编号", "姓名" ORDER BY "员工编号", "姓名")"),
                           ofSheets.params);
    while (q.next()) {
        BonusListRow r;
        r.employeeNo = q.value(0).toString();
        r.name = q.value(1).toString();
        r.amount = Money::fromVariant(q.value(2));
        rows << r;
    }
    if (rows.isEmpty())
        return rows;

    // The employees' cards, lowest ID first, in one read; the first of each employee
    // is proposed. Numbers are matched as the server's collation matches them.
    QSqlQuery c = db_.exec(QStringLiteral(R"(SELECT "员工编号", "银行", "卡号", "ID" FROM "银行卡设置" WHERE "员工编号" IN)"
                                          R"( (SELECT "员工编号" FROM "奖金单详细" WHERE )")
                               + ofSheets.sql + QStringLiteral(R"() ORDER BY "ID")"),
                           ofSheets.params);
    QHash<QString, BonusListRow> firstCard;
    while (c.next()) {
        const QString employee = unpadded(c.value(0)).toUpper();
        if (firstCard.contains(employee))
            continue;
        BonusListRow card;
        card.bank = c.value(1).toString();
        card.card = c.value(2).toString();
        card.storedCardId = c.value(3).toLongLong();
        firstCard.insert(employee, card);
    }
    for (BonusListRow &r : rows) {
        const auto found = firstCard.constFind(unpadded(r.employeeNo).toUpper());
        if (found == firstCard.constEnd())
            continue;
        r.bank = found->bank;
        r.card = found->card;
        r.storedCardId = found->storedCardId;
        r.saved = true;
    }
    return rows;
}

QString BonusPayment::nothingTickedMessage()
{
    return QStringLiteral("没有选择任何奖金单，请选择奖金单");
}
