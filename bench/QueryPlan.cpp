/*
 * Runs SQLite's EXPLAIN QUERY PLAN and keeps each step's text, which the two checks then match by
 * its wording.
 */
#include "QueryPlan.h"

#include "Database.h"

#include <QSqlQuery>

#include <cstdio>

QStringList printedQueryPlan(Database &db, const char *caption, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QStringList plan;
    std::printf("%s:\n", caption);
    while (q.next()) {
        // Column 3 holds the step's detail text, after its id, its parent and an unused column.
        plan << q.value(3).toString();
        std::printf("  %s\n", plan.back().toUtf8().constData());
    }
    return plan;
}

bool scansWhole(const QStringList &plan, const QString &alias)
{
    // The name must end the step or be followed by a space, so alias f does not match "SCAN
    // forms".
    const QString step = QStringLiteral("SCAN ") + alias;
    for (const QString &detail : plan)
        if (detail == step || detail.startsWith(step + u' '))
            return true;
    return false;
}

bool searchesByIndex(const QStringList &plan, const QString &alias, const QString &column)
{
    return searchesByIndex(plan, alias, QStringList{column});
}

bool searchesByIndex(const QStringList &plan, const QString &alias, const QStringList &columns)
{
    const QString step = QStringLiteral("SEARCH ") + alias + QStringLiteral(" USING ");
    // Columns a and b give "(a=? AND b=?", left unclosed so that a search on further index columns
    // matches too.
    const QString key = u'(' + columns.join(QStringLiteral("=? AND ")) + QStringLiteral("=?");
    for (const QString &detail : plan)
        if (detail.startsWith(step) && detail.contains(QLatin1String("INDEX")) && detail.contains(key))
            return true;
    return false;
}
