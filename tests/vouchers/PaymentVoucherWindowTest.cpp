/*
 * Drives the payment voucher window as a user would: a test opens it on a list of form ids or a
 * single one, clicks its buttons by name, and reads back the counter, the page's fields and the
 * messages raised. The rig supplies the database, the login and a prompt that records messages and
 * answers the printer dialog with a PDF path. Turning to a form fills the page again, and the
 * state of the print button follows from whether that worked. Printing needs two steps in order,
 * the printer set-up and then the print button.
 */
#include "DemoWindowRig.h"
#include "FinanceLogins.h"
#include "PaymentVoucherFixture.h"
#include "PaymentVoucherWindow.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

struct Rig : DemoWindowRig<PaymentVoucherWindow> {
    explicit Rig(const VoucherPrintJob &job, const QString &layout = paymentLayout())
        : DemoWindowRig(Fixture{QString::fromUtf8(PaymentVoucherCompany) + layout, financeCashier()}, job)
    {
        QTest::qWait(0); // the preparation runs one turn after the window shows
    }
    // The text of the first field with this keyword, taken from the page whether or not the field
    // is visible. An unknown keyword gives a null string, which compares equal to an empty text.
    QString field(const char *keyword)
    {
        for (const KeywordField &f : window->pageOnView()->fields)
            if (f.keyword == QString::fromUtf8(keyword))
                return f.text;
        return {};
    }
    QString counter() { return get<QLabel>("Label1")->text(); }
    bool printable() { return get<QPushButton>("Command1")->isEnabled(); }
    // The button's number is part of its object name, so turn(Next) clicks Command4(1).
    void turn(int button) { click(qPrintable(QStringLiteral("Command4(%1)").arg(button))); }
};

VoucherPrintJob list(const QList<qint64> &ids)
{
    return {VoucherPrintJob::Mode::List, ids};
}

// The values are the numbers in the object names Command4(0) to Command4(3) and have to stay in
// step with them.
enum Button { Previous = 0, Next = 1, First = 2, Last = 3 };

} // namespace

class PaymentVoucherWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listTurnsThroughTheFormsInTheirOrder_data();
    void listTurnsThroughTheFormsInTheirOrder();
    void listWithoutFormsShowsTheBareLayout();
    void singleFormHidesTheCounterAndDisablesNavigation();
    void formThatCannotBeShownSaysWhyAndDoesNotPrint();
    void databaseErrorIsShownAndTheWindowStaysUsable();
    void attachmentIconOpensItsLineForReview();
    void printerSetUpCancelledSaysSo();
    void printsTheVoucherOnView();
    void withoutALayoutTheWindowCloses();
    void printerFailureIsShownInTheErrorBox();
};

// The job lists the forms as 3, 1, 2, so the maker tells which one is on view: 李晓梅 for form 3, 赵敏
// for 1, 王建国 for 2. Last and then Previous ends on the second place, which is form 1. Turning past
// either end stays where it is.
void PaymentVoucherWindowTest::listTurnsThroughTheFormsInTheirOrder_data()
{
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("maker"); // of the form on view: form 3, 1, 2 in the list
    QTest::newRow("opened") << QList<int>{} << "第 1 张 共 3 张" << "制单人:李晓梅";
    QTest::newRow("next twice") << QList<int>{Next, Next} << "第 3 张 共 3 张" << "制单人:王建国";
    QTest::newRow("next beyond the last") << QList<int>{Next, Next, Next} << "第 3 张 共 3 张" << "制单人:王建国";
    QTest::newRow("previous on the first") << QList<int>{Previous} << "第 1 张 共 3 张" << "制单人:李晓梅";
    QTest::newRow("last, then previous") << QList<int>{Last, Previous} << "第 2 张 共 3 张" << "制单人:赵敏";
    QTest::newRow("first after next") << QList<int>{Next, First} << "第 1 张 共 3 张" << "制单人:李晓梅";
}

