#include "ConnectionTarget.h"

#include <QHash>
#include <QRegularExpression>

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
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        if (i < n && (text[i] == u'\'' || text[i] == u'"')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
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
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

QString firstOf(const QHash<QString, QString> &props, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const auto it = props.constFind(QString::fromLatin1(k));
        if (it != props.constEnd())
            return *it;
    }
    return {};
}

// Whether the driver is FreeTDS, by its registered name or its library's.
bool isFreeTds(const QString &driver)
{
    return driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
}

std::optional<QString> braced(const QString &value, bool freeTds)
{
    if (freeTds) {
        if (value.contains(QLatin1String("};")))
            return std::nullopt;
        return u'{' + value + u'}';
    }
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// Where a connection string's value that starts at `start` ends: after its closing
// brace or quote, at its ";", and at the latest at the end of its line.
qsizetype valueEnd(const QString &text, qsizetype start)
{
    qsizetype lineEnd = text.indexOf(u'\n', start);
    if (lineEnd < 0)
        lineEnd = text.size();
    if (start >= lineEnd)
        return start;
    const QChar first = text[start];
    if (first == u'{') {
        const qsizetype close = text.indexOf(QLatin1String("};"), start);
        return close >= 0 && close < lineEnd ? close + 1 : lineEnd;
    }
    if (first == u'\'' || first == u'"') {
        for (qsizetype i = start + 1; i < lineEnd; ++i) {
            if (text[i] != first)
                continue;
            if (i + 1 < lineEnd && text[i + 1] == first) {
                ++i;
                continue;
            }
            return i + 1;
        }
        return lineEnd;
    }
    const qsizetype semi = text.indexOf(u';', start);
    return semi >= 0 && semi < lineEnd ? semi : lineEnd;
}

} // namespace

ConnectionTarget ConnectionTarget::sqlite(const QString &file)
{
    ConnectionTarget target;
    target.engine = Engine::Sqlite;
    target.file = file;
    return target;
}

ConnectionTarget ConnectionTarget::fromAdoString(const QString &ado, const QString &driver)
{
    const auto props = parseProperties(ado);
    const QString source = firstOf(props, {"data source", "server", "address", "addr"});
    if (firstOf(props, {"provider"}).startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive))
        return sqlite(source);

    ConnectionTarget target;
    target.driver = driver;
    target.setAddress(source);
    target.database = firstOf(props, {"initial catalog", "database"});
    target.user = firstOf(props, {"user id", "uid", "user"});
    target.password = firstOf(props, {"password", "pwd"});
    return target;
}

void ConnectionTarget::setAddress(const QString &address)
{
    // FreeTDS takes "host,port" in SERVER, but not after an instance: it would look up
    // an instance named "instance,port". The port goes in a property of its own.
    const qsizetype comma = address.lastIndexOf(u',');
    server = (comma < 0 ? address : address.left(comma)).trimmed();
    port = comma < 0 ? QString() : address.mid(comma + 1).trimmed();
}

std::optional<QString> ConnectionTarget::odbcString() const
{
    QList<std::pair<QLatin1String, QString>> fields = {{QLatin1String("DRIVER"), driver},
                                                       {QLatin1String("SERVER"), server}};
    if (!port.isEmpty())
        fields.append({QLatin1String("PORT"), port});
    fields.append({{QLatin1String("DATABASE"), database}, {QLatin1String("UID"), user}, {QLatin1String("PWD"), password}});
    const bool freeTds = isFreeTds(driver);
    QStringList parts;
    for (const auto &[key, value] : fields) {
        const std::optional<QString> v = braced(value, freeTds);
        if (!v)
            return std::nullopt;
        parts << key + u'=' + *v;
    }
    // Unbraced and last: FreeTDS keeps the closing brace of a braced value that ends
    // the string, and "UTF-8}" is no character set.
    parts << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(u';');
}

QString redactPasswords(const QString &text)
{
    static const QRegularExpression field(QStringLiteral("\\b(?:PWD|Password)\\s*=\\s*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = field.match(text, from);
        if (!m.hasMatch())
            break;
        const qsizetype start = m.capturedEnd();
        out += text.mid(from, start - from) + QStringLiteral("***");
        from = valueEnd(text, start);
    }
    return out + text.mid(from);
}
