/*
 * Splits the embedded SQL script into single statements and runs them: create() runs them all,
 * upgrade() only those that missingFrom() finds absent from sqlite_master. The comparison goes by
 * name alone, so a changed column in a table that already exists is not noticed. Both write inside
 * one Transaction.
 */
#include "Schema.h"

#include "Database.h"
#include "Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace Schema {

QStringList statements(const QString &script)
{
    QStringList out;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // Quoted text is copied as it is, semicolons and dashes included. A doubled quote closes
        // and reopens at once, so 'it''s; ok' stays in one statement.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            const qsizetype eol = script.indexOf(u'\n', i);
            // Leaves i on the newline, which the loop then steps over, or at the end when the
            // comment is the last line. The newline added below keeps the words on either side
            // apart.
            i = eol < 0 ? script.size() : eol;
            current += u'\n';
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            current += c;
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement may lack its semicolon.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取程序内置的脚本 ") + path);
    return QString::fromUtf8(f.readAll());
}

void create(Database &db)
{
    Transaction tx(db);
    for (const QString &statement : statements(resourceText(QStringLiteral(":/schema/sqlite.sql"))))
        db.exec(statement);
    tx.commit();
}

namespace {

// The script's statements that make what the file lacks, as upgrade() describes it.
QStringList missingFrom(Database &db, const QStringList &script)
{
    static const QRegularExpression table(QStringLiteral(R"re(^CREATE\s+TABLE\s+"([^"]+)")re"));
    // Captures UNIQUE (empty for a plain index), the index name and its table. Both patterns
    // expect double-quoted names and capital keywords; a statement that matches neither is passed
    // over.
    static const QRegularExpression index(
        QStringLiteral(R"re(^CREATE\s+(UNIQUE\s+)?INDEX\s+"([^"]+)"\s+ON\s+"([^"]+)")re"));
    QSet<QString> present; // "table:name", "index:name"
    for (QSqlQuery q = db.exec(QStringLiteral("SELECT type, name FROM sqlite_master")); q.next();)
        present.insert(q.value(0).toString() + u':' + q.value(1).toString());
    const auto exists = [&present](const QString &type, const QString &name) {
        return present.contains(type + u':' + name);
    };
    QStringList missing;
    QStringList created; // tables made now: all their indexes are made too
    for (const QString &statement : script) {
        if (const QRegularExpressionMatch t = table.match(statement); t.hasMatch()) {
            if (!exists(QStringLiteral("table"), t.captured(1))) {
                missing << statement;
                created << t.captured(1);
            }
        } else if (const QRegularExpressionMatch i = index.match(statement); i.hasMatch()) {
            const bool unique = !i.captured(1).isEmpty();
            // A unique index is added only along with its new table, since rows already in an
            // older table may hold duplicates that would make it fail. A plain index is added to
            // either. The script must therefore put a table before its indexes.
            if (!exists(QStringLiteral("index"), i.captured(2)) && (created.contains(i.captured(3)) || !unique))
                missing << statement;
        }
    }
    return missing;
}

} // namespace

void upgrade(Database &db)
{
    const QStringList script = statements(resourceText(QStringLiteral(":/schema/sqlite.sql")));
    // This first look runs outside the transaction, so a file that lacks nothing is not locked for
    // writing.
    if (missingFrom(db, script).isEmpty())
        return;
    // Another client may be upgrading the same file: under the write lock, what it has
    // made since is no longer missing.
    Transaction tx(db);
    for (const QString &statement : missingFrom(db, script))
        db.exec(statement);
    tx.commit();
}

} // namespace Schema
