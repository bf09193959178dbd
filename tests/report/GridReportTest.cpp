/*
 * Checks the printed form of a grid without a printer. A test builds a small FlexGrid, a
 * RecordingSurface whose height is worked out to fit a chosen number of rows, and a ScriptedPrompt
 * that answers in place of the user. GridReport::prepare comes first and decides whether and how
 * the table fits; render then draws, and the test searches the recorded texts and lines by page
 * and position. Positions are in twips and are worked out from the same row height, column widths
 * and margin throughout.
 */
#include "FlexGrid.h"
#include "GridReport.h"
#include "RecordingSurface.h"
#include "ReportPage.h"
#include "ScriptedPrompt.h"
#include "TestRegistry.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>

#include <memory>

class GridReportTest : public QObject {
    Q_OBJECT
private slots:
    void pageArithmetic_data();
    void pageArithmetic();
    void paperTooShortPrintsNothing();
    void emptyGridPrintsOneFramedPage();
    void paperWidthQuestion_data();
    void paperWidthQuestion();
    void mergedRunsCloseAtPageBreak();
    void cellsAndRules();
    void skippedColumnsAreNotPrinted();
    void headerAndFooterTexts();
    void headerHeights();
    void failingPrinterStopsTheReport();
};

namespace {

constexpr int RowHeight = 300;
// These add up to 5100, the table width from which the expected positions below are worked out.
constexpr int Widths[] = {600, 3000, 1500};

// A grid of `rows` data rows: 序 ("r1", "r2", …), 名称, 金额 (right-aligned).
std::unique_ptr<FlexGrid> reportGrid(int rows)
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    grid->setFormatString(QStringLiteral("序|<名称|>金额"));
    for (int c = 0; c < 3; ++c)
        grid->setColWidthTwips(c, Widths[c]);
    grid->setRowHeightTwips(RowHeight);
    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data << QStringList{QStringLiteral("r%1").arg(i), QStringLiteral("名称%1").arg(i), QStringLiteral("%1.00").arg(i)};
    grid->setRows(data);
    return grid;
}

// What a page keeps besides its rows: header, footer and four grid-font lines.
double fixedPart(const FlexGrid &grid, bool subtitle, bool signatures)
{
    // Measuring on a separate surface leaves the font of the surface under test as it was, which
    // matters for the text centring described at centringHeight.
    RecordingSurface probe;
    const QString name = grid.font().family();
    const double size = QFontInfo(grid.font()).pointSizeF();
    const double header = PageHeaderHeight(probe, subtitle, name, size);
    const double footer = PageFooterHeight(probe, signatures, name, size);
    // PageHeaderHeight leaves 宋体 set on the surface, so the grid font has to be set again before
    // its line is measured.
    probe.setFont(name, size);
    return header + footer + 4 * probe.textHeight(QStringLiteral("的"));
}

// A surface on which the rows-per-page figure comes out as `rowsPerPage`.
std::unique_ptr<RecordingSurface> surfaceFor(const FlexGrid &grid, int rowsPerPage, double width = 11186)
{
    // A printed row is reckoned as 300 + 45 = 345. The spare 100 is less than one such row, so
    // rounding down still gives the figure asked for: for 31 rows, 10795 / 345 is 31.29, hence 31.
    // The fixed part is taken without subtitle and signatures, so a report that has them fits
    // fewer rows on this surface.
    const double height = fixedPart(grid, false, false) + rowsPerPage * (RowHeight + 45) + 100;
    return std::make_unique<RecordingSurface>(width, height);
}

// Cell texts are centred with one line of the surface's font as it was before the
// report set any.
double centringHeight()
{
    return RecordingSurface().textHeight(QStringLiteral("的"));
}

int rowsOnPage(const RecordingSurface &s, int page)
{
    // The pattern is anchored at both ends, so only the first column's texts r1, r2 and so on
    // count, once per printed row; headings, names and amounts do not.
    static const QRegularExpression rowText(QStringLiteral("^r\\d+$"));
    int n = 0;
    for (const QString &t : s.textsOnPage(page))
        n += rowText.match(t).hasMatch() ? 1 : 0;
    return n;
}

