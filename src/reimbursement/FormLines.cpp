/*
 * Reads the detail lines of one form, adds them up and turns lines and sums into the cell texts of
 * a grid. Only load touches the database; totalsOf, cells and totalsCells work on the values it
 * returned. The cell lists must keep the column order set by formatString and the Column enum.
 */
#include "FormLines.h"

#include "ColumnValues.h"
#include "Database.h"

#include <QSqlQuery>

namespace FormLines {

namespace {

QString text(const std::optional<Money> &amount)
{
    return amount ? amount->toString(2) : QString();
}

} // namespace

QList<Line> load(Database &db, qint64 formId)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT l."ID", l."摘要", l."金额", l."税额" FROM "报销单明细" l)"
                                         R"( INNER JOIN "财务科目" a ON l."科目代号" = a."科目代号")"
                                         R"( WHERE l."报销单ID" = ? ORDER BY l."ID")"),
                          {formId});
    QList<Line> out;
    while (q.next())
        out << Line{q.value(0).toLongLong(), q.value(1).toString(), moneyOrNoneAt(q, 2), moneyOrNoneAt(q, 3)};
    return out;
}

Totals totalsOf(const QList<Line> &lines)
{
    Totals t;
    for (const Line &l : lines) {
        t.amount += l.amount.value_or(Money());
        t.tax += l.tax.value_or(Money());
        t.total += l.total();
    }
    return t;
}

QString formatString()
{
    return QStringLiteral("^序 |<报销部门                   |<报销人或对方单位                |<报销日期    "
                          "|<摘要                                          |>报销金额          |>税额            "
                          "|>合计金额          |>附件|");
}

QStringList cells(const Line &line, int index, const Heading &heading)
{
    // A NULL amount or tax gives an empty cell but counts as zero in the total: amount 100 with
    // NULL tax shows 100.00, a blank and 100.00.
    return {QString::number(index), heading.department, heading.person, heading.claimed, line.summary,
            text(line.amount),      text(line.tax),     line.total().toString(2), QString(), QString::number(line.id)};
}

QStringList totalsCells(const Totals &totals)
{
    return {QString(), QStringLiteral("合计"), QString(), QString(), QString(),
            totals.amount.toString(2), totals.tax.toString(2), totals.total.toString(2)};
}

} // namespace FormLines
