#include "ColumnValues.h"

#include "Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

QVariant columnValue(const QSqlQuery &query, const QString &column)
{
    const int at = query.record().indexOf(column);
    if (at < 0)
        throw DbError(QStringLiteral("查询结果中没有“%1”列").arg(column));
    return query.value(at);
}

Money moneyColumn(const QSqlQuery &query, const QString &column)
{
    try {
        return Money::fromVariant(columnValue(query, column));
    } catch (const Money::Unreadable &e) {
        throw DbError(QStringLiteral("“%1”列的金额无法读取: %2").arg(column, e.value()));
    }
}

QString quantityText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
}
