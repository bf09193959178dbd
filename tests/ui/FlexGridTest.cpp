/*
 * Pins down what FlexGrid promises its users: its texts, looks, merged runs, marks, totals, sizes,
 * and its answers to mouse and keys. Each test builds a grid of its own, so nothing passes from
 * one to the next through a grid. Tests of stored state use a grid that is never shown, while
 * those that click, scroll or compare pixels start from shownGrid, because they need real cell
 * rectangles. Apart from the test with two fixed rows, row 0 is the heading and data starts at row
 * 1, so the data row at list index 0 is grid row 1.
 */
#include "FlexGrid.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test of its
// own: it fills the table for the slot it is named after, which then runs once for each row of
// that table.
class FlexGridTest : public QObject {
    Q_OBJECT
private slots:
    void bulkFillKeepsFixedRows();
    void textMatrixGetAndSet();
    void formatStringLaysOutColumns();
    void looksTravelWithTheirRows();
    void rowAlignmentReachesEveryColumnOfItsRowOnly();
    void eachPictureDrawsItsOwnLook();
    void hiddenKeyColumn();
    void marks_data();
    void marks();
    void totalsRow();
    void removingManyRowsIsRemovingEachOne();
    void mergedRuns_data();
    void mergedRuns();
    void mergedRunShowsItsTextOnceAcrossItsRows_data();
    void mergedRunShowsItsTextOnceAcrossItsRows();
    void mergedRunFillsWithOneLookAcrossItsRows_data();
    void mergedRunFillsWithOneLookAcrossItsRows();
    void lookOfOneCellRepaintsItsWholeRun();
    void widensColumnsOnly();
    void rowOfItsOwnHeight();
    void clickMovesCurrentCellAndSignals();
    void doubleClickIsOneClickThenDoubleClick();
    void rightClickLeavesCurrentCell();
    void shiftClickExtendsSelection();
    void headingClickPicksColumn();
    void fixedRowsAndColumnsStayInView();
    void keysMoveOverHiddenColumns();
    void manyDistinctLooksKeepTheirOwn();
    void tooLongTextShowsItsBeginningAndItsWholeInATooltip_data();
    void tooLongTextShowsItsBeginningAndItsWholeInATooltip();
    void columnsFitTheirTextsFromTheFirstRowsOnly();
};

namespace {

// The literals are read as UTF-8, so that Chinese texts compare equal to those written with
// QStringLiteral.
QStringList cells(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// A shown grid of `rows` data rows: 序 | 名称 | 金额 | key, one fixed column.
std::unique_ptr<FlexGrid> shownGrid(int rows)
{
    auto grid = std::make_unique<FlexGrid>();
    // The closing "|" makes a fourth column without a heading, number 3, which setKeyColumn then
    // takes for the keys and hides.
    grid->setFormatString(QStringLiteral("序  |<名称        |>金额     |"));
    grid->setFixedCols(1);
    grid->setKeyColumn(3);
    // Every text follows from its row number, so tests can foretell it: row 2 holds "2", "项目2",
    // "2.50" and "K2".
    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data << QStringList{QString::number(i), QStringLiteral("项目%1").arg(i), QStringLiteral("%1.50").arg(i),
                            QStringLiteral("K%1").arg(i)};
    grid->setRows(data);
    grid->resize(400, 300);
    grid->show();
    // A window that does not appear gives only a warning here, and the grid is returned all the
    // same; the caller's own checks decide whether the test fails.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("grid not exposed");
    return grid;
}

// Rows 1 to 3 of column 1 hold one text, merged; row 4 another.
std::unique_ptr<FlexGrid> gridWithRun()
{
    auto grid = shownGrid(4);
    // Only column 1 is overwritten. The amounts in column 2 still differ from row to row, which
    // lets tests tell the run from its neighbours.
    for (int r = 1; r <= 3; ++r)
        grid->setText(r, 1, QStringLiteral("B-7"));
    grid->setMergeCells(FlexGrid::MergeMode::Free);
    grid->setMergeCol(1, true);
    return grid;
}

// The colour drawn in a cell at the side away from its text (column 2's amounts stand
// right), clear of its lines and focus frame.
QColor drawnBack(const QImage &viewport, const FlexGrid &grid, int row, int col)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, col));
    // Text in column 2 ends at the right, so the pixel is taken 2 from the left edge; elsewhere it
    // is taken 4 from the right edge. A test whose text fills its cell would hit ink instead of
    // background.
    return viewport.pixelColor(col == 2 ? cell.left() + 2 : cell.right() - 4, cell.center().y());
}

// The region of a viewport's paint events.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *viewport) { viewport->installEventFilter(this); }
    // Grows by union over all paint events since the recorder was made, so a repaint split into
    // several events still counts as one area.
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        // False passes the event on, so the viewport still paints while it is being watched.
        return false;
    }
};

} // namespace

