/*
 * Draws a small voucher page in a PaperView and checks the grabbed pixels and the widget geometry
 * against the layout's millimetres. samplePage supplies the page, pixelX and pixelY turn
 * millimetres into pixels with the view's own scale, and inkIn counts dark pixels in a grabbed
 * image. The view is given the address of a layout, so each test declares the layout before the
 * view and keeps it alive longer. The drawing tests grab the paper without showing it; the fitting
 * tests show the window first, because they compare with the real viewport.
 */
#include "PaperView.h"
#include "TestRegistry.h"
#include "VoucherLayout.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

// A page of 100 x 60 mm with one element of each kind, drawn and hidden.
VoucherLayout samplePage()
{
    VoucherLayout page;
    page.paper = QSizeF(100, 60);
    // The two lines differ in direction and width, and nothing else stands around (20, 20) or (60,
    // 30), where linesAreTheirWidthInPixels counts their pixels.
    page.lines << RuledLine{{20, 10}, {20, 50}, 1} << RuledLine{{40, 30}, {90, 30}, 3};
    page.texts << FixedText{QStringLiteral("收"), {70, 2}, {QStringLiteral("宋体"), 14, true}};
    KeywordField shown{QStringLiteral("凭证编号"), QStringLiteral("凭证编号:01"), {5, 40}, 30, {}, true};
    // The hidden field and the hidden cell carry text, so a view that ignored the flag would leave
    // ink where the tests expect blank paper.
    KeywordField hidden{QStringLiteral("报销人"), QStringLiteral("报销人"), {60, 40}, 30, {}, false};
    page.fields << shown << hidden;
    PageCell &amount = page.cell(QStringLiteral("lblJFJE"), 1);
    // The box height of 0 must not suppress the text: the "shown cell" row expects ink in the 4 mm
    // below the box's top.
    amount = {QStringLiteral("126.50"), QRectF(5, 50, 20, 0), {}, false, true};
    PageCell &unused = page.cell(QStringLiteral("lblJFJE"), 2);
    unused = {QStringLiteral("88.00"), QRectF(60, 50, 20, 0), {}, false, false};
    // Eight characters in a box three characters wide and two lines high.
    PageCell &summary = page.cell(QStringLiteral("txtZY"), 1);
    // At 9 points a character is 3.175 mm wide: 12 mm hold three (9.525 mm) but not a fourth (12.7
    // mm).
    summary = {QStringLiteral("一二三四五六七八"), QRectF(40, 10, 12, 8), {QStringLiteral("宋体"), 9, false}, true, true};
    return page;
}

// Grey from 128 up counts as paper, so the pale fringe of smoothed text is not taken for ink.
bool isInk(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The ink pixels of a rectangle given in millimetres.
int inkIn(const QImage &image, const PaperView &view, const QRectF &mm)
{
    const QPointF scale = view.pixelsPerMillimetre();
    // Both corners are truncated and belong to the rectangle. At 96 dpi the X range 19 to 21 mm
    // becomes pixels 71 to 79, which encloses the line at 20 mm (75.6).
    const QRect pixels(QPoint(int(mm.left() * scale.x()), int(mm.top() * scale.y())),
                       QPoint(int(mm.right() * scale.x()), int(mm.bottom() * scale.y())));
    int ink = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ink += isInk(image, x, y) ? 1 : 0;
    return ink;
}

// Rounds to the nearest pixel, where inkIn truncates: at 96 dpi 100 mm are 377.95, so 378 pixels.
int pixelX(const PaperView &view, double mm)
{
    return int(std::lround(mm * view.pixelsPerMillimetre().x()));
}

int pixelY(const PaperView &view, double mm)
{
    return int(std::lround(mm * view.pixelsPerMillimetre().y()));
}

} // namespace

class PaperViewTest : public QObject {
    Q_OBJECT
private slots:
    void paperIsItsSizeOnTheScreen();
    void drawsEachElementWhereItStands_data();
    void drawsEachElementWhereItStands();
    void linesAreTheirWidthInPixels();
    void fitsThePaperIntoTheViewport_data();
    void fitsThePaperIntoTheViewport();
    void refitsWhenTheViewportGrows();
};

