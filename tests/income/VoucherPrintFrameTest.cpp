/*
 * These tests drive a voucher window through its buttons, with scripted answers in place of its
 * dialogs, and check paging, printing and the messages shown. Each window test builds a Rig, which
 * opens a SampleVoucherWindow on a layout given as SQL and waits until the first page is drawn or
 * the window has closed. The sample window writes its page number into the first field and logs
 * each draw, so a test can tell a redraw from a click that did nothing. Printed output is checked
 * by reading the PDF back, and PageTurner is also tested alone, without a window.
 */
#include "DemoWindowRig.h"
#include "FinanceLogins.h"
#include "PageTurner.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "VoucherLayoutFixture.h"
#include "VoucherPrintFrame.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

namespace {

// A voucher window of `pages` pages whose page shows its number in the 凭证编号
// field, counting the pages it was asked to draw.
class SampleVoucherWindow : public VoucherPrintFrame {
public:
    SampleVoucherWindow(Session &session, int pages)
        : VoucherPrintFrame(session, Buttons::AtTop, QStringLiteral("示例")), pages_(pages)
    {
    }
    // The pages in the order they were drawn; a page drawn twice appears twice, which is how the
    // tests see a redraw that does not change the page.
    QList<int> drawn;
    bool loaded = false;

protected:
    void prepare() override
    {
        // A layout that cannot be used ends the preparation here, so no pages are started and
        // drawn stays empty. The page count has to be set by startPages() before the first page is
        // shown.
        loaded = loadLayout();
        if (!loaded)
            return;
        startPages(pages_);
        showPage(1);
    }
    void showPage(int page) override
    {
        drawn << page;
        // The parameter hides the inherited page(), hence the this->. Index 0 needs a layout with
        // at least one field, which the layouts that get this far provide.
        this->page().fields[0].text = QStringLiteral("凭证编号:%1").arg(page);
        refreshPaper();
    }
    // No cells are needed: the number that the print test looks for is put into the field by
    // showPage().
    VoucherPrintCells printCells() const override { return {}; }

private:
    int pages_;
};

const QString OneFieldLayout = LayoutRows::layout(1, 100, 150) + LayoutRows::field(1, 1, QStringLiteral("凭证编号"));

struct Rig : DemoWindowRig<SampleVoucherWindow> {
    Rig(int pages, const QString &sql = OneFieldLayout) : DemoWindowRig(Fixture{sql, financeCashier()}, pages)
    {
        // A usable layout ends the wait with the first draw, an unusable one with the window
        // closing. Waiting for the draw alone would time out in the tests where the layout is
        // refused.
        QTRY_VERIFY(!window->drawn.isEmpty() || !window->isVisible());
    }
};

} // namespace