void FlexGridTest::bulkFillKeepsFixedRows()
{
    FlexGrid grid;
    grid.setColCount(3);
    grid.setFixedRows(2);
    grid.setText(0, 0, QStringLiteral("领用"));
    grid.setText(1, 0, QStringLiteral("数量"));
    // The first data row lands at grid row 2, below both fixed rows, giving 2 + 3 = 5 rows. The
    // fourth text of the last list has no column to go to and is dropped, as the rowTexts check
    // below shows.
    grid.setRows({cells({"a", "b", "c"}), cells({"d"}), cells({"e", "f", "g", "extra"})});
    QCOMPARE(grid.rows(), 5);
    QCOMPARE(grid.text(0, 0), QStringLiteral("领用"));
    QCOMPARE(grid.text(1, 0), QStringLiteral("数量"));
    QCOMPARE(grid.text(2, 2), QStringLiteral("c"));
    QCOMPARE(grid.text(3, 1), QString()); // a short row reads empty beyond its list
    QCOMPARE(grid.rowTexts(4), cells({"e", "f", "g"}));
    // A refill replaces the data rows instead of adding to them: 2 fixed rows and 1 new one make
    // 3.
    grid.setRows({cells({"x"})});
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.text(2, 0), QStringLiteral("x"));
    grid.clearRows();
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.text(1, 0), QStringLiteral("数量"));
}

void FlexGridTest::textMatrixGetAndSet()
{
    FlexGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setText(2, 2, QStringLiteral("尾"));
    QCOMPARE(grid.text(2, 2), QStringLiteral("尾"));
    QCOMPARE(grid.text(2, 0), QString());
    grid.setText(9, 9, QStringLiteral("x")); // outside: ignored
    QCOMPARE(grid.text(9, 9), QString());
    QCOMPARE(grid.model()->index(2, 2).data().toString(), QStringLiteral("尾"));
    // addRow returns the index of the row it made: rows 0 to 2 exist, so the new one is 3.
    const int added = grid.addRow(cells({"1", "2", "3"}));
    QCOMPARE(added, 3);
    // Inserting at 1 pushes "尾" from row 2 to row 3, and removing row 1 brings it back to row 2.
    // The count goes from 4 to 5 and back to 4, where it stays when the heading is asked to go.
    grid.insertRow(1, cells({"新"}));
    QCOMPARE(grid.text(1, 0), QStringLiteral("新"));
    QCOMPARE(grid.text(3, 2), QStringLiteral("尾"));
    grid.removeRow(1);
    QCOMPARE(grid.text(2, 2), QStringLiteral("尾"));
    grid.removeRow(0); // the heading row stays
    QCOMPARE(grid.rows(), 4);
}

void FlexGridTest::formatStringLaysOutColumns()
{
    FlexGrid grid;
    // A leading "<", "^" or ">" sets the column's alignment to left, centre or right and is not
    // part of the heading. Without one the column is General. Blanks after the text are kept.
    grid.setFormatString(QStringLiteral("序  |<凭证编号     |^查看 |>金额|税额|"));
    QCOMPARE(grid.cols(), 6); // the closing "|" makes an empty last column
    QCOMPARE(grid.rowTexts(0), cells({"序  ", "凭证编号     ", "查看 ", "金额", "税额", ""}));
    QCOMPARE(grid.colAlignment(0), int(FlexGrid::General));
    QCOMPARE(grid.colAlignment(1), int(FlexGrid::LeftCenter));
    QCOMPARE(grid.colAlignment(2), int(FlexGrid::CenterCenter));
    QCOMPARE(grid.colAlignment(3), int(FlexGrid::RightCenter));
    // Trailing blanks widen the column: the heading's width in the grid's font.
    QCOMPARE(grid.colWidthTwips(1), grid.textWidthTwips(QStringLiteral("凭证编号     ")) + 90);
    QVERIFY(grid.colWidthTwips(1) > grid.colWidthTwips(3));
    // An alignment given to one cell wins over its column's, but only there: row 1 below it still
    // follows the column.
    grid.setCellAlignment(0, 3, FlexGrid::CenterCenter);
    QCOMPARE(grid.cellAlignment(0, 3), int(FlexGrid::CenterCenter));
    QCOMPARE(grid.cellAlignment(1, 3), int(FlexGrid::RightCenter));
}

void FlexGridTest::looksTravelWithTheirRows()
{
    FlexGrid grid;
    grid.setColCount(2);
    grid.setRows({cells({"a"}), cells({"b"}), cells({"c"})});
    const QColor shade(208, 248, 255);
    // The shade sits on row 2, the bold font and the tick on row 3. The insertion at row 1 must
    // carry them to rows 3 and 4, and the removal must bring the shade back to row 2.
    grid.setRowBackColor(2, 0, 1, shade);
    grid.setCellFontBold(3, 1, true);
    grid.setCellPicture(3, 0, FlexGrid::Picture::Tick);
    grid.insertRow(1, cells({"new"}));
    QCOMPARE(grid.cellBackColor(3, 0), shade);
    QCOMPARE(grid.cellBackColor(3, 1), shade);
    QVERIFY(!grid.cellBackColor(1, 0).isValid());
    QVERIFY(grid.cellFontBold(4, 1));
    QCOMPARE(grid.cellPicture(4, 0), FlexGrid::Picture::Tick);
    grid.removeRow(1);
    QCOMPARE(grid.cellBackColor(2, 1), shade);
    // An invalid colour takes the cell's own colour away, which cellBackColor reports as invalid
    // again.
    grid.setCellBackColor(2, 1, QColor());
    QVERIFY(!grid.cellBackColor(2, 1).isValid());
    grid.setRows({cells({"fresh"})});
    QCOMPARE(grid.cellPicture(1, 0), FlexGrid::Picture::None);
}

