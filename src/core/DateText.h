#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// How the program writes dates where no pattern is given: a day as "yyyy-MM-dd", and a
// moment as its day, followed by the time of day when it has one.
namespace DateText {

inline QString dayFormat() { return QStringLiteral("yyyy-MM-dd"); }
// Empty for no day.
QString day(const QDate &d);
// Empty for no moment; midnight shows as the day alone.
QString moment(const QDateTime &t);
// A day typed into a box: year, month and day separated by "-", "/" or ".", or written
// out as 2025年1月5日, blanks around allowed; none when it is no day or one before
// firstStoredDay().
std::optional<QDate> typedDay(const QString &text);
// The first day the server's DATETIME holds: a day before it cannot be stored or
// compared with a stored one there.
inline QDate firstStoredDay() { return QDate(1753, 1, 1); }

} // namespace DateText
