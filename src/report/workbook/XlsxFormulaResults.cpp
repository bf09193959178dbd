#include "XlsxFormulaResults.h"

#include <QString>
#include <QXmlStreamReader>

#include <utility>
#include <vector>

namespace {

// Whether the bytes may hold a formula element, <f …> or <x:f …> whatever the prefix.
// It may also find the letters in a text, which only costs the parse that follows.
bool mayHoldFormula(const QByteArray &xml)
{
    for (const char *opening : {"<f", ":f"}) {
        for (qsizetype at = xml.indexOf(opening); at >= 0; at = xml.indexOf(opening, at + 2)) {
            const char next = at + 2 < xml.size() ? xml.at(at + 2) : '\0';
            if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n')
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<QByteArray> XlsxFormulaResults::withoutStoredResults(const QByteArray &sheetXml)
{
    if (!mayHoldFormula(sheetXml))
        return std::nullopt;
    const QString text = QString::fromUtf8(sheetXml);
    // The reader counts offsets in characters of the text it is given, so they are
    // positions in text.
    QXmlStreamReader reader(text);
    QString sheetNamespace;
    std::vector<std::pair<qsizetype, qsizetype>> cuts; // [from, to) of each stored result
    int depth = 0;
    int cellDepth = -1; // of the <c> being read, -1 outside one
    bool formula = false;
    qsizetype valueStart = -1;
    bool valueHasText = false;
    std::optional<std::pair<qsizetype, qsizetype>> storedResult;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype offset = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                sheetNamespace = reader.namespaceUri().toString();
            } else if (cellDepth < 0) {
                if (reader.name() == u"c" && reader.namespaceUri() == sheetNamespace) {
                    cellDepth = depth;
                    formula = false;
                    storedResult.reset();
                }
            } else if (depth == cellDepth + 1) {
                if (reader.name() == u"f")
                    formula = true;
                else if (reader.name() == u"v") {
                    valueStart = text.lastIndexOf(u'<', offset - 1);
                    valueHasText = false;
                }
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (depth == cellDepth + 1 && valueStart >= 0 && !reader.text().isEmpty())
                valueHasText = true;
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == cellDepth + 1 && valueStart >= 0) {
                // An empty <v/> stores no result.
                if (valueHasText)
                    storedResult = std::pair(valueStart, offset);
                valueStart = -1;
            } else if (depth == cellDepth) {
                if (formula && storedResult)
                    cuts.push_back(*storedResult);
                cellDepth = -1;
            }
            --depth;
        }
    }
    if (reader.hasError() || cuts.empty())
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const auto &[from, to] : cuts) {
        out += QStringView(text).mid(copied, from - copied);
        copied = to;
    }
    out += QStringView(text).mid(copied);
    return out.toUtf8();
}