void FlexGridTest::rowAlignmentReachesEveryColumnOfItsRowOnly()
{
    FlexGrid grid;
    grid.setFormatString(QStringLiteral("序|<名称|>金额|^状态"));
    grid.setRows({cells({"1", "a", "1.00", "x"}), cells({"2", "b", "2.00", "y"})});
    // Row 1 has looks of its own already; row 0 has none.
    grid.setCellFontBold(1, 2, true);
    grid.setCellBackColor(1, 3, Qt::yellow);
    // Counts change notices: a row's alignment must be announced once for the whole row. Two calls
    // over four columns give 2 signals, where one for each cell would give 8.
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setRowAlignment(1, FlexGrid::CenterCenter);
    grid.setRowAlignment(0, FlexGrid::RightBottom);
    QCOMPARE(changed.size(), 2);
    for (int c = 0; c < grid.cols(); ++c) {
        QCOMPARE(grid.cellAlignment(0, c), int(FlexGrid::RightBottom));
        QCOMPARE(grid.cellAlignment(1, c), int(FlexGrid::CenterCenter));
        // Row 2 was given no alignment, so each of its cells must still answer with its column's.
        QCOMPARE(grid.cellAlignment(2, c), grid.colAlignment(c));
    }
    // The other looks of the row stay with their cells.
    QVERIFY(grid.cellFontBold(1, 2));
    QVERIFY(!grid.cellFontBold(1, 3));
    QCOMPARE(grid.cellBackColor(1, 3), QColor(Qt::yellow));
    QVERIFY(!grid.cellBackColor(1, 2).isValid());
    QVERIFY(!grid.cellFontBold(2, 2));
}

// The attachment picture shows in its cell, unlike the mark pictures and an empty cell.
void FlexGridTest::eachPictureDrawsItsOwnLook()
{
    auto grid = shownGrid(4);
    const QList<FlexGrid::Picture> pictures{FlexGrid::Picture::None, FlexGrid::Picture::Box, FlexGrid::Picture::Tick,
                                            FlexGrid::Picture::Attachment};
    QList<QImage> looks;
    for (int i = 0; i < pictures.size(); ++i) {
        // The text is cleared so that the pictures alone can make the cells differ. List index 0
        // goes to row 1 and index 3, the attachment, to row 4.
        grid->setText(i + 1, 1, QString());
        grid->setCellPicture(i + 1, 1, pictures[i]);
    }
    QCOMPARE(grid->cellPicture(4, 1), FlexGrid::Picture::Attachment);
    // Having a picture does not make a row marked: the attachment is no tick.
    QVERIFY(!grid->isMarked(4));
    for (int i = 0; i < pictures.size(); ++i) {
        const QRect cell = grid->visualRect(grid->model()->index(i + 1, 1));
        looks << grid->viewport()->grab(cell).toImage();
    }
    // Compares every pair once, 6 for 4 pictures, so two pictures drawn alike fail the test and
    // the message names both by their index.
    for (int i = 0; i < looks.size(); ++i)
        for (int j = i + 1; j < looks.size(); ++j)
            QVERIFY2(looks[i] != looks[j], qPrintable(QStringLiteral("%1 looks like %2").arg(i).arg(j)));
}

void FlexGridTest::hiddenKeyColumn()
{
    auto grid = shownGrid(3);
    QCOMPARE(grid->keyColumn(), 3);
    QCOMPARE(grid->colWidthTwips(3), 0);
    QVERIFY(grid->isColumnHidden(3));
    QCOMPARE(grid->key(2), QStringLiteral("K2"));
    // findKey gives the grid row, counting the heading, so "K3" is found at 3; an unknown key
    // gives -1.
    QCOMPARE(grid->findKey(QStringLiteral("K3")), 3);
    QCOMPARE(grid->findKey(QStringLiteral("K9")), -1);
    // A refill keeps the column hidden.
    grid->setRows({cells({"1", "x", "1", "K7"})});
    QVERIFY(grid->isColumnHidden(3));
    QCOMPARE(grid->findKey(QStringLiteral("K7")), 1);
}

void FlexGridTest::marks_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("tick text") << int(FlexGrid::MarkStyle::Text);
    QTest::newRow("tick picture") << int(FlexGrid::MarkStyle::Picture);
}

