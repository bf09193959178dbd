/*
 * Shows refusals and checks a day against the first storable one, returning or throwing the
 * result.
 */
#include "Refusal.h"

#include "DateText.h"

void showRefusal(Prompt &prompt, const Refusal &refusal)
{
    prompt.message(refusal.message, refusal.title, refusal.icon);
}

std::optional<Refusal> unstorableDay(const QDate &day, const QString &name, const QString &field)
{
    if (!day.isValid() || day >= DateText::firstStoredDay())
        return std::nullopt;
    // Both arguments are filled in at once, so a "%2" within name stays literal text.
    return Refusal{.message = QStringLiteral("%1不能早于%2").arg(name, DateText::day(DateText::firstStoredDay())),
                   .field = field};
}

void refuseUnstorableDay(const QDate &day, const QString &name, const QString &field)
{
    if (auto refusal = unstorableDay(day, name, field))
        throw Refused(*refusal);
}
