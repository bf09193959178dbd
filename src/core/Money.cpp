#include "Money.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// The units of a stored amount, or nothing when it is no amount or does not fit.
std::optional<std::int64_t> storedUnits(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::ULongLong:
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        [[fallthrough]];
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        if (const std::optional<Money> m = Money::fromStored(std::int64_t(value.toLongLong())))
            return m->units();
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        if (const std::optional<Money> m = Money::fromStored(value.toDouble()))
            return m->units();
        return std::nullopt;
    default:
        if (const std::optional<Money> m = Money::parse(value.toString()))
            return m->units();
        return std::nullopt;
    }
}

} // namespace

Money::Unreadable::Unreadable(const QString &value)
    : std::invalid_argument(QStringLiteral("金额无法读取: %1").arg(value).toStdString()), value_(value)
{
}

std::optional<Money> Money::parse(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    // The magnitude is gathered unsigned, so that the most negative amount, one unit
    // further from zero than the largest, reads too.
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t limit = negative ? largest + 1 : largest;
    std::uint64_t whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && (t[i].isDigit() || t[i] == u','); ++i) {
        if (t[i] == u',')
            continue;
        whole = whole * 10 + static_cast<std::uint64_t>(t[i].digitValue());
        if (whole > limit / Scale)
            return std::nullopt;
        ++wholeDigits;
    }
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit(); ++i) {
            if (++fractionDigits > MaxDecimals)
                return std::nullopt;
            fraction = fraction * 10 + static_cast<std::uint64_t>(t[i].digitValue());
        }
    }
    if (i != t.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    for (int d = fractionDigits; d < MaxDecimals; ++d)
        fraction *= 10;
    const std::uint64_t magnitude = whole * Scale + fraction;
    if (magnitude > limit)
        return std::nullopt;
    return Money(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

std::optional<Money> Money::fromStored(std::int64_t yuan)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(yuan, Scale, &units))
        return std::nullopt;
    return Money(units);
}

std::optional<Money> Money::fromStored(double yuan)
{
    // 2^63 is exact as a double, and every double below it rounds to a value that fits.
    constexpr double limit = 9223372036854775808.0;
    const double scaled = yuan * Scale;
    if (!(scaled >= -limit && scaled < limit)) // NaN too
        return std::nullopt;
    return Money(std::llround(scaled));
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return Money();
    if (const std::optional<std::int64_t> units = storedUnits(value))
        return Money(*units);
    throw Unreadable(value.toString());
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
    // Written from the last digit backwards into one buffer: pages show amounts by the
    // thousand, and one allocation per text is what they cost.
    const bool minus = negative && magnitude != 0;
    char16_t buffer[32];
    char16_t *at = std::end(buffer);
    for (int d = 0; d < decimals; ++d, magnitude /= 10)
        *--at = char16_t(u'0' + magnitude % 10);
    if (decimals > 0)
        *--at = u'.';
    do {
        *--at = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (minus)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar *>(at), std::end(buffer) - at);
}

QString Money::plainText() const
{
    QString text = toString(MaxDecimals);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}
