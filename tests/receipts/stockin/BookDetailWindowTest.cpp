/*
 * Drives the receipt detail window through its widgets, found by object name, and checks what its
 * grids, boxes and panels show. A Rig opens the window for one book, so the first refresh has
 * already run when a test's own steps begin. Messages are collected in the rig's prompt, where the
 * tests count them and read their text, title and icon. Clicking a receipt fills the invoicing
 * lines, Command2 refreshes the list and Command3 fills the detail panel. The last test instead
 * starts the application and reaches the window from the stock-in window.
 */
#include "AppInfo.h"
#include "BookDetailFixture.h"
#include "BookDetailWindow.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "GridExportTestBook.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// The same three values that BookDetailTest expects from listCell: written off, voucher obtained
// and voided.
const QColor Orange(255, 224, 192), Green(192, 255, 192), Yellow(255, 255, 0);

// The window on its own, shown for a book of the fixture's or of the demo company's.
struct Rig : DemoWindowRig<BookDetailWindow> {
    explicit Rig(const char *book = "B-01")
        : DemoWindowRig(Fixture{QString::fromUtf8(BookDetailFixture)}, QString::fromUtf8(book))
    {
    }
    // Opens a book of the demo company in place of the small fixture.
    Rig(DemoCompany demo, const char *book) : DemoWindowRig(demo, QString::fromUtf8(book)) {}

    QString text(const char *name) { return get<QLineEdit>(name)->text(); }
    void type(const char *box, const QString &text) { get<QLineEdit>(box)->setText(text); }
    // isVisible() is true just when the parents are visible too, so a widget inside a hidden
    // Picture counts as not shown.
    bool shown(const char *name) { return get<QWidget>(name)->isVisible(); }
    // Picks the filter; the tests then press Command2 for the list or Command3 for the panel. The
    // tests use 0 for all, 3 for voided and 5 for the range of days. The buffer behind qPrintable
    // lasts to the end of the statement, long enough for the lookup but not to be kept.
    void choose(int option) { get<QRadioButton>(qPrintable(QStringLiteral("Option1(%1)").arg(option)))->click(); }
    // The numbers in the names do not follow the layout: grid 3 is the receipt list, grid 1 the
    // lines of the clicked receipt and grid 2 the detail panel.
    FlexGrid *list() { return get<FlexGrid>("MSFlexGrid3"); }
    FlexGrid *lines() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *details() { return get<FlexGrid>("MSFlexGrid2"); }
    // Row 0 holds the headings, so in an unfiltered B-01 row 3 is receipt 003.
    void clickReceipt(int row) { clickCell(list(), row, 1); }
    // The receipt numbers of the list, each cell up to its first blank.
    QStringList listed()
    {
        QStringList out;
        for (int r = 1; r < list()->rows(); ++r)
            out << list()->text(r, 1).section(u' ', 0, 0);
        return out;
    }
    // In order: payer, issue date, total, department and issuer.
    QStringList boxes()
    {
        QStringList out;
        for (int i = 0; i < 5; ++i)
            out << text(qPrintable(QStringLiteral("Text3(%1)").arg(i)));
        return out;
    }
    // Headings carry blanks that set the column widths; trimming them compares the words alone.
    QStringList headings(FlexGrid *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->cols(); ++c)
            out << grid->text(0, c).trimmed();
        return out;
    }
    // Counts each column, including the last one without a heading, whose width is 0.
    int widthsTwips(FlexGrid *grid)
    {
        int sum = 0;
        for (int c = 0; c < grid->cols(); ++c)
            sum += grid->colWidthTwips(c);
        return sum;
    }
};

} // namespace

using namespace GridExportTestBook;

class BookDetailWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheReceiptsInTheirColours();
    void invoicingColumnsFollowTheType_data();
    void invoicingColumnsFollowTheType();
    void clickShowsTheInvoicingData();
    void fixedAmountViewShowsTheNumberOnly();
    void filtersRefreshTheList();
    void bookNotFound();
    void refreshesWhenShownNotOnActivation();
    void detailPanel();
    void detailListFailureIsReported();
    void exportsTheDetailListAndRefreshesAfter();
    void demoBookShowsEveryState();
    void opensFromTheStockInViewColumn();
};

