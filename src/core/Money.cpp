#include "Money.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int MaxDecimals = 4;

// Units per decimal place below the yuan: 10^(4 - decimals).
std::int64_t unitsPerStep(int decimals)
{
    std::int64_t step = 1;
    for (int i = decimals; i < MaxDecimals; ++i)
        step *= 10;
    return step;
}

} // namespace

std::optional<Money> Money::parse(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    constexpr std::int64_t maxWhole = std::numeric_limits<std::int64_t>::max() / Scale - 1;
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && (t[i].isDigit() || t[i] == u','); ++i) {
        if (t[i] == u',')
            continue;
        whole = whole * 10 + t[i].digitValue();
        if (whole > maxWhole)
            return std::nullopt;
        ++wholeDigits;
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit(); ++i) {
            if (++fractionDigits > MaxDecimals)
                return std::nullopt;
            fraction = fraction * 10 + t[i].digitValue();
        }
    }
    if (i != t.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    for (int d = fractionDigits; d < MaxDecimals; ++d)
        fraction *= 10;
    const std::int64_t units = whole * Scale + fraction;
    return Money(negative ? -units : units);
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money(value.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return Money(std::llround(value.toDouble() * Scale));
    default:
        return parse(value.toString()).value_or(Money());
    }
}

QString Money::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    const std::int64_t step = unitsPerStep(decimals);
    const bool negative = units_ < 0;
    // Work on the magnitude as unsigned so the most negative value is safe too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units_)
                                       : static_cast<std::uint64_t>(units_);
    magnitude = (magnitude + static_cast<std::uint64_t>(step) / 2) / static_cast<std::uint64_t>(step);
    std::uint64_t perYuan = static_cast<std::uint64_t>(Scale / step);
    QString out = QString::number(magnitude / perYuan);
    if (decimals > 0)
        out += u'.' + QString::number(magnitude % perYuan).rightJustified(decimals, u'0');
    if (negative && magnitude != 0)
        out.prepend(u'-');
    return out;
}
