#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// A query's plan as the embedded file explains it, one step a line, printed under the
// caption so that a run's output shows how the rows were found.
QStringList printedQueryPlan(Database &db, const char *caption, const QString &sql, const QVariantList &params);

// Whether the plan reads the table under this alias from end to end.
bool scansWhole(const QStringList &plan, const QString &alias);

// Whether the plan looks the alias's rows up through an index on this column.
bool searchesByIndex(const QStringList &plan, const QString &alias, const QString &column);
// The same for an index sought on all these columns, in the index's order.
bool searchesByIndex(const QStringList &plan, const QString &alias, const QStringList &columns);