void BookDetailWindowTest::listsTheReceiptsInTheirColours()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm票据详细"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据详细"));
    QCOMPARE(r.text("Text1"), QStringLiteral("B-01"));
    // No message means the book was found during the first refresh.
    QCOMPARE(r.prompt.texts(), QStringList());
    FlexGrid *list = r.list();
    // The blanks after the headings belong to the texts and set the widths, so they are compared
    // untrimmed here.
    QCOMPARE(list->rowTexts(0), (QStringList{"序  ", "票据编号" + QString(36, u' ')}));
    // Twelve receipts and the heading row.
    QCOMPARE(list->rows(), 13);
    QCOMPARE(list->rowTexts(1), (QStringList{"1", "001"}));
    QCOMPARE(list->rowTexts(5), (QStringList{"5", "005  已使用审批中"}));
    QCOMPARE(list->cellBackColor(1, 1), QColor());
    QCOMPARE(list->cellBackColor(6, 1), Green);
    QCOMPARE(list->cellBackColor(9, 1), Yellow);
    QCOMPARE(list->cellBackColor(10, 1), Orange);
    // Each row carries the ID of its 票据 row, which ties the cell on screen to the record.
    QCOMPARE(list->rowData(12),
             r.session.db().scalar(QStringLiteral("SELECT \"ID\" FROM \"票据\" WHERE \"票据编号\" = '012'")).toLongLong());
    // The legend's colours are the list's.
    const struct {
        const char *name, *caption;
        QColor colour;
    } legend[] = {{"Label1(15)", "已核销", Orange}, {"Label1(16)", "凭证已获取", Green}, {"Label1(17)", "票据已作废", Yellow}};
    for (const auto &l : legend) {
        QCOMPARE(r.get<QLabel>(l.name)->text(), QString::fromUtf8(l.caption));
        QCOMPARE(r.get<QLabel>(l.name)->palette().color(QPalette::Window), l.colour);
    }
    // Picture1 is the view for ordinary receipts, Picture2 the one for fixed amounts and Picture3
    // the detail panel, which stays closed until asked for.
    QVERIFY(r.shown("Picture1"));
    QVERIFY(!r.shown("Picture2"));
    QVERIFY(!r.shown("Picture3"));
    QVERIFY(r.get<QRadioButton>("Option1(0)")->isChecked());
}

// The summary column gives the index of 摘要, or -1 for a type without it. The empty last heading
// comes from the closing bar of the line format.
void BookDetailWindowTest::invoicingColumnsFollowTheType_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<int>("summary");
    QTest::newRow("receipt") << "B-01" << QStringList{"项目", "摘要", "金额", ""} << 1;
    QTest::newRow("invoice") << "FP-01" << QStringList{"品名", "规格", "单位", "数量", "单价", "金额", ""} << -1;
    QTest::newRow("custom format") << "ZS-01" << QStringList{"项目", "摘要", "数量", "单价", "金额", ""} << 1;
}

void BookDetailWindowTest::invoicingColumnsFollowTheType()
{
    QFETCH(QString, book);
    QFETCH(int, summary);
    // The temporary byte array lives until the constructor returns, and the Rig has turned it into
    // a QString by then.
    Rig r(book.toUtf8().constData());
    FlexGrid *lines = r.lines();
    // QTEST fetches the expected value from the named column itself, so headings needs no QFETCH
    // above.
    QTEST(r.headings(lines), "headings");
    QCOMPARE(lines->colWidthTwips(lines->cols() - 1), 0);
    // Headings are centred whatever the alignment of the cells below them.
    for (int c = 0; c < lines->cols(); ++c)
        QCOMPARE(lines->cellAlignment(0, c), int(FlexGrid::CenterCenter));
    if (summary >= 0) {
        // 摘要 takes what the others leave of the grid, less 300 twips.
        QCOMPARE(r.widthsTwips(lines), lines->pixelsToTwips(lines->width()) - 300);
        return;
    }
    // Without 摘要 every column keeps its heading's width.
    for (int c = 0; c < lines->cols() - 1; ++c)
        QCOMPARE(lines->colWidthTwips(c), lines->textWidthTwips(lines->text(0, c)) + 90);
}

