#pragma once

#include "Database.h"
#include "Money.h"

#include <QSqlQuery>
#include <QStringList>

// The rows a query returns, each as its first `columns` values joined by "|", NULL as
// "NULL" and the amount column (if any) with two decimals: what a test compares a
// write's rows with.
inline QStringList queryRows(Database &db, const QString &select, int columns, int amountColumn = -1)
{
    QStringList out;
    QSqlQuery q = db.exec(select);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < columns; ++i) {
            const QVariant v = q.value(i);
            cells << (i == amountColumn ? Money::fromVariant(v).toString(2)
                                        : v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}