void FlexGridTest::marks()
{
    QFETCH(int, style);
    const auto markStyle = FlexGrid::MarkStyle(style);
    FlexGrid grid;
    grid.setFormatString(QStringLiteral("序|选择|金额"));
    grid.setRows({cells({"1", "", "10.00"}), cells({"2", "", "2.50"}), cells({"3", "", "0.05"})});
    const QColor marked(187, 204, 250);
    grid.setMarkColumn(1, markStyle, marked);
    grid.setAllMarked(false);
    QVERIFY(grid.markedRows().isEmpty());
    if (markStyle == FlexGrid::MarkStyle::Picture)
        QCOMPARE(grid.cellPicture(1, 1), FlexGrid::Picture::Box);
    // Rows 1 and 3 are marked and row 2 is not, so the marked sum of column 2 is 10.00 + 0.05 =
    // 10.05, without the 2.50 of row 2.
    grid.toggleMark(1);
    grid.toggleMark(3);
    QCOMPARE(grid.markedRows(), QList<int>({1, 3}));
    QCOMPARE(grid.text(1, 1), markStyle == FlexGrid::MarkStyle::Text ? QStringLiteral("√") : QString());
    QCOMPARE(grid.cellBackColor(1, 1), marked);
    QCOMPARE(grid.markedSum(2).toString(2), QStringLiteral("10.05"));
    // Unmarking must also take back the mark colour, or the row would go on looking marked.
    grid.toggleMark(1);
    QVERIFY(!grid.isMarked(1));
    QVERIFY(!grid.cellBackColor(1, 1).isValid());
    grid.setMarked(0, true); // the heading row is never marked
    QVERIFY(!grid.isMarked(0));
    // The totals row is added as row 4 before everything is marked. Were it marked too, markedRows
    // would list 4, and a sum over the marked rows would count the amounts twice.
    grid.appendTotalsRow(0, QStringLiteral("合计"), {2});
    grid.setAllMarked(true);
    QCOMPARE(grid.markedRows(), QList<int>({1, 2, 3})); // not the totals row
}

void FlexGridTest::totalsRow()
{
    FlexGrid grid;
    grid.setFormatString(QStringLiteral("部门|甲|乙|金额"));
    grid.setRows({cells({"一部", "2", "-", "1234.50"}), cells({"二部", "3", "1", "0.05"})});
    // Column 1 gives 2 + 3 = 5. In column 2 the "-" counts as nothing, so the sum is 1. Column 3
    // is not in the list and its total stays empty.
    const int row = grid.appendTotalsRow(0, QStringLiteral("合计"), {1, 2}, 0);
    QCOMPARE(row, 3);
    QCOMPARE(grid.totalsRow(), 3);
    QCOMPARE(grid.rowTexts(3), cells({"合计", "5", "1", ""}));
    // Sums leave the totals row out.
    QCOMPARE(grid.columnSum(1).toString(0), QStringLiteral("5"));
    QCOMPARE(grid.columnSum(3).toString(2), QStringLiteral("1234.55"));
    // The totals row is followed as rows move: an insertion above takes it from 3 to 4. Removing
    // that row itself leaves the grid without one, reported as -1.
    grid.insertRow(1, cells({"新部"}));
    QCOMPARE(grid.totalsRow(), 4);
    grid.removeRow(4);
    QCOMPARE(grid.totalsRow(), -1);
}

void FlexGridTest::removingManyRowsIsRemovingEachOne()
{
    // Two equal grids of 12 data rows, a totals row, rows of their own height and a look.
    const auto filled = [] {
        auto grid = std::make_unique<FlexGrid>();
        grid->setFormatString(QStringLiteral("名称|金额"));
        QList<QStringList> data;
        for (int i = 1; i <= 12; ++i)
            data << QStringList{QStringLiteral("项目%1").arg(i), QString::number(i)};
        grid->setRows(data);
        grid->appendTotalsRow(0, QStringLiteral("合计"), {1}, 0);
        grid->setRowHeightTwips(5, 1050);
        grid->setRowHeightTwips(9, 1500);
        grid->setCellBackColor(9, 1, Qt::yellow);
        // Placed low in the grid, so that the comparison also covers where the current row ends up
        // once rows above it are gone.
        grid->setCurrentCell(11, 1);
        return grid;
    };
    // Writes all that is compared as text: each row's texts, height and colour, then the totals
    // row and the current row. A difference then shows in the failure message.
    const auto shown = [](const FlexGrid &grid) {
        QStringList out;
        for (int r = 0; r < grid.rows(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(grid.rowTexts(r).join(u','))
                       .arg(grid.rowHeight(r))
                       .arg(grid.cellBackColor(r, 1).name());
        return out << QStringLiteral("totals %1, current %2").arg(grid.totalsRow()).arg(grid.row());
    };
    const QList<QList<int>> removals = {
        {2, 4, 6, 7, 10},          // scattered, the tall rows kept
        {10, 0, 3, 3, 13, 99, -1}, // unordered, twice, the heading, the totals row, outside
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    };
    for (const QList<int> &rows : removals) {
        auto bulk = filled();
        auto oneByOne = filled();
        QList<int> each = rows;
        // Removes from the bottom up, because each removal renumbers the rows below it: taking row
        // 2 first would turn row 4 into row 3.
        std::sort(each.begin(), each.end(), std::greater<>());
        // Repeated numbers go, or the second 3 would remove the row that had just moved up into
        // place 3. std::unique drops only neighbours, so the sort must come first. The second list
        // becomes 99, 13, 10, 3, 0, -1.
        each.erase(std::unique(each.begin(), each.end()), each.end());
        for (int r : each)
            oneByOne->removeRow(r);
        bulk->removeRows(rows);
        QCOMPARE(shown(*bulk), shown(*oneByOne));
    }
}

void FlexGridTest::mergedRuns_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("mergeable");
    QTest::addColumn<QString>("joins"); // joinsNext for data rows 1..5 of column 1
    // Column 1 holds A, A, A, B, "", ""; column 0 holds X, X, Y, Y, Y, Y.
    QTest::newRow("free") << int(FlexGrid::MergeMode::Free) << true << "11000";
    QTest::newRow("never") << int(FlexGrid::MergeMode::Never) << true << "00000";
    QTest::newRow("not mergeable") << int(FlexGrid::MergeMode::Free) << false << "00000";
    // Column 0 is mergeable too: row 2 of column 1 may not join row 3 across X/Y.
    QTest::newRow("restrict columns") << int(FlexGrid::MergeMode::RestrictColumns) << true << "10000";
}

void FlexGridTest::mergedRuns()
{
    QFETCH(int, mode);
    QFETCH(bool, mergeable);
    QFETCH(QString, joins);
    FlexGrid grid;
    grid.setColCount(2);
    grid.setRows({cells({"X", "A"}), cells({"X", "A"}), cells({"Y", "A"}), cells({"Y", "B"}), cells({"Y", ""}),
                  cells({"Y", ""})});
    grid.setMergeCells(FlexGrid::MergeMode(mode));
    grid.setMergeCol(0, true);
    grid.setMergeCol(1, mergeable);
    QString got;
    // One digit for each row in order, so that a failure shows the whole pattern of joins at once.
    for (int r = 1; r <= 5; ++r)
        got += grid.joinsNext(r, 1) ? u'1' : u'0';
    QCOMPARE(got, joins);
    QVERIFY(!grid.joinsNext(6, 1)); // the last row joins nothing
    grid.resize(300, 200);
    // Only checks that painting yields a picture; how runs look is checked by the tests that
    // follow.
    QVERIFY(!grid.grab().isNull()); // paints the runs
}

void FlexGridTest::mergedRunShowsItsTextOnceAcrossItsRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("rows below the view's bottom") << 40;
    QTest::newRow("rows ending above it") << 3;
}