void BookDetailWindowTest::clickShowsTheInvoicingData()
{
    Rig r;
    FlexGrid *lines = r.lines();
    // Taken before the click, since a wrapped summary makes its own row taller.
    const int sharedHeight = lines->rowHeight(0);
    r.clickReceipt(3);
    QCOMPARE(r.boxes(), (QStringList{"2幢202室", "2025-01-10 18:30:00", "125.5", "江南花园管理处", "郑丽"}));
    QCOMPARE(lines->rows(), 3);
    // The fourth cell belongs to the last column without a heading.
    QCOMPARE(lines->rowTexts(2), (QStringList{"垃圾清运费", "", "20", ""}));
    // The long 摘要 wraps at full-width commas in a taller row; 项目 widened to its text.
    const QString summary = lines->text(1, 1);
    QVERIFY(summary.startsWith(QStringLiteral("202501，202502，")));
    QVERIFY(!summary.contains(u','));
    // Two wrapped lines already give two and a half times the shared height, so twice is a lower
    // bound that does not depend on the font.
    QVERIFY(lines->rowHeight(1) >= 2 * sharedHeight);
    QCOMPARE(lines->rowHeight(2), sharedHeight);
    QCOMPARE(lines->colWidthTwips(0), lines->textWidthTwips(QStringLiteral("物业服务费")) + 90);
    // 摘要 gives up what 项目 gained: the total is the same as before the click.
    QCOMPARE(r.widthsTwips(lines), lines->pixelsToTwips(lines->width()) - 300);

    // A paid receipt without lines, and one whose department is unknown: blank boxes
    // and one empty row.
    for (int row : {4, 6}) {
        r.clickReceipt(row);
        // QStringList(5) is five empty strings, one for each box.
        QCOMPARE(r.boxes(), QStringList(5));
        QCOMPARE(lines->rows(), 2);
        QCOMPARE(lines->rowTexts(1), QStringList(4));
        QCOMPARE(lines->rowHeight(1), sharedHeight);
    }
    // Missing invoicing data is shown as blanks and not reported.
    QCOMPARE(r.prompt.texts(), QStringList());
}

void BookDetailWindowTest::fixedAmountViewShowsTheNumberOnly()
{
    Rig r("DE-01");
    QVERIFY(r.shown("Picture2"));
    QVERIFY(!r.shown("Picture1"));
    QCOMPARE(r.get<QLabel>("Label1(10)")->text(), QStringLiteral("定额定额发票"));
    QCOMPARE(r.get<QLabel>("Label1(12)")->text(), QStringLiteral("5元"));
    // The label holds this word until a receipt is clicked.
    QCOMPARE(r.get<QLabel>("Label1(13)")->text(), QStringLiteral("定额"));
    QCOMPARE(r.list()->text(1, 1), QStringLiteral("5001  已使用未获取凭证"));
    // The click reads nothing: a statement would fail.
    r.session.db().failStatementForTest(1);
    // The number can come from the list itself, as this view shows no invoicing lines.
    r.clickReceipt(1);
    QCOMPARE(r.get<QLabel>("Label1(13)")->text(), QStringLiteral("5001"));
    QCOMPARE(r.prompt.texts(), QStringList());
    // The click used no statement, so the prepared failure is still waiting and has to be switched
    // off.
    r.session.db().failStatementForTest(0);
}

void BookDetailWindowTest::filtersRefreshTheList()
{
    Rig r;
    r.choose(5);
    r.type("Text2(0)", QStringLiteral("2025-01-10"));
    // Slashes and a single-digit month are as good as the form in the first box.
    r.type("Text2(1)", QStringLiteral("2025/1/11"));
    r.click("Command2");
    QCOMPARE(r.listed(), (QStringList{"002", "003", "004"}));
    // Serial numbers count the rows listed: receipt 004 is the third here.
    QCOMPARE(r.list()->text(3, 0), QStringLiteral("3"));
    // A box without a date stops the refresh; the list keeps its rows.
    r.type("Text2(1)", QStringLiteral("2025-13-01"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("你输入了非法日期")});
    QCOMPARE(r.prompt.shown().last().title, AppInfo::title());
    QCOMPARE(r.prompt.shown().last().icon, Prompt::Icon::None);
    QCOMPARE(r.listed(), (QStringList{"002", "003", "004"}));
    // The bad date is still in its box but does not matter now, because the boxes count for option
    // 5 alone.
    r.choose(3);
    r.click("Command2");
    QCOMPARE(r.listed(), (QStringList{"009", "010", "012"}));
    // Row 2 is receipt 010, which keeps the colour of the write-off among the voided ones.
    QCOMPARE(r.list()->cellBackColor(2, 1), Orange);
}

