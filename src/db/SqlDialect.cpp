#include "SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace {

QString columnList(const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns << SqlDialect::quoted(c);
    return quotedColumns.join(QStringLiteral(", "));
}

QString placeholders(qsizetype n)
{
    QStringList marks(n, QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// Invalid variants become typed nulls: ODBC cannot bind a value of no type.
QVariant typedNull(const QVariant &value)
{
    return value.isValid() ? value : QVariant(QMetaType(QMetaType::QString));
}

class SqliteDialect final : public SqlDialect {
public:
    Kind kind() const override { return Kind::Sqlite; }
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString commitTransaction() const override { return QStringLiteral("COMMIT"); }
    QString rollbackTransaction() const override { return QStringLiteral("ROLLBACK"); }
    QStringList sessionSetUp(int cacheMB) const override
    {
        // A negative size counts KiB rather than pages. A pragma takes no bound value; the
        // size is a number, so nothing of the settings can change the statement.
        return {QStringLiteral("PRAGMA cache_size = -%1").arg(qint64(cacheMB) * 1024)};
    }
    QString insertReturningId(const QString &table, const QStringList &columns,
                              const QString &idColumn) const override
    {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
            .arg(quoted(table), columnList(columns), placeholders(columns.size()), quoted(idColumn));
    }
    int rowsPerInsert(int /*columns*/) const override { return 1; }
    QString updateLockHint() const override { return {}; }
    QString sameKey(const QString &column) const override
    {
        return QStringLiteral("upper(rtrim(%1)) = upper(rtrim(?))").arg(column);
    }
    QString keyOf(const QString &column) const override { return QStringLiteral("upper(rtrim(%1))").arg(column); }
    QString tableExists() const override
    {
        return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    }
    QString textLength(const QString &expression) const override { return QStringLiteral("length(%1)").arg(expression); }
    QString contains(const QString &haystack, const QString &needle) const override
    {
        // A mark before the haystack: an empty needle is found at the mark alone, and
        // so nowhere, as the server's CHARINDEX finds it.
        return QStringLiteral("instr(char(1) || %1, %2) > 1").arg(haystack, needle);
    }
    QString digitsAsNumber(const QString &column) const override
    {
        return QStringLiteral("CASE WHEN %1 <> '' AND length(%1) <= %2 AND %1 NOT GLOB '*[^0-9]*'"
                              " THEN CAST(%1 AS INTEGER) END")
            .arg(column)
            .arg(MaxNumberDigits);
    }
    QString exactInteger(const QString &expression) const override { return expression; }
    // ISO text, as the embedded file stores moments, so that two of them compare as text.
    QString utcNowPlusSeconds() const override { return QStringLiteral("datetime('now', ? || ' seconds')"); }
    QVariant toStored(const QVariant &value) const override
    {
        if (value.isNull())
            return typedNull(value);
        switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime: {
            // The start of a day is written as the day alone, as a date is: text compares
            // "2026-01-05" below "2026-01-05 00:00:00", and a range from that day must
            // find the rows stored with the day alone.
            const QDateTime at = value.toDateTime();
            if (at.time() == QTime(0, 0))
                return at.date().toString(Qt::ISODate);
            return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        default:
            return value;
        }
    }
};

class SqlServerDialect final : public SqlDialect {
public:
    Kind kind() const override { return Kind::SqlServer; }
    QString beginTransaction() const override { return QStringLiteral("BEGIN TRANSACTION"); }
    QString commitTransaction() const override { return QStringLiteral("COMMIT TRANSACTION"); }
    QString rollbackTransaction() const override { return QStringLiteral("ROLLBACK TRANSACTION"); }
    QStringList sessionSetUp(int /*cacheMB*/) const override
    {
        return {QStringLiteral("SET TEXTSIZE 2147483647"), QStringLiteral("SET NOCOUNT OFF")};
    }
    QString insertReturningId(const QString &table, const QStringList &columns,
                              const QString & /*idColumn*/) const override
    {
        // SCOPE_IDENTITY() is the identity this batch inserted, whatever a trigger on the
        // table inserts elsewhere (an OUTPUT clause is refused on a table with a trigger).
        // Without the insert's row count the select's row is the batch's first result, on
        // which the driver stands after the execute. NOCOUNT is turned off again for the
        // row counts of the statements after: a prepared call would restore it, a plain
        // batch would not.
        return QStringLiteral("SET NOCOUNT ON; INSERT INTO %1 (%2) VALUES (%3); SELECT SCOPE_IDENTITY();"
                              " SET NOCOUNT OFF")
            .arg(quoted(table), columnList(columns), placeholders(columns.size()));
    }
    int rowsPerInsert(int columns) const override { return std::max(1, std::min(MaxBoundValues / columns, 300)); }
    QString updateLockHint() const override { return QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"); }
    QString sameKey(const QString &column) const override { return column + QStringLiteral(" = ?"); }
    QString keyOf(const QString &column) const override { return column; }
    // The name unqualified, found as a statement naming it finds it: the login's own
    // user's (or default schema's) table first, then dbo's. QUOTENAME brackets the bound
    // name, so a "." or "]" in it stays part of the name.
    QString tableExists() const override
    {
        return QStringLiteral("SELECT 1 FROM sysobjects WHERE id = OBJECT_ID(QUOTENAME(?))"
                              " AND OBJECTPROPERTY(id, N'IsUserTable') = 1");
    }
    QString textLength(const QString &expression) const override { return QStringLiteral("LEN(%1)").arg(expression); }
    QString contains(const QString &haystack, const QString &needle) const override
    {
        return QStringLiteral("CHARINDEX(%2, %1) > 0").arg(haystack, needle);
    }
    QString digitsAsNumber(const QString &column) const override
    {
        // CASE tests its condition before the conversion, which a stray text would stop
        // the statement in. The test compares code points: the usual width-insensitive
        // collation would take a full-width digit for a digit, which the conversion refuses.
        return QStringLiteral("CASE WHEN %1 <> N'' AND LEN(%1) <= %2 AND %1 COLLATE Latin1_General_BIN NOT LIKE"
                              " N'%[^0-9]%' THEN CONVERT(decimal(19,0), %1) END")
            .arg(column)
            .arg(MaxNumberDigits);
    }
    // The ODBC driver reads a decimal as floating point, a bigint as a 64-bit integer.
    QString exactInteger(const QString &expression) const override
    {
        return QStringLiteral("CONVERT(bigint, %1)").arg(expression);
    }
    QString utcNowPlusSeconds() const override { return QStringLiteral("DATEADD(second, ?, GETUTCDATE())"); }
    QVariant toStored(const QVariant &value) const override { return typedNull(value); }
};

// The moment an ISO text names, in local time. Building a moment in local time looks the
// time zone up (with TZ unset, glibc checks the zone file on every call), and a list
// reads the same days and moments thousands of times over: each text is converted once
// and the moment handed out again.
QDateTime momentOf(const QString &text)
{
    constexpr qsizetype Limit = 4096;
    thread_local QHash<QString, QDateTime> seen;
    if (const auto found = seen.constFind(text); found != seen.cend())
        return *found;
    if (seen.size() >= Limit)
        seen.clear();
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    seen.insert(text, at);
    return at;
}

} // namespace

const SqlDialect &SqlDialect::sqlite()
{
    static const SqliteDialect d;
    return d;
}

const SqlDialect &SqlDialect::sqlServer()
{
    static const SqlServerDialect d;
    return d;
}

QVariant SqlDialect::fromStored(const QVariant &value, QMetaType::Type type) const
{
    const QMetaType wanted(type);
    if (value.isNull())
        return QVariant(wanted);
    if (value.typeId() == QMetaType::QString && (type == QMetaType::QDate || type == QMetaType::QDateTime)) {
        // ISO text as the embedded file stores it: "yyyy-MM-dd" (the start of that day) or
        // "yyyy-MM-dd HH:mm:ss". A date is read from the whole text too, so that a text
        // with a damaged time is no date either.
        const QString text = value.toString().trimmed();
        // A day alone reads without building a moment in local time, which costs a time
        // zone look-up: lists read thousands of days.
        if (type == QMetaType::QDate && text.size() == 10)
            return QDate::fromString(text, Qt::ISODate);
        const QDateTime at = momentOf(text);
        return type == QMetaType::QDate ? QVariant(at.date()) : QVariant(at);
    }
    QVariant converted = value;
    converted.convert(wanted);
    return converted;
}

QString SqlDialect::quoted(const QString &identifier)
{
    QString id = identifier;
    id.replace(u'"', QStringLiteral("\"\""));
    return u'"' + id + u'"';
}

QString SqlDialect::insertRowsSql(const QString &table, const QStringList &columns, int rows)
{
    const QString head = QStringLiteral("INSERT INTO %1 (%2) ").arg(quoted(table), columnList(columns));
    const QString marks = placeholders(columns.size());
    if (rows == 1)
        return head + QStringLiteral("VALUES (") + marks + u')';
    const QStringList selects(rows, QStringLiteral("SELECT ") + marks);
    return head + selects.join(QStringLiteral(" UNION ALL "));
}

QString SqlDialect::likeLiteral(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            pattern += u'!';
        pattern += c;
    }
    return pattern;
}
