#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Every date the program shows is written by one of these rules, so that dates of one
// pattern look alike in every window. Empty for no day or moment.
namespace DateText {

// "YYYY-MM-DD": the hyphen is written as it stands.
inline QString dayFormat() { return QStringLiteral("yyyy-MM-dd"); }
QString day(const QDate &d);
// A moment as its day, followed by the time of day when it has one (midnight shows as
// the day alone).
QString moment(const QDateTime &t);
// "YYYY/MM/DD": the slash stands for the system's date separator.
QString slashedDay(const QDate &d);
// The system's short date text (2026/1/5 in China), and its display format for a date
// box that shows it.
QString shortDayFormat();
QString shortDay(const QDate &d);
// The short date text followed by the time of day when the moment has one.
QString shortMoment(const QDateTime &t);
// "yyyy年mm月dd日", written out.
QString writtenDay(const QDate &d);

// A day typed into a box: year, month and day separated by "-", "/" or ".", or written
// out as 2025年1月5日, blanks around allowed; none when it is no day or one before
// firstStoredDay().
std::optional<QDate> typedDay(const QString &text);
// The first day the server's DATETIME holds: a day before it cannot be stored or
// compared with a stored one there.
inline QDate firstStoredDay() { return QDate(1753, 1, 1); }

} // namespace DateText
