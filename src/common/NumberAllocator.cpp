#include "NumberAllocator.h"

#include "Database.h"
#include "SqlDialect.h"

NumberAllocator::NumberAllocator(Database &db, Table table) : db_(db), table_(std::move(table)) {}

qint64 NumberAllocator::greatestSerial() const
{
    const QVariant max = db_.scalar(QStringLiteral("SELECT MAX(%1) FROM %2%3")
                                        .arg(SqlDialect::quoted(table_.serialColumn), SqlDialect::quoted(table_.name),
                                             db_.dialect().updateLockHint()));
    return max.isNull() ? 0 : max.toLongLong();
}

NumberAllocator::Number NumberAllocator::next(const QString &prefix, int width) const
{
    Number n{QString(), greatestSerial() + 1};
    for (n.text = prefix + serialText(n.serial, width); isTaken(n.text); n.text = prefix + serialText(n.serial, width))
        ++n.serial;
    return n;
}

bool NumberAllocator::isTaken(const QString &number) const
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1%2 WHERE %3")
                            .arg(SqlDialect::quoted(table_.name), db_.dialect().updateLockHint(),
                                 db_.dialect().sameKey(SqlDialect::quoted(table_.numberColumn)));
    return db_.scalar(sql, {number}).toLongLong() > 0;
}

QString NumberAllocator::serialText(qint64 serial, int width)
{
    return QString::number(serial).rightJustified(width, u'0');
}
