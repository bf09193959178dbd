/*
 * Drives the payment window as a cashier would, with clicks on a small company database that each
 * test builds anew, and then compares grids, boxes, prompts and stored columns. Most tests choose
 * a department, which loads the cash, cheque and online lists, then tick, print, pay, return or
 * export rows. Prompts, the voucher window and the opening of files are recorded rather than
 * shown, so an answer to a question has to be set before the click that asks it. Other tests
 * inject a failing statement or change the database behind the window, to see what the lists keep.
 * Two start the whole application to check the way in from the menu.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "PaymentListPanel.h"
#include "PaymentWindow.h"
#include "TestRegistry.h"
#include "VoucherPrintRequest.h"
#include "WrittenBankFile.h"
#include "PreviewPrint.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <list>

Q_DECLARE_METATYPE(PaymentMethod)

namespace {

// Department 01 with its sub-department 0101. Form 1 (cash, numbered) and 2 (cash, no
// voucher) belong to 01, form 3 (cheque) and 4 (online) too; form 5 (cash) to 0101.
const char *Company = R"(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "显示协调位置") VALUES
    ('01', '总公司', 1), ('0101', '财务部', 2);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期") VALUES ('0101', '01', '2015-01-01');
INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES ('6601', '办公费'), ('6602', '差旅费');
INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "报销人", "报销日期", "审批日期", "审批通过",
                        "付款方式", "对方单位名称", "出纳退回", "凭证编号") VALUES
    (1, 'BX1', '日常报销', '01',   '李明', '2026-12-01', '2026-12-02', 1, '现金',          NULL,       0, 'o202612000007'),
    (2, 'BX2', '日常报销', '01',   '王芳', '2026-12-03', '2026-12-04', 1, '现金',          NULL,       0, NULL),
    (3, 'BX3', '日常报销', '01',   '赵强', '2026-12-05', '2026-12-06', 1, '银行--支票',    '江城建材', 0, NULL),
    (4, 'BX4', '日常报销', '01',   '钱进', '2026-12-07', '2026-12-08', 1, '银行-网上银行', '江城水务', 0, NULL),
    (5, 'BX5', '日常报销', '0101', '孙立', '2026-12-09', '2026-12-10', 1, '现金',          NULL,       0, NULL);
UPDATE "报销单表" SET "凭证流水号" = 7 WHERE "报销单ID" = 1;
INSERT INTO "报销单明细" ("ID", "报销单ID", "科目代号", "摘要", "金额", "税额") VALUES
    (11, 1, '6601', '办公用品', 100, 13), (12, 1, '6602', '差旅', 50, 0), (13, 1, '9999', '无科目', 70, 7),
    (21, 2, '6601', '文件柜', 1234.50, 10),
    (31, 3, '6601', '建材', 1234.50, 10),
    (41, 4, '6601', '水费', 300, NULL),
    (51, 5, '6601', '打印纸', 20, 0);
)";

// The voucher print window as the payment window sees it: it records what it is asked.
struct RecordingVouchers : VoucherPrintRequest {
    // One entry for each request, in the order they came, so a test can tell no request from an
    // empty one.
    QList<VoucherPrintJob> shown;
    void showVouchers(Session &, QWidget *, const VoucherPrintJob &job) override { shown << job; }
};

// For the tests that never print.
RecordingVouchers &unusedVouchers()
{
    // Static, so the reference used as a default argument stays valid for as long as a window
    // needs it. All rigs share it, so a test that checks the jobs passes a recorder of its own,
    // declared before its rig.
    static RecordingVouchers vouchers;
    return vouchers;
}

// The window opened on the Company data with a given login. The base supplies the session, the
// prompt and shell recorders and the access to widgets by name; this adds the moves that several
// tests repeat.
struct Rig : DemoWindowRig<PaymentWindow> {
    explicit Rig(VoucherPrintRequest &vouchers = unusedVouchers(), const LoginFields &login = cashier())
        : DemoWindowRig(Fixture{QString::fromUtf8(Company), login}, vouchers)
    {
    }
    static LoginFields superUser()
    {
        LoginFields f;
        // This text in the user number is what marks the super user, and it is also the name
        // expected in the stored rows.
        f.gUserNo = QStringLiteral("超级用户");
        f.gUserName = QStringLiteral("陈静"); // left from an earlier login: never written
        return f;
    }
    static LoginFields cashier()
    {
        LoginFields f;
        f.gUserNo = QStringLiteral("1001");
        f.gUserName = QStringLiteral("陈静");
        return f;
    }
    // Reads one column of a form as text. NULL becomes an empty string, so "not numbered" and "not
    // paid" are checked by comparing with QString(). The column name is put into the statement
    // because only values can be bound.
    QString stored(const char *column, int form)
    {
        return scalar(QStringLiteral(R"(SELECT "%1" FROM "报销单表" WHERE "报销单ID" = ?)").arg(QString::fromUtf8(column)),
                      {form})
            .toString();
    }

    FlexGrid *grid(const char *name) { return get<FlexGrid>(name); }
    QString text(const char *box) { return get<QLineEdit>(box)->text(); }
    // Clicks a department in the tree. The tree closes after a double-click, so it is opened again
    // first if hidden. With twice set, a single click goes ahead of the double-click, as with a
    // real mouse: the first chooses the department and the second loads it.
    void clickNode(const QString &text, bool twice)
    {
        auto *tree = get<QTreeWidget>("TreeView1");
        if (!tree->isVisible())
            click("Command11");
        QTreeWidgetItem *n = node("TreeView1", text);
        QVERIFY(n);
        // An item under a collapsed parent has no rectangle to click. One level is enough here,
        // because 0101 lies directly under 01.
        if (n->parent())
            n->parent()->setExpanded(true);
        const QPoint at = tree->visualItemRect(n).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    void open01() { clickNode(QStringLiteral("01 总公司"), true); }
    void clickAt(FlexGrid *g, int row, int col)
    {
        // Scrolls first, since the click goes to a point in the viewport and a cell outside it
        // could not be hit.
        g->showCell(row, col);
        clickCell(g, row, col);
    }
    // All departments instead of one: with the box checked the refresh asks for no department, and
    // forms 1, 2 and 5 make up the cash list.
    void loadAll()
    {
        QTest::mouseClick(get<QCheckBox>("Check1"), Qt::LeftButton);
        click("Command12");
    }
    // 出纳退单 of a list, the reason typed and 确定.
    void giveBack(const char *button, const QString &reason)
    {
        // The list needs a current row beforehand, because its return button is disabled until a
        // row is clicked.
        click(button);
        get<QLineEdit>("Text4")->setText(reason);
        click("Command18");
    }
    QStringList column(FlexGrid *g, int col)
    {
        QStringList out;
        // Starts at 1 because row 0 holds the headings; a list with no forms gives an empty
        // result.
        for (int r = 1; r < g->rows(); ++r)
            out << g->text(r, col);
        return out;
    }
};

// Deletes a free-standing window the test opened before the session it was made with.
// Counts how often a widget of that name is shown anywhere, however briefly.
struct ShowCounter : QObject {
    // Filtering at the application sees the events of every widget, including one that is created,
    // shown and deleted within a single click. The count ends with the object, so tests enclose it
    // in braces.
    explicit ShowCounter(const QString &name) : name_(name) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == name_)
            ++shown;
        // Never swallows the event; the counter only watches.
        return false;
    }
    int shown = 0;

private:
    QString name_;
};

// Finds the sheets window among the top-level windows, where it stands when there is no main
// window to hold it. Returns null if none is visible.
QWidget *shownSheets()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frm报销支付确认单") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class PaymentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyWithItsControls();
    void refreshWithoutADepartmentWarnsAndKeepsTheLists();
    void aClickChoosesADepartmentAndADoubleClickLoads();
    void allDepartmentsClosesTheTreeWithoutReloading();
    void loadsTheDepartmentsFormsShadedAndTotalled();
    void cashRowWithoutVoucherCannotBeTicked();
    void tickingKeepsTheSelectedTotal();
    void chequeRowsAreTickedWithText();
    void printMarkTogglesWithoutTotals();
    void detailPanelShowsTheFormsLines_data();
    void detailPanelShowsTheFormsLines();
    void detailPanelClosesAndDrags();
    void exportAsksForTheListsTitle_data();
    void exportAsksForTheListsTitle();
    void tabsSwitchTheListPanel();
    void failedReadsKeepTheWindowUsable();
    void refreshThatFailsEveryListShowsOneBox();
    void printingNumbersTheMarkedRowsAfterAsking_data();
    void printingNumbersTheMarkedRowsAfterAsking();
    void confirmationPaysTheTickedFormsAndReloads_data();
    void confirmationPaysTheTickedFormsAndReloads();
    void refusedConfirmationKeepsTheTicks();
    void failedWritesLeaveTheListAsItWas();
    void demoFormsShowInEveryListFromTheMenu();
    void returnTakesTheCurrentRowOut_data();
    void returnTakesTheCurrentRowOut();
    void returnGoesToTheListThePanelWasLastOpenedFor();
    void returnOfTheLastRowLeavesTheHeader();
    void refusedOrFailedReturnKeepsTheRow();
    void bankFileIsWrittenForTheLastSheetOfItsList_data();
    void bankFileIsWrittenForTheLastSheetOfItsList();
    void paymentDateKeepsTheTimeTheWindowOpened();
    void sheetButtonsOpenTheQueryPresetToTheirMethod();
    void sheetButtonOpensTheWindowOfTheMenu();
    void attachmentColumnOpensTheLinesAttachmentsForReview();
    void superUserIsWrittenByName();
};

void PaymentWindowTest::opensEmptyWithItsControls()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("报销支付确认"));
    // One row is the heading row alone: nothing is read before a department is chosen.
    for (const char *g : {"MSFlexGrid1", "MSFlexGrid2", "MSFlexGrid3", "MSFlexGrid4"})
        QCOMPARE(r.grid(g)->rows(), 1);
    QCOMPARE(r.grid("MSFlexGrid1")->cols(), 19);
    QCOMPARE(r.grid("MSFlexGrid2")->cols(), 16);
    QCOMPARE(r.grid("MSFlexGrid3")->cols(), 18);
    QCOMPARE(r.grid("MSFlexGrid4")->cols(), 10);
    // Columns 16 to 18 have no width but still hold text: the form's number, its type and its id.
    // Other tests read the ids from column 18.
    for (int c = 16; c < 19; ++c)
        QCOMPARE(r.grid("MSFlexGrid1")->colWidthTwips(c), 0);
    QCOMPARE(r.grid("MSFlexGrid1")->text(0, 15), QStringLiteral("查看 "));
    QCOMPARE(r.text("Text10"), QString());
    QVERIFY(!r.get<QCheckBox>("Check1")->isChecked());
    QVERIFY(!r.get<QWidget>("Picture5")->isVisible());
    QCOMPARE(r.get<QTabBar>("TabStrip1")->tabText(r.get<QTabBar>("TabStrip1")->currentIndex()),
             QStringLiteral("现金支付"));
    // The department tree is there from the start, in display order, 0101 under 01.
    QTreeWidgetItem *top = r.node("TreeView1", QStringLiteral("01 总公司"));
    QVERIFY(top);
    QCOMPARE(top->childCount(), 1);
    QCOMPARE(top->child(0)->text(0), QStringLiteral("0101 财务部"));
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("合计未支付金额：0.00"));
    // The bank files wait for a confirmation, the returns for a click in their list; the
    // cheque list's sheets button has no action.
    for (const char *b : {"Command1", "Command3", "Command5", "Command14", "Command15", "Command16", "Command17"})
        QVERIFY2(!r.get<QPushButton>(b)->isEnabled(), b);
    for (const char *b : {"Command7", "Command2", "Command20", "Command9", "Command10"})
        QVERIFY2(r.get<QPushButton>(b)->isEnabled(), b);
    QVERIFY(!r.get<QWidget>("Picture1")->isVisible());
}

void PaymentWindowTest::refreshWithoutADepartmentWarnsAndKeepsTheLists()
{
    Rig r;
    r.open01();
    // The heading and forms 1 and 2. Form 5 is cash as well but belongs to 0101.
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 3);
    // The tree stays filled, but the department is forgotten only by a new window.
    Rig fresh;
    // Nothing has been chosen in the new window, so the refresh stops at the warning and the list
    // keeps its heading row.
    fresh.click("Command12");
    QCOMPARE(fresh.prompt.shown().size(), 1);
    QCOMPARE(fresh.prompt.shown()[0].text, QStringLiteral("请选择部门"));
    QCOMPARE(fresh.prompt.shown()[0].icon, Prompt::Icon::Warning);
    QCOMPARE(fresh.grid("MSFlexGrid1")->rows(), 1);
}

void PaymentWindowTest::aClickChoosesADepartmentAndADoubleClickLoads()
{
    Rig r;
    // One click fills the box with the department but neither reads the lists nor closes the tree,
    // so a wrong choice can still be changed.
    r.clickNode(QStringLiteral("01 总公司"), false);
    QCOMPARE(r.text("Text10"), QStringLiteral("01 总公司"));
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isVisible());
    r.clickNode(QStringLiteral("0101 财务部"), true);
    QVERIFY(!r.get<QTreeWidget>("TreeView1")->isVisible());
    QCOMPARE(r.text("Text10"), QStringLiteral("0101 财务部"));
    // Only the department's own forms, not those of its parent.
    QCOMPARE(r.column(r.grid("MSFlexGrid1"), 18), QStringList{QStringLiteral("5")});
    // Form 3, the only cheque form, belongs to the parent department 01 and must not appear for
    // 0101.
    QCOMPARE(r.grid("MSFlexGrid2")->rows(), 1);
}

void PaymentWindowTest::allDepartmentsClosesTheTreeWithoutReloading()
{
    Rig r;
    r.open01();
    r.click("Command11");
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isVisible());
    QTest::mouseClick(r.get<QCheckBox>("Check1"), Qt::LeftButton);
    // Checking the box closes the tree and locks its button, as a single department no longer
    // matters. The three rows below show that the list itself waits for the refresh.
    QVERIFY(!r.get<QTreeWidget>("TreeView1")->isVisible());
    QVERIFY(!r.get<QPushButton>("Command11")->isEnabled());
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 3);
    r.click("Command12");
    // Every department now; the box keeps showing the one chosen before.
    QCOMPARE(r.column(r.grid("MSFlexGrid1"), 18), (QStringList{"1", "2", "5"}));
    QCOMPARE(r.text("Text10"), QStringLiteral("01 总公司"));
    // Unchecking gives the tree button back, so one department can be chosen again.
    QTest::mouseClick(r.get<QCheckBox>("Check1"), Qt::LeftButton);
    QVERIFY(r.get<QPushButton>("Command11")->isEnabled());
}

void PaymentWindowTest::loadsTheDepartmentsFormsShadedAndTotalled()
{
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    // The row holds net amount, tax and their sum, 1234.50 + 10.00 = 1244.50. The voucher number
    // in column 3 is empty, which later decides whether the form may be paid.
    QCOMPARE(cash->rowTexts(2), (QStringList{"2", "", "", "", "文件柜", "2026-12-03", "2026/12/04", "1234.50", "10.00",
                                             "1244.50", "总公司", "王芳", "", "", "", "…", "BX2", "日常报销", "2"}));
    // The form's id is kept with the row itself, so it follows the row when others are taken out
    // and the row numbers change.
    QCOMPARE(cash->rowData(2), 2);
    QCOMPARE(cash->cellPicture(2, 1), FlexGrid::Picture::Box);
    // The two boxes are separate marks: column 1 is for paying, column 2 for printing. The total
    // checked next is 240 for form 1 (113 + 50 + 77) plus 1244.50 for form 2, which gives 1484.50.
    QCOMPARE(cash->cellPicture(2, 2), FlexGrid::Picture::Box);
    // The list counts every line of a form, those the detail panel leaves out too.
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("合计未支付金额：1484.50"));
    // Odd rows shaded from the voucher number to "查看", even rows not.
    const QColor shade(208, 248, 255);
    // Columns 3 and 15 are the two ends of the shading; 2 and 16 are the first ones outside it.
    QCOMPARE(cash->cellBackColor(1, 3), shade);
    QCOMPARE(cash->cellBackColor(1, 15), shade);
    QVERIFY(!cash->cellBackColor(1, 2).isValid());
    QVERIFY(!cash->cellBackColor(1, 16).isValid());
    QVERIFY(!cash->cellBackColor(2, 3).isValid());
    FlexGrid *cheque = r.grid("MSFlexGrid2");
    // The cheque list drops the last zero in its cells, while its label below keeps two decimals.
    // Its tick is text in column 1, not a picture.
    QCOMPARE(cheque->text(1, 9), QStringLiteral("1244.5"));
    QCOMPARE(cheque->text(1, 1), QString());
    QCOMPARE(r.get<QLabel>("Label4")->text(), QStringLiteral("合计未支付金额：1244.50"));
    // Form 4 has NULL as its tax, which must count as 0; a plain SQL sum of amount and tax would
    // turn the whole total into NULL.
    QCOMPARE(r.get<QLabel>("Label3")->text(), QStringLiteral("合计未支付金额：300.00"));
    for (const char *box : {"Text1", "Text2", "Text3"})
        QCOMPARE(r.text(box), QStringLiteral("0.00"));
}

void PaymentWindowTest::cashRowWithoutVoucherCannotBeTicked()
{
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    // Row 2 is form 2, which has no voucher number. The click is answered with a message and
    // leaves box, total and highlight as they were.
    r.clickAt(cash, 2, 1);
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("凭证未打印，不能做支付处理")});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QCOMPARE(cash->cellPicture(2, 1), FlexGrid::Picture::Box);
    QCOMPARE(r.text("Text1"), QStringLiteral("0.00"));
    QVERIFY(!cash->isSelected(2, 5));
}

void PaymentWindowTest::tickingKeepsTheSelectedTotal()
{
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    r.clickAt(cash, 1, 1);
    QCOMPARE(cash->cellPicture(1, 1), FlexGrid::Picture::Tick);
    // Form 1 with all its lines and taxes: 113 + 50 + 77 = 240. A total changed by ticking is
    // written without padding, so unticking gives "0", whereas loading writes "0.00".
    QCOMPARE(r.text("Text1"), QStringLiteral("240"));
    // The row shows highlighted across its data.
    QVERIFY(cash->isSelected(1, 2));
    QVERIFY(cash->isSelected(1, 15));
    // Ticking also moves the current cell on, from the clicked column 1 to column 2, where the
    // highlight begins.
    QCOMPARE(cash->col(), 2);
    r.clickAt(cash, 1, 1);
    QCOMPARE(cash->cellPicture(1, 1), FlexGrid::Picture::Box);
    QCOMPARE(r.text("Text1"), QStringLiteral("0"));
    r.clickAt(cash, 1, 1);
    // Refreshing builds the rows anew, so ticks are lost and the total starts over.
    r.click("Command12");
    QCOMPARE(r.text("Text1"), QStringLiteral("0.00"));
    QCOMPARE(cash->cellPicture(1, 1), FlexGrid::Picture::Box);
    QVERIFY(r.prompt.shown().isEmpty());
}

void PaymentWindowTest::chequeRowsAreTickedWithText()
{
    Rig r;
    r.open01();
    // The three lists share one place and only that of the current tab is visible, so the tab has
    // to change before the cheque list can be clicked.
    r.get<QTabBar>("TabStrip1")->setCurrentIndex(1);
    FlexGrid *cheque = r.grid("MSFlexGrid2");
    r.clickAt(cheque, 1, 1);
    // Form 3 has no voucher number either, yet it can be ticked: that condition holds for cash
    // alone.
    QVERIFY(r.prompt.shown().isEmpty());
    QCOMPARE(cheque->text(1, 1), QStringLiteral("√"));
    QCOMPARE(r.text("Text2"), QStringLiteral("1244.5"));
    r.clickAt(cheque, 1, 1);
    QCOMPARE(cheque->text(1, 1), QString());
    QCOMPARE(r.text("Text2"), QStringLiteral("0"));
}

void PaymentWindowTest::printMarkTogglesWithoutTotals()
{
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    // A row without a voucher is marked for printing all the same.
    r.clickAt(cash, 2, 2);
    // Only the clicked column changes. The print mark neither ticks the row for payment nor adds
    // its 1244.50 to the selected total.
    QCOMPARE(cash->cellPicture(2, 2), FlexGrid::Picture::Tick);
    QCOMPARE(cash->cellPicture(2, 1), FlexGrid::Picture::Box);
    QCOMPARE(r.text("Text1"), QStringLiteral("0.00"));
    r.clickAt(cash, 2, 2);
    QCOMPARE(cash->cellPicture(2, 2), FlexGrid::Picture::Box);
    QVERIFY(r.prompt.shown().isEmpty());
}

void PaymentWindowTest::detailPanelShowsTheFormsLines_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("the 查看 column") << false;
    QTest::newRow("a double-click") << true;
}

void PaymentWindowTest::detailPanelShowsTheFormsLines()
{
    QFETCH(bool, doubleClick);
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    // Two ways to the same panel: a double-click on an ordinary column, or one click in column 15.
    if (doubleClick) {
        cash->showCell(1, 4);
        QTest::mouseDClick(cash->viewport(), Qt::LeftButton, {}, cellCentre(cash, 1, 4));
    } else {
        r.clickAt(cash, 1, 15);
    }
    auto *panel = r.get<QWidget>("Picture5");
    QVERIFY(panel->isVisible());
    // The panel's sum is 163 where the list shows 240 for the same form: the third line, 70 + 7,
    // has an account code that is not in the account table and is missing here.
    FlexGrid *lines = r.grid("MSFlexGrid4");
    // The line without an account is left out.
    QCOMPARE(gridTexts(lines).mid(1),
             (QList<QStringList>{
                 {"1", "总公司", "李明", "2026-12-01", "办公用品", "100.00", "13.00", "113.00", "", "11"},
                 {"2", "总公司", "李明", "2026-12-01", "差旅", "50.00", "0.00", "50.00", "", "12"},
                 {"", "合计", "", "", "", "150.00", "13.00", "163.00", "", ""}}));
    // Here the row carries the id of the line, not of the form; the attachments are opened by it.
    QCOMPARE(lines->rowData(2), 12);
    QCOMPARE(lines->cellPicture(1, 8), FlexGrid::Picture::Attachment);
    // The totals row stands for no line, so it has no attachment sign.
    QCOMPARE(lines->cellPicture(3, 8), FlexGrid::Picture::None);
    QCOMPARE(lines->colWidthTwips(9), 0);
    // Centred in the window.
    QCOMPARE(panel->x(), (r.window->width() - panel->width()) / 2);
    QCOMPARE(panel->y(), (r.window->height() - panel->height()) / 2);
}

void PaymentWindowTest::detailPanelClosesAndDrags()
{
    Rig r;
    r.open01();
    r.clickAt(r.grid("MSFlexGrid1"), 1, 15);
    auto *panel = r.get<QWidget>("Picture5");
    const QPoint start = panel->pos();
    const QPoint grip(panel->width() / 2, panel->height() - 8);
    QTest::mousePress(panel, Qt::LeftButton, {}, grip);
    // A drag's move event has no button as its cause but the left one as held, so the event is put
    // together by hand. The expected shift of 30 left and 20 down comes from the local point; the
    // global one stays at the grip.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-30, 20)), panel->mapToGlobal(QPointF(grip)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(-30, 20));
    QCOMPARE(panel->pos(), start + QPoint(-30, 20));
    r.click("Command24");
    QVERIFY(!panel->isVisible());
    // Opening the panel for another row replaces the lines of the previous form. Afterwards it is
    // closed through its second close control.
    r.clickAt(r.grid("MSFlexGrid1"), 2, 15);
    QVERIFY(panel->isVisible());
    QCOMPARE(r.grid("MSFlexGrid4")->text(1, 4), QStringLiteral("文件柜"));
    QTest::mouseClick(r.get<QToolButton>("Image5(0)"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
}

void PaymentWindowTest::exportAsksForTheListsTitle_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("title");
    QTest::newRow("cash") << "Command20" << 0 << "MSFlexGrid1" << "现金支付明细列表";
    QTest::newRow("cheque") << "Command21" << 1 << "MSFlexGrid2" << "支票支付明细列表";
    QTest::newRow("online") << "Command22" << 2 << "MSFlexGrid3" << "网上银行支付明细列表";
}

void PaymentWindowTest::exportAsksForTheListsTitle()
{
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(QString, grid);
    QFETCH(QString, title);
    Rig r;
    r.open01();
    r.get<QTabBar>("TabStrip1")->setCurrentIndex(tab);
    QTest::mouseClick(byName<QPushButton>(r.window.get(), button), Qt::LeftButton);
    // The export window is a single shared instance that belongs to no test. The guarded pointer
    // lets the test delete it while the rig's session still exists, and deleting is harmless if it
    // has already gone.
    ExportWindow &w = ExportWindow::instance(r.session);
    QPointer<ExportWindow> guard(&w);
    QVERIFY(w.isVisible());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), title);
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), title);
    // The chooser offers the list's columns.
    const int cols = byName<FlexGrid>(r.window.get(), grid)->cols();
    // The number of columns is compared with the list's own, hidden ones included, so a column
    // added to a list needs no change here.
    QCOMPARE(byName<FlexGrid>(&w, QStringLiteral("Grid1"))->cols(), cols);
    delete guard.data();
}

void PaymentWindowTest::tabsSwitchTheListPanel()
{
    Rig r;
    auto *tabs = r.get<QTabBar>("TabStrip1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(2), QStringLiteral("网上银行"));
    QVERIFY(r.get<QWidget>("Picture3(0)")->isVisible());
    tabs->setCurrentIndex(2);
    // The panels are named by tab index, Picture3(0) being the cash one; leaving its tab hides it
    // along with its buttons.
    QVERIFY(!r.get<QWidget>("Picture3(0)")->isVisible());
    QVERIFY(r.grid("MSFlexGrid3")->isVisible());
    QVERIFY(r.get<QPushButton>("Command22")->isVisible());
}

void PaymentWindowTest::failedReadsKeepTheWindowUsable()
{
    Rig r;
    r.open01();
    FlexGrid *cheque = r.grid("MSFlexGrid2");
    r.clickAt(cheque, 1, 1);
    // The cheque list's read fails: it keeps its rows, marks and label, and so does the
    // list after it, which is not read again.
    r.session.db().failStatementForTest(2);
    // The injected failure hits the second statement from now. A refresh reads cash, cheque and
    // online in this order, so cash succeeds and the cheque list is the one that fails.
    r.click("Command12");
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.contains(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::title());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    // The wait cursor is set for the whole application, so a failure that skipped restoring it
    // would leave every window looking busy.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(cheque->rows(), 2);
    QCOMPARE(cheque->text(1, 1), QStringLiteral("√"));
    // Ticks and total must survive together: the row still shows its mark and the box still counts
    // its 1244.5.
    QCOMPARE(r.text("Text2"), QStringLiteral("1244.5"));
    QCOMPARE(r.get<QLabel>("Label4")->text(), QStringLiteral("合计未支付金额：1244.50"));
    QCOMPARE(r.grid("MSFlexGrid3")->rows(), 2);
    // The lines of a form fail to read: no panel, and the next try shows it.
    r.prompt.clear();
    // Fails the very next statement and only that one, so the second click on the same cell reads
    // the lines and opens the panel.
    r.session.db().failStatementForTest(1);
    r.clickAt(r.grid("MSFlexGrid1"), 1, 15);
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(!r.get<QWidget>("Picture5")->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    r.clickAt(r.grid("MSFlexGrid1"), 1, 15);
    QVERIFY(r.get<QWidget>("Picture5")->isVisible());
    r.click("Command12");
    QCOMPARE(cheque->text(1, 1), QString());
    QCOMPARE(r.text("Text2"), QStringLiteral("0.00"));
}

void PaymentWindowTest::refreshThatFailsEveryListShowsOneBox()
{
    Rig r;
    r.open01();
    const int cashRows = r.grid("MSFlexGrid1")->rows();
    // Makes sure there are rows to lose; otherwise the comparison after the failure would prove
    // nothing.
    QVERIFY(cashRows > 1);
    // The forms' table is gone (as if the connection broke): every list would fail.
    r.session.db().exec(QStringLiteral(R"(DROP TABLE "报销单表")"));
    r.click("Command12");
    // The refresh ends at the first list that fails. Going on would show the same message once for
    // each list.
    QCOMPARE(r.prompt.shown().size(), 1);
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), cashRows);
}

void PaymentWindowTest::printingNumbersTheMarkedRowsAfterAsking_data()
{
    QTest::addColumn<bool>("markUnnumbered");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("numbered");
    QTest::newRow("yes") << true << true << true << true;
    QTest::newRow("no") << true << false << true << false;
    // Only form 1 is marked, and it has its number already, so there is no question and the given
    // answer goes unused.
    QTest::newRow("all numbered already") << false << true << false << false;
}

void PaymentWindowTest::printingNumbersTheMarkedRowsAfterAsking()
{
    QFETCH(bool, markUnnumbered);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, numbered);
    RecordingVouchers vouchers;
    Rig r(vouchers);
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    r.clickAt(cash, 1, 2);
    if (markUnnumbered)
        r.clickAt(cash, 2, 2);
    // The question comes up inside the click on the print button, so the answer has to be waiting
    // by then.
    if (asked)
        r.prompt.answerQuestion(answer);
    r.click("Command7");

    QStringList texts;
    if (asked)
        texts << QStringLiteral("打印凭证之前必须先获得凭证编号\r\n是否要生成凭证编号？\r\n\r\n*如果选择否，则退出打印*");
    // The print window is called when nothing had to be asked or the answer was yes. Answering no
    // ends the printing for all marked rows, even for form 1, which has its number.
    const bool handedOver = !asked || answer;
    QCOMPARE(r.prompt.texts(), texts);
    if (asked)
        QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Warning);
    // The serial follows the greatest stored one; the month is the numbering's own.
    const QString number = numbered ? QStringLiteral("o") + QDate::currentDate().toString(QStringLiteral("yyyyMM"))
                                          + QStringLiteral("000008")
                                    : QString();
    // Form 1 holds serial 7, so form 2 gets 8, padded to six digits after "o", year and month.
    // After "no" both the cell and the stored column stay empty.
    QCOMPARE(cash->text(2, 3), number);
    QCOMPARE(r.stored("凭证编号", 2), number);
    QCOMPARE(cash->text(1, 3), QStringLiteral("o202612000007"));
    // One job with the ids in row order, {1, 2} or {1}, or no job at all. A list of lists keeps
    // "one job without forms" apart from "no job".
    const QList<QList<qint64>> expected =
        handedOver ? QList<QList<qint64>>{markUnnumbered ? QList<qint64>{1, 2} : QList<qint64>{1}}
                   : QList<QList<qint64>>{};
    QList<QList<qint64>> shownIds;
    for (const VoucherPrintJob &job : vouchers.shown) {
        QCOMPARE(job.mode, VoucherPrintJob::Mode::List);
        shownIds << job.formIds;
    }
    QCOMPARE(shownIds, expected);
    // The marks stay for the print window to read.
    QCOMPARE(cash->cellPicture(1, 2), FlexGrid::Picture::Tick);
}

void PaymentWindowTest::confirmationPaysTheTickedFormsAndReloads_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("boxAfter");
    // The last column is compared as text, and the boxes differ after the payment: the cash box
    // reads "0", the cheque box "0.00".
    QTest::newRow("cash") << 0 << "MSFlexGrid1" << "Command2" << "Text1" << "现金-" << 1 << "0";
    QTest::newRow("cheque") << 1 << "MSFlexGrid2" << "Command4" << "Text2" << "支票-" << 3 << "0.00";
}

void PaymentWindowTest::confirmationPaysTheTickedFormsAndReloads()
{
    QFETCH(int, tab);
    QFETCH(QString, grid);
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, prefix);
    QFETCH(int, form);
    QFETCH(QString, boxAfter);
    Rig r;
    r.open01();
    r.get<QTabBar>("TabStrip1")->setCurrentIndex(tab);
    FlexGrid *g = byName<FlexGrid>(r.window.get(), grid);
    // Counted before the payment because the lists differ in length: cash goes from three rows to
    // two, cheque from two to one.
    const int before = g->rows();
    r.clickAt(g, 1, 1);
    QTest::mouseClick(byName<QPushButton>(r.window.get(), button), Qt::LeftButton);
    QVERIFY(r.prompt.shown().isEmpty());
    // Made of the method, the current year and a serial of five digits. The company starts without
    // sheets, so the first payment gets 00001 whichever method it uses.
    const QString sheet = prefix + QString::number(QDate::currentDate().year()) + QStringLiteral("-00001");
    QCOMPARE(r.stored("报销支付单编号", form), sheet);
    QCOMPARE(r.scalar(QStringLiteral(R"(SELECT "确认人" FROM "报销支付确认单")")).toString(), QStringLiteral("陈静"));
    QCOMPARE(g->rows(), before - 1);
    QCOMPARE(byName<QLineEdit>(r.window.get(), box)->text(), boxAfter);
    auto *panel = byName<PaymentListPanel>(r.window.get(), QStringLiteral("Picture3(%1)").arg(tab));
    // The panel remembers the number of its last sheet, and the list's bank file is made for that
    // one.
    QCOMPARE(panel->lastSheetNumber(), sheet);
    // findChildren also returns hidden widgets, so this demands that the busy notice is deleted
    // and not just hidden.
    QVERIFY(r.window->findChildren<QWidget *>(QStringLiteral("Picture6")).isEmpty());
}

void PaymentWindowTest::refusedConfirmationKeepsTheTicks()
{
    Rig r;
    r.open01();
    {
        // Refused at once, without the busy notice flashing up.
        const ShowCounter notices(QStringLiteral("Picture6"));
        // Nothing is ticked, which the window can tell without the database.
        r.click("Command2");
        QCOMPARE(notices.shown, 0);
    }
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("请先选择要支付的凭证")});
    FlexGrid *cash = r.grid("MSFlexGrid1");
    // Ticked while the form is still unpaid. The update that follows goes straight to the
    // database, so the list on screen is out of date when the payment is confirmed.
    r.clickAt(cash, 1, 1);
    // Another cashier pays the form meanwhile.
    r.session.db().exec(QStringLiteral(R"(UPDATE "报销单表" SET "财务支付确认日期" = '2026-12-20' WHERE "报销单ID" = 1)"));
    r.prompt.clear();
    {
        // With a form ticked the notice stands while the database is asked.
        const ShowCounter notices(QStringLiteral("Picture6"));
        r.click("Command2");
        QCOMPARE(notices.shown, 1);
    }
    // The form's state is checked again at the moment of paying, and the message names the form
    // that has changed, BX1.
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("报销单BX1已被支付、退回或作废，请刷新后重试")});
    // The payment is refused as a whole: no sheet may remain without its form, and the list keeps
    // its rows and its tick.
    QCOMPARE(r.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销支付确认单")")).toInt(), 0);
    QCOMPARE(cash->rows(), 3);
    QCOMPARE(cash->cellPicture(1, 1), FlexGrid::Picture::Tick);
    QCOMPARE(r.text("Text1"), QStringLiteral("240"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(r.window->findChildren<QWidget *>(QStringLiteral("Picture6")).isEmpty());
}

void PaymentWindowTest::failedWritesLeaveTheListAsItWas()
{
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    r.clickAt(cash, 1, 1);
    // Row 1 is ticked for paying and row 2 marked for printing, so both writing actions can be
    // tried on the same list.
    r.clickAt(cash, 2, 2);
    r.session.db().failStatementForTest(1);
    r.prompt.answerQuestion(true);
    r.click("Command7");
    // The first box is the question about numbering and the second the failure, which is why the
    // text is looked for at index 1.
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown()[1].text.contains(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(cash->text(2, 3), QString());
    QCOMPARE(r.stored("凭证编号", 2), QString());
    r.prompt.clear();
    // The failure used up by the numbering is gone, so it is set again for the payment. Neither a
    // sheet nor a sheet number on the form may be left behind.
    r.session.db().failStatementForTest(1);
    r.click("Command2");
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.contains(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销支付确认单")")).toInt(), 0);
    QCOMPARE(r.stored("报销支付单编号", 1), QString());
    QCOMPARE(cash->cellPicture(1, 1), FlexGrid::Picture::Tick);
    QCOMPARE(r.text("Text1"), QStringLiteral("240"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(r.window->findChildren<QWidget *>(QStringLiteral("Picture6")).isEmpty());
    // Tried again, it goes through.
    r.prompt.clear();
    // The tick has survived, so one more click is enough to pay form 1 and take it off the list.
    r.click("Command2");
    QVERIFY(r.prompt.shown().isEmpty());
    QCOMPARE(cash->rows(), 2);
}

void PaymentWindowTest::demoFormsShowInEveryListFromTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("报销支付确认"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm报销支付确认"));
    QTest::mouseClick(byName<QCheckBox>(w, QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command12")), Qt::LeftButton);
    // Only asks for at least one form in each list below the heading, so the demo data may grow
    // without touching this test.
    for (const char *g : {"MSFlexGrid1", "MSFlexGrid2", "MSFlexGrid3"})
        QVERIFY2(byName<FlexGrid>(w, QString::fromUtf8(g))->rows() > 1, g);
    QVERIFY(r.prompt.shown().isEmpty());
}

void PaymentWindowTest::returnTakesTheCurrentRowOut_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("claimantsLeft");
    QTest::addColumn<QList<qint64>>("keysLeft");
    QTest::addColumn<QString>("selectedAfter");
    // Row 1 (form 1, 240) is ticked and row 3 (form 5) marked for printing in every case.
    QTest::newRow("middle row") << 2 << 2 << QStringList{"李明", "孙立"} << QList<qint64>{1, 5} << "240";
    // Here the returned form is the ticked one, so its 240 leaves the selected total, while form 2
    // moves up to row 1.
    QTest::newRow("ticked row") << 1 << 1 << QStringList{"王芳", "孙立"} << QList<qint64>{2, 5} << "0";
}

void PaymentWindowTest::returnTakesTheCurrentRowOut()
{
    QFETCH(int, row);
    QFETCH(int, form);
    QFETCH(QStringList, claimantsLeft);
    QFETCH(QList<qint64>, keysLeft);
    QFETCH(QString, selectedAfter);
    Rig r;
    r.loadAll();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    QCOMPARE(r.column(cash, 11), (QStringList{"李明", "王芳", "孙立"}));
    QVERIFY(!r.get<QPushButton>("Command14")->isEnabled());
    r.clickAt(cash, 1, 1);
    r.clickAt(cash, 3, 2);
    // This click has to be the last: it makes its row the current one, which is the row that goes
    // back. Column 4 carries no mark, so ticks and print marks stay as they are.
    r.clickAt(cash, row, 4);
    QVERIFY(r.get<QPushButton>("Command14")->isEnabled());
    r.click("Command14");
    auto *panel = r.get<QWidget>("Picture1");
    QVERIFY(panel->isVisible());
    // The reason box has the focus when the panel opens, so the cashier can type at once.
    QVERIFY(r.get<QLineEdit>("Text4")->hasFocus());
    r.get<QLineEdit>("Text4")->setText(QStringLiteral(" 重复报销 "));
    r.click("Command18");

    QVERIFY(r.prompt.shown().isEmpty());
    QVERIFY(!panel->isVisible());
    QCOMPARE(r.stored("出纳退回", form), QStringLiteral("1"));
    // The reason is stored as typed, with the blanks around it.
    QCOMPARE(r.stored("出纳退回原因", form), QStringLiteral(" 重复报销 "));
    QCOMPARE(r.stored("出纳", form), QStringLiteral("陈静"));
    // Only the date part is compared, as the time is that of the click.
    QCOMPARE(r.stored("出纳退回日期", form).left(10), QDate::currentDate().toString(Qt::ISODate));
    // The rows below the gap move up and are numbered again from 1, without a reload.
    QCOMPARE(r.column(cash, 0), (QStringList{"1", "2"}));
    QCOMPARE(r.column(cash, 11), claimantsLeft);
    QCOMPARE((QList<qint64>{cash->rowData(1), cash->rowData(2)}), keysLeft);
    // The other rows keep their marks; a returned tick leaves the total.
    QCOMPARE(cash->isMarked(1), form != 1);
    // The print mark was set in row 3; with one row gone, form 5 and its mark are now in row 2.
    QCOMPARE(cash->cellPicture(2, 2), FlexGrid::Picture::Tick);
    QCOMPARE(r.text("Text1"), selectedAfter);
    QVERIFY(!QApplication::overrideCursor());
    // Paying what is ticked afterwards pays only what is left ticked.
    if (form != 1) {
        r.click("Command2");
        // The tick still belongs to form 1 after the rows have moved. If marks were kept by
        // position, the payment could reach the wrong form.
        QCOMPARE(r.stored("报销支付单编号", 1).isEmpty(), false);
        QCOMPARE(r.stored("报销支付单编号", form), QString());
    }
    // Reloaded, the returned form stays away.
    r.click("Command12");
    // Checked by form id, because the row numbers are given anew on each load.
    for (int i = 1; i < cash->rows(); ++i)
        QVERIFY(cash->rowData(i) != form);
}

void PaymentWindowTest::returnGoesToTheListThePanelWasLastOpenedFor()
{
    Rig r;
    r.open01();
    auto *tabs = r.get<QTabBar>("TabStrip1");
    tabs->setCurrentIndex(1);
    r.clickAt(r.grid("MSFlexGrid2"), 1, 4);
    r.click("Command15");
    // Typed for the cheque form but never confirmed. The panel is then opened from the online list
    // without being closed in between.
    r.get<QLineEdit>("Text4")->setText(QStringLiteral("先开的"));
    tabs->setCurrentIndex(2);
    r.clickAt(r.grid("MSFlexGrid3"), 1, 4);
    r.giveBack("Command16", QStringLiteral("账号有误"));
    QCOMPARE(r.stored("出纳退回", 4), QStringLiteral("1"));
    QCOMPARE(r.stored("出纳退回原因", 4), QStringLiteral("账号有误"));
    // One panel serves all three lists, so confirming must act on the list that opened it last:
    // form 4 goes back and form 3 stays untouched.
    QCOMPARE(r.stored("出纳退回", 3), QStringLiteral("0"));
    QCOMPARE(r.grid("MSFlexGrid3")->rows(), 1);
    QCOMPARE(r.grid("MSFlexGrid2")->rows(), 2);
}

void PaymentWindowTest::returnOfTheLastRowLeavesTheHeader()
{
    Rig r;
    r.open01();
    r.get<QTabBar>("TabStrip1")->setCurrentIndex(1);
    FlexGrid *cheque = r.grid("MSFlexGrid2");
    r.clickAt(cheque, 1, 1);
    QCOMPARE(r.text("Text2"), QStringLiteral("1244.5"));
    r.giveBack("Command15", QStringLiteral("重复"));
    QCOMPARE(cheque->rows(), 1);
    // The returned row was ticked, so its 1244.5 is subtracted even though no row is left to show
    // it.
    QCOMPARE(r.text("Text2"), QStringLiteral("0"));
    // The button stays enabled and does nothing on the empty list.
    QVERIFY(r.get<QPushButton>("Command15")->isEnabled());
    r.click("Command15");
    // With just the heading row left there is no form to return, so neither the panel nor a
    // message appears.
    QVERIFY(!r.get<QWidget>("Picture1")->isVisible());
    QVERIFY(r.prompt.shown().isEmpty());
}

void PaymentWindowTest::refusedOrFailedReturnKeepsTheRow()
{
    Rig r;
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    r.clickAt(cash, 2, 4);
    auto *panel = r.get<QWidget>("Picture1");
    // A reason of blanks counts as empty. The panel stays open so that one can be typed.
    r.giveBack("Command14", QStringLiteral("   "));
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("请输入退回原因")});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QVERIFY(panel->isVisible());

    r.prompt.clear();
    r.session.db().failStatementForTest(1);
    r.get<QLineEdit>("Text4")->setText(QStringLiteral("重复"));
    r.click("Command18");
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.contains(QStringLiteral("测试注入的语句失败")));
    QVERIFY(!QApplication::overrideCursor());
    // After a failed statement the same return may work at the next try, so the panel stays open
    // with the reason still in it.
    QVERIFY(panel->isVisible());

    // Another cashier pays the form meanwhile.
    r.prompt.clear();
    r.session.db().exec(QStringLiteral(R"(UPDATE "报销单表" SET "财务支付确认日期" = '2026-12-20' WHERE "报销单ID" = 2)"));
    // Confirms again with the reason left from the failed try; only the form's state has changed
    // in between.
    r.click("Command18");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("该报销单已被支付、退回或作废，不能退回")});
    QCOMPARE(r.stored("出纳退回", 2), QStringLiteral("0"));
    // The row stays in the list until the next refresh, although the form is already paid.
    QCOMPARE(r.column(cash, 11), (QStringList{"李明", "王芳"}));
    // That form cannot go back with any reason: the panel is done with.
    QVERIFY(!panel->isVisible());

    // The window stays usable: another row goes back.
    r.prompt.clear();
    r.clickAt(cash, 1, 4);
    r.giveBack("Command14", QStringLiteral("重复"));
    QVERIFY(r.prompt.shown().isEmpty());
    QCOMPARE(r.column(cash, 11), QStringList{"王芳"});
    // Form 2 is the only one left and now carries row number 1.
    QCOMPARE(r.column(cash, 0), QStringList{"1"});
}

void PaymentWindowTest::bankFileIsWrittenForTheLastSheetOfItsList_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("bankFile");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("start"); // of the file's text
    // The file name is made of the method, the payment moment and the sheet number; 27 December
    // 2026, 09:08:07 gives 20261227090807. The text starts with the amount of form 1, 240.00.
    QTest::newRow("cash") << 0 << "Command2" << "Command1" << "MSFlexGrid1" << "DTPicker1"
                          << "现金_20261227090807_现金-2026-00001.TXT" << "240.00|";
    // Every list's file takes its stamp from the cash list's payment date.
    QTest::newRow("cheque") << 1 << "Command4" << "Command3" << "MSFlexGrid2" << "DTPicker2"
                            << "支票_20261227090807_支票-2026-00001.TXT" << "支票开票清单\r\n\r\n";
}

void PaymentWindowTest::bankFileIsWrittenForTheLastSheetOfItsList()
{
    QFETCH(int, tab);
    QFETCH(QString, confirm);
    QFETCH(QString, bankFile);
    QFETCH(QString, grid);
    QFETCH(QString, picker);
    QFETCH(QString, fileName);
    QFETCH(QString, start);
    // Created ahead of the rig so that a file left by an earlier run cannot pass for the result.
    const WrittenBankFile written(fileName);
    Rig r;
    r.open01();
    r.get<QDateTimeEdit>("DTPicker1")->setDateTime(QDateTime(QDate(2026, 12, 27), QTime(9, 8, 7)));
    // The cheque list's own date is set to another day, so the stamp in the file name shows which
    // of the two dates was used.
    if (picker != QStringLiteral("DTPicker1"))
        byName<QDateTimeEdit>(r.window.get(), picker)->setDateTime(QDateTime(QDate(2026, 11, 5), QTime(14, 0)));
    r.get<QTabBar>("TabStrip1")->setCurrentIndex(tab);
    auto *button = byName<QPushButton>(r.window.get(), bankFile);
    // There is no sheet to write before a payment is confirmed, so the button starts out disabled.
    QVERIFY(!button->isEnabled());
    r.clickAt(byName<FlexGrid>(r.window.get(), grid), 1, 1);
    QTest::mouseClick(byName<QPushButton>(r.window.get(), confirm), Qt::LeftButton);
    QVERIFY(button->isEnabled());
    // Only the confirming list's button.
    for (const char *other : {"Command1", "Command3", "Command5"})
        if (QString::fromUtf8(other) != bankFile)
            QVERIFY2(!r.get<QPushButton>(other)->isEnabled(), other);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(r.prompt.texts(), QStringList());
    // The written file is handed to the shell exactly once, under the expected path.
    QCOMPARE(r.shell.opened, QStringList{written.path()});
    const QString text = written.text();
    QVERIFY2(text.startsWith(start), qPrintable(text));
}

void PaymentWindowTest::paymentDateKeepsTheTimeTheWindowOpened()
{
    // The exact second of opening cannot be known, so it is enclosed between two readings of the
    // clock.
    const QDateTime before = QDateTime::currentDateTime();
    Rig r;
    const QDateTime after = QDateTime::currentDateTime();
    // Another day picked: the time of day stays the one of opening.
    const QDate day(2026, 12, 27);
    // setDate changes the day alone and leaves the time the picker got when the window opened.
    r.get<QDateTimeEdit>("DTPicker1")->setDate(day);
    // The file of each second the window may have opened in, removed before and after.
    std::list<WrittenBankFile> candidates;
    QStringList paths;
    // Runs over whole seconds, from the one containing the first reading to the last. Opened
    // between 10:00:00.900 and 10:00:02.100, for example, the file may carry 10:00:00, 10:00:01 or
    // 10:00:02.
    for (QDateTime s = before.addMSecs(-before.time().msec()); s <= after; s = s.addSecs(1)) {
        const QDateTime moment(day, s.time().addMSecs(-s.time().msec()));
        // Built in place: a std::list never moves its elements, so each guard looks after its one
        // file until the test ends.
        candidates.emplace_back(QStringLiteral("现金_%1_现金-2026-00001.TXT").arg(moment.toString("yyyyMMddHHmmss")));
        paths << candidates.back().path();
    }
    r.open01();
    r.clickAt(r.grid("MSFlexGrid1"), 1, 1);
    r.click("Command2");
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList());
    QCOMPARE(r.shell.opened.size(), 1);
    QVERIFY2(paths.contains(r.shell.opened[0]), qPrintable(r.shell.opened[0]));
    // The sheet's payment date is that moment too.
    const QDateTime paid =
        r.session.db().dialect().storedDateTime(r.scalar(QStringLiteral(R"(SELECT "支付日期" FROM "报销支付确认单")")));
    QCOMPARE(paid.date(), day);
    // Ties the two together: the moment stored with the sheet must be the very one in the file
    // name, down to the second.
    QVERIFY2(r.shell.opened[0].contains(paid.toString("yyyyMMddHHmmss")), qPrintable(paid.toString(Qt::ISODate)));
}

void PaymentWindowTest::sheetButtonsOpenTheQueryPresetToTheirMethod()
{
    Rig r;
    r.click("Command9");
    // Declared after the rig and therefore destroyed before it, so the sheets window goes while
    // the session it uses is still there.
    const Discard sheets{shownSheets()};
    QVERIFY(sheets.window);
    QVERIFY(byName<QRadioButton>(sheets.window, QStringLiteral("Option1(0)"))->isChecked());
    r.get<QTabBar>("TabStrip1")->setCurrentIndex(2);
    r.click("Command10");
    // The second button reuses the open window and only changes the preset, from cash (0) to
    // online (2).
    QCOMPARE(shownSheets(), sheets.window.data());
    QVERIFY(byName<QRadioButton>(sheets.window, QStringLiteral("Option1(2)"))->isChecked());
}

void PaymentWindowTest::sheetButtonOpensTheWindowOfTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QWidget *payment = r.open(QStringLiteral("报销支付确认"))->widget();
    QTest::mouseClick(byName<QPushButton>(payment, QStringLiteral("Command9")), Qt::LeftButton);
    QMdiSubWindow *frame = r.main().mdiArea()->activeSubWindow();
    // The sheets window has to sit in a frame of the main window here, not stand free as it does
    // in the test before.
    QVERIFY(frame);
    QWidget *sheets = frame->widget();
    QCOMPARE(sheets->objectName(), QStringLiteral("frm报销支付确认单"));
    QVERIFY(byName<QRadioButton>(sheets, QStringLiteral("Option1(0)"))->isChecked());
    // The menu brings the same window to the front, in its one frame.
    r.open(QStringLiteral("报销支付确认"));
    // The payment window was brought to the front just before, so getting the same frame back
    // shows that the menu found the open window.
    QCOMPARE(r.open(QStringLiteral("支付确认清单查询和打印")), frame);
    int frames = 0;
    // Adds 1 for each frame that holds a sheets window; a second one would mean that the button
    // and the menu each keep their own.
    for (QMdiSubWindow *sub : r.main().mdiArea()->subWindowList())
        frames += sub->widget() && sub->widget()->objectName() == QStringLiteral("frm报销支付确认单");
    QCOMPARE(frames, 1);
    QTest::mouseClick(byName<QPushButton>(payment, QStringLiteral("Command10")), Qt::LeftButton);
    QCOMPARE(r.main().mdiArea()->activeSubWindow(), frame);
    QVERIFY(byName<QRadioButton>(sheets, QStringLiteral("Option1(2)"))->isChecked());
    QVERIFY(r.prompt.shown().isEmpty());
}

void PaymentWindowTest::attachmentColumnOpensTheLinesAttachmentsForReview()
{
    Rig r;
    r.session.db().exec(QStringLiteral(R"(INSERT INTO "报销附件" ("ID", "报销单明细ID", "附件类型", "附件数量", "票据编号")
                                           VALUES (1, 12, '发票', 2, 'F-12'), (2, 11, '收据', 1, 'F-11'))"));
    r.open01();
    r.clickAt(r.grid("MSFlexGrid1"), 1, 15);
    FlexGrid *lines = r.grid("MSFlexGrid4");
    QString shownObject, counter, bill;
    // Both start as the opposite of what is expected, so the test fails if the callback never
    // runs.
    bool modal = false, saveShown = true;
    // Has to be set up before the click: a modal window holds the test there until it is closed.
    // The callback notes what it sees and then closes the window through its own button.
    const QPointer<QTimer> watch = whenModal([&](QWidget *w) {
        shownObject = w->objectName();
        modal = w->isModal();
        counter = byName<QLabel>(w, QStringLiteral("labCount"))->text();
        bill = byName<QLineEdit>(w, QStringLiteral("Text1(2)"))->text();
        saveShown = byName<QPushButton>(w, QStringLiteral("Command3"))->isVisible();
        QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command4")), Qt::LeftButton);
    });
    lines->showCell(2, 8);
    clickCell(lines, 2, 8);
    delete watch.data();
    QCOMPARE(shownObject, QStringLiteral("frm报销单附件"));
    QVERIFY(modal);
    // One attachment record, but its quantity is 2, so the counter gives one copy and two bills.
    QCOMPARE(counter, QStringLiteral("第 1 份  共 1 份  票据张数合计：2"));
    QCOMPARE(bill, QStringLiteral("F-12"));
    // The attachments are only looked at from here, so the button for saving is hidden.
    QVERIFY(!saveShown);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(lines->isSelected(2, 7));
    // The totals row opens nothing.
    bool opened = false;
    const QPointer<QTimer> none = whenModal([&](QWidget *w) {
        opened = true;
        w->close();
    });
    clickCell(lines, 3, 8);
    // Gives the watcher time to notice a window; without the wait the check could pass before one
    // had the chance to appear.
    QTest::qWait(50);
    delete none.data();
    QVERIFY(!opened);
    QVERIFY(r.prompt.shown().isEmpty());
}

void PaymentWindowTest::superUserIsWrittenByName()
{
    Rig r(unusedVouchers(), Rig::superUser());
    r.open01();
    FlexGrid *cash = r.grid("MSFlexGrid1");
    // Form 1 is paid first. Its row then leaves the list, so the click on row 1 after the payment
    // makes form 2 the current one, and that form is returned.
    r.clickAt(cash, 1, 1);
    r.click("Command2");
    QCOMPARE(r.scalar(QStringLiteral(R"(SELECT "确认人" FROM "报销支付确认单")")).toString(), QStringLiteral("超级用户"));
    r.clickAt(cash, 1, 4);
    r.giveBack("Command14", QStringLiteral("重复"));
    // Both the payment and the return must take the super user's name, not the user name still
    // held in the login.
    QCOMPARE(r.stored("出纳", 2), QStringLiteral("超级用户"));
}

NORVANE_TEST_CLASS(PaymentWindowTest)

#include "PaymentWindowTest.moc"