// Rows 1 and 2 of column 1 hold one text: each row draws its part of the text centred
// over both, so that the ink lies across the line between them.
void FlexGridTest::mergedRunShowsItsTextOnceAcrossItsRows()
{
    QFETCH(int, rows);
    auto grid = shownGrid(rows);
    grid->setText(1, 1, QStringLiteral("0000101"));
    grid->setText(2, 1, QStringLiteral("0000101"));
    grid->setMergeCells(FlexGrid::MergeMode::Free);
    grid->setMergeCol(1, true);
    // The picture is cut to exactly the two cells, so y = 0 in it is the top of row 1 and y =
    // first.height() is where the two rows meet.
    const QRect first = grid->visualRect(grid->model()->index(1, 1));
    const QRect run = first.united(grid->visualRect(grid->model()->index(2, 1)));
    const QImage look = grid->viewport()->grab(run).toImage();
    // Start values that no ink can leave in place: if nothing dark is found, bottom stays below
    // top and the check after the loop fails.
    int top = look.height();
    int bottom = -1;
    // The scan also leaves out 3 pixels at each side, which keeps the cell's edges from counting
    // as text. Only pixels with a grey value under 100 are taken as ink.
    for (int y = 0; y < look.height() - 1; ++y) // the bottom line is no ink
        for (int x = 3; x < look.width() - 3; ++x)
            if (qGray(look.pixel(x, y)) < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(bottom >= top);
    const double middle = (top + bottom + 1) / 2.0;
    QVERIFY2(std::abs(middle - first.height()) <= 2,
             qPrintable(QStringLiteral("ink %1..%2, rows meet at %3").arg(top).arg(bottom).arg(first.height())));
}

void FlexGridTest::mergedRunFillsWithOneLookAcrossItsRows_data()
{
    QTest::addColumn<bool>("selecting"); // the middle row selected, else given a colour
    QTest::newRow("a row of the run in a colour of its own") << false;
    QTest::newRow("a row of the run selected") << true;
}

// The middle row of a run of three takes a look: the whole run shows it, not a slice
// between two blank ones, and the row after the run keeps its own.
void FlexGridTest::mergedRunFillsWithOneLookAcrossItsRows()
{
    QFETCH(bool, selecting);
    auto grid = gridWithRun();
    const QColor mark(208, 255, 253);
    if (selecting) {
        // Selects columns 1 and 2 of row 2, the same two cells that the other case colours, so one
        // set of checks serves both.
        grid->setCurrentCell(2, 1);
        grid->setSelectionEnd(2, 2);
    } else {
        grid->setRowBackColor(2, 1, 2, mark);
    }
    const QColor expected = selecting ? grid->palette().color(QPalette::Highlight) : mark;
    const QImage drawn = grid->viewport()->grab().toImage();
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(drawnBack(drawn, *grid, r, 1), expected);
    // Column 2 is not merged: its cell in row 2 takes the look, while its cell in row 1 must stay
    // plain. The look spreads down the run but not sideways.
    QCOMPARE(drawnBack(drawn, *grid, 2, 2), expected);
    QCOMPARE(drawnBack(drawn, *grid, 1, 2), grid->palette().color(QPalette::Base));
    QCOMPARE(drawnBack(drawn, *grid, 4, 1), grid->palette().color(QPalette::Base));
}

// A shown grid repaints a whole run when one of its cells changes its look.
void FlexGridTest::lookOfOneCellRepaintsItsWholeRun()
{
    auto grid = gridWithRun();
    // Lets the paints still pending from showing and merging happen first, so that the recorder
    // sees those caused by the colour change.
    QCoreApplication::processEvents();
    PaintRecorder recorder(grid->viewport());
    grid->setCellBackColor(2, 1, QColor(208, 255, 253));
    // The repaint arrives later through the event loop, so the check has to wait for it.
    QTRY_VERIFY(!recorder.painted.isEmpty());
    // Subtracting what was painted from a cell's rectangle leaves nothing only if the whole cell
    // was repainted. Rows 1 and 3 are checked too, though only row 2 was changed.
    for (int r = 1; r <= 3; ++r)
        QVERIFY((QRegion(grid->visualRect(grid->model()->index(r, 1))) - recorder.painted).isEmpty());
}

void FlexGridTest::widensColumnsOnly()
{
    FlexGrid grid;
    grid.setColCount(3);
    // Three starting points: a column too narrow for its text, one wider than it needs, and one of
    // width 0, which is how a column is hidden. The hidden one holds the long text too, so it has
    // a reason to grow.
    grid.setColWidthTwips(0, 100);
    grid.setColWidthTwips(1, 5000);
    grid.setColWidthTwips(2, 0);
    const QString longText = QStringLiteral("很长很长的部门名称");
    grid.setRows({QStringList{longText, QStringLiteral("短"), longText}});
    grid.widenColumnsToText(1, 1, 90, grid.font());
    QCOMPARE(grid.colWidthTwips(0), grid.textWidthTwips(longText) + 90);
    QCOMPARE(grid.colWidthTwips(1), 5000); // never narrowed
    QCOMPARE(grid.colWidthTwips(2), 0);    // a hidden column stays hidden
}

void FlexGridTest::rowOfItsOwnHeight()
{
    FlexGrid grid;
    // With one argument this sets the height all rows share; with a row number it sets that row's
    // own.
    grid.setRowHeightTwips(300);
    grid.setRows({{"a"}, {"b"}, {"c"}});
    const int shared = grid.twipsToPixels(300);
    const int tall = grid.twipsToPixels(1050);
    grid.setRowHeightTwips(2, 1050);
    grid.setRowHeightTwips(0, 1050); // the heading row keeps the shared height
    QCOMPARE(grid.rowHeight(0), shared);
    QCOMPARE(grid.rowHeight(1), shared);
    QCOMPARE(grid.rowHeight(2), tall);
    // The height travels with its row, and goes with the rows it belongs to.
    grid.insertRow(1, {"new"});
    QCOMPARE(grid.rowHeight(3), tall);
    QCOMPARE(grid.rowHeight(2), shared);
    // The same number of rows is filled in again, so row 3 is short only if the refill really
    // forgets the heights of the old rows.
    grid.setRows({{"x"}, {"y"}, {"z"}});
    QCOMPARE(grid.rowHeight(3), shared);
    QCOMPARE(grid.rowHeight(2), shared);
}

void FlexGridTest::clickMovesCurrentCellAndSignals()
{
    auto grid = shownGrid(5);
    QSignalSpy clicked(grid.get(), &FlexGrid::cellClicked);
    QSignalSpy released(grid.get(), &FlexGrid::mouseReleased);
    // One press and release must send each signal once, and by then both the current cell and the
    // mouse cell are the one clicked.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid.get(), 3, 2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first(), QVariantList({3, 2}));
    QCOMPARE(released.count(), 1);
    QCOMPARE(grid->row(), 3);
    QCOMPARE(grid->col(), 2);
    QCOMPARE(grid->mouseRow(), 3);
    QCOMPARE(grid->mouseCol(), 2);
}

void FlexGridTest::doubleClickIsOneClickThenDoubleClick()
{
    auto grid = shownGrid(5);
    QSignalSpy clicked(grid.get(), &FlexGrid::cellClicked);
    QSignalSpy doubled(grid.get(), &FlexGrid::cellDoubleClicked);
    const QPoint at = cellCentre(grid.get(), 2, 1);
    // The first click of the pair is reported as a click. The double click that follows must not
    // report a second one, or what a click does would be done twice.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.first(), QVariantList({2, 1}));
    QCOMPARE(clicked.count(), 1);
}

void FlexGridTest::rightClickLeavesCurrentCell()
{
    auto grid = shownGrid(5);
    // Put somewhere other than the cell clicked, so that a right click that moved the current cell
    // would show.
    grid->setCurrentCell(1, 1);
    QSignalSpy right(grid.get(), &FlexGrid::cellRightClicked);
    QSignalSpy released(grid.get(), &FlexGrid::mouseReleased);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(grid.get(), 4, 2));
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.first(), QVariantList({4, 2}));
    // mouseReleased carries the button as its argument 2 and the modifiers as argument 3, unlike
    // the click signals, which carry row and column only.
    QCOMPARE(released.first().at(2).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(grid->row(), 1);
}