// Gives the first match in recorded order, or nullptr when the page has no such text. A text that
// repeats on a page needs another way to be checked.
const RecordingSurface::Text *findText(const RecordingSurface &s, const QString &text, int page = 1)
{
    for (const RecordingSurface::Text &t : s.texts())
        if (t.text == text && t.page == page)
            return &t;
    return nullptr;
}

bool hasLine(const RecordingSurface &s, double x1, double y1, double x2, double y2, int page = 1)
{
    // qFuzzyCompare works relative to the size of its arguments and is of no use next to zero, so
    // 1 is added to both sides. The end points are compared in order: a line drawn from right to
    // left does not match one given from left to right.
    for (const RecordingSurface::Line &l : s.lines())
        if (l.page == page && qFuzzyCompare(1 + l.x1, 1 + x1) && qFuzzyCompare(1 + l.y1, 1 + y1)
            && qFuzzyCompare(1 + l.x2, 1 + x2) && qFuzzyCompare(1 + l.y2, 1 + y2))
            return true;
    return false;
}

} // namespace

void GridReportTest::pageArithmetic_data()
{
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnLastPage");
    // The rows-per-page figure includes the heading row, so 31 leaves 30 data rows. 60 rows fill
    // two pages exactly, and 61 need a third page for one row. The smallest paper, with a figure
    // of 2, takes one data row a page.
    QTest::newRow("two full pages") << 31 << 60 << 2 << 30;
    QTest::newRow("one row over") << 31 << 61 << 3 << 1;
    QTest::newRow("exactly one page") << 31 << 30 << 1 << 30;
    QTest::newRow("short page") << 31 << 7 << 1 << 7;
    QTest::newRow("smallest paper") << 2 << 3 << 3 << 1;
}

void GridReportTest::pageArithmetic()
{
    QFETCH(int, rowsPerPage);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, rowsOnLastPage);
    auto grid = reportGrid(rows);
    auto surface = surfaceFor(*grid, rowsPerPage);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    // prepare works out the paging, so the row and page figures can be read before anything is
    // drawn. render relies on it having succeeded.
    QVERIFY(report.prepare(*surface, prompt));
    QCOMPARE(report.rowsPerPage(), rowsPerPage);
    QCOMPARE(report.pageCount(), pages);
    QVERIFY(report.render(*surface));
    QCOMPARE(surface->pages(), pages); // no blank page after a full last page
    QVERIFY(surface->ended());
    for (int p = 1; p <= pages; ++p) {
        QCOMPARE(rowsOnPage(*surface, p), p == pages ? rowsOnLastPage : rowsPerPage - 1);
        QCOMPARE(surface->textsOnPage(p).count(QStringLiteral("第%1页 共%2页").arg(p).arg(pages)), 1);
        QCOMPARE(surface->textsOnPage(p).count(QStringLiteral("标题")), 1);
    }
    // The grid's current cell is left on the last printed cell.
    QCOMPARE(grid->row(), rows);
    QCOMPARE(grid->col(), 2);
}

void GridReportTest::paperTooShortPrintsNothing()
{
    auto grid = reportGrid(5);
    // A figure of 1 would hold the heading and no data row, so no number of pages could ever print
    // the grid.
    auto surface = surfaceFor(*grid, 1);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(!report.prepare(*surface, prompt));
    QCOMPARE(prompt.texts(), QStringList{GridReport::paperTooShortMessage()});
    QVERIFY(surface->texts().isEmpty());
    QVERIFY(surface->lines().isEmpty());
    QCOMPARE(surface->pages(), 0);
}

