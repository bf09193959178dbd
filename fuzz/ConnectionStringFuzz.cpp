// ConnectionTarget::fromAdoString on any text: whatever the values hold, the ODBC string
// made of them has exactly its own properties, each with the value parsed; and an empty
// pair or a word without "=" in front changes nothing.
#include "ConnectionTarget.h"
#include "FuzzCheck.h"

#include <QList>
#include <utility>

namespace {

// Splits an ODBC connection string as a driver manager does: "KEY=value" or
// "KEY={value}" joined by ";", with "}}" standing for "}" inside braces.
QList<std::pair<QString, QString>> odbcProperties(const QString &s)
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
        if (i < s.size() && s[i] == u'{') {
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
    const QString odbc = parsed.odbcString();
    fuzzCheck(odbcProperties(odbc) == expected, "the ODBC string has exactly its own properties", ado + u'\n' + odbc);
    return 0;
}