void FlexGridTest::shiftClickExtendsSelection()
{
    auto grid = shownGrid(6);
    QSignalSpy released(grid.get(), &FlexGrid::mouseReleased);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid.get(), 2, 1));
    // The first click set one corner at (2, 1) and Shift moves only the other, to (5, 2). row()
    // therefore stays 2 while rowSel() becomes 5. Row 4 lies inside that block and row 6 outside.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(grid.get(), 5, 2));
    QCOMPARE(grid->row(), 2);
    QCOMPARE(grid->rowSel(), 5);
    QCOMPARE(grid->colSel(), 2);
    QVERIFY(grid->isSelected(4, 1));
    QVERIFY(!grid->isSelected(6, 1));
    QCOMPARE(released.last().at(3).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
}

void FlexGridTest::headingClickPicksColumn()
{
    auto grid = shownGrid(4);
    // The heading is shown by a view of its own inside the grid, so the click has to go to that
    // view's viewport, yet the signal comes from the grid.
    auto *top = byName<QTableView>(grid.get(), QStringLiteral("fixedRows"));
    QSignalSpy clicked(grid.get(), &FlexGrid::cellClicked);
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, cellCentre(top, 0, 2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first(), QVariantList({0, 2}));
    QCOMPARE(grid->col(), 2);
    // The selection runs over the data rows only, 1 to 4, although the signal names the heading
    // row 0 that was clicked.
    QCOMPARE(grid->row(), 1);
    QCOMPARE(grid->rowSel(), 4);
}

