#pragma once

#include <QString>

// An amount in Chinese capital numerals (壹仟贰佰叁拾肆圆伍角陆分), read from its text:
// the leading number of the text, sign dropped, to four decimals (毫). Zero, an empty
// text and a text that does not begin with a number give the empty text, and so do
// amounts of 10^15 and more, for which there are no units.
QString AmountInWords(const QString &amountText);
