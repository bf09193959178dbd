#include "DateText.h"
#include "TestRegistry.h"

#include <QTest>

class DateTextTest : public QObject {
    Q_OBJECT
private slots:
    void typedDays_data();
    void typedDays();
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
    QTest::newRow("no such day") << "2025/02/30" << QDate();
    QTest::newRow("no year") << "06/30" << QDate();
    QTest::newRow("digits only") << "20250110" << QDate();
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
    QCOMPARE(DateText::typedDay(text).value_or(QDate()), day);
}

NORVANE_TEST_CLASS(DateTextTest)
#include "DateTextTest.moc"
