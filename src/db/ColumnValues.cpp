/*
 * Values reach the caller from a query's current row by name or by index. Amounts of both kinds
 * end in storedMoney, where Money::Unreadable becomes a DbError.
 */
#include "ColumnValues.h"

#include "Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

QVariant columnValue(const QSqlQuery &query, const QString &column)
{
    // indexOf gives -1 for an unknown name; passed on, it would yield an invalid value that looks
    // like a null.
    const int at = query.record().indexOf(column);
    if (at < 0)
        throw DbError(QStringLiteral("查询结果中没有“%1”列").arg(column));
    return query.value(at);
}

Money storedMoney(const QVariant &value, const QString &column)
{
    try {
        return Money::fromVariant(value);
    } catch (const Money::Unreadable &e) {
        throw DbError(QStringLiteral("“%1”列的金额无法读取: %2").arg(column, e.value()));
    }
}

Money moneyColumn(const QSqlQuery &query, const QString &column)
{
    return storedMoney(columnValue(query, column), column);
}

Money moneyAt(const QSqlQuery &query, int col)
{
    return storedMoney(query.value(col), [&] { return query.record().fieldName(col); });
}

std::optional<Money> moneyOrNoneAt(const QSqlQuery &query, int col)
{
    // Tested first, since moneyAt would turn the null into zero.
    if (query.isNull(col))
        return std::nullopt;
    return moneyAt(query, col);
}

QString quantityText(const QVariant &value)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
}
