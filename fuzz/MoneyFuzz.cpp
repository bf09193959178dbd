// Money::parse on any text: an amount it reads comes back unchanged through its own
// exact text and through the database path. The first eight bytes also make an amount
// of their own, so every amount Money can hold is tried as text too.
#include "FuzzCheck.h"
#include "Money.h"

#include <cstring>

namespace {

void checkReadsBack(Money m, const QString &source)
{
    fuzzCheck(Money::parse(m.toSqlText()) == m, "parse(toSqlText()) gives the amount back", source);
    fuzzCheck(Money::fromVariant(QVariant(m.toSqlText())) == m, "a stored amount reads back", source);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    if (const std::optional<Money> m = Money::parse(text))
        checkReadsBack(*m, text);
    if (size >= sizeof(std::int64_t)) {
        std::int64_t units = 0;
        std::memcpy(&units, data, sizeof units);
        const Money m = Money::fromUnits(units);
        checkReadsBack(m, m.toSqlText());
    }
    return 0;
}