void PaymentVoucherWindowTest::listTurnsThroughTheFormsInTheirOrder()
{
    QFETCH(QList<int>, buttons);
    QFETCH(QString, counter);
    QFETCH(QString, maker);
    Rig r(list({3, 1, 2}));
    for (int b : buttons)
        r.turn(b);
    QCOMPARE(r.counter(), counter);
    QCOMPARE(r.field("制单人"), maker);
    QVERIFY(r.printable());
    QCOMPARE(r.window->objectName(), QStringLiteral("frm财务凭证打印"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("财务凭证打印"));
    // Turning past an end raises no message either.
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentVoucherWindowTest::listWithoutFormsShowsTheBareLayout()
{
    Rig r(list({}));
    QCOMPARE(r.counter(), QStringLiteral("第 0 张 共 0 张"));
    QCOMPARE(r.field("制单人"), QStringLiteral("制单人"));
    QVERIFY(!r.printable());
    // With nothing to turn to, none of the four buttons may move the counter or raise a message.
    for (int b : {Previous, Next, First, Last})
        r.turn(b);
    QCOMPARE(r.counter(), QStringLiteral("第 0 张 共 0 张"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

// A single form is shown and can be printed like one from a list, but there is nothing to turn to:
// the counter is hidden and the four buttons are disabled.
void PaymentVoucherWindowTest::singleFormHidesTheCounterAndDisablesNavigation()
{
    Rig r({VoucherPrintJob::Mode::Single, {2}});
    QVERIFY(!r.get<QLabel>("Label1")->isVisible());
    for (int b : {Previous, Next, First, Last})
        QVERIFY(!r.get<QPushButton>(qPrintable(QStringLiteral("Command4(%1)").arg(b)))->isEnabled());
    QCOMPARE(r.field("制单人"), QStringLiteral("制单人:王建国"));
    QCOMPARE(r.field("单位(个人)"), QStringLiteral("对方单位:"));
    QVERIFY(r.printable());
}

void PaymentVoucherWindowTest::formThatCannotBeShownSaysWhyAndDoesNotPrint()
{
    // Form 5's department does not exist; form 1 fits.
    Rig r(list({5, 1}));
    // The refusal is shown in a label inside the window and not as a message, so the list can be
    // turned on past it. The form keeps its place in the list, the page shows the bare layout, and
    // the next form that fits hides the label again.
    QLabel *refusal = r.get<QLabel>("lblRefusal");
    QVERIFY(refusal->isVisible());
    QCOMPARE(refusal->text(), QStringLiteral("找不到报销单ID为5的报销单或它的部门，该凭证不能显示和打印!"));
    QVERIFY(!r.printable());
    QCOMPARE(r.field("制单人"), QStringLiteral("制单人"));
    r.turn(Next);
    QVERIFY(!refusal->isVisible());
    QVERIFY(r.printable());
    QCOMPARE(r.field("制单人"), QStringLiteral("制单人:赵敏"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentVoucherWindowTest::databaseErrorIsShownAndTheWindowStaysUsable()
{
    Rig r(list({1, 2}));
    // Set only after the window has shown form 1, so the failure falls on the first statement that
    // turning to form 2 runs. The turn back to form 1 then succeeds.
    r.session.db().failStatementForTest(1);
    r.turn(Next);
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("错误描述: 测试注入的语句失败: ")));
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("系统提示"));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QVERIFY(!r.printable());
    r.turn(Previous);
    QVERIFY(r.printable());
    QCOMPARE(r.field("制单人"), QStringLiteral("制单人:赵敏"));
}

void PaymentVoucherWindowTest::attachmentIconOpensItsLineForReview()
{
    Rig r(list({2, 1}));
    QToolButton *icon = r.get<QToolButton>("Image1");
    QVERIFY(!icon->isVisible()); // form 2 has no attachments
    r.turn(Next);
    QVERIFY(icon->isVisible());
    QString shownObject, counter;
    // Starts as true, the opposite of what is expected, so that the test fails if the callback
    // below never runs.
    bool saveShown = true;
    // Has to be set up before the click on the icon, because that click does not return while the
    // modal window is open. The callback reads what it needs while that window exists and then
    // closes it with the window's own Command4.
    const QPointer<QTimer> watch = whenModal([&](QWidget *w) {
        shownObject = w->objectName();
        counter = byName<QLabel>(w, QStringLiteral("labCount"))->text();
        saveShown = byName<QPushButton>(w, QStringLiteral("Command3"))->isVisible();
        QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command4")), Qt::LeftButton);
    });
    QTest::mouseClick(icon, Qt::LeftButton);
    // The pointer is null if the timer is already gone, and deleting null does nothing.
    delete watch.data();
    // Line 12's two records; the first of them is shown.
    QCOMPARE(shownObject, QStringLiteral("frm报销单附件"));
    QCOMPARE(counter, QStringLiteral("第 1 份  共 2 份  票据张数合计：3"));
    QVERIFY(!saveShown);
    // Back from it the page is as it was.
    QCOMPARE(r.counter(), QStringLiteral("第 2 张 共 2 张"));
    QCOMPARE(r.field("附件张数"), QStringLiteral("附件张数:3"));
}

void PaymentVoucherWindowTest::printerSetUpCancelledSaysSo()
{
    Rig r(list({1}));
    // An empty path stands for a user who cancels the printer dialog.
    r.prompt.answerPrinterWithPdf(QString());
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"取消打印机设置!"});
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("系统提示"));
    QCOMPARE(r.prompt.shown().last().icon, Prompt::Icon::Information);
    QVERIFY(r.printable());
}

void PaymentVoucherWindowTest::printsTheVoucherOnView()
{
    Rig r(list({2, 1}));
    r.turn(Next);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voucher.pdf"));
    // The answer has to be in place before Command2 asks for a printer, and Command2 has to come
    // before Command1, which writes the voucher to the chosen PDF.
    r.prompt.answerPrinterWithPdf(path);
    r.click("Command2");
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList());
    const QStringList pages = pdfPages(path);
    QCOMPARE(pages.size(), 1);
    // Of the two forms in the list only the one on view is printed, on one page.
    const QString text = pages.first();
    // Form 1 with its payee block; form 2's counterparty is not printed.
    for (const char *printed : {"付款凭证", "报销人:李晓梅", "6222 0210 0211 3456", "办公用品", "11.02", "22.04",
                                "合计(大写):贰拾贰圆零肆分", "审批:江南花园管理处 王海涛"})
        QVERIFY2(text.contains(asRead(QString::fromUtf8(printed))), printed);
    QVERIFY(!text.contains(QStringLiteral("江城建材")));
    // The navigation is not printed.
    QVERIFY(!text.contains(QStringLiteral("第 2 张")));
}

void PaymentVoucherWindowTest::withoutALayoutTheWindowCloses()
{
    Rig r(list({1}), QString());
    // One more turn of the event loop after the one in the rig's constructor, before the message
    // and the closed window are checked.
    QTest::qWait(0);
    QCOMPARE(r.prompt.texts(), QStringList{"您还没有设置凭证自定义格式!\r\n请先进行凭证自定义格式设置!"});
    QVERIFY(!r.window->isVisible());
}

void PaymentVoucherWindowTest::printerFailureIsShownInTheErrorBox()
{
    Rig r(list({1}));
    QTemporaryDir dir;
    // The folder named missing is not created in the temporary directory, so the PDF cannot be
    // written there.
    r.prompt.answerPrinterWithPdf(dir.filePath(QStringLiteral("missing/voucher.pdf")));
    r.click("Command2");
    r.click("Command1");
    // One message for set-up and printing together. The window stays open and ready to print
    // again.
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY2(r.prompt.texts()[0].startsWith(QStringLiteral("错误描述: ")), qPrintable(r.prompt.texts()[0]));
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("系统提示"));
    QVERIFY(r.window->isVisible());
    QVERIFY(r.printable());
}

NORVANE_TEST_CLASS(PaymentVoucherWindowTest)
#include "PaymentVoucherWindowTest.moc"
