#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

#include <concepts>
#include <optional>

class QSqlQuery;

// Columns read by name, for queries that return more than a few. A name the result
// does not have, or an amount that cannot be read, is a DbError naming the column:
// a window never silently shows an empty text or a zero instead.

// The named column's value in the query's current row.
QVariant columnValue(const QSqlQuery &query, const QString &column);

// The named column as an amount; null reads as zero.
Money moneyColumn(const QSqlQuery &query, const QString &column);
// The column at the index as an amount; null reads as zero.
Money moneyAt(const QSqlQuery &query, int col);
// The same, nothing for null.
std::optional<Money> moneyOrNoneAt(const QSqlQuery &query, int col);
// Reads a stored value as an amount, a value that is none being a DbError naming the
// column: every database read of an amount goes through here.
Money storedMoney(const QVariant &value, const QString &column);
// The same, the column named by `column()` only when the value is none: naming a
// column can cost more than reading the amount.
template <std::invocable ColumnName>
Money storedMoney(const QVariant &value, ColumnName &&column)
{
    try {
        return Money::fromVariant(value);
    } catch (const Money::Unreadable &) {
        return storedMoney(value, column());
    }
}

// A stored quantity (a float column) as plain text with the digits it holds ("1.5",
// "10"); empty for Null.
QString quantityText(const QVariant &value);