void GridReportTest::emptyGridPrintsOneFramedPage()
{
    auto grid = reportGrid(0);
    auto surface = surfaceFor(*grid, 10);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(report.prepare(*surface, prompt));
    QVERIFY(report.render(*surface));
    QCOMPARE(surface->pages(), 1);
    const QStringList texts = surface->textsOnPage(1);
    for (const char *t : {"公司", "标题", "序", "名称", "金额", "第1页 共1页"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    // The footer's rule closes the heading row.
    const RecordingSurface::Text *heading = findText(*surface, QStringLiteral("名称"));
    QVERIFY(heading);
    const double left = (11186 - 5100) / 2.0;
    // The table's top edge has to be the first line drawn, since its y is taken from here. Without
    // data rows the closing rule lies one row height, 300, below it.
    const RecordingSurface::Line &topEdge = surface->lines().first();
    QVERIFY(hasLine(*surface, left, topEdge.y1 + RowHeight, left + 5100, topEdge.y1 + RowHeight));
}

void GridReportTest::paperWidthQuestion_data()
{
    QTest::addColumn<int>("extraWidth"); // table width minus printable width
    QTest::addColumn<int>("answer");     // -1: no question, 0: No, 1: Yes
    QTest::addColumn<bool>("prints");
    QTest::newRow("exactly as wide") << 0 << -1 << true;
    // Yes means that the print settings are to be changed first, so prepare returns false and no
    // page is begun.
    QTest::newRow("one twip wider, change paper") << 1 << 1 << false;
    QTest::newRow("one twip wider, print anyway") << 1 << 0 << true;
}

void GridReportTest::paperWidthQuestion()
{
    QFETCH(int, extraWidth);
    QFETCH(int, answer);
    QFETCH(bool, prints);
    auto grid = reportGrid(3);
    auto surface = surfaceFor(*grid, 10, 5100 - extraWidth);
    ScriptedPrompt prompt;
    // The answer has to be in place before prepare, which is where the question is asked.
    if (answer >= 0)
        prompt.answerQuestion(answer == 1);
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    QCOMPARE(report.prepare(*surface, prompt), prints);
    if (answer >= 0) {
        QCOMPARE(prompt.shown().size(), 1);
        QCOMPARE(prompt.shown().first().text,
                 QStringLiteral("纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\n是否要修改打印设置？"));
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::None);
    }
    if (!prints) {
        QCOMPARE(surface->pages(), 0);
        return;
    }
    QVERIFY(report.render(*surface));
    // The table stays centred, off both sides of a paper too narrow.
    const RecordingSurface::Text *r1 = findText(*surface, QStringLiteral("r1"));
    QVERIFY(r1);
    // One twip too wide gives (5099 - 5100) / 2 = -0.5 as the table's left edge; with the text
    // margin of 45 the text starts at 44.5.
    QCOMPARE(r1->x, -extraWidth / 2.0 + 45);
}

void GridReportTest::mergedRunsCloseAtPageBreak()
{
    // Three rows a page. Column 1 (mergeable): A A A A B "" ""; column 2 is not
    // mergeable and repeats its text.
    auto grid = reportGrid(0);
    grid->setRows({{"r1", "A", "x"}, {"r2", "A", "x"}, {"r3", "A", "x"}, {"r4", "A", "x"}, {"r5", "B", "x"},
                   {"r6", "", "x"}, {"r7", "", "x"}});
    grid->setMergeCol(1, true);
    // The figure of 4 includes the heading, so the pages hold r1 to r3, r4 to r6, and r7. The run
    // of four A is cut after its third row.
    auto surface = surfaceFor(*grid, 4);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(report.prepare(*surface, prompt));
    QVERIFY(report.render(*surface));
    QCOMPARE(surface->pages(), 3);
    QCOMPARE(surface->textsOnPage(1).count(QStringLiteral("A")), 1); // one cell over three rows
    QCOMPARE(surface->textsOnPage(2).count(QStringLiteral("A")), 1); // printed again after the break
    QCOMPARE(surface->textsOnPage(2).count(QStringLiteral("B")), 1);
    QCOMPARE(surface->textsOnPage(1).count(QStringLiteral("x")), 3);

    // The run's text is centred on its three rows; it has one top rule.
    const RecordingSurface::Text *r1 = findText(*surface, QStringLiteral("r1"));
    const RecordingSurface::Text *a = findText(*surface, QStringLiteral("A"));
    QVERIFY(r1 && a);
    // The merged cell is 900 high, and its centre is that of its middle row, one row height below
    // r1.
    QCOMPARE(a->y, r1->y + RowHeight);
    const double left = (11186 - 5100) / 2.0 + 600;
    // Counts horizontal lines exactly as wide as column 1; the footer's rule spans the whole table
    // and so is left out. Comparing with == works because the positions are whole numbers: left is
    // 3043 + 600 = 3643.
    int topRules = 0;
    for (const RecordingSurface::Line &l : surface->lines())
        topRules += l.page == 1 && l.x1 == left && l.x2 == left + 3000 && l.y1 == l.y2 ? 1 : 0;
    QCOMPARE(topRules, 2); // the heading's top edge and the run's
    // Two empty cells one under the other stay two cells: both get their top rule.
    int page3Rules = 0;
    for (const RecordingSurface::Line &l : surface->lines())
        page3Rules += l.page == 3 && l.x1 == left && l.x2 == left + 3000 && l.y1 == l.y2 ? 1 : 0;
    QCOMPARE(page3Rules, 2); // heading + the last "" (page 3 holds r7 only)
}

void GridReportTest::cellsAndRules()
{
    auto grid = reportGrid(2);
    auto surface = surfaceFor(*grid, 10);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(report.prepare(*surface, prompt));
    QVERIFY(report.render(*surface));
    const double left = (11186 - 5100) / 2.0;
    const RecordingSurface::Text *name = findText(*surface, QStringLiteral("名称1"));
    const RecordingSurface::Text *amount = findText(*surface, QStringLiteral("1.00"));
    QVERIFY(name && amount);
    QCOMPARE(name->x, left + 600 + 45);
    // textWidth measures in the surface's current font, so this relies on render ending with the
    // font the amount was drawn in.
    QCOMPARE(amount->x + surface->textWidth(QStringLiteral("1.00")), left + 5100 - 45); // right-aligned
    // Each cell: its top and left rules; the last column its right rule too.
    const double top = name->y - (RowHeight - centringHeight()) / 2;
    QVERIFY(hasLine(*surface, left + 600, top, left + 3600, top));
    QVERIFY(hasLine(*surface, left + 600, top, left + 600, top + RowHeight));
    QVERIFY(hasLine(*surface, left + 5100, top, left + 5100, top + RowHeight));
    // The footer's rule lies under the last row.
    QVERIFY(hasLine(*surface, left, top + 2 * RowHeight, left + 5100, top + 2 * RowHeight));
}

void GridReportTest::skippedColumnsAreNotPrinted()
{
    auto grid = reportGrid(2);
    auto surface = surfaceFor(*grid, 10);
    ScriptedPrompt prompt;
    // The last argument drops that many columns from the right. With 2 of 3 gone, the table is 600
    // wide and is centred anew, at (11186 - 600) / 2 = 5293.
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 2);
    QVERIFY(report.prepare(*surface, prompt));
    QVERIFY(report.render(*surface));
    const QStringList texts = surface->textsOnPage(1);
    QVERIFY(texts.contains(QStringLiteral("r1")));
    QVERIFY(!texts.contains(QStringLiteral("名称1")));
    QVERIFY(!texts.contains(QStringLiteral("金额")));
    const double left = (11186 - 600) / 2.0; // the table is column 0 alone
    const RecordingSurface::Text *r1 = findText(*surface, QStringLiteral("r1"));
    QCOMPARE(r1->x, left + 45);
    const double top = r1->y - (RowHeight - centringHeight()) / 2;
    // Column 0 is now the last printed column, so it has to draw the right rule as well.
    QVERIFY(hasLine(*surface, left + 600, top, left + 600, top + RowHeight));
}

