/*
 * Turns a connection string into a ConnectionSpec and a spec back into an ODBC string. Parsing
 * first collects the pairs in a hash, then picks each field by the first of its alternative keys
 * that is present; the provider decides whether only a file is kept or the server's fields are
 * filled. The ODBC string is built from those fields alone, so properties of the source that no
 * field takes are dropped.
 */
#include "ConnectionSpec.h"

#include <QHash>

namespace {

// Splits "key=value;key='va;lue'" into lower-cased keys and unquoted values. A key
// never holds ";": an empty pair or a word without "=" before it is passed over.
QHash<QString, QString> parseProperties(const QString &text)
{
    QHash<QString, QString> out;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int semi = text.indexOf(u';', i);
        const int pairEnd = semi < 0 ? n : semi;
        const qsizetype eqInPair = QStringView(text).sliced(i, pairEnd - i).indexOf(u'=');
        if (eqInPair < 0) {
            i = pairEnd + 1;
            continue;
        }
        const int eq = i + static_cast<int>(eqInPair);
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        // The skip lets a quote after blanks be recognised. It cannot pass pairEnd, because it
        // stops at ";", so the length taken for an unquoted value is never negative.
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        // pairEnd does not hold for a quoted value: in "Data Source='a;b';UID=x" it points at the
        // ";" inside the quotes, so the scan runs on to the closing quote. A quote that is never
        // closed takes the rest of the text.
        if (i < n && (text[i] == u'\'' || text[i] == u'"')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    // A doubled quote adds one and the value goes on: 'it''s' reads as it's.
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // The pair ends at the first ";" after the closing quote.
            const int next = text.indexOf(u';', i);
            i = next < 0 ? n : next + 1;
        } else {
            value = text.mid(i, pairEnd - i).trimmed();
            i = pairEnd + 1;
        }
        // A key given twice keeps its last value.
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

QString firstOf(const QHash<QString, QString> &props, std::initializer_list<const char *> keys)
{
    // The order of the keys is their priority. A key that is present with an empty value still
    // wins over a later one.
    for (const char *k : keys) {
        const auto it = props.constFind(QString::fromLatin1(k));
        if (it != props.constEnd())
            return *it;
    }
    return {};
}

QString braced(const QString &value)
{
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

} // namespace

ConnectionSpec ConnectionSpec::sqlite(const QString &file)
{
    ConnectionSpec target;
    target.engine = Engine::Sqlite;
    target.file = file;
    return target;
}

ConnectionSpec ConnectionSpec::fromAdoString(const QString &ado, const QString &driver)
{
    const auto props = parseProperties(ado);
    const QString source = firstOf(props, {"data source", "server", "address", "addr"});
    if (firstOf(props, {"provider"}).startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive))
        return sqlite(source);

    ConnectionSpec target;
    target.driver = driver;
    target.server = source;
    // "db1,1433" splits at index 3 into server "db1" and port "1433"; with several commas only the
    // part after the last is the port.
    const int comma = source.lastIndexOf(u',');
    if (comma >= 0) {
        target.server = source.left(comma).trimmed();
        target.port = source.mid(comma + 1).trimmed();
    }
    target.database = firstOf(props, {"initial catalog", "database"});
    target.user = firstOf(props, {"user id", "uid", "user"});
    target.password = firstOf(props, {"password", "pwd"});
    return target;
}

QString ConnectionSpec::odbcString() const
{
    QStringList parts;
    parts << QStringLiteral("DRIVER=") + braced(driver) << QStringLiteral("SERVER=") + braced(server);
    if (!port.isEmpty())
        parts << QStringLiteral("PORT=") + braced(port);
    parts << QStringLiteral("DATABASE=") + braced(database) << QStringLiteral("UID=") + braced(user)
          << QStringLiteral("PWD=") + braced(password) << QStringLiteral("ClientCharset={UTF-8}");
    return parts.join(u';');
}

QStringList ConnectionSpec::secrets() const
{
    return password.isEmpty() ? QStringList() : QStringList{password};
}

QString redactSecrets(QString text, const QStringList &secrets)
{
    for (const QString &s : secrets)
        if (!s.isEmpty())
            text.replace(s, QStringLiteral("***"));
    return text;
}
