/*
 * Drives the payment sheet window through its real widgets against the fixture's sheets and checks
 * what it lists, shows, reprints, exports and writes to bank files. Most tests follow the same
 * path: a rig opens the window, the conditions are set, Command2 reads the list, and a click on a
 * list entry loads the sheet's head and lines into the grid of its payment method. Reprint
 * requests, prompts and opened files are caught by recorders instead of reaching the user. The
 * order matters: changed conditions count only after Command2, which also drops the choice and
 * empties the grids. The last test opens the window from the application's menu with the demo data
 * instead.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FinanceLogins.h"
#include "FlexGrid.h"
#include "PaymentSheetFixture.h"
#include "PaymentSheetWindow.h"
#include "TestRegistry.h"
#include "VoucherPrintRequest.h"
#include "WrittenBankFile.h"
#include "PreviewPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

namespace {

// Records each request, as the voucher print window would get it.
struct RecordingVoucherPrint : VoucherPrintRequest {
    // One inner list per request, in the order of the clicks, so a test can tell two requests of
    // one form from one request of two forms.
    QList<QList<qint64>> requests;
    void showVouchers(Session &, QWidget *, const VoucherPrintJob &job) override
    {
        // The reprint shows one form at a time.
        QCOMPARE(job.mode, VoucherPrintJob::Mode::Single);
        // Reached only in single mode: a failed QCOMPARE returns first, so a request in another
        // mode leaves no entry here.
        requests << job.formIds;
    }
};

// For the tests that never reprint.
RecordingVoucherPrint &unusedVoucherPrint()
{
    // Static, so that the reference handed out as a default argument stays valid for every rig
    // until the program ends.
    static RecordingVoucherPrint voucherPrint;
    return voucherPrint;
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The grid's cells without the heading row, which stays even when a grid is emptied. A grid with
// rows() == 1 therefore gives an empty list.
QList<QStringList> dataRows(const FlexGrid *grid)
{
    QList<QStringList> rows = gridTexts(grid);
    rows.removeFirst();
    return rows;
}

// The window opened for a finance cashier over the payment sheet fixture, with shortcuts for its
// list, head and grids. A test that checks reprints passes its own recorder, which must be
// declared before the rig so that it outlives it.
struct Rig : DemoWindowRig<PaymentSheetWindow> {
    explicit Rig(VoucherPrintRequest &voucherPrint = unusedVoucherPrint())
        : DemoWindowRig(Fixture{PaymentSheetFixture, financeCashier()}, voucherPrint)
    {
    }

    QListWidget *list() { return get<QListWidget>("List1"); }
    FlexGrid *grid(const char *name) { return get<FlexGrid>(name); }
    // The sheets of March 2026, listed anew.
    void march()
    {
        // Both ends are set before the click because the list is read only on Command2. The other
        // conditions stay as the test left them, so a method or department chosen before still
        // narrows the result.
        get<QDateEdit>("DTPicker1(0)")->setDate(QDate(2026, 3, 1));
        get<QDateEdit>("DTPicker1(1)")->setDate(QDate(2026, 3, 31));
        click("Command2");
    }
    // Clicks the entry of the sheet with this number. The entry must already be in the list, so
    // the conditions have to admit it and the list has to be read first.
    void choose(const QString &number)
    {
        // Entries read "number [date]". The space added to the number makes the whole number
        // match, not just the beginning of a longer one.
        const QStringList texts = itemTexts(list());
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].startsWith(number + u' ')) {
                // A real click in the viewport at the entry's centre, so the window reacts as it
                // does to a user.
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                                  list()->visualItemRect(list()->item(i)).center());
                return;
            }
        // QFAIL returns from this helper only: the test is marked as failed but its next lines
        // still run, without the sheet chosen.
        QFAIL(qPrintable(number));
    }
    // The five head labels in order: sheet number, payment time, method, confirmer and amount.
    QStringList head()
    {
        QStringList out;
        for (int i = 0; i < 5; ++i)
            out << get<QLabel>(qPrintable(QStringLiteral("Label2(%1)").arg(i)))->text();
        return out;
    }
    // The grid in front, by name; the others hidden.
    QString shownGrid()
    {
        // Collects every visible grid rather than stopping at the first, so two grids showing at
        // once give "MSFlexGrid1,MSFlexGrid2" and fail the comparison with a single name.
        QStringList visible;
        for (const char *name : {"MSFlexGrid1", "MSFlexGrid2", "MSFlexGrid3"})
            if (grid(name)->isVisible())
                visible << QString::fromUtf8(name);
        return visible.join(u',');
    }
};

} // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once per
// row. Each test builds its own rig, so sheets deleted or conditions changed in one do not reach
// the next.
class PaymentSheetWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTodaysSheetsOfEveryMethod();
    void chosenSheetShowsHeadAndLinesInItsGrid_data();
    void chosenSheetShowsHeadAndLinesInItsGrid();
    void sheetOfAnotherMethodShowsNoLines();
    void vanishedSheetEmptiesTheGrids();
    void conditionsWaitForTheRefresh();
    void departmentTypedOverTheListIsNoCondition();
    void openedForAMethodPresetsItsOptionAndGrid_data();
    void openedForAMethodPresetsItsOptionAndGrid();
    void reprintAsksForTheCurrentLinesForm();
    void reprintWithoutAFormDoesNothing();
    void exportOffersTheShownGrid();
    void bankFileNeedsAChosenSheetOfAKnownMethod();
    void bankFileIsWrittenAgainForTheChosenSheet_data();
    void bankFileIsWrittenAgainForTheChosenSheet();
    void sheetWithoutLinesWritesNoBankFile();
    void failedLoadKeepsTheWindowUsable();
    void opensFromTheMenuWithTheDemoSheets();
};

void PaymentSheetWindowTest::opensOnTodaysSheetsOfEveryMethod()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("报销支付确认单"));
    QVERIFY(r.get<QRadioButton>("Option1(3)")->isChecked());
    QVERIFY(r.get<QCheckBox>("Check1(0)")->isChecked());
    QCOMPARE(r.get<QDateEdit>("DTPicker1(0)")->date(), QDate::currentDate());
    QCOMPARE(r.get<QDateEdit>("DTPicker1(1)")->date(), QDate::currentDate());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // Date condition on and both ends at today leave one sheet of the fixture, and the option for
    // all methods is checked. Nothing is chosen yet, so the five head labels are empty.
    QCOMPARE(itemTexts(r.list()), QStringList{QStringLiteral("现金-今日 [") + today + u']'});
    QVERIFY(r.list()->selectedItems().isEmpty());
    QCOMPARE(r.head(), QStringList(5, QString()));
    QCOMPARE(itemTexts(r.get<QComboBox>("Combo1")), (QStringList{"A1 甲部门", "B1 乙部门", "C1 丙部门"}));
    QCOMPARE(r.get<QComboBox>("Combo1")->currentText(), QString());
    auto *status = r.get<QWidget>("StatusBar1");
    QCOMPARE(status->findChild<QLabel *>(QStringLiteral("Panel2"))->text(), QStringLiteral(" 财务部"));
    QCOMPARE(status->findChild<QLabel *>(QStringLiteral("Panel4"))->text(), QStringLiteral(" 出纳"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

// The rows cover one grid each and the edge cases of the head: 1234.50 shows as "1234.5", a
// missing amount as empty, zero as "0", and a payment time of midnight as the date alone.
void PaymentSheetWindowTest::chosenSheetShowsHeadAndLinesInItsGrid_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QList<QStringList>>("rows");

    // Lines come in the order of their ID, not as inserted: the line with ID 1 (249.00) is row 1
    // although the fixture writes it second. Line amounts keep two decimals, unlike the head's.
    QTest::newRow("cash") << QStringLiteral("现金-2026-00001")
                          << QStringList{"现金-2026-00001", "2026-03-01 09:00:00", "现金", "陈静", "1234.5"}
                          << QStringLiteral("MSFlexGrid1")
                          << QList<QStringList>{{"1", "o202603000002", "建设银行", "", "李四", "249.00", "甲部门"},
                                                {"2", "o202603000001", "工商银行", "6222000011112222", "张三", "985.50",
                                                 "甲部门"}};
    QTest::newRow("online") << QStringLiteral("网上银行-2026-00001")
                            << QStringList{"网上银行-2026-00001", "2026-03-06", "网上银行", "陈静", ""}
                            << QStringLiteral("MSFlexGrid2")
                            << QList<QStringList>{{"1", "o202603000006", "己公司", "7550001", "招商银行", "1200.00",
                                                   "甲部门"}};
    // Neither line may show a department. The second has an empty voucher number, as has the C1
    // form 7, and joining on the empty text would wrongly put 丙部门 in its last column.
    QTest::newRow("cheque paid unnumbered")
        << QStringLiteral("支票-2026-00001") << QStringList{"支票-2026-00001", "2026-03-05 08:00:00", "支票", "刘芳", "500"}
        << QStringLiteral("MSFlexGrid3")
        << QList<QStringList>{{"1", "", "丁公司", "设备款", "500.00", ""}, {"2", "", "", "", "", ""}};
    QTest::newRow("no lines") << QStringLiteral("现金-2026-00003")
                              << QStringList{"现金-2026-00003", "2026-03-04 12:00:00", "现金", "陈静", "0"}
                              << QStringLiteral("MSFlexGrid1") << QList<QStringList>{};
}

void PaymentSheetWindowTest::chosenSheetShowsHeadAndLinesInItsGrid()
{
    QFETCH(QString, number);
    QFETCH(QStringList, head);
    QFETCH(QString, grid);
    QFETCH(QList<QStringList>, rows);

    Rig r;
    r.march();
    // Another method's sheet first: its grid goes behind.
    r.choose(grid == QStringLiteral("MSFlexGrid3") ? QStringLiteral("现金-2026-00002")
                                                   : QStringLiteral("支票-2026-00001"));
    r.choose(number);
    QCOMPARE(r.head(), head);
    QCOMPARE(r.shownGrid(), grid);
    FlexGrid *g = r.grid(qPrintable(grid));
    QCOMPARE(dataRows(g), rows);
    // For a sheet without lines this is row 0, the heading.
    QCOMPARE(g->row(), g->rows() - 1); // the last line is current
    QCOMPARE(r.prompt.texts(), QStringList());
}

// A method that is none of the three falls to the third grid, which must hold its heading only.
void PaymentSheetWindowTest::sheetOfAnotherMethodShowsNoLines()
{
    Rig r;
    // The 汇票 sheet is of January, so the date condition is dropped to bring it into the list
    // together with the cash sheet.
    r.get<QCheckBox>("Check1(0)")->setChecked(false);
    r.click("Command2");
    r.choose(QStringLiteral("现金-2026-00001"));
    r.choose(QStringLiteral("汇票-2026-00001"));
    QCOMPARE(r.head()[2], QStringLiteral("汇票"));
    QCOMPARE(r.shownGrid(), QStringLiteral("MSFlexGrid3"));
    // The cash lines shown before stay in their grid, behind.
    QCOMPARE(r.grid("MSFlexGrid3")->rows(), 1);
}

// The list is a snapshot: a sheet deleted after it was read can still be clicked. The lines of the
// sheet before must go, the head stays, and no prompt appears.
void PaymentSheetWindowTest::vanishedSheetEmptiesTheGrids()
{
    Rig r;
    r.march();
    r.choose(QStringLiteral("现金-2026-00001"));
    // ID 2 is 现金-2026-00002, the sheet clicked next.
    r.session.db().exec(QStringLiteral(R"(DELETE FROM "报销支付确认单" WHERE "ID" = 2)"));
    r.choose(QStringLiteral("现金-2026-00002"));
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
    QCOMPARE(r.head()[0], QStringLiteral("现金-2026-00001"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentSheetWindowTest::conditionsWaitForTheRefresh()
{
    Rig r;
    r.march();
    r.choose(QStringLiteral("现金-2026-00001"));
    r.get<QRadioButton>("Option1(1)")->setChecked(true);
    // Still the five sheets of March: choosing the cheque option alone reads nothing.
    QCOMPARE(r.list()->count(), 5);
    r.click("Command2");
    QCOMPARE(itemTexts(r.list()), QStringList{"支票-2026-00001 [2026/03/05]"});
    // The grids are emptied; the head keeps the sheet shown last.
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
    QCOMPARE(r.head()[0], QStringLiteral("现金-2026-00001"));

    r.get<QRadioButton>("Option1(3)")->setChecked(true);
    r.get<QCheckBox>("Check1(2)")->setChecked(true);
    // The blanks around the number must be ignored, or no sheet would match.
    r.get<QLineEdit>("Text1")->setText(QStringLiteral(" 现金-2026-00002 "));
    r.click("Command2");
    QCOMPARE(itemTexts(r.list()), QStringList{"现金-2026-00002 [2026/03/05]"});
}

// Only an entry picked from the list counts as a department. Index 1 is B1, which leaves the two
// sheets holding B1 forms; the typed text "B1" matches no entry as a whole, so the condition falls
// away and all five return though Check1(1) is still checked.
void PaymentSheetWindowTest::departmentTypedOverTheListIsNoCondition()
{
    Rig r;
    auto *department = r.get<QComboBox>("Combo1");
    r.get<QCheckBox>("Check1(1)")->setChecked(true);
    department->setCurrentIndex(1);
    r.march();
    // Both are of 5 March and the later comes first: 18:30 before 08:00.
    QCOMPARE(itemTexts(r.list()), (QStringList{"现金-2026-00002 [2026/03/05]", "支票-2026-00001 [2026/03/05]"}));

    department->setEditText(QStringLiteral("B1"));
    r.click("Command2");
    QCOMPARE(r.list()->count(), 5);
}

void PaymentSheetWindowTest::openedForAMethodPresetsItsOptionAndGrid_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("grid");
    QTest::newRow("cash") << PaymentMethod::Cash << QStringLiteral("Option1(0)") << QStringLiteral("MSFlexGrid1");
    QTest::newRow("online") << PaymentMethod::Online << QStringLiteral("Option1(2)") << QStringLiteral("MSFlexGrid2");
}

void PaymentSheetWindowTest::openedForAMethodPresetsItsOptionAndGrid()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, option);
    QFETCH(QString, grid);
    Rig r;
    r.choose(QStringLiteral("现金-今日"));
    r.get<QRadioButton>("Option1(3)")->setChecked(true);
    // Opening for a method replaces the option set just above and reads the list at once: today's
    // only sheet is a cash one, so cash gives one entry and online none.
    r.window->openFor(method);
    QVERIFY(r.get<QRadioButton>(qPrintable(option))->isChecked());
    QCOMPARE(r.shownGrid(), grid);
    QCOMPARE(r.list()->count(), method == PaymentMethod::Cash ? 1 : 0);

    // The opener's grid comes to the front again at the next reload after a sheet of
    // another method.
    r.march();
    r.get<QRadioButton>("Option1(3)")->setChecked(true);
    r.click("Command2");
    r.choose(QStringLiteral("支票-2026-00001"));
    // Hiding and showing the window triggers the reload. The cheque grid was in front until then.
    r.window->hide();
    r.window->show();
    QCOMPARE(r.shownGrid(), grid);
}

void PaymentSheetWindowTest::reprintAsksForTheCurrentLinesForm()
{
    RecordingVoucherPrint voucherPrint;
    Rig r(voucherPrint);
    r.march();
    r.choose(QStringLiteral("现金-2026-00001"));
    r.click("Command4"); // the last line is current
    // The last line is the one with ID 2, whose voucher number o202603000001 belongs to form 1.
    QCOMPARE(voucherPrint.requests, QList<QList<qint64>>{{1}});

    // Back from the voucher window the list is read again, nothing chosen.
    QVERIFY(r.list()->selectedItems().isEmpty());
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);

    r.choose(QStringLiteral("现金-2026-00001"));
    // Row 1 is the line with ID 1, with voucher number o202603000002 and so form 2. Any cell makes
    // its row current; the column does not matter for the request.
    clickCell(r.grid("MSFlexGrid1"), 1, 3);
    r.click("Command4");
    QCOMPARE(voucherPrint.requests, (QList<QList<qint64>>{{1}, {2}}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

// Four ways to have no form: no sheet shown, a sheet without lines, a line without a voucher
// number, and grids emptied by a refresh. Each must pass without a request and without a prompt.
void PaymentSheetWindowTest::reprintWithoutAFormDoesNothing()
{
    RecordingVoucherPrint voucherPrint;
    Rig r(voucherPrint);
    r.click("Command4"); // no sheet shown yet
    r.march();
    r.choose(QStringLiteral("现金-2026-00003")); // only the heading row
    r.click("Command4");
    r.choose(QStringLiteral("支票-2026-00001"));
    clickCell(r.grid("MSFlexGrid3"), 1, 2); // unnumbered: names no form
    r.click("Command4");
    r.click("Command2");
    r.click("Command4"); // the grids emptied
    QCOMPARE(voucherPrint.requests, QList<QList<qint64>>{});
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentSheetWindowTest::exportOffersTheShownGrid()
{
    Rig r;
    r.march();
    r.choose(QStringLiteral("支票-2026-00001"));
    r.click("Command5");
    ExportWindow &w = ExportWindow::instance(r.session);
    // The export window is a shared instance, not part of the rig, so it needs its own clean-up
    // when the test ends.
    Discard discard{&w};
    QVERIFY(w.isVisible());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("支付凭证列表"));
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("支付凭证列表"));
    FlexGrid *chooser = byName<FlexGrid>(&w, QStringLiteral("Grid1"));
    // Six columns with 用途 at index 3 identify the cheque grid; the cash and online grids have
    // seven.
    QCOMPARE(chooser->cols(), 6);
    QCOMPARE(chooser->text(0, 3).trimmed(), QStringLiteral("用途"));
}

// The button follows the chosen entry, not the head: it is enabled only while a sheet of cash,
// online or cheque is chosen and its head was read.
void PaymentSheetWindowTest::bankFileNeedsAChosenSheetOfAKnownMethod()
{
    Rig r;
    auto *bankFile = r.get<QPushButton>("Command1");
    QCOMPARE(bankFile->text(), QStringLiteral("打印支付确认单"));
    QVERIFY(!bankFile->isEnabled());
    r.get<QCheckBox>("Check1(0)")->setChecked(false);
    r.click("Command2");
    r.choose(QStringLiteral("现金-2026-00001"));
    QVERIFY(bankFile->isEnabled());
    r.choose(QStringLiteral("汇票-2026-00001"));
    QVERIFY(!bankFile->isEnabled());
    r.choose(QStringLiteral("支票-2026-00001"));
    QVERIFY(bankFile->isEnabled());
    // The list read again has no sheet chosen, whatever the head still shows.
    r.click("Command2");
    QVERIFY(!bankFile->isEnabled());
    // A sheet whose head could not be read is not the one the head shows.
    r.session.db().failStatementForTest(1);
    r.choose(QStringLiteral("现金-2026-00002"));
    r.prompt.clear();
    QVERIFY(!bankFile->isEnabled());
}

void PaymentSheetWindowTest::bankFileIsWrittenAgainForTheChosenSheet_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("start"); // of the file's text

    // The file name takes the sheet's payment date, not today's. In the lines, a missing card
    // number is filled with asterisks: 李四 has none, 张三 shows his.
    QTest::newRow("cash") << QStringLiteral("现金-2026-00001") << QStringLiteral("现金_20260301_现金-2026-00001.TXT")
                          << QStringLiteral("249.00|********************|*******************|李四|上海分行|GRHH00310\r\n"
                                            "985.50|********************|6222000011112222|张三|上海分行|GRHH00310\r\n");
    // The name starts with 转账 although the method is 网上银行. The amount is written in hundredths
    // without a point, so 1200 becomes 120000.
    QTest::newRow("online") << QStringLiteral("网上银行-2026-00001")
                            << QStringLiteral("转账_20260306_网上银行-2026-00001.TXT")
                            << QStringLiteral("001|甲部门|********************|310000000|7550001|己公司||招商银行|||0|120000"
                                              "|01|********\r\n");
    QTest::newRow("cheque") << QStringLiteral("支票-2026-00001") << QStringLiteral("支票_20260305_支票-2026-00001.TXT")
                            << QStringLiteral("支票开票清单\r\n\r\n");
}

void PaymentSheetWindowTest::bankFileIsWrittenAgainForTheChosenSheet()
{
    QFETCH(QString, number);
    QFETCH(QString, fileName);
    QFETCH(QString, start);
    const WrittenBankFile written(fileName);
    Rig r;
    r.march();
    r.choose(number);
    r.click("Command1");
    // The file is handed to the shell exactly once, under the path it was written to.
    QCOMPARE(r.shell.opened, QStringList{written.path()});
    const QString text = written.text();
    QCOMPARE(text.left(start.size()), start);
    // The cash and online rows give the whole text, so nothing may follow it. The cheque row gives
    // only the heading and the blank line.
    if (number.startsWith(QStringLiteral("现金")) || number.startsWith(QStringLiteral("网上银行")))
        QCOMPARE(text, start);
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentSheetWindowTest::sheetWithoutLinesWritesNoBankFile()
{
    Rig r;
    r.march();
    r.choose(QStringLiteral("现金-2026-00003"));
    r.click("Command1");
    // The user is told the sheet's number, and no file is opened.
    QCOMPARE(r.prompt.texts(), QStringList{"支付确认单现金-2026-00003没有可写入的明细，未生成文件"});
    QCOMPARE(r.shell.opened, QStringList());
}

void PaymentSheetWindowTest::failedLoadKeepsTheWindowUsable()
{
    Rig r;
    r.march();
    r.choose(QStringLiteral("现金-2026-00001"));
    r.session.db().failStatementForTest(1);
    r.get<QRadioButton>("Option1(1)")->setChecked(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().size(), 1);
    // No override cursor may be left behind by the failed read, or the whole application would
    // keep showing it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    r.prompt.clear();
    // The failure hits one statement only, so the same click now succeeds with the conditions
    // still set.
    r.click("Command2");
    QCOMPARE(itemTexts(r.list()), QStringList{"支票-2026-00001 [2026/03/05]"});

    // A failed read of a chosen sheet leaves the head as it was.
    r.session.db().failStatementForTest(2); // the lines
    r.choose(QStringLiteral("支票-2026-00001"));
    QCOMPARE(r.prompt.texts().size(), 1);
    QCOMPARE(r.head()[0], QStringLiteral("现金-2026-00001"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void PaymentSheetWindowTest::opensFromTheMenuWithTheDemoSheets()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("支付确认清单查询和打印"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm报销支付确认单"));
    byName<QDateEdit>(w, QStringLiteral("DTPicker1(0)"))->setDate(QDate(2026, 1, 1));
    byName<QDateEdit>(w, QStringLiteral("DTPicker1(1)"))->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command2")), Qt::LeftButton);
    auto *list = byName<QListWidget>(w, QStringLiteral("List1"));
    QCOMPARE(itemTexts(list),
             (QStringList{"网上银行-2026-00002 [2026/12/27]", "支票-2026-00002 [2026/12/27]",
                          "现金-2026-00002 [2026/12/27]", "支票-2026-00001 [2026/12/15]",
                          "网上银行-2026-00001 [2026/12/10]", "现金-2026-00001 [2026/11/20]"}));
    // The cheque sheet whose form was paid unnumbered, with its line.
    list->setCurrentRow(1);
    auto *cheques = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid3"));
    QCOMPARE(dataRows(cheques), (QList<QStringList>{{"1", "", "上海安居消防设备有限公司", "", "3392.00", ""}}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(PaymentSheetWindowTest)
#include "PaymentSheetWindowTest.moc"
