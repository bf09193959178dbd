#include "PrefixedSerials.h"

#include "ColumnText.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <tuple>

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

} // namespace

std::optional<Next> next(Database &db, const Records &records)
{
    Database::Rows q = db.read(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                   .arg(SqlDialect::quoted(records.prefix), SqlDialect::quoted(records.serial),
                                        SqlDialect::quoted(records.date), SqlDialect::quoted(records.table)));
    QHash<QString, qint64> greatestSerial; // by folded prefix
    std::optional<Record> latest;
    while (q.next()) {
        Record r{UniqueKey::typed(q.text(0)), q.isNull(1) ? 0 : q.value(1).toLongLong(),
                 db.dialect().storedDateTime(q.value(2))};
        qint64 &greatest = greatestSerial[UniqueKey::folded(r.prefix)];
        greatest = std::max(greatest, r.serial);
        if (!latest || r.isLaterThan(*latest))
            latest = std::move(r);
    }
    if (!latest)
        return std::nullopt;
    return Next{latest->prefix, greatestSerial.value(UniqueKey::folded(latest->prefix)) + 1};
}

} // namespace PrefixedSerials
