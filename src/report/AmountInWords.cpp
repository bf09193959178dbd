#include "AmountInWords.h"

#include "VbRules.h"

#include <array>

namespace {

constexpr int Decimals = 4;
constexpr int Positions = 19;

const std::array<QChar, 10> Numerals = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};
// Unit of each position counted from the right end of the digit string, from 1.
const std::array<QChar, Positions> Units = {u'毫', u'厘', u'分', u'角', u'圆', u'拾', u'佰', u'仟', u'万', u'拾',
                                            u'佰', u'仟', u'亿', u'拾', u'佰', u'仟', u'万', u'拾', u'佰'};

// 圆, 万, 亿 and the 万 of 万亿 stand even over a zero digit.
bool isGroupPosition(int position)
{
    return position == 5 || position == 9 || position == 13 || position == 17;
}

// The amount's integer digits (none for 0) followed by exactly four decimals, the
// fifth decimal rounding half up; empty when the amount has more digits than units.
QString digitString(const QString &amountText)
{
    QString number = vbValText(amountText);
    if (number.startsWith(u'-'))
        number.remove(0, 1);
    const qsizetype point = number.indexOf(u'.');
    QString whole = point < 0 ? number : number.left(point);
    QString fraction = point < 0 ? QString() : number.mid(point + 1);
    const bool roundUp = fraction.size() > Decimals && fraction[Decimals] >= u'5';
    fraction = fraction.left(Decimals).leftJustified(Decimals, u'0');
    QString digits = (whole == u"0" ? QString() : whole) + fraction;
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    return digits.size() > Positions ? QString() : digits;
}

} // namespace

QString AmountInWords(const QString &amountText)
{
    const QString digits = digitString(amountText);
    QString text;
    QChar last; // the piece put in front last; null at the start
    for (int position = 1; position <= digits.size(); ++position) {
        const int d = digits[digits.size() - position].digitValue();
        if (d != 0 || isGroupPosition(position)) {
            last = Units[position - 1];
            text.prepend(last);
        }
        if (d != 0) {
            last = Numerals[d];
            text.prepend(last);
        } else if (!last.isNull() && last != u'零' && last != u'圆' && last != u'万' && last != u'亿') {
            last = u'零';
            text.prepend(last);
        }
    }
    text.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
    if (text.startsWith(u'零'))
        text.remove(0, 1);
    if (text.endsWith(u'圆'))
        text.append(u'整');
    return text;
}
