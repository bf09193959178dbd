/*
 * Drives the salary payment window through its named controls and checks both what it shows and
 * what it stores. The usual path is to tick sheets, build the card and cash lists with Command1,
 * and confirm them with Command6, which turns the ticked sheets into a node in the tree of payment
 * tables. Clicking such a node shows its stored lines instead. Ticks made after a build empty the
 * lists, so the order of ticks and clicks matters throughout. The window works with the real date,
 * so expected numbers are put together from the current day.
 */
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "PdfText.h"
#include "PreviewPrint.h"
#include "SalaryFixture.h"
#include "SalaryPaymentWindow.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// The default post is the one that holds the payment right in the fixture; passing another logs in
// the same person without it.
LoginFields manager(const QString &post = SalaryFixture::Post)
{
    LoginFields f;
    f.gUserNo = QStringLiteral("1003");
    f.gUserName = QStringLiteral("刘芳");
    f.gDeptCode = SalaryFixture::Department;
    f.gDeptName = QStringLiteral("财务部");
    f.gPostCode = post;
    f.gPostName = QStringLiteral("财务经理");
    return f;
}

// A stored table of this year with one card line and one cash line.
QString storedTable()
{
    // Dated today because the window lists the tables of the current year. Serial 4 makes the next
    // confirmed table number 5, and 1334.5 is the sum of the two lines, 1234.5 and 100. The long
    // IDs are easy to tell from other cell text, which the print test relies on.
    return QStringLiteral(R"(
INSERT INTO "工资支付表" ("编号", "流水号", "生成日期", "支付日期", "总金额", "支付人") VALUES
    ('%1-00000004', 4, '%2', NULL, 1334.5, '刘芳');
INSERT INTO "工资支付入卡表" ("ID", "支付表编号", "员工编号", "姓名", "卡号", "入卡金额") VALUES
    (987651, '%1-00000004', 'E1', '张三', 'X', 1234.5);
INSERT INTO "工资支付现金表" ("ID", "支付表编号", "员工编号", "姓名", "金额") VALUES
    (987652, '%1-00000004', 'E2', '李四', 100);)")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyyMM")), QDate::currentDate().toString(Qt::ISODate));
}

class Rig : public DemoWindowRig<SalaryPaymentWindow> {
public:
    explicit Rig(const QString &extra = {}, LoginFields login = manager())
        : DemoWindowRig(Fixture{SalaryFixture::payroll() + extra, std::move(login)})
    {
    }
    QTreeWidget *sheets() { return get<QTreeWidget>("TreeView1"); }
    QTreeWidget *tables() { return get<QTreeWidget>("TreeView2"); }
    FlexGrid *card() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *cash() { return get<FlexGrid>("MSFlexGrid2"); }
    void tick(int node, bool on = true)
    {
        // Changing the check state makes the tree emit itemChanged, as a user's tick does, so the
        // window reacts in the same way.
        sheets()->topLevelItem(node)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // The ticks come before the click because a tick made after a build would empty the lists
    // again.
    void buildBoth()
    {
        tick(0);
        tick(1);
        click("Command1");
    }
    // Starts at 1 to skip the heading row. The last entry is the total row when the grid holds a
    // list, as in 800.00, 3000.00, 3800.00.
    QStringList column(FlexGrid *grid, int col)
    {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->text(r, col);
        return out;
    }
    bool enabled(const char *button) { return get<QPushButton>(button)->isEnabled(); }
};

} // namespace

class SalaryPaymentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void withoutTheRightStaysEmpty();
    void listsUnpaidSheetsAndThisYearsTables();
    void buildingFillsBothLists();
    void nothingTickedSaysSo();
    void tickAfterBuildEmptiesTheLists_data();
    void tickAfterBuildEmptiesTheLists();
    void confirmingStoresAndMovesTheNodes();
    void failedConfirmationIsShownAndCanBeRetried();
    void storedTableShowsWithConfirmDisabled();
    void printLeavesOutTheKeyColumn();
    void exportCarriesTheTableNumber();
};

