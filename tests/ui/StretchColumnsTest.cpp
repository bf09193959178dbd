#include "StretchColumns.h"
#include "TestRegistry.h"

#include <QTest>

class StretchColumnsTest : public QObject {
    Q_OBJECT
private slots:
    void sharesOutTheWidth_data();
    void sharesOutTheWidth();
};

void StretchColumnsTest::sharesOutTheWidth_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QList<int>>("expected");
    // (4000 - 300) / 3 - 40 = 1193.3
    QTest::newRow("all after the first") << QList<int>{300, 600, 500, 700} << 4000 << 1 << 3 << 40
                                         << QList<int>{300, 1193, 1193, 1193};
    // Columns on both sides of the range keep theirs: (3000 - 200 - 800 - 400) / 2 - 200.
    QTest::newRow("a range inside") << QList<int>{200, 800, 300, 300, 400} << 3000 << 2 << 3 << 200
                                    << QList<int>{200, 800, 600, 600, 400};
    QTest::newRow("half rounds to even, down") << QList<int>{100, 100, 100} << 1001 << 1 << 2 << 0
                                               << QList<int>{100, 450, 450};
    QTest::newRow("half rounds to even, up") << QList<int>{100, 100, 100} << 1003 << 1 << 2 << 0
                                             << QList<int>{100, 452, 452};
    QTest::newRow("the range evened out") << QList<int>{100, 2000, 100} << 2300 << 1 << 2 << 0
                                          << QList<int>{100, 1100, 1100};
    QTest::newRow("as wide as the columns") << QList<int>{300, 600} << 900 << 1 << 1 << 40 << QList<int>{300, 600};
    QTest::newRow("narrower than the columns") << QList<int>{300, 600, 900} << 1000 << 1 << 2 << 40
                                               << QList<int>{300, 600, 900};
    QTest::newRow("an empty range") << QList<int>{300, 600} << 5000 << 2 << 1 << 40 << QList<int>{300, 600};
}

void StretchColumnsTest::sharesOutTheWidth()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, gridWidth);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, margin);
    QFETCH(QList<int>, expected);
    QCOMPARE(stretchedWidths(widths, gridWidth, first, last, margin), expected);
}

NORVANE_TEST_CLASS(StretchColumnsTest)
#include "StretchColumnsTest.moc"
