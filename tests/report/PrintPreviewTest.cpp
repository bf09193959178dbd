/*
 * Tests the print preview window: its layout arithmetic, its print action, its page and its
 * lifetime. A record window hands itself and a tag to request, which blanks the page for drawing.
 * Pressing 打印 then calls printPreviewed on that window for the issue and write-off tags, and an
 * error text it returns is shown through the prompt. Fixture supplies the prompt, shell, session
 * and window for the tests that work with one preview.
 */
#include "PrintPreview.h"
#include "PrintPreviewWindow.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QAction>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <memory>

class PrintPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void printCallsBackEachPress();
    void otherTagDoesNothing();
    void closedRecordWindowIsSaid();
    void printerFailureIsReported();
    void requestStartsOnBlankPage();
    void scrollsAndResizesBackToTop();
    void pageShowsThePapersOutline();
    void closeDiscardsTheWindow();
    void singleInstance();
};

namespace {

// A record window as the issue and write-off records will be: it drew the page and
// prints its record when asked.
class RecordWindow final : public QWidget, public PreviewSource {
public:
    // An empty text means the print went well; a test sets failure to play a printer error.
    QString printPreviewed() override
    {
        ++prints;
        return failure;
    }
    int prints = 0;
    QString failure;
};

struct Fixture {
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    // Made after the session it is given. The QPointer turns null when a closed window is deleted,
    // and the delete in the destructor then does nothing.
    QPointer<PrintPreviewWindow> preview = new PrintPreviewWindow(session);
    // The destructor's body runs before the members are destroyed, so the window goes while the
    // session still exists.
    ~Fixture() { delete preview; }

    void press(const char *key)
    {
        byName<QAction>(preview.data(), QString::fromUtf8(key))->trigger();
    }
};

// The corner pixel sets the colour the rest must match, so the page counts as blank whatever its
// paper colour.
bool blank(const QImage &image)
{
    const QRgb paper = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper)
                return false;
    return true;
}

} // namespace

void PrintPreviewTest::layout_data()
{
    QTest::addColumn<QSize>("inner");
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<int>("pageLeft");
    QTest::addColumn<bool>("scrollVisible");
    QTest::addColumn<int>("scrollMax");
    const QSize page = PrintPreviewWindow::pageTwips();
    // The viewport loses 450 twips at the top and 45 at the right and bottom: 13000 - 45 = 12955
    // and 9000 - 450 - 45 = 8505. What the page has beyond 8505 is the scroll range.
    QTest::newRow("page taller than viewport")
        << QSize(13000, 9000) << QRect(0, 450, 12955, 8505) << (12955 - page.width()) / 2 << true
        << page.height() - 8505;
    // 495 is 450 + 45, which leaves the viewport exactly the page's height, the limit at which the
    // bar is still hidden.
    QTest::newRow("viewport as tall as the page")
        << QSize(13000, page.height() + 495) << QRect(0, 450, 12955, page.height()) << (12955 - page.width()) / 2
        << false << 0;
    // A viewport narrower than the page gives a negative pageLeft and no bar, as scrolling is
    // vertical. With a page 11906 wide, (6000 - 11906) / 2 = -2953.
    QTest::newRow("narrower than the page: cut on both sides")
        << QSize(6045, 20000) << QRect(0, 450, 6000, 19505) << (6000 - page.width()) / 2 << false << 0;
    // 20 - 45 and 100 - 495 are negative, so the viewport is held at 0 and the whole page height
    // is left to scroll.
    QTest::newRow("smaller than the margins") << QSize(20, 100) << QRect(0, 450, 0, 0) << -page.width() / 2 << true
                                              << page.height();
}

void PrintPreviewTest::layout()
{
    QFETCH(QSize, inner);
    QFETCH(QRect, viewport);
    QFETCH(int, pageLeft);
    QFETCH(bool, scrollVisible);
    QFETCH(int, scrollMax);
    const PreviewLayout l = PreviewLayout::of(inner, 450, PrintPreviewWindow::pageTwips(), 255);
    QCOMPARE(l.viewport, viewport);
    QCOMPARE(l.pageLeft, pageLeft);
    QCOMPARE(l.scrollVisible, scrollVisible);
    QCOMPARE(l.scrollMax, scrollMax);
    // The bar is placed relative to the viewport, hence y 0 and not 450. In the first row it
    // starts at x 12955 - 255 = 12700.
    QCOMPARE(l.scrollBar, QRect(viewport.width() - 255, 0, 255, viewport.height()));
}

void PrintPreviewTest::printCallsBackEachPress()
{
    Fixture f;
    RecordWindow records;
    f.preview->request(&records, PrintPreview::issueRecordsTag());
    QCOMPARE(f.preview->tag(), QStringLiteral("票据领用记录"));
    f.press("打印");
    f.press("打印");
    QCOMPARE(records.prints, 2);
    QVERIFY(f.prompt.texts().isEmpty());
    RecordWindow writeOffs;
    f.preview->request(&writeOffs, PrintPreview::writeOffRecordsTag());
    f.press("打印");
    QCOMPARE(writeOffs.prints, 1);
    QCOMPARE(records.prints, 2);
}

void PrintPreviewTest::otherTagDoesNothing()
{
    Fixture f;
    RecordWindow records;
    // This is the issue tag without its last two characters: a partial match gets neither a print
    // nor a message.
    f.preview->request(&records, QStringLiteral("票据领用"));
    f.press("打印");
    QCOMPARE(records.prints, 0);
    QVERIFY(f.prompt.texts().isEmpty());
}

