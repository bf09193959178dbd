#include "BonusPayment.h"

#include "ColumnText.h"
#include "Database.h"

#include <QHash>

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace {

// The rows of several runs as one grouped read gives them: those of one employee
// number and name summed, ordered by number and name.
QList<BonusListRow> merged(QList<BonusListRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const BonusListRow &a, const BonusListRow &b) {
        return std::tie(a.employeeNo, a.name) < std::tie(b.employeeNo, b.name);
    });
    QList<BonusListRow> out;
    for (BonusListRow &r : rows) {
        if (!out.isEmpty() && out.last().employeeNo == r.employeeNo && out.last().name == r.name)
            out.last().amount += r.amount;
        else
            out << std::move(r);
    }
    return out;
}

} // namespace

QList<SqlFragment> BonusPayment::listQueries(const QStringList &sheets)
{
    QList<SqlFragment> queries =
        SqlFragment::inBatches(QStringLiteral(R"("奖金单编号")"), QVariantList(sheets.begin(), sheets.end()));
    for (SqlFragment &q : queries) {
        q.sql = QStringLiteral(R"(SELECT "员工编号", "姓名", SUM("金额") AS "金额" FROM "奖金单详细" WHERE )") + q.sql
            + QStringLiteral(R"( GROUP BY "员工编号", "姓名" ORDER BY "员工编号", "姓名")");
    }
    return queries;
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
    const QList<SqlFragment> queries = listQueries(sheets);
    QList<BonusListRow> rows;
    for (const SqlFragment &list : queries) {
        for (Database::Rows q = db_.read(list.sql, list.params); q.next();) {
            BonusListRow &r = rows.emplace_back();
            r.employeeNo = q.text(0);
            r.name = q.text(1);
            r.amount = q.money(2);
        }
    }
    if (queries.size() > 1)
        rows = merged(std::move(rows));
    if (!rows.isEmpty())
        proposeCards(rows);
    return rows;
}

// The cards of the whole list in one read: those of the employee numbers from the
// list's first to its last (the list is ordered by number), along the cards' index,
// each employee's lowest ID first. Numbers are matched without their trailing blanks,
// which the server's collation ignores.
void BonusPayment::proposeCards(QList<BonusListRow> &rows) const
{
    // An employee listed under two names has a row for each.
    QMultiHash<QString, qsizetype> rowsOf;
    rowsOf.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        rowsOf.insert(unpadded(rows[i].employeeNo), i);
    Database::Rows c = db_.read(QStringLiteral(R"(SELECT "员工编号", "银行", "卡号", "ID" FROM "银行卡设置")"
                                               R"( WHERE "员工编号" >= ? AND "员工编号" <= ? ORDER BY "员工编号", "ID")"),
                                {rows.first().employeeNo, rows.last().employeeNo});
    Database::Rows::SharedTexts banks;
    while (c.next()) {
        const QString employee = withoutTrailingBlanks(c.text(0));
        for (auto it = rowsOf.constFind(employee); it != rowsOf.constEnd() && it.key() == employee; ++it) {
            BonusListRow &r = rows[*it];
            if (r.storedCardId)
                continue; // the first card read is the one proposed
            r.bank = c.text(1, banks);
            r.card = c.text(2);
            r.storedCardId = c.value(3).toLongLong();
            r.saved = true;
        }
    }
}

QString BonusPayment::nothingTickedMessage()
{
    return QStringLiteral("没有选择任何奖金单，请选择奖金单");
}
