#pragma once

#include <QString>

#include <optional>

// The number rules of the old runtime that printed layouts and typed numbers rely on,
// in one place so that no window re-derives them.

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 vbRound(double value);

// Integer division as the old runtime's "\" operator: both operands rounded with
// vbRound first, then the quotient truncated towards zero. No value for a divisor
// that rounds to 0.
std::optional<qint64> vbIntDiv(double dividend, double divisor);

// The leading number of a text as a plain decimal text ("-12.5", "0"): blanks are
// skipped anywhere, reading stops at the first character that cannot continue the
// number (a thousands separator too), an exponent ("1.5e3") is applied, and a text
// that does not begin with a number gives "0". The digits are kept exactly, so
// amounts never pass through a double.
QString vbValText(const QString &text);
// The same leading number as a double.
double vbVal(const QString &text);

// True when the whole text, surrounding blanks aside, is a number: an optional sign,
// digits with optional thousands separators, an optional decimal part and exponent.
bool vbIsNumeric(const QString &text);

// The value written with at least `width` digits, padded with zeros on the left and
// never cut when it is wider (the "000" format pattern).
QString vbZeroPad(qint64 value, int width);