// The view is neither shown nor resized here, so the paper's size has to follow from setPage
// alone.
void PaperViewTest::paperIsItsSizeOnTheScreen()
{
    const VoucherLayout page = samplePage();
    PaperView view;
    view.setPage(&page);
    QCOMPARE(view.pixelsPerMillimetre(), QPointF(view.logicalDpiX() / 25.4, view.logicalDpiY() / 25.4));
    QCOMPARE(view.paper()->size(), QSize(pixelX(view, 100), pixelY(view, 60)));
    QCOMPARE(view.paper()->objectName(), QStringLiteral("Picture2"));
}

void PaperViewTest::drawsEachElementWhereItStands_data()
{
    QTest::addColumn<QRectF>("area"); // millimetres on the paper
    QTest::addColumn<bool>("inked");
    QTest::newRow("vertical line") << QRectF(19, 15, 2, 30) << true;
    QTest::newRow("blank paper beside it") << QRectF(22, 12, 10, 14) << false;
    QTest::newRow("fixed text") << QRectF(70, 2, 6, 6) << true;
    QTest::newRow("shown field") << QRectF(5, 40, 20, 4) << true;
    // The area begins 2 mm before the field's corner at (60, 40) and ends 3 mm past its 30 mm
    // width, so slightly displaced text would be found too.
    QTest::newRow("hidden field") << QRectF(58, 38, 35, 8) << false;
    QTest::newRow("shown cell") << QRectF(5, 50, 12, 4) << true;
    QTest::newRow("hidden cell") << QRectF(58, 48, 35, 8) << false;
    QTest::newRow("wrapping cell, second line") << QRectF(40, 15.5, 12, 2) << true;
    // Without wrapping, the eight characters would run 25.4 mm from X = 40 to about 65 and put ink
    // here.
    QTest::newRow("beside the wrapping cell") << QRectF(53, 10, 6, 8) << false;
}

void PaperViewTest::drawsEachElementWhereItStands()
{
    QFETCH(QRectF, area);
    QFETCH(bool, inked);
    const VoucherLayout page = samplePage();
    PaperView view;
    view.setPage(&page);
    const QImage image = view.paper()->grab().toImage();
    QCOMPARE(inkIn(image, view, area) > 0, inked);
    // Having no ink would also be true of any other light colour, so the middle of the area must
    // show the palette's base colour.
    if (!inked)
        QCOMPARE(image.pixelColor(pixelX(view, area.center().x()), pixelY(view, area.center().y())),
                 view.paper()->palette().color(QPalette::Base));
}

void PaperViewTest::linesAreTheirWidthInPixels()
{
    const VoucherLayout page = samplePage();
    PaperView view;
    view.setPage(&page);
    const QImage image = view.paper()->grab().toImage();
    int across = 0;
    for (int x = pixelX(view, 15); x <= pixelX(view, 25); ++x)
        across += isInk(image, x, pixelY(view, 20)) ? 1 : 0;
    // Line widths are pixels, not millimetres: at 96 dpi a width of 3 mm would count about 11
    // pixels below instead of 3.
    QCOMPARE(across, 1);
    int down = 0;
    for (int y = pixelY(view, 25); y <= pixelY(view, 35); ++y)
        down += isInk(image, pixelX(view, 60), y) ? 1 : 0;
    QCOMPARE(down, 3);
}

void PaperViewTest::fitsThePaperIntoTheViewport_data()
{
    QTest::addColumn<QSizeF>("paper"); // millimetres, in a view of 600 x 400 pixels
    QTest::addColumn<bool>("scrollsAcross");
    QTest::addColumn<bool>("scrollsDown");
    QTest::newRow("fits") << QSizeF(100, 60) << false << false;
    // At 96 dpi 200 mm are 756 pixels, more than the view's 600, while 60 mm and the strip's 24
    // pixels make 251 and fit into 400.
    QTest::newRow("wider") << QSizeF(200, 60) << true << false;
    QTest::newRow("higher") << QSizeF(100, 150) << false << true;
    QTest::newRow("larger") << QSizeF(240, 140) << true << true;
}

