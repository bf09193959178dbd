#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A query text with its bound values, to run alone or to embed in a larger statement
// (a derived table, a condition): the values go in where the text stands.
struct SqlFragment {
    QString sql;
    QVariantList params;

    // The most values of one IN list: within the server's limit on a statement's values
    // (SqlDialect::MaxBoundValues), with room for the statement's others.
    static constexpr qsizetype MaxInList = 1000;

    // "expression IN (?, …)" over the values, which must not be empty.
    static SqlFragment in(const QString &expression, const QVariantList &values)
    {
        return {expression + QStringLiteral(" IN (") + QStringList(values.size(), QStringLiteral("?")).join(u", ") + u')',
                values};
    }

    // "expression IN (?, …)" over the values in runs of at most MaxInList, in order, one
    // fragment a run (none for no values): a statement per run keeps any number of
    // values within the limit.
    static QList<SqlFragment> inBatches(const QString &expression, const QVariantList &values)
    {
        QList<SqlFragment> batches;
        for (qsizetype from = 0; from < values.size(); from += MaxInList)
            batches << in(expression, values.mid(from, MaxInList));
        return batches;
    }
};
