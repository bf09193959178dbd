/*
 * Checks how mouse clicks on a grid turn into row marks, under the default marking rule and under
 * the rule that extends downwards from the current row. Table rows spell each click as a short
 * string, which the test bodies decode into row, button and modifiers and replay through real
 * mouse events. The resulting state is compared once, after the last click, so each table row
 * describes a whole sequence. A fresh grid and marking object are built for each table row, so no
 * marks carry over.
 */
#include "FlexGrid.h"
#include "GridMarking.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A shown grid of eight rows whose second column holds the marks.
std::unique_ptr<FlexGrid> markedGrid()
{
    auto grid = std::make_unique<FlexGrid>();
    // Three columns result: 0 is the fixed number column, 1 takes the marks and 2 holds the name
    // that the tests click.
    grid->setFormatString(QStringLiteral("序  |选择 |<名称        "));
    grid->setFixedCols(1);
    QList<QStringList> rows;
    for (int i = 1; i <= 8; ++i)
        rows << QStringList{QString::number(i), QString(), QStringLiteral("本%1").arg(i)};
    grid->setRows(rows);
    // The colour matters to the tests: a valid back colour in column 1 is how they recognise a
    // marked row.
    grid->setMarkColumn(1, FlexGrid::MarkStyle::Picture, QColor(187, 204, 250));
    grid->resize(300, 400);
    grid->show();
    // Simulated clicks need a window that is laid out. A timeout only warns, and the test still
    // runs.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("grid not exposed");
    return grid;
}

} // namespace

// Qt Test pairs each slot with its _data slot by name. Since Q_OBJECT sits in a .cpp file, the
// .moc include at the end has to stay.
class GridMarkingTest : public QObject {
    Q_OBJECT
private slots:
    void clicksMarkRows_data();
    void clicksMarkRows();
    void emptyGridIgnoresClicks();
    void downFromCurrentRule_data();
    void downFromCurrentRule();
};

void GridMarkingTest::clicksMarkRows_data()
{
    // Clicks in order: a row number, "S" for Shift, "C" for Ctrl, "R" for the right button.
    QTest::addColumn<QStringList>("clicks");
    // The lists compare element by element, so expected rows are written in ascending order
    // whatever the click order. An anchor of 0 means there is none, as data rows start at 1.
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("anchor");
    QTest::newRow("click marks and anchors") << QStringList{"3"} << QList<int>{3} << 3;
    QTest::newRow("click on a marked row unmarks, no anchor") << QStringList{"3", "3"} << QList<int>{} << 0;
    QTest::newRow("shift down from the anchor") << QStringList{"3", "S7"} << QList<int>{3, 4, 5, 6, 7} << 3;
    // Ranges only add: S7 marks 4 to 7, then S1 adds 1 and 2 without dropping the rows below
    // anchor 3.
    QTest::newRow("shift up next, anchor stays") << QStringList{"3", "S7", "S1"} << QList<int>{1, 2, 3, 4, 5, 6, 7} << 3;
    QTest::newRow("shift up from the anchor") << QStringList{"6", "S4"} << QList<int>{4, 5, 6} << 6;
    QTest::newRow("ctrl is a range too") << QStringList{"2", "C4"} << QList<int>{2, 3, 4} << 2;
    QTest::newRow("shift on the anchor marks nothing more") << QStringList{"5", "S5"} << QList<int>{5} << 5;
    // The second click on 3 removes both mark and anchor, so S4 runs from row 1, and the range
    // sets no new anchor.
    QTest::newRow("no anchor: from the first row") << QStringList{"3", "3", "S4"} << QList<int>{1, 2, 3, 4} << 0;
    QTest::newRow("marked rows in a range stay marked") << QStringList{"5", "2", "S4"} << QList<int>{2, 3, 4, 5} << 2;
    QTest::newRow("right click clears, anchor stays") << QStringList{"2", "S5", "R3"} << QList<int>{} << 2;
    // R6 wipes the mark on row 2 but keeps it as anchor. S4 then marks 3 and 4 only, because a
    // range leaves its anchor row untouched.
    QTest::newRow("after a clear the range runs from the anchor")
        << QStringList{"2", "R6", "S4"} << QList<int>{3, 4} << 2;
}

