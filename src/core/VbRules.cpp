/*
 * Rounds, divides, reads and pads numbers by one set of rules. vbIntDiv builds on vbRound, and
 * vbVal on vbValText, which shifts a decimal point within a text of digits instead of calculating.
 * vbIsNumeric scans by rules of its own, so the two can differ: "1,234" is numeric, yet vbVal
 * stops at the comma and gives 1.
 */
#include "VbRules.h"

#include <algorithm>
#include <cmath>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// An exponent beyond this only makes zeros that no caller can use; it keeps
// "1e999999999" from building a huge text.
constexpr int MaxExponent = 400;

} // namespace

qint64 vbRound(double value)
{
    return static_cast<qint64>(std::nearbyint(value)); // the default mode rounds half to even
}

// 7.5 by 2.5 becomes 8 by 2 and gives 4, while a divisor of 0.5 rounds to 0 and gives no value.
std::optional<qint64> vbIntDiv(double dividend, double divisor)
{
    const qint64 d = vbRound(divisor);
    if (d == 0)
        return std::nullopt;
    return vbRound(dividend) / d;
}

QString vbValText(const QString &text)
{
    // Blanks are skipped wherever they stand, as the old runtime did.
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            t.append(c);

    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    QString digits; // integer and fraction digits together
    // The number of digits before the decimal point, or -1 until a point is met; a second point
    // ends the number.
    qsizetype pointAt = -1;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128)
            digits.append(t[i]);
        else if (t[i] == u'.' && pointAt < 0)
            pointAt = digits.size();
        else
            break;
    }
    if (pointAt < 0)
        pointAt = digits.size();
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D') && !digits.isEmpty()) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            expNegative = t[j++] == u'-';
        int exponent = 0;
        bool any = false;
        for (; j < t.size() && t[j].isDigit() && t[j].unicode() < 128; ++j) {
            // Capping at every step also keeps the int from overflowing, however many exponent
            // digits follow.
            exponent = std::min(exponent * 10 + t[j].digitValue(), MaxExponent);
            any = true;
        }
        // "1.5e3" has the digits "15" and moves the point from 1 to 4, which the padding below
        // turns into "1500". A bare "2e" stays 2.
        if (any)
            pointAt += expNegative ? -exponent : exponent;
    }
    // "5e-3" puts the point at -2, so two zeros go in front and the fraction becomes "005".
    if (pointAt < 0) {
        digits.prepend(QString(-pointAt, u'0'));
        pointAt = 0;
    }
    if (pointAt > digits.size())
        digits.append(QString(pointAt - digits.size(), u'0'));

    QString whole = digits.left(pointAt);
    QString fraction = digits.mid(pointAt);
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString out = whole;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    // Tested after the zeros are trimmed, so "-0.00" gives "0" without a sign.
    if (negative && out != u"0")
        out.prepend(u'-');
    return out;
}

double vbVal(const QString &text)
{
    return vbValText(text).toDouble();
}

bool vbIsNumeric(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    int digits = 0;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128)
            ++digits;
        else if (t[i] == u',' && digits > 0)
            continue;
        else
            break;
    }
    if (i < t.size() && t[i] == u'.')
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        int expDigits = 0;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
            ++expDigits;
        if (expDigits == 0)
            return false;
    }
    return i == t.size();
}

QString vbZeroPad(qint64 value, int width)
{
    // Negated as unsigned, because the lowest qint64 has no positive counterpart. The sign is not
    // part of the width: -5 with width 3 gives "-005".
    const QString digits = QString::number(value < 0 ? -static_cast<quint64>(value) : static_cast<quint64>(value));
    const QString padded = digits.size() < width ? QString(width - digits.size(), u'0') + digits : digits;
    return value < 0 ? u'-' + padded : padded;
}