void SalaryPaymentWindowTest::withoutTheRightStaysEmpty()
{
    // The stored table is loaded so that the empty tree proves something: with the right it would
    // be listed.
    Rig r(storedTable(), manager(QStringLiteral("CW02")));
    QCOMPARE(r.prompt.texts(), QStringList{"你没有处理工资支付的权限"});
    QCOMPARE(r.sheets()->topLevelItemCount(), 0);
    QCOMPARE(r.tables()->topLevelItemCount(), 0);
    for (const char *b : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"})
        QVERIFY2(!r.enabled(b), b);
    QVERIFY(r.enabled("Command7"));
}

void SalaryPaymentWindowTest::listsUnpaidSheetsAndThisYearsTables()
{
    Rig r(storedTable());
    QCOMPARE(r.prompt.texts(), QStringList{});
    QCOMPARE(r.sheets()->topLevelItemCount(), 2);
    QCOMPARE(r.sheets()->topLevelItem(0)->text(0), QStringLiteral("月度工资 S1(年月：202612 发放日期：2026-12-28日)"));
    QCOMPARE(r.sheets()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(r.tables()->topLevelItemCount(), 1);
    QVERIFY(r.tables()->topLevelItem(0)->text(0).endsWith(QStringLiteral(" 支付日期：未支付")));
    QVERIFY(r.enabled("Command1"));
    QVERIFY(!r.enabled("Command6"));
}

void SalaryPaymentWindowTest::buildingFillsBothLists()
{
    Rig r;
    r.buildBoth();
    QCOMPARE(r.column(r.card(), 4), (QStringList{"800.00", "3000.00", "3800.00"}));
    QCOMPARE(r.column(r.card(), 3), (QStringList{"X", "Y", "合计"}));
    // The empty name belongs to E9, who has no staff record; the row must still be there for its
    // 200.50 to reach the total.
    QCOMPARE(r.column(r.cash(), 2), (QStringList{"张三", "", "合计"}));
    QCOMPARE(r.column(r.cash(), 3), (QStringList{"700.00", "200.50", "900.50"}));
    QVERIFY(r.card()->isVisible());
    QCOMPARE(r.get<QLabel>("Label1(1)")->text(), QStringLiteral("入卡清单"));
    for (const char *b : {"Command2", "Command3", "Command4", "Command5", "Command6"})
        QVERIFY2(r.enabled(b), b);
    r.click("Command3");
    QVERIFY(r.cash()->isVisible());
    QVERIFY(!r.card()->isVisible());
    QCOMPARE(r.get<QLabel>("Label1(1)")->text(), QStringLiteral("现金清单"));
}

void SalaryPaymentWindowTest::nothingTickedSaysSo()
{
    Rig r;
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择工资单"});
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command6"));
}

void SalaryPaymentWindowTest::tickAfterBuildEmptiesTheLists_data()
{
    QTest::addColumn<bool>("throughAll");
    QTest::newRow("a user's tick") << false;
    QTest::newRow("全部") << true;
}

void SalaryPaymentWindowTest::tickAfterBuildEmptiesTheLists()
{
    // Ticks can change one by one or through the check box. Either way the lists no longer match
    // the ticked sheets, so both routes must empty them and disable the buttons that use them.
    QFETCH(bool, throughAll);
    Rig r;
    r.buildBoth();
    if (throughAll)
        QTest::mouseClick(r.get<QCheckBox>("Check1"), Qt::LeftButton);
    else
        r.tick(1, false);
    // The one row left is the heading.
    QCOMPARE(r.card()->rows(), 1);
    QCOMPARE(r.cash()->rows(), 1);
    for (const char *b : {"Command2", "Command3", "Command4", "Command5", "Command6"})
        QVERIFY2(!r.enabled(b), b);
    // 支付确定 has nothing to store until the lists are built again.
    QCOMPARE(r.scalar(R"(SELECT COUNT(*) FROM "工资支付表")").toInt(), 0);
}

void SalaryPaymentWindowTest::confirmingStoresAndMovesTheNodes()
{
    Rig r;
    r.tick(0);
    r.click("Command1");
    r.tick(1); // ticked after the build: the lists are gone, so build again from both
    r.tick(1, false);
    r.click("Command1");
    r.click("Command6");
    const QString number = QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("-00000001");
    QCOMPARE(r.prompt.texts(), QStringList{});
    QCOMPARE(r.scalar(R"(SELECT "支付表编号" FROM "工资单" WHERE "工资单编号" = 'S1')").toString(), number);
    // S2 was ticked and unticked again before the second build, so it must stay unprocessed and be
    // the one node left among the sheets.
    QCOMPARE(r.scalar(R"(SELECT "财务处理" FROM "工资单" WHERE "工资单编号" = 'S2')").toInt(), 0);
    QCOMPARE(r.sheets()->topLevelItemCount(), 1);
    QCOMPARE(r.tables()->topLevelItemCount(), 1);
    QVERIFY(r.tables()->topLevelItem(0)->text(0).startsWith(number + QStringLiteral("  (生成日期：")));
    // The key column holds the stored lines' IDs, in text and item data.
    QCOMPARE(r.card()->text(1, 5), QStringLiteral("1"));
    QCOMPARE(r.card()->rowData(2), 2);
    QCOMPARE(r.cash()->text(1, 4), QStringLiteral("1"));
    // A second click stores nothing.
    r.click("Command6");
    QCOMPARE(r.scalar(R"(SELECT COUNT(*) FROM "工资支付表")").toInt(), 1);
    QCOMPARE(r.scalar(R"(SELECT COUNT(*) FROM "工资支付入卡表")").toInt(), 2);
}

void SalaryPaymentWindowTest::failedConfirmationIsShownAndCanBeRetried()
{
    Rig r;
    r.buildBoth();
    r.session.db().failStatementForTest(4); // the head row
    r.click("Command6");
    // Zero ends the injected failure, so that the queries below and the second confirmation run
    // normally.
    r.session.db().failStatementForTest(0);
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown().first().text.contains(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.scalar(R"(SELECT COUNT(*) FROM "工资支付表")").toInt(), 0);
    QCOMPARE(r.sheets()->topLevelItemCount(), 2);
    // Lines that were not stored must not show an ID. The lists themselves stay, so Command6 can
    // be clicked again without a new build.
    QCOMPARE(r.card()->text(1, 5), QString());
    r.click("Command6");
    // Three, because S5 is already processed in the fixture before S1 and S2 are paid.
    QCOMPARE(r.scalar(R"(SELECT COUNT(*) FROM "工资单" WHERE "财务处理" = 1)").toInt(), 3);
    QCOMPARE(r.sheets()->topLevelItemCount(), 0);
}

void SalaryPaymentWindowTest::storedTableShowsWithConfirmDisabled()
{
    Rig r(storedTable());
    // Emits the tree's signal directly, so the test does not depend on where the item is drawn.
    r.tables()->itemClicked(r.tables()->topLevelItem(0), 0);
    // A stored amount shows as it was read, 1234.5, while the total row is formatted to two
    // places.
    QCOMPARE(r.column(r.card(), 4), (QStringList{"1234.5", "1234.50"}));
    QCOMPARE(r.card()->rowData(1), 987651);
    QCOMPARE(r.column(r.cash(), 3), (QStringList{"100", "100.00"}));
    QVERIFY(r.enabled("Command5"));
    QVERIFY(!r.enabled("Command6"));
    r.click("Command6");
    QCOMPARE(r.scalar(R"(SELECT COUNT(*) FROM "工资支付表")").toInt(), 1);
}

void SalaryPaymentWindowTest::printLeavesOutTheKeyColumn()
{
    Rig r(storedTable());
    r.tables()->itemClicked(r.tables()->topLevelItem(0), 0);
    // Printing takes the list on display, so the window is switched to the cash list first.
    r.click("Command3");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cash.pdf"));
    // The answer has to be in place before Command4, which asks for the printer.
    r.prompt.answerPrinterWithPdf(pdf);
    r.click("Command4");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("现金清单")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("李四")));
    // 987652 is the ID of the cash line just printed; the name above proves that the line itself
    // is on the page.
    QVERIFY(!text.contains(QStringLiteral("987652")));
}

void SalaryPaymentWindowTest::exportCarriesTheTableNumber()
{
    Rig r(storedTable());
    r.buildBoth();
    r.click("Command5");
    ExportWindow &w = ExportWindow::instance(r.session);
    Discard discard{&w};
    // Lists built from sheets have no table number until they are confirmed, even though the
    // database already holds a stored table.
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QString());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("入卡清单"));
    r.click("Command6");
    r.click("Command3");
    r.click("Command5");
    // Follows serial 4 of the stored table. The checks below read the same export window, which
    // the second Command5 has filled again with the new number and the list now on display.
    const QString number = QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("-00000005");
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), number);
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("现金清单"));
}

NORVANE_TEST_CLASS(SalaryPaymentWindowTest)
#include "SalaryPaymentWindowTest.moc"
