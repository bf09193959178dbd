#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// What differs between the embedded SQLite file and SQL Server, in one place, so that
// windows write one portable SQL text.
class SqlDialect {
public:
    enum class Kind { Sqlite, SqlServer };

    static const SqlDialect &sqlite();
    static const SqlDialect &sqlServer();

    virtual ~SqlDialect() = default;
    virtual Kind kind() const = 0;

    // SQLite takes the write lock at BEGIN so that reads deciding a new number are
    // serialised between clients; SQL Server uses lock hints on those reads instead.
    virtual QString beginTransaction() const = 0;
    virtual QString commitTransaction() const = 0;
    virtual QString rollbackTransaction() const = 0;

    // The statements that set up the session of every connection opened or reopened. The
    // server's: values of image and text columns come whole (FreeTDS asks for no text
    // size, and the server's default cuts them at 4 KB without an error), and writes report
    // the rows they changed (a server whose user options set NOCOUNT reports none). The
    // embedded file's: a page cache of `cacheMB` MB.
    virtual QStringList sessionSetUp(int cacheMB) const = 0;

    // An INSERT of the given columns (one "?" each) whose single result row holds the
    // new row's identity, `idColumn` being the table's identity column: RETURNING on the
    // embedded file; on the server one batch of the insert and SCOPE_IDENTITY(), read
    // by the same query (SQL Server 2000 and later, safe under the table's triggers).
    virtual QString insertReturningId(const QString &table, const QStringList &columns,
                                      const QString &idColumn) const = 0;

    // How many rows of `columns` values one INSERT of insertRowsSql carries at most: one
    // on the embedded file, where a prepared row costs no round trip; on the server a few
    // hundred, within MaxBoundValues (a longer UNION ALL mostly adds compile time).
    virtual int rowsPerInsert(int columns) const = 0;
    // An INSERT of `rows` rows (one "?" a column each) as SQL Server 2000 takes it, which
    // has no multi-row VALUES: "INSERT INTO t (a, b) SELECT ?, ? UNION ALL SELECT ?, ?";
    // a single row as "VALUES (?, ?)". `table` and `columns` are names the code writes,
    // quoted here; no value is ever part of the text: every one is bound to its "?".
    static QString insertRowsSql(const QString &table, const QStringList &columns, int rows);

    // The hint written after a table name in a read that decides a new running
    // number or that a number is still free: held until the transaction ends.
    virtual QString updateLockHint() const = 0;

    // The condition that a key column holds the same key as the one value bound to it,
    // as the server's collation compares keys: without letter case and trailing blanks.
    // On the server that is the plain comparison (an index seek); the embedded file
    // compares upper(rtrim(…)), which its unique indexes on that expression serve.
    // SQLite's upper() folds ASCII letters only.
    virtual QString sameKey(const QString &column) const = 0;
    // A key column as the server's collation compares it, for joining one key column to
    // another: the column itself on the server, upper(rtrim(…)) on the embedded file,
    // whose unique indexes on that expression serve the join.
    virtual QString keyOf(const QString &column) const = 0;

    // A query that returns a row exactly when a user table exists whose name is the
    // one value bound to its "?", found as a statement naming the table unqualified
    // finds it.
    virtual QString tableExists() const = 0;

    // The length of a text expression, for "shortest codes first" orders.
    virtual QString textLength(const QString &expression) const = 0;
    // Whether the text expression `needle` occurs in `haystack`: an empty needle occurs
    // nowhere, as the server's CHARINDEX has it; Null when either is Null.
    virtual QString contains(const QString &haystack, const QString &needle) const = 0;
    // The number a text column of digits holds, an exact integer (decimal(19,0) on the
    // server, INTEGER on the embedded file), for comparing such numbers whatever their
    // leading zeros; compare it with values bound as qint64. Null when the text is empty,
    // holds anything but digits or more than MaxNumberDigits of them, so a stray text is
    // passed over instead of failing the statement or being read as another number.
    virtual QString digitsAsNumber(const QString &column) const = 0;
    // An integer expression (digitsAsNumber, or MIN or MAX of it) in the form a read
    // takes exactly as a qint64.
    virtual QString exactInteger(const QString &expression) const = 0;
    // The longest text of digits that digitsAsNumber reads: every number of 18 digits
    // fits a qint64.
    static constexpr int MaxNumberDigits = 18;

    // The database's own clock, in UTC, moved by the whole seconds bound to its one "?":
    // the one clock every client of the database reads alike. A moment of it is only
    // compared with another of it, never with a client's clock.
    virtual QString utcNowPlusSeconds() const = 0;

    // A bound value in the form the engine stores: SQLite keeps dates as ISO text.
    virtual QVariant toStored(const QVariant &value) const = 0;
    // A value read back, as the type it was bound as: QDate and QDateTime come back from
    // SQLite's ISO text and from SQL Server's DATETIME alike. Null stays a null of that
    // type; a text that is no date gives an invalid one. Other types are converted.
    QVariant fromStored(const QVariant &value, QMetaType::Type type) const;
    QDate storedDate(const QVariant &value) const { return fromStored(value, QMetaType::QDate).toDate(); }
    QDateTime storedDateTime(const QVariant &value) const
    {
        return fromStored(value, QMetaType::QDateTime).toDateTime();
    }

    static QString quoted(const QString &identifier);

    // A LIKE pattern matching `text` literally, for "LIKE ? ESCAPE '!'": the escape
    // character is '!', and '[' is escaped for the server's LIKE, which reads it as a set.
    static QString likeLiteral(const QString &text);

    // The most values one statement binds on the server: 2,100 to a call, less the three
    // of the prepared call (sp_prepexec) that carries the statement. The embedded file
    // is held to it too, so that a statement the server would refuse fails there as well.
    static constexpr int MaxBoundValues = 2097;
};
