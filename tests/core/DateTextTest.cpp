/*
 * Checks both directions of DateText: reading a day that was typed, and showing a day in each of
 * the program's formats. The typed rows pair a text with the day expected, an invalid QDate
 * standing for a refusal. The shown rows carry the formatting function itself as a column, so one
 * test body covers every format. The last test holds the short format to the default locale, which
 * has to be set before it runs.
 */
#include "DateText.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

class DateTextTest : public QObject {
    Q_OBJECT
private slots:
    void typedDays_data();
    void typedDays();
    void shownDays_data();
    void shownDays();
    void shortDateIsTheOfficeLocales();
};

void DateTextTest::typedDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day"); // invalid: refused
    QTest::newRow("hyphens") << "2025-01-10" << QDate(2025, 1, 10);
    QTest::newRow("slashes") << "2025/06/30" << QDate(2025, 6, 30);
    QTest::newRow("slashes, short") << "2025/1/5" << QDate(2025, 1, 5);
    QTest::newRow("points") << "2025.01.05" << QDate(2025, 1, 5);
    QTest::newRow("written out") << "2025年1月5日" << QDate(2025, 1, 5);
    QTest::newRow("blanks around") << " 2025-6-3 " << QDate(2025, 6, 3);
    QTest::newRow("empty") << "" << QDate();
    // The form is right but February has no 30th; the text is refused, not carried over into
    // March.
    QTest::newRow("no such day") << "2025/02/30" << QDate();
    QTest::newRow("no year") << "06/30" << QDate();
    QTest::newRow("digits only") << "20250110" << QDate();
    // The whole text has to be a date; a valid beginning is not enough.
    QTest::newRow("words after it") << "2025/06/30 or so" << QDate();
    QTest::newRow("sql") << "2025-01-10' OR '1'='1" << QDate();
    // The server's DATETIME starts on 1753-01-01.
    QTest::newRow("the server's first day") << "1753-01-01" << QDate(1753, 1, 1);
    QTest::newRow("before the server's first day") << "1752-12-31" << QDate();
    QTest::newRow("long before, written out") << "0999年1月5日" << QDate();
}

void DateTextTest::typedDays()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    // A refusal comes back without a value and is turned into an invalid QDate, which equals the
    // invalid QDate of the refused rows.
    QCOMPARE(DateText::typedDay(text).value_or(QDate()), day);
}

using DayRule = std::function<QString(const QDate &)>;
// Test columns are stored through Qt's meta-type system, so the function type is declared to it
// before shownDays_data uses it as a column.
Q_DECLARE_METATYPE(DayRule)

// Each rule on a day with a one-digit month and day and one with two; whatever the
// rule, the text is digits and the office's separators, never a month's name.
void DateTextTest::shownDays_data()
{
    QTest::addColumn<DayRule>("rule");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    const DayRule hyphened = [](const QDate &d) { return DateText::day(d); };
    const DayRule slashed = [](const QDate &d) { return DateText::slashedDay(d); };
    const DayRule shortDay = [](const QDate &d) { return DateText::shortDay(d); };
    const DayRule written = [](const QDate &d) { return DateText::writtenDay(d); };
    // The single-digit parts show the padding: the hour stays 9, while minutes and seconds become
    // 05 and 07.
    const DayRule shortMoment = [](const QDate &d) { return DateText::shortMoment(QDateTime(d, QTime(9, 5, 7))); };
    // The seconds are left at 0 and still appear as ":00"; this format does not shorten.
    const DayRule moment = [](const QDate &d) { return DateText::moment(QDateTime(d, QTime(14, 30))); };
    // A time of exactly midnight is taken as no time at all, so shortMoment shows the day alone.
    const DayRule midnight = [](const QDate &d) { return DateText::shortMoment(QDateTime(d, QTime(0, 0))); };
    QTest::newRow("YYYY-MM-DD") << hyphened << QDate(2026, 1, 5) << "2026-01-05";
    QTest::newRow("YYYY/MM/DD") << slashed << QDate(2026, 1, 5) << "2026/01/05";
    QTest::newRow("YYYY/MM/DD, December") << slashed << QDate(2026, 12, 31) << "2026/12/31";
    QTest::newRow("short date") << shortDay << QDate(2026, 1, 5) << "2026/1/5";
    QTest::newRow("short date, December") << shortDay << QDate(2026, 12, 28) << "2026/12/28";
    QTest::newRow("short date with time") << shortMoment << QDate(2026, 12, 28) << "2026/12/28 9:05:07";
    QTest::newRow("short date at midnight") << midnight << QDate(2026, 12, 28) << "2026/12/28";
    QTest::newRow("moment") << moment << QDate(2026, 12, 28) << "2026-12-28 14:30:00";
    QTest::newRow("written out") << written << QDate(2026, 3, 9) << "2026年03月09日";
    // The year is padded to four digits, 900 becoming 0900, so the text keeps its fixed width.
    QTest::newRow("YYYY-MM-DD, a three-digit year") << hyphened << QDate(900, 11, 25) << "0900-11-25";
    // An invalid day gives an empty text in the formats tried here, not zeros or a placeholder.
    QTest::newRow("no day") << slashed << QDate() << "";
    QTest::newRow("no day, hyphened") << hyphened << QDate() << "";
    QTest::newRow("no day, short") << shortDay << QDate() << "";
}

void DateTextTest::shownDays()
{
    QFETCH(DayRule, rule);
    QFETCH(QDate, day);
    QFETCH(QString, text);
    const QString shown = rule(day);
    QCOMPARE(shown, text);
    QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(shown));
}

// The program sets the locale of China before any window: the system's short date text
// and a date box's short format are China's.
void DateTextTest::shortDateIsTheOfficeLocales()
{
    QCOMPARE(DateText::shortDayFormat(), QStringLiteral("yyyy/M/d"));
    // The format is also run through the default locale, as a slash in a format could otherwise
    // come out as another separator.
    QCOMPARE(QLocale().toString(QDate(2026, 12, 28), DateText::shortDayFormat()), QStringLiteral("2026/12/28"));
}

NORVANE_TEST_CLASS(DateTextTest)
#include "DateTextTest.moc"