class VoucherPrintFrameTest : public QObject {
    Q_OBJECT
private slots:
    void turnsAsTheButtonsSay_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<int>("to");
        // The result tells whether the page has to be shown again, not whether the number changed.
        // Previous on the first page and Next on the last give false, but First on page 1 and Last
        // on page 3 give true and stay where they are. Without pages even First gives false.
        QTest::newRow("previous on the first") << 3 << 1 << int(PageTurner::Previous) << false << 1;
        QTest::newRow("previous") << 3 << 2 << int(PageTurner::Previous) << true << 1;
        QTest::newRow("next on the last") << 3 << 3 << int(PageTurner::Next) << false << 3;
        QTest::newRow("next") << 3 << 2 << int(PageTurner::Next) << true << 3;
        QTest::newRow("first on the first") << 3 << 1 << int(PageTurner::First) << true << 1;
        QTest::newRow("last on the last") << 3 << 3 << int(PageTurner::Last) << true << 3;
        QTest::newRow("last") << 3 << 1 << int(PageTurner::Last) << true << 3;
        QTest::newRow("first with no page") << 0 << 0 << int(PageTurner::First) << false << 0;
    }
    void turnsAsTheButtonsSay()
    {
        QFETCH(int, pages);
        QFETCH(int, from);
        QFETCH(int, button);
        QFETCH(bool, turned);
        QFETCH(int, to);
        PageTurner turner;
        turner.reset(pages);
        // reset() starts on page 1, or on 0 when there are no pages, and the loop steps forward
        // from there. A row's from may not exceed its pages, or the loop would not end.
        while (turner.current() < from)
            turner.turn(PageTurner::Next);
        QCOMPARE(turner.turn(button), turned);
        QCOMPARE(turner.current(), to);
    }

    void buttonsThatCannotMoveDoNotRedraw()
    {
        Rig rig(3);
        QCOMPARE(rig.window->drawn, QList<int>{1});
        // The button for the previous page stays enabled on page 1; the click is accepted and
        // simply draws nothing.
        QVERIFY(rig.get<QPushButton>("Command4(0)")->isEnabled());
        rig.click("Command4(0)");
        QCOMPARE(rig.window->drawn, QList<int>{1});
        // First on page 1 draws the page again, so a second 1 is logged.
        rig.click("Command4(2)");
        QCOMPARE(rig.window->drawn, (QList<int>{1, 1}));
        rig.click("Command4(1)");
        QCOMPARE(rig.get<QLabel>("Label1")->text(), QStringLiteral("第 2 张 共 3 张"));
        // Last goes to page 3, Next then does nothing, and Last again redraws page 3. That adds 3,
        // 3 to the log and not 3, 3, 3.
        rig.click("Command4(3)");
        rig.click("Command4(1)");
        rig.click("Command4(3)");
        QCOMPARE(rig.window->drawn, (QList<int>{1, 1, 2, 3, 3}));
        QCOMPARE(rig.get<QLabel>("Label1")->text(), QStringLiteral("第 3 张 共 3 张"));
    }

    void onePageLeavesTheButtonsDisabled()
    {
        Rig rig(1);
        for (const char *name : {"Command4(0)", "Command4(1)", "Command4(2)", "Command4(3)"})
            QVERIFY(!rig.get<QPushButton>(name)->isEnabled());
    }

    void cancelledPrinterSetUpIsSaid()
    {
        Rig rig(1);
        // An empty file name makes the scripted printer dialog answer as if it had been cancelled.
        rig.prompt.answerPrinterWithPdf(QString());
        rig.click("Command2");
        // Two things were shown by this one click, and the message about the cancelled set-up is
        // the later one.
        QCOMPARE(rig.prompt.shown().size(), 2);
        const ScriptedPrompt::Shown &said = rig.prompt.shown().last();
        QCOMPARE(said.text, QStringLiteral("取消打印机设置!"));
        QCOMPARE(said.title, QStringLiteral("系统提示"));
        QCOMPARE(said.icon, Prompt::Icon::Information);
    }

    void printsThePageOnViewOnThePrinterSetUp()
    {
        Rig rig(2);
        const QString pdf = rig.dir.filePath(QStringLiteral("page.pdf"));
        rig.prompt.answerPrinterWithPdf(pdf);
        // The printer is set up while page 1 is on view and the page is turned afterwards. The PDF
        // must hold page 2 alone, so the page is chosen when printing starts and not at the
        // set-up.
        rig.click("Command2");
        rig.click("Command4(1)");
        rig.click("Command1");
        QCOMPARE(rig.prompt.texts(), QStringList());
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(QStringLiteral("凭证编号:2")), qPrintable(pages[0]));
    }

    // Qt's printer dialog does not list the voucher's paper; accepted unchanged, time and
    // again, it leaves the printer on that paper.
    void printsOnTheLayoutsPaperAfterThePrinterSetUp()
    {
        // The layout is 150 mm high and 240 mm wide, in that order, so the checks below expect a
        // page wider than it is high.
        Rig rig(1, LayoutRows::layout(1, 150, 240) + LayoutRows::field(1, 1, QStringLiteral("凭证编号")));
        const QString pdf = rig.dir.filePath(QStringLiteral("page.pdf"));
        // One answer is queued for each of the two clicks on Command2.
        rig.prompt.answerPrinterInDialog(pdf);
        rig.prompt.answerPrinterInDialog(pdf);
        rig.click("Command2");
        rig.click("Command2");
        rig.click("Command1");
        QCOMPARE(rig.prompt.texts(), QStringList());
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        // PDF sizes are in points, 72 to the inch of 25.4 mm, so 240 mm is about 680.3 points.
        // Rounding to whole millimetres absorbs a size stored in whole points.
        constexpr double PointsPerMm = 72 / 25.4;
        QCOMPARE(qRound(words[0].pageWidth / PointsPerMm), 240);
        QCOMPARE(qRound(words[0].pageHeight / PointsPerMm), 150);
    }

    void aPrinterThatFailsIsSaidAndTheWindowStays()
    {
        Rig rig(1);
        // The folder does not exist, so the file cannot be opened. The set-up passes without a
        // message, and the single message comes from the attempt to print.
        const QString pdf = rig.dir.filePath(QStringLiteral("no/such/folder/page.pdf"));
        rig.prompt.answerPrinterWithPdf(pdf);
        rig.click("Command2");
        rig.click("Command1");
        QCOMPARE(rig.prompt.texts().size(), 1);
        QVERIFY(rig.prompt.texts()[0].startsWith(QStringLiteral("打印失败：")));
        QVERIFY(rig.window->isVisible());
    }

    void withoutAUsableLayoutTheWindowCloses_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("no layout") << QString() << "您还没有设置凭证自定义格式!\r\n请先进行凭证自定义格式设置!";
        // A 摘要 field needs eight horizontal lines and two vertical ones.
        QTest::newRow("too few ruled lines")
            << LayoutRows::layout(1, 100, 150) + LayoutRows::field(1, 1, QStringLiteral("摘要")) + LayoutRows::ruling(2, 7)
            << "凭证自定义格式内容中ID为1的“摘要”需要至少8条水平线，该格式只有7条!\r\n请先完善凭证自定义格式设置!";
    }
    void withoutAUsableLayoutTheWindowCloses()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        Rig rig(1, sql);
        QTRY_VERIFY(!rig.window->isVisible());
        // Preparation stopped at the layout: one message was shown, the window closed and no page
        // was drawn.
        QVERIFY(!rig.window->loaded);
        QCOMPARE(rig.prompt.shown().size(), 1);
        QCOMPARE(rig.prompt.shown()[0].title, QStringLiteral("系统提示"));
        QCOMPARE(rig.prompt.texts()[0], message);
        QVERIFY(rig.window->drawn.isEmpty());
    }

    void statusBarShowsTheLogin()
    {
        Rig rig(1);
        QStringList panels;
        for (QLabel *l : rig.get<QStatusBar>("StatusBar1")->findChildren<QLabel *>())
            panels << l->text();
        // The first six panels are captions paired with the values of the login, and the seventh
        // is the title that the sample window hands to its base class.
        QCOMPARE(panels.mid(0, 7), (QStringList{"操作员", "陈静", "部门", "财务部", "岗位", "出纳", "示例"}));
        QCOMPARE(panels.size(), 9); // then the date and the time
        QCOMPARE(panels[7], QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
};

NORVANE_TEST_CLASS(VoucherPrintFrameTest)
#include "VoucherPrintFrameTest.moc"
