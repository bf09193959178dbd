#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

// An amount of money as a whole count of 1/10,000 yuan: the same fixed point as the
// server's money type, so sums and comparisons are exact to the fen and beyond.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money fromYuan(std::int64_t yuan) { return Money(yuan * Scale); }

    // Parses a decimal text such as "1234.5", "-0.01" or "1,234.56" (thousands
    // separators allowed, up to four decimals, surrounding blanks ignored).
    // Anything else, including an empty text, is not a number.
    static std::optional<Money> parse(const QString &text);

    // Reads a database value: integers and decimal texts exactly, floating values
    // rounded to the nearest unit (SQLite keeps NUMERIC columns as REAL). Null is zero.
    static Money fromVariant(const QVariant &value);

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    // Fixed decimals, rounded half away from zero, e.g. toString(2) == "1234.57".
    QString toString(int decimals = 2) const;
    // Exact decimal text for binding: four decimals, no separators.
    QString toSqlText() const { return toString(4); }

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator*(std::int64_t n) const { return Money(units_ * n); }
    Money &operator+=(Money o) { units_ += o.units_; return *this; }
    Money &operator-=(Money o) { units_ -= o.units_; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};
