#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// Books counted by two keys in one grouped query, laid out as the statistics windows
// show them: a row for each row key and a column for each column key, in the orders
// the window gives, closed by a totals row.
namespace CountTable {

// A grouped query whose rows are a row key, a column key and a count, and its values.
struct GroupedQuery {
    QString sql;
    QVariantList params;
};

struct Group {
    QString rowKey, columnKey;
    qint64 books = 0;
    bool operator==(const Group &) const = default;
};

// The query's groups, keys without the server's padding.
QList<Group> read(Database &db, const GroupedQuery &query);

struct RowKey {
    QString key, label;
};

// What a row shows when no group came for its key at all: 0 in every column, or no
// count ("-").
enum class EmptyRow { Zeros, NoCounts };

struct Row {
    QString label;
    QList<std::optional<qint64>> counts; // a column's count; none for an empty row's "-"
    bool operator==(const Row &) const = default;
};

struct Table {
    QList<Row> rows;
    QList<qint64> totals; // each column's sum over the rows, rows without counts skipped

    // The grid's data rows: each row's running number from 1, its label and its counts,
    // "-" where it has none; then the totals row, `totalLabel` in the label column.
    QList<QStringList> gridRows(const QString &totalLabel) const;
};

// The groups laid out: a row key that came in a group, with whatever column key, has a
// count in every column (0 where none came); groups of other row or column keys are
// left out.
Table pivot(const QList<RowKey> &rows, const QStringList &columnKeys, const QList<Group> &groups, EmptyRow empty);

} // namespace CountTable
