#include "DateText.h"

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

} // namespace DateText
