#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// An amount of money as a whole count of 1/10,000 yuan: the same fixed point as the
// server's money type, so sums and comparisons are exact to the fen and beyond.
// Arithmetic that leaves that range throws Overflow instead of wrapping round.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    // An amount outside the range of the fixed point.
    class Overflow : public std::overflow_error {
    public:
        Overflow() : std::overflow_error("金额超出范围") {}
    };
    // A stored value that is no amount: a text that is no number, or a number too large.
    class Unreadable : public std::invalid_argument {
    public:
        explicit Unreadable(const QString &value);
        const QString &value() const { return value_; }

    private:
        QString value_;
    };

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money fromYuan(std::int64_t yuan) { return Money(Scale) * yuan; }

    // Parses a decimal text such as "1234.5", "-0.01" or "1,234.56" (thousands
    // separators allowed, up to four decimals, surrounding blanks ignored).
    // Anything else, including an empty text, is not a number.
    static std::optional<Money> parse(const QString &text);

    // Reads a database value: integers and decimal texts exactly, floating values
    // rounded to the nearest unit (SQLite keeps NUMERIC columns as REAL). Null is zero.
    // Throws Unreadable for anything else, so a damaged amount never reads as zero.
    static Money fromVariant(const QVariant &value);
    // A stored whole number or floating value as fromVariant reads it; nothing when it
    // is out of range.
    static std::optional<Money> fromStored(std::int64_t yuan);
    static std::optional<Money> fromStored(double yuan);

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    // Fixed decimals, rounded half away from zero, e.g. toString(2) == "1234.57".
    QString toString(int decimals = 2) const;
    // Exact decimal text for binding: four decimals, no separators.
    QString toSqlText() const { return toString(4); }
    // The exact decimal without trailing zeros, as an unformatted amount reads:
    // 125.5000 -> "125.5", 50 -> "50".
    QString plainText() const;

    constexpr Money operator+(Money o) const
    {
        std::int64_t r = 0;
        refuseOverflow(__builtin_add_overflow(units_, o.units_, &r));
        return Money(r);
    }
    constexpr Money operator-(Money o) const
    {
        std::int64_t r = 0;
        refuseOverflow(__builtin_sub_overflow(units_, o.units_, &r));
        return Money(r);
    }
    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money operator*(std::int64_t n) const
    {
        std::int64_t r = 0;
        refuseOverflow(__builtin_mul_overflow(units_, n, &r));
        return Money(r);
    }
    constexpr Money &operator+=(Money o) { return *this = *this + o; }
    constexpr Money &operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    static constexpr void refuseOverflow(bool overflowed)
    {
        if (overflowed)
            throw Overflow();
    }
    std::int64_t units_ = 0;
};
