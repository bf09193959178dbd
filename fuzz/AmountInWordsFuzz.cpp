// AmountInWords on any text: only capital numerals and their units come out, never
// more pieces than the units allow.
#include "AmountInWords.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QString words = AmountInWords(text);
    const QString shown = text + QStringLiteral(" -> ") + words;
    static const QString allowed = QStringLiteral("零壹贰叁肆伍陆柒捌玖毫厘分角圆拾佰仟万亿整");
    for (const QChar c : words)
        fuzzCheck(allowed.contains(c), "only numerals and units", shown);
    // 19 positions, each a numeral and a unit at most, and the closing 整.
    fuzzCheck(words.size() <= 2 * 19 + 1, "no longer than the units allow", shown);
    fuzzCheck(!words.startsWith(u'零'), "no leading 零", shown);
    return 0;
}
