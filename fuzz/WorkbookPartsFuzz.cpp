// The workbook reader on any parts in a well-formed zip archive: mutated zip bytes
// mostly fail the archive's checksums, so this reaches the part parsers far more often.
// The input is the parts as text, each beginning with a line "=== name".
#include "WorkbookFuzz.h"
#include "XlsxPackage.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    XlsxPackage package;
    const QByteArray marker = QByteArrayLiteral("=== ");
    for (qsizetype at = input.startsWith(marker) ? 0 : input.indexOf("\n" + marker); at >= 0;) {
        const qsizetype nameStart = at + (input[at] == '\n' ? 1 : 0) + marker.size();
        const qsizetype nameEnd = input.indexOf('\n', nameStart);
        if (nameEnd < 0)
            break;
        const qsizetype next = input.indexOf("\n" + marker, nameEnd);
        const QString name = QString::fromUtf8(input.mid(nameStart, nameEnd - nameStart));
        const QByteArray content = input.mid(nameEnd + 1, next < 0 ? -1 : next - nameEnd - 1);
        if (!name.isEmpty())
            package.put(name, content);
        at = next;
    }
    QString error;
    if (const std::optional<QByteArray> archive = package.save(&error))
        writeSheetsInto(*archive);
    return 0;
}