void BookDetailWindowTest::bookNotFound()
{
    Rig r("NOPE");
    // The message comes from the refresh on opening; the window stays open and usable.
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("未找到对应票据入库单")});
    QCOMPARE(r.prompt.shown().last().title, AppInfo::title());
    QCOMPARE(r.prompt.shown().last().icon, Prompt::Icon::None);
    QCOMPARE(r.list()->rows(), 1);
    // A click on the empty list reads nothing.
    r.session.db().failStatementForTest(1);
    // With no receipts the heading is the one row left to click.
    clickCell(r.list(), 0, 1);
    QCOMPARE(r.prompt.texts().size(), 1);
    // Switched off before the next refresh, which would otherwise run into the failure.
    r.session.db().failStatementForTest(0);
    // Another number, typed over it, is found as the server finds it.
    r.type("Text1", QStringLiteral("b-01 "));
    r.click("Command2");
    QCOMPARE(r.list()->rows(), 13);
    // Not found again: the list is emptied, the view stays.
    r.type("Text1", QStringLiteral("NOPE"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts().size(), 2);
    QCOMPARE(r.list()->rows(), 1);
    QVERIFY(r.shown("Picture1"));
}

// An unknown book gives one message for each refresh, so the number of messages counts the
// refreshes.
void BookDetailWindowTest::refreshesWhenShownNotOnActivation()
{
    Rig r("NOPE");
    QCOMPARE(r.prompt.texts().size(), 1);
    // Closing a message box activates the window again: no refresh, no second message.
    for (QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate, QEvent::ActivationChange}) {
        QEvent e(type);
        QCoreApplication::sendEvent(r.window.get(), &e);
    }
    r.window->activateWindow();
    // Activation may arrive through the event loop, so the queue is worked off before counting
    // again.
    QCoreApplication::processEvents();
    QCOMPARE(r.prompt.texts().size(), 1);
    // Shown again, it refreshes.
    r.window->hide();
    r.window->show();
    // Hiding and showing sends a new show event, and the refresh hangs on that.
    QCOMPARE(r.prompt.texts().size(), 2);
}

void BookDetailWindowTest::detailPanel()
{
    Rig r;
    r.click("Command3");
    QVERIFY(r.shown("Picture3"));
    FlexGrid *details = r.details();
    QCOMPARE(r.headings(details), (QStringList{"序", "票据号码", "付款人", "付款金额", "开票日期", "收款日期", "收款部门",
                                               "收款人", "退票日期", "作废日期", "票据状态"}));
    // The serial and receipt numbers stay in place while the other columns scroll sideways.
    QCOMPARE(details->fixedCols(), 2);
    QCOMPARE(details->colAlignment(3), int(FlexGrid::RightCenter));
    QCOMPARE(details->rows(), 13);
    // The issue date appears without a time here, unlike that of receipt 003. The status says in
    // audit while the list paints the same receipt green.
    QCOMPARE(details->rowTexts(8), (QStringList{"8", "008", "7幢707室", "320", "2025-01-13", "2025-01-13", "江南花园管理处",
                                                "郑丽", "", "", " (已使用审批中)"}));
    // Column 8 is 退票日期; receipt 003 has a return date and still counts as paid.
    QCOMPARE(details->text(3, 8), QStringLiteral("2025-03-05"));
    // A refresh with another filter leaves the panel as it is.
    r.choose(3);
    r.click("Command2");
    QCOMPARE(r.list()->rows(), 4);
    QVERIFY(r.shown("Picture3"));
    // The list now has three receipts and the panel still twelve, so the two can differ until
    // Command3 is pressed again.
    QCOMPARE(details->rows(), 13);
    // The panel follows the filter when it is filled again.
    r.click("Command3");
    QCOMPARE(details->rows(), 4);
    r.click("Command4");
    QVERIFY(!r.shown("Picture3"));
    // A date box without a date: the message, and no panel.
    r.choose(5);
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("你输入了非法日期")});
    QVERIFY(!r.shown("Picture3"));
}

