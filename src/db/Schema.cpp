#include "Schema.h"

#include "Database.h"
#include "Transaction.h"

#include <QFile>

namespace Schema {

QStringList statements(const QString &script)
{
    QStringList out;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            const qsizetype eol = script.indexOf(u'\n', i);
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

} // namespace Schema