void GridReportTest::headerAndFooterTexts()
{
    auto grid = reportGrid(1);
    auto surface = surfaceFor(*grid, 10);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("滨江物业总公司"), QStringLiteral("报销清单"), QStringLiteral("2019年7月"),
                      true, 0);
    // Set before rendering, so that the expected date text does not depend on the day of the run.
    report.setPrintDate(QDate(2019, 7, 16));
    QVERIFY(report.prepare(*surface, prompt));
    QVERIFY(report.render(*surface));
    const RecordingSurface::Text *company = findText(*surface, QStringLiteral("滨江物业总公司"));
    QVERIFY(company);
    QCOMPARE(company->fontName, QStringLiteral("宋体"));
    QCOMPARE(company->fontSize, 16.0);
    QVERIFY(company->bold);
    QCOMPARE(company->y, 0.0);
    // The width is measured on a fresh surface in the company line's font, because the recording
    // surface has moved on to other fonts by now.
    RecordingSurface probe;
    probe.setFont(QStringLiteral("宋体"), 16, true);
    QCOMPARE(company->x, (11186 - probe.textWidth(company->text)) / 2);
    const RecordingSurface::Text *title = findText(*surface, QStringLiteral("报销清单"));
    QVERIFY(title && !title->bold);
    QVERIFY(findText(*surface, QStringLiteral("2019年7月")));

    const RecordingSurface::Text *date = findText(*surface, QStringLiteral("打印日期 2019-07-16"));
    const RecordingSurface::Text *signOff =
        findText(*surface, QStringLiteral("审核                制单              "));
    const RecordingSurface::Text *page = findText(*surface, QStringLiteral("第1页 共1页"));
    QVERIFY(date && signOff && page);
    const double left = (11186 - 5100) / 2.0;
    QCOMPARE(date->x + surface->textWidth(date->text), left + 5100); // ends at the table's right edge
    QCOMPARE(signOff->y, date->y);
    // Dividing the free width by 2.5 instead of 2 puts this text left of the middle, on the same
    // line as the date at the right.
    QCOMPARE(signOff->x, (11186 - surface->textWidth(signOff->text)) / 2.5);
    const double line = surface->textHeight(QStringLiteral("的"));
    QCOMPARE(page->y, surface->scaleHeight() - line); // the last line of the page
    QCOMPARE(page->x, (11186 - surface->textWidth(page->text)) / 2);
}