void PrintPreviewTest::closedRecordWindowIsSaid()
{
    Fixture f;
    // On the heap, so that it can be deleted while the preview still has it as its source; the
    // press must notice the loss and not call it.
    auto *records = new RecordWindow;
    f.preview->request(records, PrintPreview::writeOffRecordsTag());
    delete records;
    f.press("打印");
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("记录窗口已经关闭，无法打印。请重新打开记录窗口并预览后再打印。")});
}

void PrintPreviewTest::printerFailureIsReported()
{
    Fixture f;
    RecordWindow records;
    records.failure = QStringLiteral("无法开始打印，请检查打印机或输出文件");
    f.preview->request(&records, PrintPreview::issueRecordsTag());
    f.press("打印");
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("打印失败：无法开始打印，请检查打印机或输出文件")});
    QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Critical);
}

void PrintPreviewTest::requestStartsOnBlankPage()
{
    Fixture f;
    RecordWindow records;
    f.preview->request(&records, PrintPreview::issueRecordsTag());
    // The reference is used again after the second request, so request must clear this surface in
    // place and not replace it.
    PageSurface &page = f.preview->page();
    page.setFont(QStringLiteral("宋体"), 18);
    page.setCurrentX(2000);
    page.printLine(QStringLiteral("票据领用清单"));
    page.line(0, page.currentY(), page.scaleWidth(), page.currentY());
    QCOMPARE(page.scaleWidth(), 11906.0);
    QVERIFY(!blank(f.preview->pageImage()));
    f.preview->request(&records, PrintPreview::issueRecordsTag());
    QVERIFY(blank(f.preview->pageImage()));
    QCOMPARE(page.currentY(), 0.0);
}

void PrintPreviewTest::scrollsAndResizesBackToTop()
{
    Fixture f;
    f.preview->resize(800, 500);
    f.preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.preview.data()));
    auto *viewport = byName<QWidget>(f.preview.data(), QStringLiteral("Picture1"));
    auto *page = byName<QWidget>(f.preview.data(), QStringLiteral("Picture2"));
    auto *scroll = byName<QScrollBar>(f.preview.data(), QStringLiteral("VScroll1"));
    QVERIFY(scroll->isVisible());
    QCOMPARE(scroll->singleStep(), 1);
    // 45 twips are 3 pixels at 15 twips a pixel, and right() is the last column inside the widget,
    // hence the further 1.
    QCOMPARE(viewport->geometry().right(), 800 - 3 - 1); // 45 twips left free at the right
    QVERIFY(qAbs(page->x() - (viewport->width() - page->width()) / 2) <= 1); // centred, to a pixel
    scroll->setValue(scroll->maximum());
    QVERIFY(qAbs(page->geometry().bottom() - viewport->rect().bottom()) <= 1); // lower edges flush
    f.preview->resize(820, 520);
    QCOMPARE(scroll->value(), 0);
    QCOMPARE(page->y(), 0);
    // 1200 pixels are 18000 twips, more than an A4 height of 16838 plus the 495 of margins, so
    // nothing is left to scroll.
    f.preview->resize(900, 1200);
    QVERIFY(!scroll->isVisible());
}

// The page, of the window's colour like the viewport around it, shows where the paper
// ends: its edges are drawn, its inside stays blank.
void PrintPreviewTest::pageShowsThePapersOutline()
{
    Fixture f;
    f.preview->resize(800, 500);
    f.preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.preview.data()));
    auto *page = byName<QWidget>(f.preview.data(), QStringLiteral("Picture2"));
    const QImage shown = page->grab().toImage();
    const QColor paper = f.preview->palette().color(QPalette::Window);
    const QColor edge = f.preview->palette().color(QPalette::Dark);
    // The index of the last column, not the width. The edge points are taken away from the
    // corners.
    const int w = shown.width() - 1;
    for (const QPoint &p : {QPoint(w / 2, 0), QPoint(0, 100), QPoint(w, 100), QPoint(w / 2, shown.height() - 1)})
        QCOMPARE(shown.pixelColor(p).rgb(), edge.rgb());
    QCOMPARE(shown.pixelColor(w / 2, 100).rgb(), paper.rgb());
}

void PrintPreviewTest::closeDiscardsTheWindow()
{
    Fixture f;
    f.preview->show();
    f.press("CLOSE");
    // The window is deleted from the event loop some time after the close, so the check polls.
    QTRY_VERIFY(f.preview.isNull());
}

void PrintPreviewTest::singleInstance()
{
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session(prompt, shell);
    QPointer<PrintPreviewWindow> first = &PrintPreviewWindow::instance(session);
    QCOMPARE(&PrintPreviewWindow::instance(session), first.data());
    first->show();
    first->close();
    // A closed window is not handed out again, even before it is deleted.
    PrintPreviewWindow &second = PrintPreviewWindow::instance(session);
    QVERIFY(&second != first.data());
    QTRY_VERIFY(first.isNull());
    QVERIFY(blank(second.pageImage()));
    // No Fixture owns this window, and it must go before the session, which is destroyed when the
    // test returns.
    delete &second;
}

NORVANE_TEST_CLASS(PrintPreviewTest)
#include "PrintPreviewTest.moc"
