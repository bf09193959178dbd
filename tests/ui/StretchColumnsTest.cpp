/*
 * Checks how a range of grid columns shares out the width the other columns leave. stretchedWidths
 * is tested as plain arithmetic on a table of cases, while the other tests use a shown grid:
 * keepColumnsStretched has to follow each resize, and StretchColumns is called again after the
 * texts change. A column's need is a minimum that may push the total beyond the view. Both
 * directions matter: columns must narrow again, not only grow.
 */
#include "FlexGrid.h"
#include "StretchColumns.h"
#include "TestRegistry.h"

#include <QTest>

class StretchColumnsTest : public QObject {
    Q_OBJECT
private slots:
    void sharesOutTheWidth_data();
    void sharesOutTheWidth();
    void narrowsAgainWithTheView();
    void narrowsAgainToShorterTexts();
};

namespace {

// In twips, like the column widths. Each stretched column is this much narrower than its share of
// the room.
constexpr int Margin = 40;

// A shown grid whose columns 1 and 2 are kept sharing out its width.
struct Rig {
    // The stretching is set up before the resize and the show, so the widths seen in the tests
    // come from following the view.
    FlexGrid grid;
    explicit Rig(int width)
    {
        grid.setFormatString(QStringLiteral("序|名称|金额"));
        keepColumnsStretched(grid, 1, 2, Margin);
        grid.resize(width, 200);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            qWarning("grid not exposed");
    }
    // The view's width less the columns and the stretched columns' margins: 0 when
    // they fill the view (give or take rounding).
    int room() const
    {
        // Two columns are stretched, so two margins stay unused even when the view is full. A
        // negative result means the columns are wider than the view.
        int used = 2 * Margin;
        for (int c = 0; c < grid.cols(); ++c)
            used += grid.colWidthTwips(c);
        return grid.pixelsToTwips(grid.viewport()->width()) - used;
    }
};

} // namespace

void StretchColumnsTest::sharesOutTheWidth_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QList<int>>("expected");
    // One need for each column, by column index; an empty list means no column has one.
    QTest::addColumn<QList<int>>("needs");
    // (4000 - 300) / 3 - 40 = 1193.3
    QTest::newRow("all after the first") << QList<int>{300, 600, 500, 700} << 4000 << 1 << 3 << 40
                                         << QList<int>{300, 1193, 1193, 1193} << QList<int>{};
    // Columns on both sides of the range keep theirs: (3000 - 200 - 800 - 400) / 2 - 200.
    QTest::newRow("a range inside") << QList<int>{200, 800, 300, 300, 400} << 3000 << 2 << 3 << 200
                                    << QList<int>{200, 800, 600, 600, 400} << QList<int>{};
    // (1001 - 100) / 2 = 450.5 goes to 450, and 1003 below gives 451.5, which goes to 452.
    // Rounding halves always up or always down would fail one of the two.
    QTest::newRow("half rounds to even, down") << QList<int>{100, 100, 100} << 1001 << 1 << 2 << 0
                                               << QList<int>{100, 450, 450} << QList<int>{};
    QTest::newRow("half rounds to even, up") << QList<int>{100, 100, 100} << 1003 << 1 << 2 << 0
                                             << QList<int>{100, 452, 452} << QList<int>{};
    // The present widths inside the range do not count: (2300 - 100) / 2 = 1100 for both.
    QTest::newRow("the range evened out") << QList<int>{100, 2000, 100} << 2300 << 1 << 2 << 0
                                          << QList<int>{100, 1100, 1100} << QList<int>{};
    // With nothing to spare the widths come back unchanged, without even the margin taken off.
    QTest::newRow("as wide as the columns") << QList<int>{300, 600} << 900 << 1 << 1 << 40 << QList<int>{300, 600}
                                            << QList<int>{};
    QTest::newRow("narrower than the columns") << QList<int>{300, 600, 900} << 1000 << 1 << 2 << 40
                                               << QList<int>{300, 600, 900} << QList<int>{};
    // (4000 - 300) / 3 - 40 = 1193 is less than column 1 needs: it keeps its 2000, the
    // others share (3700 - 2040) / 2 - 40.
    QTest::newRow("a column that needs more") << QList<int>{300, 600, 500, 700} << 4000 << 1 << 3 << 40
                                              << QList<int>{300, 2000, 790, 790} << QList<int>{0, 2000, 0, 0};
    // A need of 1193 still fits the share of 1193.3, so no column is set aside.
    QTest::newRow("needs within the share") << QList<int>{300, 600, 500, 700} << 4000 << 1 << 3 << 40
                                            << QList<int>{300, 1193, 1193, 1193} << QList<int>{0, 1193, 900, 100};
    // Keeping one need leaves too little for the next, which keeps its own too.
    QTest::newRow("one need after another") << QList<int>{100, 100, 100, 100} << 1300 << 1 << 3 << 0
                                            << QList<int>{100, 700, 400, 100} << QList<int>{0, 700, 400, 0};
    // The needs win over the grid's width: 100 + 800 + 700 = 1600 in a grid of 1000.
    QTest::newRow("needs beyond the room") << QList<int>{100, 100, 100} << 1000 << 1 << 2 << 0
                                           << QList<int>{100, 800, 700} << QList<int>{0, 800, 700};
    // The first column lies after the last, so nothing is stretched although 4100 are free.
    QTest::newRow("an empty range") << QList<int>{300, 600} << 5000 << 2 << 1 << 40 << QList<int>{300, 600}
                                    << QList<int>{};
}

void StretchColumnsTest::sharesOutTheWidth()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, gridWidth);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, margin);
    QFETCH(QList<int>, expected);
    QFETCH(QList<int>, needs);
    QCOMPARE(stretchedWidths(widths, gridWidth, first, last, margin, needs), expected);
}

void StretchColumnsTest::narrowsAgainWithTheView()
{
    Rig r(300);
    // The tolerance of 2 twips allows for rounding the shares and converting pixels.
    QVERIFY(qAbs(r.room()) <= 2);
    const int narrow = r.grid.colWidthTwips(1);
    r.grid.resize(900, 200); // maximised
    QVERIFY(qAbs(r.room()) <= 2);
    QVERIFY(r.grid.colWidthTwips(1) > narrow);
    r.grid.resize(300, 200); // restored
    QVERIFY2(qAbs(r.room()) <= 2, qPrintable(QString::number(r.room())));
    // The same view must give the same width again; a stretched width taken as the column's need
    // would keep it wide.
    QCOMPARE(r.grid.colWidthTwips(1), narrow);
}

void StretchColumnsTest::narrowsAgainToShorterTexts()
{
    Rig r(300);
    r.grid.setRows({{QStringLiteral("1"), QString(40, u'长'), QStringLiteral("1.00")}});
    // The view keeps its size here, so the new texts are taken into account by an explicit call.
    StretchColumns(r.grid, 1, 2, Margin);
    QVERIFY(r.room() < 0); // the long name keeps its need, wider than the view
    r.grid.setRows({{QStringLiteral("1"), QStringLiteral("短"), QStringLiteral("1.00")}});
    StretchColumns(r.grid, 1, 2, Margin);
    QVERIFY2(qAbs(r.room()) <= 2, qPrintable(QString::number(r.room())));
    // Neither text needs more than its share now, so both columns get the same width.
    QCOMPARE(r.grid.colWidthTwips(1), r.grid.colWidthTwips(2));
}

NORVANE_TEST_CLASS(StretchColumnsTest)
#include "StretchColumnsTest.moc"
