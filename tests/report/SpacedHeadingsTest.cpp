#include "SpacedHeadings.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Every character one unit wide.
double units(const QString &text)
{
    return double(text.size());
}

// Three columns: a left-aligned one, one right-aligned, a left-aligned last.
SpacedHeadings sample()
{
    return SpacedHeadings({{QStringLiteral("AAAA"), 3}, {QStringLiteral("BB"), 4, true}, {QStringLiteral("CC"), 0}});
}

QList<int> runs(const SpacedHeadings &h)
{
    QList<int> out;
    for (const SpacedHeadings::Column &c : h.columns())
        out << c.blanks;
    return out;
}

} // namespace

class SpacedHeadingsTest : public QObject {
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void narrowingNeverWidens();
    void anchors();
};

void SpacedHeadingsTest::fit_data()
{
    QTest::addColumn<QList<double>>("widest");
    QTest::addColumn<double>("room");
    QTest::addColumn<QList<int>>("runs");
    QTest::newRow("values that fit keep the runs") << QList<double>{6, 2, 9} << 50.0 << QList<int>{3, 4, 0};
    // Six characters under AAAA, then the blank the run keeps.
    QTest::newRow("a value ending a blank before the next") << QList<double>{6, 2, 0} << 50.0 << QList<int>{3, 4, 0};
    QTest::newRow("a wide left-aligned value") << QList<double>{9, 2, 0} << 50.0 << QList<int>{6, 4, 0};
    // A right-aligned value three wider than BB stands three left of it.
    QTest::newRow("a wide right-aligned value") << QList<double>{4, 5, 0} << 50.0 << QList<int>{4, 4, 0};
    QTest::newRow("both into the same run") << QList<double>{6, 5, 0} << 50.0 << QList<int>{6, 4, 0};
    // 4 + 6 + 2 + 4 + 2 = 18 wide: two blanks back from the run with most to spare.
    QTest::newRow("too wide: blanks given back") << QList<double>{9, 2, 0} << 16.0 << QList<int>{6, 2, 0};
    QTest::newRow("never below what the values need") << QList<double>{9, 2, 0} << 10.0 << QList<int>{6, 1, 0};
}

void SpacedHeadingsTest::fit()
{
    QFETCH(QList<double>, widest);
    QFETCH(double, room);
    QFETCH(QList<int>, runs);
    SpacedHeadings h = sample();
    h.fit(widest, room, units);
    QCOMPARE(::runs(h), runs);
}

// A header line: values after labels that outgrow a run keep it; a line too wide for
// the page takes back only blanks its values leave.
void SpacedHeadingsTest::narrowingNeverWidens()
{
    SpacedHeadings h = sample();
    h.narrowTo({20, 2, 0}, 50, units);
    QCOMPARE(runs(h), (QList<int>{3, 4, 0}));
    // 15 wide in 11: the first run needs two blanks, the second one.
    h.narrowTo({5, 2, 0}, 11, units);
    QCOMPARE(runs(h), (QList<int>{2, 1, 0}));
}

void SpacedHeadingsTest::anchors()
{
    const SpacedHeadings h = sample();
    QCOMPARE(h.line(), QStringLiteral("AAAA   BB    CC"));
    QCOMPARE(h.startOf(1), QStringLiteral("AAAA   "));
    QCOMPARE(h.endOf(1), QStringLiteral("AAAA   BB"));
    QCOMPARE(h.startOf(0), QString());
}

NORVANE_TEST_CLASS(SpacedHeadingsTest)
#include "SpacedHeadingsTest.moc"
