#include "PrefixedSerials.h"

#include "ColumnText.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QDateTime>

#include <tuple>
#include <utility>

namespace PrefixedSerials {

namespace {

struct Record {
    QString prefix;
    qint64 serial = 0;
    QDateTime date;

    // Whether this record counts as later than `other`: by date, then by serial, then
    // by the prefix that sorts first, so that the choice never hangs on the row order.
    bool isLaterThan(const Record &other) const
    {
        const auto key = [](const Record &r) { return std::make_tuple(r.date.isValid(), r.date, r.serial); };
        if (key(*this) != key(other))
            return key(*this) > key(other);
        const QString mine = UniqueKey::folded(prefix), theirs = UniqueKey::folded(other.prefix);
        return mine != theirs ? mine < theirs : prefix < other.prefix;
    }
};

// The latest record among those the condition on the table holds for.
std::optional<Record> latestWhere(Database &db, const Records &records, const QString &condition)
{
    Database::Rows q = db.read(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE ")
                                   .arg(SqlDialect::quoted(records.prefix), SqlDialect::quoted(records.serial),
                                        SqlDialect::quoted(records.date), SqlDialect::quoted(records.table))
                               + condition);
    std::optional<Record> latest;
    while (q.next()) {
        Record r{UniqueKey::typed(q.text(0)), q.isNull(1) ? 0 : q.value(1).toLongLong(),
                 db.dialect().storedDateTime(q.value(2))};
        if (!latest || r.isLaterThan(*latest))
            latest = std::move(r);
    }
    return latest;
}

} // namespace

std::optional<Next> next(Database &db, const Records &records)
{
    const QString table = SqlDialect::quoted(records.table), date = SqlDialect::quoted(records.date);
    // Only the records of the latest date can be the latest one, and records without a
    // date only when no record has one: those few rows are read, not the years before.
    std::optional<Record> latest =
        latestWhere(db, records, QStringLiteral("%1 = (SELECT MAX(%1) FROM %2)").arg(date, table));
    if (!latest)
        latest = latestWhere(db, records, date + QStringLiteral(" IS NULL"));
    if (!latest)
        return std::nullopt;

    const QString prefix = SqlDialect::quoted(records.prefix);
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE ").arg(SqlDialect::quoted(records.serial), table);
    if (latest->prefix.isEmpty())
        sql += prefix + QStringLiteral(" IS NULL OR ");
    sql += db.dialect().sameKey(prefix);
    // A null text would bind as NULL, which no prefix equals.
    const QVariant greatest = db.scalar(sql, {latest->prefix.isNull() ? QStringLiteral("") : latest->prefix});
    return Next{latest->prefix, (greatest.isNull() ? 0 : greatest.toLongLong()) + 1};
}

} // namespace PrefixedSerials