// Measures one line in each font involved and builds the expected heights from them. The header
// takes one and a half bold company lines and one regular title line; a subtitle adds two
// grid-font lines. The footer takes two grid-font lines, and signatures add a third.
void GridReportTest::headerHeights()
{
    RecordingSurface s;
    s.setFont(QStringLiteral("宋体"), 16, true);
    const double bold = s.textHeight();
    s.setFontBold(false);
    const double regular = s.textHeight();
    s.setFont(QStringLiteral("Noto Sans CJK SC"), 9);
    const double grid = s.textHeight();
    QCOMPARE(PageHeaderHeight(s, false, QStringLiteral("Noto Sans CJK SC"), 9), 1.5 * bold + regular);
    QCOMPARE(s.fontName(), QStringLiteral("宋体")); // left at 宋体 16 pt regular
    QVERIFY(!s.fontBold());
    // The surface now starts with 宋体 set, not the grid font as in the first call, so the result
    // must not depend on the font found there.
    QCOMPARE(PageHeaderHeight(s, true, QStringLiteral("Noto Sans CJK SC"), 9), 1.5 * bold + regular + 2 * grid);
    QCOMPARE(PageFooterHeight(s, false, QStringLiteral("Noto Sans CJK SC"), 9), 2 * grid);
    QCOMPARE(PageFooterHeight(s, true, QStringLiteral("Noto Sans CJK SC"), 9), 3 * grid);
}

void GridReportTest::failingPrinterStopsTheReport()
{
    auto grid = reportGrid(20);
    auto surface = surfaceFor(*grid, 6);
    // A figure of 6 leaves five data rows a page, so 20 rows would need four pages. The change to
    // the second page is the one that fails.
    surface->failNewPage(1);
    ScriptedPrompt prompt;
    GridReport report(*grid, QStringLiteral("公司"), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(report.prepare(*surface, prompt));
    QVERIFY(!report.render(*surface));
    QVERIFY(surface->failed());
    QVERIFY(!surface->errorText().isEmpty());
    QCOMPARE(surface->pages(), 1);
    QCOMPARE(rowsOnPage(*surface, 1), 5); // nothing drawn after the failure
    // After a failure the document is left without being ended, so a caller can tell a broken-off
    // print from a complete one.
    QVERIFY(!surface->ended());
}

NORVANE_TEST_CLASS(GridReportTest)
#include "GridReportTest.moc"
