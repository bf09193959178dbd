/*
 * Follows payment vouchers through the demo data, from the windows that list them to the texts
 * that reach the paper. Two tests click through the application: they choose forms, open the modal
 * voucher window and compare what it showed, collected in a Seen. The watcher has to be set up
 * before the click that opens that window, since the click does not return until the window is
 * closed. The third test needs no window: it loads the demo's layout, fills it with one form and
 * prints it on a recording surface.
 */
#include "Database.h"
#include "DemoApplicationRig.h"
#include "DemoDatabase.h"
#include "FlexGrid.h"
#include "PaperFontMeasure.h"
#include "PaymentLists.h"
#include "PaymentVouchers.h"
#include "PaymentVoucherWindow.h"
#include "PrintedVoucherCheck.h"
#include "TestRegistry.h"
#include "VoucherLayoutLoader.h"
#include "VoucherPagePrint.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// What the voucher print window showed of each form it was turned to.
struct Seen {
    QString counter;
    bool counterShown = false;
    QStringList numbers; // the 凭证编号 caption of each form
    // Empty for a form whose page has no such cell. The lists grow together, so equal positions
    // belong to the same form.
    QStringList approvals;
    QList<bool> icons, printable;
};

// Gives the first field with the keyword, or an empty string if the layout has none, so a missing
// field shows up as a difference in the comparison.
QString fieldText(const VoucherLayout &page, const QString &keyword)
{
    for (const KeywordField &f : page.fields)
        if (f.keyword == keyword)
            return f.text;
    return {};
}

// Looks at every form of the modal voucher window, turning with ">", then closes it.
QPointer<QTimer> watchVouchers(Seen &seen, int forms)
{
    // The lambda holds seen by reference and runs later from a timer, so the caller's Seen must
    // outlive that timer.
    return whenModal([&seen, forms](QWidget *w) {
        auto *window = qobject_cast<PaymentVoucherWindow *>(w);
        QVERIFY(window);
        QTest::qWait(0); // its preparation
        // The counter is read once, before any turning, and so belongs to the first form.
        seen.counter = byName<QLabel>(w, QStringLiteral("Label1"))->text();
        seen.counterShown = byName<QLabel>(w, QStringLiteral("Label1"))->isVisible();
        for (int k = 1; k <= forms; ++k) {
            // Fetched anew on each pass, because the click that ends the pass turns the window to
            // another form.
            const VoucherLayout &page = *window->pageOnView();
            seen.numbers << fieldText(page, QStringLiteral("凭证编号"));
            const PageCell *approval = page.findCell(QStringLiteral("Label3"), 0);
            seen.approvals << (approval ? approval->text : QString());
            seen.icons << byName<QToolButton>(w, QStringLiteral("Image1"))->isVisible();
            seen.printable << byName<QPushButton>(w, QStringLiteral("Command1"))->isEnabled();
            // Also clicked after the last form; nothing is recorded after that click.
            QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command4(1)")), Qt::LeftButton);
        }
        // Closing the window lets the click that opened it return to the test.
        QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command3")), Qt::LeftButton);
    });
}

} // namespace

class PaymentVoucherDemoTest : public QObject {
    Q_OBJECT
private slots:
    void paymentWindowPrintsTheMarkedCashForms();
    void sheetQueryReprintsOneForm();
    void demoLayoutPrintsEachFormClearOfItsLabels_data();
    void demoLayoutPrintsEachFormClearOfItsLabels();
};

