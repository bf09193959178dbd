#include "DateText.h"

#include <QRegularExpression>

namespace DateText {

QString day(const QDate &d)
{
    return d.toString(dayFormat());
}

QString moment(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    if (t.time() == QTime(0, 0))
        return day(t.date());
    return t.toString(dayFormat() + QStringLiteral(" HH:mm:ss"));
}

std::optional<QDate> typedDay(const QString &text)
{
    static const QRegularExpression day(
        QStringLiteral("^\\s*(\\d{4})(?:[-/.](\\d{1,2})[-/.](\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)\\s*$"));
    const QRegularExpressionMatch m = day.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool separated = m.capturedLength(2) > 0;
    const QDate d(m.captured(1).toInt(), m.captured(separated ? 2 : 4).toInt(), m.captured(separated ? 3 : 5).toInt());
    return d.isValid() && d >= firstStoredDay() ? std::optional(d) : std::nullopt;
}

} // namespace DateText