void FlexGridTest::fixedRowsAndColumnsStayInView()
{
    auto grid = shownGrid(1000);
    auto *top = byName<QTableView>(grid.get(), QStringLiteral("fixedRows"));
    auto *left = byName<QTableView>(grid.get(), QStringLiteral("fixedCols"));
    grid->setTopRow(500);
    QCOMPARE(grid->topRow(), 500);
    QVERIFY(top->isVisible());
    QVERIFY(left->isVisible());
    // The heading row still stands at the top, and the first data row under it is 500.
    QCOMPARE(top->rowAt(1), 0);
    // A point 2 pixels under the heading view lies in the first row still visible. The body and
    // the fixed column must both name the same row there, or they have scrolled apart.
    const int belowHeading = top->height() + 2;
    QCOMPARE(grid->rowAt(belowHeading), 500);
    QCOMPARE(left->rowAt(belowHeading), 500);
    QCOMPARE(left->width(), grid->columnWidth(0));
    // Showing the last row scrolls the body, not the heading.
    grid->showCell(1000, 2);
    QCOMPARE(grid->bottomRow(), 1000);
    QCOMPARE(top->rowAt(1), 0);
    // The same comparison at the bottom edge: the fixed column must have followed the body down to
    // the last row.
    QCOMPARE(left->rowAt(grid->viewport()->height() - 2), grid->rowAt(grid->viewport()->height() - 2));
    // Sideways, the fixed column stays and the heading follows the body.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QCOMPARE(top->horizontalScrollBar()->value(), grid->horizontalScrollBar()->value());
    QCOMPARE(left->columnAt(1), 0);
}

void FlexGridTest::keysMoveOverHiddenColumns()
{
    auto grid = shownGrid(5);
    // Column 0 is fixed and column 3 holds the hidden keys, so with column 2 hidden as well column
    // 1 is the only one the keys can stand on.
    grid->setColWidthTwips(2, 0);
    grid->setCurrentCell(1, 1);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->row(), 2);
    QTest::keyClick(grid.get(), Qt::Key_Right); // over the hidden amount column to the key
    QCOMPARE(grid->col(), 1);                    // which is hidden too: it stays
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->row(), 5);
    // With Shift the current row stays at 5 and only the end of the selection moves, to 4.
    QTest::keyClick(grid.get(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(grid->row(), 5);
    QCOMPARE(grid->rowSel(), 4);
}

void FlexGridTest::manyDistinctLooksKeepTheirOwn()
{
    // More distinct looks than a 16-bit index holds: none may wrap onto another.
    constexpr int Rows = 70000;
    FlexGrid g;
    g.setColCount(1);
    g.setRows(QList<QStringList>(Rows, QStringList{QStringLiteral("x")}));
    // The row number serves as the colour, so each row has a different one. If looks were numbered
    // in 16 bits, row 65537 would fall on the look of row 1, since 65537 - 65536 = 1; both are
    // checked below.
    for (int r = 1; r <= Rows; ++r)
        g.setCellBackColor(r, 0, QColor::fromRgb(QRgb(r)));
    QCOMPARE(g.cellBackColor(Rows, 0), QColor::fromRgb(QRgb(Rows)));
    QCOMPARE(g.cellBackColor(65537, 0), QColor::fromRgb(QRgb(65537)));
    QCOMPARE(g.cellBackColor(1, 0), QColor::fromRgb(QRgb(1)));
}

void FlexGridTest::tooLongTextShowsItsBeginningAndItsWholeInATooltip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("chinese") << QStringLiteral("地下车库十二月停车费（含临时停车）") << false;
    QTest::newRow("bold") << QStringLiteral("地下车库十二月停车费（含临时停车）") << true;
    // Characters beyond the basic plane take two UTF-16 units each.
    QTest::newRow("surrogate pairs") << QStringLiteral("𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇𠀈𠀉𠀊𠀋𠀌𠀍") << false;
    QTest::newRow("latin") << QStringLiteral("Underground parking, December") << false;
}