void PaymentVoucherDemoTest::paymentWindowPrintsTheMarkedCashForms()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QWidget *payments = r.open(QStringLiteral("报销支付确认"))->widget();
    QTest::mouseClick(byName<QCheckBox>(payments, QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(byName<QPushButton>(payments, QStringLiteral("Command12")), Qt::LeftButton);
    FlexGrid *cash = byName<FlexGrid>(payments, QStringLiteral("MSFlexGrid1"));
    // Mark forms 5001 and 1 for printing, in that order of clicks; the list keeps its own.
    QList<int> marked;
    for (qint64 form : {5001, 1})
        for (int row = cash->fixedRows(); row < cash->rows(); ++row)
            if (cash->rowData(row) == form) {
                // The row may lie outside the visible part of the grid, and a mouse click needs
                // the cell on view.
                cash->showCell(row, PaymentLists::PrintMark);
                clickCell(cash, row, PaymentLists::PrintMark);
                marked << row;
            }
    // One row per form: a form that is missing or listed twice ends the test here, before the
    // print window opens.
    QCOMPARE(marked.size(), 2);
    Seen seen;
    const QPointer<QTimer> watch = watchVouchers(seen, 2);
    QTest::mouseClick(byName<QPushButton>(payments, QStringLiteral("Command7")), Qt::LeftButton);
    // The watcher is removed once the window is done. The QPointer is null if the timer has
    // already gone, and deleting null does nothing.
    delete watch.data();
    QCOMPARE(seen.counter, QStringLiteral("第 1 张 共 2 张"));
    QVERIFY(seen.counterShown);
    // Form 1 comes first although 5001 was clicked first: printing follows the order of the list.
    QCOMPARE(seen.numbers, (QStringList{"凭证编号:o202612000001", "凭证编号:o202612000111"}));
    // The accountant's step of form 1 fell in 赵敏's time, that of form 5001 after it.
    QCOMPARE(seen.approvals,
             (QStringList{"审批:财务部 刘芳 / 财务部 赵敏", "审批:财务部 刘芳 / 财务部 王海涛 / 江南花园管理处 吴磊"}));
    QCOMPARE(seen.icons, (QList<bool>{true, true}));
    QCOMPARE(seen.printable, (QList<bool>{true, true}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentVoucherDemoTest::sheetQueryReprintsOneForm()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QWidget *sheets = r.open(QStringLiteral("支付确认清单查询和打印"))->widget();
    byName<QDateEdit>(sheets, QStringLiteral("DTPicker1(0)"))->setDate(QDate(2026, 12, 1));
    byName<QDateEdit>(sheets, QStringLiteral("DTPicker1(1)"))->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(byName<QPushButton>(sheets, QStringLiteral("Command2")), Qt::LeftButton);
    auto *list = byName<QListWidget>(sheets, QStringLiteral("List1"));
    // The sheet number is only the start of the item's text, so a full match would not do.
    const QList<QListWidgetItem *> found = list->findItems(QStringLiteral("网上银行-2026-00002"), Qt::MatchStartsWith);
    QCOMPARE(found.size(), 1);
    // The click goes to the viewport, the widget that receives an item view's mouse events and
    // whose coordinates visualItemRect uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    Seen seen;
    const QPointer<QTimer> watch = watchVouchers(seen, 1);
    QTest::mouseClick(byName<QPushButton>(sheets, QStringLiteral("Command4")), Qt::LeftButton);
    delete watch.data();
    // With a single form there is nothing to count, and the counter is hidden.
    QVERIFY(!seen.counterShown);
    QCOMPARE(seen.numbers, QStringList{"凭证编号:o202612000110"});
    QCOMPARE(seen.printable, QList<bool>{true});
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentVoucherDemoTest::demoLayoutPrintsEachFormClearOfItsLabels_data()
{
    QTest::addColumn<qint64>("form");
    // Texts that must each be printed as a piece of their own; the last row uses the same check
    // for an approval line.
    QTest::addColumn<QStringList>("payee");
    QTest::newRow("cash: payee and card")
        << qint64(101) << QStringList{"付款方式:现金", "受 款 人:", "周晓燕", "6222021001012345678"};
    QTest::newRow("cheque: a long counterparty")
        << qint64(105) << QStringList{"付款方式:银行--支票", "对方单位:", "上海建安装饰工程有限公司"};
    QTest::newRow("online: name, account and bank")
        << qint64(108)
        << QStringList{"付款方式:银行-网上银行", "对方单位:", "上海信达会计师事务所", "31001520313050012345",
                       "建设银行上海浦东支行"};
    QTest::newRow("three approvals") << qint64(5001) << QStringList{"审批:财务部 刘芳 / 财务部 王海涛 / 江南花园管理处 吴磊"};
}

// The demo's layout as a payment voucher prints on it: titled a payment voucher, the
// payee block and every other text in a place of its own, inside the paper.
void PaymentVoucherDemoTest::demoLayoutPrintsEachFormClearOfItsLabels()
{
    QFETCH(qint64, form);
    QFETCH(QStringList, payee);
    // Declared before the database so that it is destroyed after it: the directory is deleted only
    // once the database object is gone.
    QTemporaryDir dir;
    Database db(ConnectionTarget::sqlite(DemoDatabase::ensure(dir.path())));
    QVERIFY(db.open());
    std::optional<VoucherLayout> page = VoucherLayoutLoader(db).load().layout;
    QVERIFY(page);
    const PaperFontMeasure measure;
    // Writes form 1 of a job that holds just this form into the loaded page, so it must come
    // before the printing below.
    QVERIFY(PaymentVouchers(db, measure, {VoucherPrintJob::Mode::Single, {form}}).fill(*page, 1).printable());
    RecordingSurface printed;
    QVERIFY(PrintVoucherPage(printed, *page, PaymentVoucherPage::printCells(*page)));
    const QStringList texts = printed.textsOnPage(1);
    QCOMPARE(texts.first(), QStringLiteral("滨江物业总公司"));
    QVERIFY(texts.contains(QStringLiteral("凭证类型:付款凭证")));
    // Joining the texts without a separator also finds the receipt title when it is printed in
    // successive pieces.
    QVERIFY(!texts.join(QString()).contains(QStringLiteral("收款凭证")));
    for (const QString &t : payee)
        QVERIFY2(texts.contains(t), qPrintable(t + QStringLiteral(" in ") + texts.join(u'|')));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure show its
    // first fault.
    QCOMPARE(PrintedVoucherCheck::faults(printed, page->paper), QStringList());
}

NORVANE_TEST_CLASS(PaymentVoucherDemoTest)
#include "PaymentVoucherDemoTest.moc"
