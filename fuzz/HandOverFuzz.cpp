// HandOver::parse on any line: a line it takes has all ten fields and the parts it
// claims, found where the separators put them.
#include "FuzzCheck.h"
#include "HandOver.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = fuzzText(data, size);
    const std::optional<HandOver> h = HandOver::parse(line);
    if (!h)
        return 0;
    QStringList fields;
    for (int i = 0; i < LoginFields::Count; ++i)
        fields << h->fields[i];
    const QString rebuilt = fields.join(QStringLiteral("{}"));
    fuzzCheck(line.startsWith(rebuilt), "the fields are the line's first ten", line);
    fuzzCheck(line.contains(QStringLiteral("【】") + h->connectionText + QStringLiteral("【】") + h->companyName),
              "connection and company stand between the separators", line);
    return 0;
}