// A cell too narrow for its text shows the text's beginning and "…", cut between
// characters and inside the cell; hovering shows the whole text. A text that fits
// shows whole, without a tooltip.
void FlexGridTest::tooLongTextShowsItsBeginningAndItsWholeInATooltip()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    std::unique_ptr<FlexGrid> grid = shownGrid(2);
    grid->setText(1, 1, text);
    grid->setCellFontBold(1, 1, bold);
    // Narrowed after the text is set, to a width that none of the texts fits.
    grid->setColWidthTwips(1, 1200);

    QVERIFY(!grid->textFits(1, 1));
    const QString shown = grid->shownText(1, 1);
    // More than one character is asked for, so a lone "…" with nothing of the text does not pass.
    QVERIFY2(shown.endsWith(u'…') && shown.size() > 1, qPrintable(shown));
    const QString start = shown.chopped(1);
    // Ending in a high surrogate would mean that a pair was cut in half, leaving a broken
    // character before the "…".
    QVERIFY2(text.startsWith(start) && !start.back().isHighSurrogate(), qPrintable(shown));
    // Measured in the font the cell is drawn with: bold text is wider, and measuring it in the
    // plain font could accept text that runs out of its cell.
    QFont font = grid->font();
    font.setBold(bold);
    // The text may use the column's width less 45 twips at each side, 90 together, the same 90
    // that a layout string's headings are given beyond their width.
    const int room = grid->columnWidth(1) - 2 * grid->twipsToPixels(45);
    QVERIFY(QFontMetricsF(font).horizontalAdvance(shown) <= room);
    QCOMPARE(grid->cellToolTip(1, 1), text);

    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    // Sent by hand, so that the test does not depend on the mouse resting over the cell for the
    // usual delay.
    QHelpEvent over(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &over);
    QTRY_COMPARE(QToolTip::text(), text);

    QCOMPARE(grid->shownText(2, 1), QStringLiteral("项目2"));
    QCOMPARE(grid->cellToolTip(2, 1), QString());
    // The tooltip belongs to the whole application, so it is hidden here rather than left for
    // later tests.
    QToolTip::hideText();
}

// Fitting widens each shown column to its widest text among the fixed rows and the
// first data rows, never beyond them (a large grid is not measured whole), and leaves
// hidden and wide enough columns as they are.
void FlexGridTest::columnsFitTheirTextsFromTheFirstRowsOnly()
{
    FlexGrid grid;
    grid.setFormatString(QStringLiteral("<序  |<名称 |>金额                                  |"));
    grid.setKeyColumn(3);
    // One data row more than fitting measures. With the heading at row 0, the last of them is grid
    // row FitRows + 1, the first one out of reach.
    QList<QStringList> rows(FlexGrid::FitRows + 1, QStringList{QStringLiteral("1"), QStringLiteral("短")});
    // Index 5 is grid row 6. It holds the longest measured texts, and a long key as well, which
    // must not make the hidden column appear.
    rows[5] = QStringList{QStringLiteral("2026-01-15"), QStringLiteral("地下车库十二月停车费"), QStringLiteral("1.00"),
                          QStringLiteral("a hidden key that is long")};
    rows.last()[1] = QStringLiteral("一行远在测量之外、比其余各行都要长得多的名称");
    grid.setRows(rows);
    // The many blanks after this heading already make the column wide enough, so fitting must
    // leave exactly this width, neither more nor less.
    const int amountWidth = grid.colWidthTwips(2);
    for (int c = 0; c < 3; ++c) // a layout string's columns show their headings whole
        QVERIFY2(grid.textFits(0, c) && grid.shownText(0, c) == grid.text(0, c), qPrintable(grid.text(0, c)));

    grid.fitColumnsToTexts();
    for (int r = 0; r <= FlexGrid::FitRows; ++r)
        for (int c = 0; c < 3; ++c)
            QVERIFY2(grid.textFits(r, c), qPrintable(grid.text(r, c)));
    // The last row holds the longest name of all. If it fitted, the rows beyond the first ones
    // would have been measured after all.
    QVERIFY(!grid.textFits(grid.rows() - 1, 1));
    QCOMPARE(grid.colWidthTwips(2), amountWidth);
    QCOMPARE(grid.colWidthTwips(3), 0);
}

// Adds the class to the registry while static objects are set up, before main looks through it.
// The moc file is included because the Q_OBJECT class is declared in this .cpp and not in a
// header.
NORVANE_TEST_CLASS(FlexGridTest)
#include "FlexGridTest.moc"
