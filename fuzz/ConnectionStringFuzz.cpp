// ConnectionTarget::fromAdoString on any text: whatever the values hold, the ODBC string
// made of them has exactly its own properties, each with the value parsed; and an empty
// pair or a word without "=" in front changes nothing.
#include "ConnectionTarget.h"
#include "FuzzCheck.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace {

// Splits an ODBC connection string as the driver reads it: "KEY=value" or
// "KEY={value}" joined by ";". FreeTDS takes a braced value as it stands, up to the
// first "}" before a ";" or the end; the generic rule reads "}}" as "}".
QList<std::pair<QString, QString>> odbcProperties(const QString &s, bool freeTds)
{
    QList<std::pair<QString, QString>> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i);
        QString value;
        i = eq + 1;
        if (i < s.size() && s[i] == u'{' && freeTds) {
            qsizetype close = s.indexOf(QStringLiteral("};"), i);
            if (close < 0)
                close = s.endsWith(u'}') ? s.size() - 1 : s.size();
            value = s.mid(i + 1, close - i - 1);
            i = std::min(close + 1, s.size());
        } else if (i < s.size() && s[i] == u'{') {
            for (++i; i < s.size(); ++i) {
                if (s[i] == u'}') {
                    if (i + 1 < s.size() && s[i + 1] == u'}') {
                        value += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i];
            }
        } else {
            const qsizetype semi = s.indexOf(u';', i);
            value = s.mid(i, (semi < 0 ? s.size() : semi) - i);
            i = semi < 0 ? s.size() : semi;
        }
        out.append({key, value});
        if (i < s.size() && s[i] == u';')
            ++i;
    }
    return out;
}

bool sameTarget(const ConnectionTarget &a, const ConnectionTarget &b)
{
    return a.engine == b.engine && a.file == b.file && a.odbcString() == b.odbcString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString ado = fuzzText(data, size);
    const ConnectionTarget parsed = ConnectionTarget::fromAdoString(ado);
    fuzzCheck(sameTarget(parsed, ConnectionTarget::fromAdoString(u';' + ado)), "an empty pair changes nothing", ado);
    fuzzCheck(sameTarget(parsed, ConnectionTarget::fromAdoString(QStringLiteral("Persist Security Info;") + ado)),
              "a word without a value changes nothing", ado);
    if (parsed.engine == ConnectionTarget::Engine::Sqlite)
        return 0;
    QList<std::pair<QString, QString>> expected{{QStringLiteral("DRIVER"), parsed.driver},
                                                {QStringLiteral("SERVER"), parsed.server}};
    if (!parsed.port.isEmpty())
        expected.append({QStringLiteral("PORT"), parsed.port});
    expected.append({{QStringLiteral("DATABASE"), parsed.database},
                     {QStringLiteral("UID"), parsed.user},
                     {QStringLiteral("PWD"), parsed.password},
                     {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")}});
    // A value holding "};" cannot be passed to the driver and is refused whole.
    const std::optional<QString> odbc = parsed.odbcString();
    if (!odbc)
        return 0;
    fuzzCheck(odbcProperties(*odbc, parsed.driver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive)) == expected, "the ODBC string has exactly its own properties", ado + u'\n' + *odbc);
    return 0;
}
