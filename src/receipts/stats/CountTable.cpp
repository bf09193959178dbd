/*
 * Turns a grouped count query into the text cells of a statistics grid. read() fetches the groups,
 * pivot() spreads them over the rows and columns the caller names and sums each column, and
 * Table::gridRows() writes the result out with the totals row last. The functions share no state;
 * everything passes through their arguments and results.
 */
#include "CountTable.h"

#include "ColumnText.h"
#include "Database.h"

#include <QHash>
#include <QSqlQuery>

namespace CountTable {

QList<Group> read(Database &db, const GroupedQuery &query)
{
    QSqlQuery q = db.exec(query.sql, query.params);
    QList<Group> out;
    while (q.next())
        out.append({unpadded(q.value(0)), unpadded(q.value(1)), q.value(2).toLongLong()});
    return out;
}

QList<QStringList> Table::gridRows(const QString &totalLabel) const
{
    QList<QStringList> out;
    out.reserve(rows.size() + 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList cells{QString::number(i + 1), rows[i].label};
        for (const std::optional<qint64> &n : rows[i].counts)
            cells << (n ? QString::number(*n) : QStringLiteral("-"));
        out << cells;
    }
    QStringList total{QString(), totalLabel};
    for (qint64 n : totals)
        total << QString::number(n);
    out << total;
    return out;
}

Table pivot(const QList<RowKey> &rows, const QStringList &columnKeys, const QList<Group> &groups, EmptyRow empty)
{
    QHash<QString, int> columnOf;
    for (int c = 0; c < columnKeys.size(); ++c)
        columnOf.insert(columnKeys[c], c);
    // Each row key that came in a group, with its counts in column order.
    QHash<QString, QList<qint64>> countsOf;
    for (const Group &g : groups) {
        // The entry is made before the column is looked up, so a row whose groups all fall in
        // other columns still gets zeros. Inside the check below, it would leave that row as "-"
        // under NoCounts.
        QList<qint64> &counts = countsOf[g.rowKey];
        counts.resize(columnKeys.size());
        if (const auto c = columnOf.constFind(g.columnKey); c != columnOf.cend())
            counts[*c] += g.books;
    }
    Table t;
    t.totals.resize(columnKeys.size());
    for (const RowKey &r : rows) {
        Row row{r.label, {}};
        const auto found = countsOf.constFind(r.key);
        for (int c = 0; c < columnKeys.size(); ++c) {
            if (found == countsOf.cend() && empty == EmptyRow::NoCounts) {
                row.counts << std::nullopt;
                continue;
            }
            // With columns 1 and 2 and the single group (A, 2, 3), row A gets 0 and 3; under Zeros
            // a row B without groups gets 0 and 0.
            const qint64 n = found == countsOf.cend() ? 0 : (*found)[c];
            row.counts << n;
            t.totals[c] += n;
        }
        t.rows << row;
    }
    return t;
}

} // namespace CountTable
