/*
 * Finds the next free document number by reading the greatest serial, adding one and stepping on
 * while the resulting text is already stored. A scope narrows only the reading of the serial; the
 * test for a taken number covers the whole table. Nothing is reserved or written here, so the
 * caller must store the number in the same transaction that asked for it.
 */
#include "NumberAllocator.h"

#include "Database.h"
#include "ColumnText.h"
#include "SqlDialect.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A serial that a 64-bit integer holds.
constexpr int MaxSerialDigits = 18;

// A LIKE pattern for the texts that begin with the prefix.
QString startsWithPattern(const QString &prefix)
{
    // The prefix is escaped so that a % or _ in it stands for itself; the query that uses the
    // pattern must name the matching escape character.
    return SqlDialect::likeLiteral(prefix) + u'%';
}

// Accepts only the digits 0 to 9, not those of other scripts. Eighteen nines still fit in a
// qint64, while some 19-digit numbers would not.
bool isSerial(QStringView text)
{
    return !text.isEmpty() && text.size() <= MaxSerialDigits
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

NumberAllocator::NumberAllocator(Database &db, Table table) : db_(db), table_(std::move(table)) {}

NumberAllocator::NumberAllocator(Database &db, Table table, SqlFragment scope)
    : db_(db), table_(std::move(table)), scope_(std::move(scope))
{
}

qint64 NumberAllocator::greatestSerial() const
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2%3")
                      .arg(SqlDialect::quoted(table_.serialColumn), SqlDialect::quoted(table_.name),
                           db_.dialect().updateLockHint());
    if (!scope_.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + scope_.sql;
    const QVariant max = db_.scalar(sql, scope_.params);
    // MAX over no rows, or over Null serials alone, is Null; 0 then makes the first number 1.
    return max.isNull() ? 0 : max.toLongLong();
}

qint64 NumberAllocator::greatestWrittenSerial(const QString &prefix) const
{
    // LIKE narrows the read to the numbers under the prefix; which of them are the
    // prefix and digits is decided here, the same on both databases.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '!'")
                               .arg(SqlDialect::quoted(table_.numberColumn), SqlDialect::quoted(table_.name)),
                           {startsWithPattern(prefix)});
    qint64 greatest = 0;
    while (q.next()) {
        const QString number = unpadded(q.value(0));
        if (!number.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // With the prefix "RK", "RK0007" leaves "0007" and counts as 7, while "RK7-1" and a bare
        // "RK" are passed over.
        const QStringView serial = QStringView(number).mid(prefix.size());
        if (isSerial(serial))
            greatest = std::max(greatest, serial.toLongLong());
    }
    return greatest;
}

NumberAllocator::Number NumberAllocator::next(const QString &prefix, int width) const
{
    Number n{QString(), greatestSerial() + 1};
    // With 41 as the greatest serial, prefix "RK" and width 8, RK00000042 is tried first; if it is
    // taken, the serial becomes 43 and the text is rebuilt. Text and serial thus always agree on
    // return.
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
    // Pads but does not truncate: at width 8, 42 becomes 00000042, and 123456789 keeps its nine
    // digits.
    return QString::number(serial).rightJustified(width, u'0');
}