// Along a side where paper and strip fit they are centred and the scroll bar is
// disabled; along one where they do not, they start at the edge and the scroll bar
// reaches the whole of them. The strip lies directly under the paper, as wide, with
// its panel centred; where that is out of view, the strip stands at the viewport's foot
// and its panel stays in view, so the page buttons can always be reached.
void PaperViewTest::fitsThePaperIntoTheViewport()
{
    QFETCH(QSizeF, paper);
    QFETCH(bool, scrollsAcross);
    QFETCH(bool, scrollsDown);
    VoucherLayout page;
    page.paper = paper;
    PaperView view;
    auto *panel = new QWidget;
    panel->setFixedSize(120, 24);
    // The panel is made without a parent; the mapTo calls below hold only if this puts it among
    // the viewport's descendants.
    view.setStripPanel(panel);
    view.setPage(&page);
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QSize viewport = view.viewport()->size();
    const QSize paperSize = view.paper()->size();
    const int contentHeight = paperSize.height() + 24;
    QCOMPARE(view.horizontalScrollBar()->isEnabled(), scrollsAcross);
    QCOMPARE(view.verticalScrollBar()->isEnabled(), scrollsDown);
    QCOMPARE(view.horizontalScrollBar()->maximum(), scrollsAcross ? paperSize.width() - viewport.width() : 0);
    QCOMPARE(view.verticalScrollBar()->maximum(), scrollsDown ? contentHeight - viewport.height() : 0);

    const QPoint at = view.paper()->mapTo(view.viewport(), QPoint(0, 0));
    // One pixel of tolerance allows for an odd remainder, which cannot be halved evenly.
    QVERIFY(std::abs(at.x() - (scrollsAcross ? 0 : (viewport.width() - paperSize.width()) / 2)) <= 1);
    QVERIFY(std::abs(at.y() - (scrollsDown ? 0 : (viewport.height() - contentHeight) / 2)) <= 1);

    const QWidget *strip = view.findChild<QWidget *>(QStringLiteral("Picture4"));
    QVERIFY(strip);
    const int stripTop = scrollsDown ? viewport.height() - 24 : paperSize.height();
    QCOMPARE(strip->geometry(), QRect(0, stripTop, paperSize.width(), 24));
    // Paper 907 pixels wide centres the panel at 393. The second bound takes over only when the
    // paper is wider than twice the viewport less 120.
    const int panelLeft = std::min((paperSize.width() - 120) / 2, viewport.width() - 120);
    QCOMPARE(panel->geometry(), QRect(panelLeft, 0, 120, 24));
    QVERIFY(view.viewport()->rect().contains(QRect(panel->mapTo(view.viewport(), QPoint(0, 0)), panel->size())));

    // Scrolled to the paper's end, the strip stands directly under it again.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCOMPARE(strip->geometry(), QRect(0, paperSize.height(), paperSize.width(), 24));
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    QVERIFY(view.viewport()->rect().contains(QRect(panel->mapTo(view.viewport(), QPoint(0, 0)), panel->size())));
}

void PaperViewTest::refitsWhenTheViewportGrows()
{
    VoucherLayout page;
    page.paper = QSizeF(200, 60);
    PaperView view;
    view.setPage(&page);
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.horizontalScrollBar()->isEnabled());
    // Leaves an offset behind that growing the view has to undo, or the paper would not stand
    // centred afterwards.
    view.horizontalScrollBar()->setValue(50);

    view.resize(1000, 400);
    // The new size reaches the view through events, so the state is polled instead of read at
    // once.
    QTRY_VERIFY(!view.horizontalScrollBar()->isEnabled());
    const int free = view.viewport()->width() - view.paper()->width();
    QVERIFY(std::abs(view.paper()->mapTo(view.viewport(), QPoint(0, 0)).x() - free / 2) <= 1);
}

NORVANE_TEST_CLASS(PaperViewTest)
#include "PaperViewTest.moc"
