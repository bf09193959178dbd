/*
 * Writes dates and moments as text and reads a typed day back. Both moment functions format the
 * day first and leave withTime to decide whether a time follows. The short and slashed forms ask
 * the default QLocale on each call, while the other forms have a fixed pattern.
 */
#include "DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace DateText {

namespace {

// The first character of the short date format that is no part of a field.
QChar dateSeparator()
{
    // The quote is passed over because it encloses literal text in a Qt date format; "yyyy/M/d"
    // yields the slash.
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != u'\'')
            return c;
    return u'/';
}

QString withTime(const QDateTime &t, const QString &dayText, const QString &timeFormat)
{
    if (!t.isValid())
        return {};
    if (t.time() == QTime(0, 0))
        return dayText;
    return dayText + u' ' + t.time().toString(timeFormat);
}

} // namespace

QString day(const QDate &d)
{
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd);
    // Only years 1 to 9999 fit the four digit places below; Qt writes the rest, with an empty text
    // for an invalid date.
    if (!d.isValid() || y < 1 || y > 9999)
        return d.toString(dayFormat());
    // The digits written out directly: lists write thousands of days, and a format (or
    // Qt's ISO text, through printf) is parsed for every one.
    const auto digit = [](int n) { return QChar(u'0' + n % 10); };
    // Each division moves the wanted digit to the end: 2026 gives 2, 20, 202 and 2026, whose last
    // digits are 2, 0, 2 and 6.
    const QChar text[10] = {digit(y / 1000), digit(y / 100), digit(y / 10), digit(y), u'-',
                            digit(m / 10),   digit(m),       u'-',          digit(dd / 10), digit(dd)};
    return QString(text, 10);
}

QString moment(const QDateTime &t)
{
    return withTime(t, day(t.date()), QStringLiteral("HH:mm:ss"));
}

QString slashedDay(const QDate &d)
{
    const QString separator(dateSeparator());
    return d.toString(QStringLiteral("yyyy") + separator + QStringLiteral("MM") + separator + QStringLiteral("dd"));
}

QString shortDayFormat()
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}

QString shortDay(const QDate &d)
{
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString shortMoment(const QDateTime &t)
{
    return withTime(t, shortDay(t.date()), QStringLiteral("H:mm:ss"));
}

QString writtenDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy年MM月dd日"));
}

std::optional<QDate> typedDay(const QString &text)
{
    static const QRegularExpression day(
        QStringLiteral("^\\s*(\\d{4})(?:[-/.](\\d{1,2})[-/.](\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)\\s*$"));
    const QRegularExpressionMatch m = day.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Group 2 is filled only by the separated form; 2025年1月5日 leaves it empty and has its month
    // and day in groups 4 and 5.
    const bool separated = m.capturedLength(2) > 0;
    const QDate d(m.captured(1).toInt(), m.captured(separated ? 2 : 4).toInt(), m.captured(separated ? 3 : 5).toInt());
    return d.isValid() && d >= firstStoredDay() ? std::optional(d) : std::nullopt;
}

} // namespace DateText
