#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A query text with its bound values, to run alone or to embed in a larger statement
// (a derived table, a condition): the values go in where the text stands.
struct SqlFragment {
    QString sql;
    QVariantList params;

    // "expression IN (?, …)" over the values, which must not be empty.
    static SqlFragment in(const QString &expression, const QVariantList &values)
    {
        return {expression + QStringLiteral(" IN (") + QStringList(values.size(), QStringLiteral("?")).join(u", ") + u')',
                values};
    }
};
