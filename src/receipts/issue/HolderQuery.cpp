/*
 * Finds the latest issue of a receipt or a book by one manager group with a single query. find()
 * picks the starting tables and the matched column by the kind of number, and both kinds share the
 * remaining joins, filter and order.
 */
#include "HolderQuery.h"

#include "ColumnSizes.h"
#include "Database.h"

#include <QSqlQuery>

HolderQuery::HolderQuery(Database &db) : db_(db) {}

std::optional<HolderQuery::Holder> HolderQuery::find(By by, const QString &number, int managerId) const
{
    // A number that canMatch() rules out for the searched column gives none without a query.
    if (by == By::Receipt ? !ColumnSizes::canMatch(QStringLiteral("票据"), QStringLiteral("票据编号"), number)
                          : !ColumnSizes::canMatch(QStringLiteral("票据领用清单"), QStringLiteral("入库单编号"), number))
        return std::nullopt;
    const QString from = by == By::Receipt
                             ? QStringLiteral(" FROM \"票据\" a"
                                              " INNER JOIN \"票据领用清单\" l ON a.\"入库单编号\" = l.\"入库单编号\"")
                             : QStringLiteral(" FROM \"票据领用清单\" l");
    const QString match = by == By::Receipt ? QStringLiteral("a.\"票据编号\"") : QStringLiteral("l.\"入库单编号\"");
    // The employee join is a left one, so an issue received by "电脑自动" is still found, with an
    // empty name. Issues of the same date are ordered by line ID, newest first, and only the first
    // row is read.
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT d.\"职能部门名称\", e.\"姓名\", r.\"领用日期\"") + from
            + QStringLiteral(" INNER JOIN \"票据领用记录\" r ON l.\"领用记录编号\" = r.\"票据领用记录编号\""
                             " INNER JOIN \"职能部门new\" d ON r.\"领用部门代号\" = d.\"职能部门编号\""
                             " LEFT JOIN \"员工档案\" e ON r.\"领用人代号\" = e.\"工号\""
                             " WHERE ")
            + match
            + QStringLiteral(" = ? AND r.\"管理人ID\" = ? ORDER BY r.\"领用日期\" DESC, l.\"ID\" DESC"),
        {number, managerId});
    if (!q.next())
        return std::nullopt;
    return Holder{q.value(0).toString(), q.value(1).toString(), db_.dialect().storedDateTime(q.value(2))};
}