void BookDetailWindowTest::detailListFailureIsReported()
{
    Rig r;
    // Set after the Rig is built, because the first refresh needs its own statements to succeed.
    r.session.db().failStatementForTest(1);
    r.click("Command3");
    QCOMPARE(r.prompt.shown().size(), 1);
    // A database failure carries the file name as title and an information icon, whereas messages
    // about the input carry the application title and no icon.
    QCOMPARE(r.prompt.shown().last().title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown().last().icon, Prompt::Icon::Information);
    QVERIFY(!r.shown("Picture3"));
}

void BookDetailWindowTest::exportsTheDetailListAndRefreshesAfter()
{
    Rig r;
    r.click("Command3");
    r.click("Command6");
    // A QPointer becomes null when its window is destroyed, which the check after the export
    // relies on.
    QPointer<ExportWindow> w = &ExportWindow::instance(r.session);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QCOMPARE(w->subtitle(), QStringLiteral("票据本编号B-01"));
    QCOMPARE(byName<QLineEdit>(w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("票据开票明细"));
    QCOMPARE(byName<QLineEdit>(w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("票据开票明细"));

    // A receipt voided meanwhile shows once the export window has gone.
    r.session.db().exec(QStringLiteral("UPDATE \"票据\" SET \"作废日期\" = '2025-07-01' WHERE \"票据编号\" = '001'"));
    const QString path = r.dir.filePath(QStringLiteral("明细.xlsx"));
    byName<QLineEdit>(w, QStringLiteral("Text1(0)"))->setText(path);
    byName<QAction>(w, QStringLiteral("输出"))->trigger();
    QCOMPARE(r.prompt.texts(), QStringList());
    // deleteLater() posts a DeferredDelete event; sending it here destroys the window now instead
    // of at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    // The refresh may come a few turns of the event loop later, so the comparison is retried until
    // it holds or times out.
    QTRY_COMPARE(r.list()->cellBackColor(1, 1), Yellow);
    QVERIFY(r.shown("Picture3"));

    // The cells are looked up by spreadsheet address in the sheet named after the title.
    const QJsonObject c = cells(sheet(read(path), QStringLiteral("票据开票明细")));
    QCOMPARE(c.value(QStringLiteral("A1")).toString(), QStringLiteral("票据开票明细"));
    QCOMPARE(c.value(QStringLiteral("A2")).toString(), QStringLiteral("票据本编号B-01"));
    // Headings as the grid holds them, with the blanks that set their widths.
    QCOMPARE(c.value(QStringLiteral("B4")).toString(), QStringLiteral("票据号码  "));
    QCOMPARE(c.value(QStringLiteral("K4")).toString(), QStringLiteral("票据状态") + QString(12, u' '));
    // The list as it was when exported: 001 still blank.
    QCOMPARE(c.value(QStringLiteral("B5")).toString(), QStringLiteral("001"));
    QCOMPARE(c.value(QStringLiteral("K5")).toString(), QStringLiteral(" (未使用未获取凭证)"));
    // Title and subtitle come first and the headings are in row 4, so receipt row n is sheet row n
    // + 4: 003 is in row 7.
    QCOMPARE(c.value(QStringLiteral("C7")).toString(), QStringLiteral("2幢202室"));
    QCOMPARE(c.value(QStringLiteral("D7")).toDouble(), 125.5); // an amount a spreadsheet can sum
}

void BookDetailWindowTest::demoBookShowsEveryState()
{
    {
        // The inner block destroys this Rig before the second one is built.
        Rig r(DemoCompany{}, "2026-00000013");
        QCOMPARE(r.prompt.texts(), QStringList());
        QSet<QString> states;
        QSet<QRgb> colours;
        for (int row = 1; row < r.list()->rows(); ++row) {
            // Takes what follows the two blanks, so 003  已使用未获取凭证 gives the state and a bare
            // number gives an empty string.
            states << r.list()->text(row, 1).section(QStringLiteral("  "), 1);
            colours << r.list()->cellBackColor(row, 1).rgb();
        }
        QCOMPARE(states, (QSet<QString>{"", "已使用未获取凭证", "已使用收款凭证未提交", "已使用审批中"}));
        // An invalid QColor gives opaque black as its rgb value, which differs from the three
        // legend colours. Orange is missing here; the second book covers it.
        QCOMPARE(colours, (QSet<QRgb>{QColor().rgb(), Green.rgb(), Yellow.rgb()}));
        // The first receipt's fee covers a whole year, which wraps.
        r.clickReceipt(1);
        QCOMPARE(r.lines()->rows(), 3);
        QVERIFY(r.lines()->rowHeight(1) > r.lines()->rowHeight(2));
        r.click("Command3");
        QSet<QString> details;
        for (int row = 1; row < r.details()->rows(); ++row)
            details << r.details()->text(row, 10);
        // Looks for these states among those found, so others may appear too. A failure names the
        // missing state.
        for (const char *state : {" (已使用审批通过)", " (已使用审批未通过)", " (已使用审批中)", " (预开未获取凭证)",
                                  " (已作废未获取凭证)", " (未使用未获取凭证)"})
            QVERIFY2(details.contains(QString::fromUtf8(state)), state);
    }
    // Every receipt listed in this book has to be in the colour of a write-off.
    Rig writtenOff(DemoCompany{}, "2024-00000003");
    for (int row = 1; row < writtenOff.list()->rows(); ++row)
        QCOMPARE(writtenOff.list()->cellBackColor(row, 1), Orange);
}

void BookDetailWindowTest::opensFromTheStockInViewColumn()
{
    DemoApplicationRig app;
    QVERIFY(app.started);
    QMdiSubWindow *sub = app.open(QStringLiteral("票据入库"));
    QVERIFY(sub);
    QWidget *stockIn = sub->widget();
    auto *tree = byName<QTreeWidget>(stockIn, QStringLiteral("TreeView1"));
    // Without MatchRecursive, findItems searches the top level of the tree.
    const auto types = tree->findItems(QStringLiteral("SJ01 物业服务费收据"), Qt::MatchExactly);
    QCOMPARE(types.size(), 1);
    // Item views take their mouse events on the viewport, and visualItemRect is in its
    // coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(types[0]).center());
    QTest::mouseClick(byName<QPushButton>(stockIn, QStringLiteral("Command1")), Qt::LeftButton);
    byName<QLineEdit>(stockIn, QStringLiteral("Text3"))->setText(QStringLiteral("0100301"));
    QTest::mouseClick(byName<QPushButton>(stockIn, QStringLiteral("Command2")), Qt::LeftButton);
    auto *books = byName<FlexGrid>(stockIn, QStringLiteral("MSFlexGrid1"));
    // The heading and one book, so the search has to narrow the type down to a single row.
    QCOMPARE(books->rows(), 2);
    const QString number = books->text(1, 2);

    // 查看 opens the detail window modally; the row's fields follow once it is closed.
    QString shownNumber;
    int receipts = 0;
    // Stays false when no modal window turns up, so the checks in the callback cannot be skipped
    // unnoticed.
    bool modal = false;
    // The detail window is the stock-in window's child: the entry's box is found in its frame.
    auto *entryNumber = byName<QLineEdit>(byName<QWidget>(stockIn, QStringLiteral("Frame1")), QStringLiteral("Text1"));
    // Emptied so that the number found at the end must have been filled in after the detail window
    // closed.
    entryNumber->clear();
    // The click on 查看 does not return while the modal window is open, so what happens inside it is
    // arranged beforehand. A failed check in the callback leaves the callback alone, not the whole
    // test.
    const QPointer<QTimer> watch = whenModal([&](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("frm票据详细"));
        modal = w->isModal();
        shownNumber = byName<QLineEdit>(w, QStringLiteral("Text1"))->text();
        // The heading row is not a receipt.
        receipts = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid3"))->rows() - 1;
        QVERIFY(entryNumber->text().isEmpty());
        // Closes the detail window; until then the click that opened it stays blocked.
        QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    });
    // Column 10 has to be scrolled into view first, or the click would miss the cell.
    books->showCell(1, 10);
    clickCell(books, 1, 10);
    // The pointer is null if the timer has already gone, and deleting null does nothing.
    delete watch.data();
    QVERIFY(modal);
    QCOMPARE(shownNumber, number);
    QCOMPARE(receipts, 50);
    // The detail window has closed and left no other modal window in front of the application.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(entryNumber->text(), number);
    QCOMPARE(app.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(BookDetailWindowTest)
#include "BookDetailWindowTest.moc"