void GridMarkingTest::clicksMarkRows()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, marked);
    QFETCH(int, anchor);
    auto grid = markedGrid();
    GridMarking marking(grid.get());
    QSignalSpy changed(&marking, &GridMarking::marksChanged);
    for (const QString &click : clicks) {
        const QChar how = click.front();
        // "S7" gives row 7 with Shift, while "3" is a plain left click on row 3.
        const int row = how.isDigit() ? click.toInt() : click.mid(1).toInt();
        const Qt::MouseButton button = how == u'R' ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers keys = how == u'S' ? Qt::ShiftModifier
                                         : how == u'C' ? Qt::ControlModifier
                                                       : Qt::NoModifier;
        clickCell(grid.get(), row, 2, button, keys);
    }
    QCOMPARE(grid->markedRows(), marked);
    QCOMPARE(marking.anchor(), anchor);
    // One signal per click is expected, even for "S5" on anchor 5, which changes no mark.
    QCOMPARE(changed.count(), clicks.size());
    for (int r = 1; r < grid->rows(); ++r)
        QCOMPARE(grid->cellBackColor(r, 1).isValid(), marked.contains(r));
}

void GridMarkingTest::emptyGridIgnoresClicks()
{
    auto grid = markedGrid();
    grid->clearRows();
    GridMarking marking(grid.get());
    QSignalSpy changed(&marking, &GridMarking::marksChanged);
    // With no rows left there is no cell to aim at, so the clicks go to a raw viewport position.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 40));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(20, 40));
    QCOMPARE(changed.count(), 0);
}

void GridMarkingTest::downFromCurrentRule_data()
{
    // Clicks in order on the name column: a row number, "S" for Shift, "C" for Ctrl, "A"
    // for Alt, "R" for the right button, "X" for the column set aside.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("asideClicks");
    QTest::newRow("click toggles the row") << QStringList{"3"} << QList<int>{3} << 0;
    QTest::newRow("second click unmarks") << QStringList{"3", "3"} << QList<int>{} << 0;
    QTest::newRow("shift marks below the current row to the end")
        << QStringList{"3", "S6"} << QList<int>{3, 4, 5, 6} << 0;
    // Two clicks leave row 2 unmarked yet still current, so S4 marks 3 and 4 but not 2.
    QTest::newRow("the current row itself is left as it is")
        << QStringList{"2", "2", "S4"} << QList<int>{3, 4} << 0;
    // Row 6 is marked by the range. If the same click also toggled it, it would end up unmarked.
    QTest::newRow("marked rows in the range stay marked, the click is swallowed")
        << QStringList{"5", "2", "S6"} << QList<int>{2, 3, 4, 5, 6} << 0;
    QTest::newRow("upwards marks nothing") << QStringList{"5", "S2"} << QList<int>{5} << 0;
    // S2 goes upwards and marks nothing, nor does it toggle row 2. The plain click on 4 must
    // toggle again as usual.
    QTest::newRow("only the one click is swallowed") << QStringList{"5", "S2", "4"} << QList<int>{4, 5} << 0;
    QTest::newRow("ctrl does not extend the selection") << QStringList{"2", "C5"} << QList<int>{2} << 0;
    QTest::newRow("alt neither, and its click is swallowed") << QStringList{"2", "A5", "A6"} << QList<int>{2} << 0;
    QTest::newRow("right button does nothing") << QStringList{"3", "R3", "R5"} << QList<int>{3} << 0;
    QTest::newRow("the column set aside marks nothing") << QStringList{"X3", "X4"} << QList<int>{} << 2;
    QTest::newRow("nor after a range") << QStringList{"1", "S3", "X3"} << QList<int>{1, 2, 3} << 1;
}

void GridMarkingTest::downFromCurrentRule()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, marked);
    QFETCH(int, asideClicks);
    auto grid = markedGrid();
    GridMarking marking(grid.get(), GridMarking::Rule::DownFromCurrent);
    // Column 0 is set aside here, so "X" clicks land there and should raise asideClicked instead
    // of marking.
    marking.setAsideColumns({0});
    QSignalSpy aside(&marking, &GridMarking::asideClicked);
    for (const QString &click : clicks) {
        const QChar how = click.front();
        const int row = how.isDigit() ? click.toInt() : click.mid(1).toInt();
        const Qt::MouseButton button = how == u'R' ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers keys = how == u'S' ? Qt::ShiftModifier
                                         : how == u'C' ? Qt::ControlModifier
                                         : how == u'A' ? Qt::AltModifier
                                                       : Qt::NoModifier;
        // "X" matches none of the button or modifier cases above, so it is a plain left click that
        // differs only in its column.
        clickCell(grid.get(), row, how == u'X' ? 0 : 2, button, keys);
    }
    QCOMPARE(grid->markedRows(), marked);
    QCOMPARE(aside.count(), asideClicks);
}

NORVANE_TEST_CLASS(GridMarkingTest)
#include "GridMarkingTest.moc"
