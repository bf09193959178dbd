/*
 * Drives the stock-in window with mouse clicks, keystrokes and direct widget changes, then checks
 * the grid, the entry boxes, the prompts and the database rows. Apart from the main-window test,
 * each test function builds its own Rig from the company rows below, so books saved in one never
 * show up in another. The usual path is to choose a type in the tree, start a new book with
 * Command1, fill the boxes and save with Command2; a click on a grid row loads a saved book for
 * Command2 to change or Command3 to delete. Command7 opens the query panel and Command6 runs the
 * query, which replaces the list and leaves the entry area switched off until a type is chosen.
 * Answers to questions are set before the click that raises them, because the prompt comes up
 * while that click is being handled.
 */
#include "AppInfo.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "ReceiptClerk.h"
#include "StockInFixture.h"
#include "StockInWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {

// Posts CW04 (stock-in right in group 1 only), CW09 (in both groups) and CW08 (its
// membership has ended). Group 1 handles two tax-control invoices, a receipt, a
// fixed-amount ticket and a custom format, for the departments 02, 03 and 04; its
// machines in service today are SK001, SK005 and SK006 (whose department has no name).
const char *const Company = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES
    ('02', '江南花园管理处'), ('03', '滨江大厦管理处'), ('04', NULL), ('05', '东城广场管理处');
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组');
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "入库", "结束日期") VALUES
    (1, 'CW04', 1, NULL), (2, 'CW04', 0, NULL), (1, 'CW09', 1, NULL), (2, 'CW09', 1, NULL), (2, 'CW08', 1, '2024-01-01');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值", "份数") VALUES
    ('FP01', '增值税普通发票', 1, 0, NULL, 25),
    ('SJ01', '物业服务费收据', 0, 0, NULL, 50),
    ('FP02', '增值税专用发票', 1, 0, NULL, NULL),
    ('DE05', '停车费定额发票', 0, 1, 5.00, 100);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 20, 1);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES
    (1, 'FP01'), (1, 'SJ01'), (1, 'FP02'), (1, 'DE05'), (1, 'ZS01'), (2, 'SJ01');
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '02'), (1, '03'), (1, '04'), (2, '02');
INSERT INTO "票据税控机" ("税控机编号", "使用单位", "启用日期", "终止日期") VALUES
    ('SK001', '02', '2021-03-01', NULL),
    ('SK002', '03', '2019-01-01', '2023-12-31'),
    ('SK003', '02', NULL,         NULL),
    ('SK004', '05', '2020-01-01', NULL),
    ('SK005', '03', '2022-01-01', '2999-01-01'),
    ('SK006', '04', '2020-01-01', NULL);
)sql";

// Books of group 1 for the query: receipts in stock, cancelled for tax, issued again
// and issued long after their stock-in; two invoice books on two machines, both holding receipt 000120 as a receipt
// book does; and a book of a type whose name has a blank.
const char *const QueriedBooks = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "份数") VALUES ('SJ09', '车位 租金收据', 50);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES (1, 'SJ09');
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态",
                          "税控机编号", "备注", "税务注销日期") VALUES
    ('Q-1',  1, 'SJ01', 50, '000101', '000150', '2024-01-10',          '在库', NULL,    '一号', NULL),
    ('Q-22', 1, 'SJ01', 50, '000151', '000200', '2024-03-05 15:30:00', '核销', NULL,    NULL,   '2024-12-20'),
    ('Q-3',  1, 'SJ01', 50, '000201', '000250', '2025-01-02',          '领用', NULL,    NULL,   NULL),
    ('Q-6',  1, 'SJ01', 50, '000251', '000300', '2023-12-01',          '领用', NULL,    NULL,   NULL),
    ('Q-4',  1, 'FP01', 25, '000101', '000125', '2025-07-01',          '在库', 'SK001', NULL,   NULL),
    ('Q-5',  1, 'FP01', 25, '000126', '000150', '2025-07-01',          '在库', 'SK005', NULL,   NULL),
    ('Q-9',  1, 'SJ09', 50, '1',      '50',     '2025-08-01',          '在库', NULL,    NULL,   NULL);
INSERT INTO "票据" ("入库单编号", "票据编号") VALUES ('Q-1', '000120'), ('Q-4', '000120'), ('Q-4', '000121');
INSERT INTO "票据领用记录" ("票据领用记录编号", "领用日期") VALUES
    ('PL-1', '2024-03-12 09:40:00'), ('PL-2', '2025-01-05 10:00:00'), ('PL-3', '2025-04-01 14:00:00'),
    ('PL-4', '2025-06-01 11:00:00');
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "核销日期", "归还日期") VALUES
    ('PL-1', 'Q-22', '2024-10-31', '2024-10-31'), ('PL-2', 'Q-3', '2025-03-01', '2025-03-01'), ('PL-3', 'Q-3', NULL, NULL),
    ('PL-4', 'Q-6', NULL, NULL);
)sql";

// Ties the general window rig to this window and adds helpers that find widgets by object name.
// The helpers act through the widgets and not through the window's own functions, so a renamed
// control breaks them at run time and not at compile time.
struct Rig : DemoWindowRig<StockInWindow> {
    // The extra rows are SQL appended to the company script, so they may refer to the groups and
    // types inserted there, as QueriedBooks does with group 1 and SJ01.
    explicit Rig(const char *post = "CW04", const QString &rows = {})
        : DemoWindowRig(Fixture{QString::fromUtf8(Company) + rows, receiptClerk(post)})
    {
    }
    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    QTreeWidget *tree() { return get<QTreeWidget>("TreeView1"); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    QString text(const char *name) { return edit(name)->text(); }
    bool enabled(const char *name) { return get<QWidget>(name)->isEnabled(); }
    QString caption(const char *button) { return get<QPushButton>(button)->text(); }
    QStringList items(const char *combo) { return itemTexts(get<QComboBox>(combo)); }
    QStringList nodes()
    {
        QStringList out;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            out << tree()->topLevelItem(i)->text(0);
        return out;
    }
    // The blank after the code is part of the match, so a code that is the beginning of a longer
    // one does not find the wrong node. Gives nullptr when the chosen group does not handle the
    // type, which editKeepsTheBooksOwnType relies on.
    QTreeWidgetItem *typeNode(const char *code)
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            if (tree()->topLevelItem(i)->text(0).startsWith(QString::fromUtf8(code) + u' '))
                return tree()->topLevelItem(i);
        return nullptr;
    }
    // A real click on the viewport and not setCurrentItem, so the window reacts as it does to a
    // user. visualItemRect already gives viewport coordinates.
    void clickType(const char *code)
    {
        QTreeWidgetItem *node = typeNode(code);
        // A failed check here leaves only this helper; the test that called it runs on, though it
        // is already marked as failed.
        QVERIFY(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
    }
    // The cell is brought into view first, as the click lands at the centre of its rectangle on
    // the viewport and would miss a cell scrolled out of sight.
    void clickRow(int row, int col = 1)
    {
        grid()->showCell(row, col);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(row, col)).center());
    }
    // Clears the box and then sends one key after another, so the window's key checks and the
    // running calculation of the last number take part. Tests that only need a value in a box use
    // setText instead.
    void type(const char *box, const QString &text)
    {
        edit(box)->clear();
        QTest::keyClicks(edit(box), text);
    }
    // Enters a book of the type with first number and copies, and saves it.
    void saveBook(const char *code, const QString &first, const QString &copies)
    {
        // The type comes first: choosing it fills in the copies and puts Command1 back to 新增, so
        // the next click starts a book and does not cancel one. The last number is not typed;
        // first number 0001 with 3 copies is saved as 0001 - 0003.
        clickType(code);
        click("Command1");
        type("Text3", first);
        type("Text2", copies);
        click("Command2");
    }
    QStringList row(int r) { return grid()->rowTexts(r); }
    QString panel(int i) { return get<WorkStatusBar>("StatusBar2")->panelText(i); }
    // Only finds the filter's check box, it does not tick it. The temporary byte array behind
    // constData() lives until the end of the return expression, long enough for the lookup, so the
    // pointer must not be stored for later use.
    QCheckBox *filterOn(int i) { return get<QCheckBox>(QStringLiteral("Check2(%1)").arg(i).toUtf8().constData()); }
    // Runs the book query of the type with the panel as the test has set it.
    void query(const char *code)
    {
        // The type has to be chosen before the query, because a type choice after one empties the
        // list again. Choosing a type leaves the filters alone, so tests may set them before
        // calling this.
        clickType(code);
        click("Command7");
        click("Command6");
    }
    // The book numbers in column 2 from top to bottom; row 0 is the header and is skipped, so an
    // empty list gives an empty result.
    QStringList listed()
    {
        QStringList out;
        for (int r = 1; r < grid()->rows(); ++r)
            out << grid()->text(r, 2);
        return out;
    }
};

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// First part of an automatic book number: the first book saved in an empty table is this year, a
// dash and 00000001.
QString year()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy"));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data is not a test itself but fills
// the table of rows for the slot of the same name, so the two names must be changed together.
class StockInWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheGridLaidOut();
    void choosesTheOnlyGroup_data();
    void choosesTheOnlyGroup();
    void typeChoicePreparesTheEntry();
    void entryRules();
    void newBookProposesNumbers();
    void theTickLocksOrFreesTheNumber_data();
    void theTickLocksOrFreesTheNumber();
    void newBookNeedsAType();
    void saveAppendsTheBook();
    void saveRefusalMovesTheFocus();
    void rowClickFillsTheFields();
    void newTaxControlBookIsIssuedToItsMachine();
    void editRewritesTheRowAndItsReceipts();
    void editKeepsTheBooksOwnType();
    void editOfABookUsedMeanwhileIsRefused();
    void deleteRenumbersTheRows();
    void deletingTheLastBookEmptiesTheList_data();
    void deletingTheLastBookEmptiesTheList();
    void deleteOfABookIssuedMeanwhileIsRefused();
    void exportOpensTheExportWindow();
    void queryPanelOpensOverTheGrid();
    void queryListsTheBooksAndResetsTheEntry();
    void queryPanelSetsTheFilter_data();
    void queryPanelSetsTheFilter();
    void queryStops_data();
    void queryStops();
    void opensFromTheMainWindowOnTheDemoCompany_data();
    void opensFromTheMainWindowOnTheDemoCompany();
};

void StockInWindowTest::opensWithTheGridLaidOut()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据入库"));
    QCOMPARE(r.window->objectName(), QStringLiteral("frm票据入库"));
    FlexGrid *g = r.grid();
    QCOMPARE(g->rows(), 1);
    QCOMPARE(g->cols(), 18);
    // The captions are compared with their trailing blanks. The last five are empty because those
    // columns carry values for the window and not for the user.
    QCOMPARE(g->rowTexts(0), (QStringList{"序  ", "票据类型                   ", "票据本编号     ", "税控机编号      ",
                                           "份数", "票据号码范围                    ", "入库时间      ", "领用时间      ",
                                           "核销时间      ", "税务注销时间", "查看", "备注          ", "状态       ", "", "",
                                           "", "", ""}));
    // Comparing the two conditions covers both sides at once: columns 0 to 12 must have a width
    // and columns 13 to 17 must have none. saveAppendsTheBook shows what the hidden ones hold,
    // from the first and last number to the type code and the record's ID.
    for (int c = 0; c < 18; ++c) {
        QCOMPARE(g->colWidthTwips(c) == 0, c >= 13);
        if (c < 13)
            QCOMPARE(g->cellAlignment(0, c), int(FlexGrid::CenterCenter));
    }
    // These are the alignments of the columns themselves, which differ from the header cells
    // checked above: copies stand to the right and the remark to the left although both captions
    // are centred.
    QCOMPARE(g->colAlignment(4), int(FlexGrid::RightCenter));
    QCOMPARE(g->colAlignment(10), int(FlexGrid::CenterCenter));
    QCOMPARE(g->colAlignment(12), int(FlexGrid::CenterCenter));
    QCOMPARE(g->colAlignment(11), int(FlexGrid::LeftCenter));
    // The second and fourth values begin with a blank, which is part of the expected text. Panel 5
    // is left out of the comparison.
    QCOMPARE((QStringList{r.panel(1), r.panel(2), r.panel(3), r.panel(4), r.panel(6)}),
             (QStringList{"部门", " 财务部", "岗位", " 票据管理员", today()}));
    QVERIFY(r.get<QCheckBox>("Check1")->isChecked());
    QCOMPARE(r.get<QDateEdit>("dtDate")->date(), QDate::currentDate());
    QVERIFY(!r.get<QWidget>("Picture1")->isVisible());
    // Nothing can be saved or deleted before a book is started or chosen; leaving the window is
    // possible from the start.
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command3"));
    QVERIFY(r.enabled("Command4"));
}

void StockInWindowTest::choosesTheOnlyGroup_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<bool>("chosen");
    // CW04 belongs to both groups in the company rows, but its stock-in flag is 0 in the second,
    // so one group is offered. CW09 has the flag in both, and the membership of CW08 ended on
    // 2024-01-01.
    QTest::newRow("one group") << "CW04" << QStringList{"财务部票据组"} << true;
    QTest::newRow("two groups") << "CW09" << QStringList{"财务部票据组", "江南花园票据组"} << false;
    QTest::newRow("membership ended") << "CW08" << QStringList() << false;
}

// A single permitted group is chosen by the window itself. With two groups or none, nothing is
// chosen, the tree stays empty and the buttons that need a group are off until the user decides.
void StockInWindowTest::choosesTheOnlyGroup()
{
    QFETCH(QString, post);
    QFETCH(bool, chosen);
    Rig r(post.toUtf8().constData());
    QTEST(r.items("Combo4"), "groups");
    QCOMPARE(r.get<QComboBox>("Combo4")->currentIndex(), chosen ? 0 : -1);
    QCOMPARE(r.enabled("Command1"), chosen);
    QCOMPARE(r.enabled("Command9"), chosen);
    QCOMPARE(r.enabled("Command5"), chosen);
    QCOMPARE(r.enabled("Command7"), chosen);
    QCOMPARE(r.nodes().size(), chosen ? 5 : 0);
    // The other rows have no group chosen, so there are no types or machines to look at.
    if (!chosen)
        return;
    const QStringList nodes = r.nodes();
    // Compared as sets because the order of the nodes is not part of the rule; the custom format
    // ZS01 must stand among the ordinary types.
    QCOMPARE(QSet<QString>(nodes.begin(), nodes.end()),
             (QSet<QString>{"FP01 增值税普通发票", "SJ01 物业服务费收据", "FP02 增值税专用发票", "DE05 停车费定额发票",
                            "ZS01 装修押金收据"}));
    // Of six machines three remain: SK002 ended in 2023, SK003 has no start date and SK004 belongs
    // to department 05, which group 1 does not handle. SK005 stays because its end lies in 2999,
    // and SK006 gets a substitute text because its department's name is NULL.
    QCOMPARE(r.items("Combo2"), (QStringList{"[无]", "SK001 江南花园管理处", "SK005 滨江大厦管理处", "SK006 无使用单位"}));
    QCOMPARE(r.get<QComboBox>("Combo2")->currentIndex(), 0);
    // Tax-control types are blue, and the last of them stands selected.
    QTreeWidgetItem *lastTaxControl = nullptr;
    for (int i = 0; i < r.tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = r.tree()->topLevelItem(i);
        const bool taxControl = node->text(0).startsWith(u"FP");
        // Checks both directions: a tax-control node must be blue and any other node must not be.
        QCOMPARE(node->foreground(0).color() == QColor(0, 0, 255), taxControl);
        if (taxControl)
            lastTaxControl = node;
    }
    QCOMPARE(r.tree()->currentItem(), lastTaxControl);
    // Choosing the group again rebuilds the lists without doubles.
    emit r.get<QComboBox>("Combo4")->activated(0);
    // Five nodes and four machine entries, the same as before the second choice; lists that were
    // not cleared first would hold ten and eight.
    QCOMPARE(r.nodes().size(), 5);
    QCOMPARE(r.items("Combo2").size(), 4);
    QVERIFY(r.prompt.shown().isEmpty());
}

// Choosing a type resets part of the entry area. The number, the copies and the range are set
// anew, while the remark stays, and the machine list opens for tax-control types only.
void StockInWindowTest::typeChoicePreparesTheEntry()
{
    Rig r;
    // The remark and the first number are filled in before the click, so that the test can tell
    // what the type choice keeps from what it clears.
    r.edit("Text5")->setText(QStringLiteral("备注留着"));
    r.edit("Text3")->setText(QStringLiteral("0001"));
    r.clickType("SJ01");
    QCOMPARE(r.text("Text1"), QStringLiteral("<保存时自动生成>"));
    QVERIFY(r.edit("Text1")->isReadOnly());
    QCOMPARE(r.text("Text2"), QStringLiteral("50"));
    // The two texts are joined so that one comparison requires both boxes to be empty.
    QCOMPARE(r.text("Text3") + r.text("Text4"), QString());
    QCOMPARE(r.text("Text5"), QStringLiteral("备注留着"));
    QVERIFY(!r.enabled("Combo2"));
    QCOMPARE(r.get<QComboBox>("Combo2")->currentText(), QStringLiteral("[无]"));
    QCOMPARE(r.caption("Command1"), QStringLiteral("新增"));
    // A tax-control type opens the machine list, which keeps its choice.
    r.clickType("FP02");
    QVERIFY(r.enabled("Combo2"));
    // Index 2 is SK005. Going from one tax-control type to another must not throw this choice
    // away.
    r.get<QComboBox>("Combo2")->setCurrentIndex(2);
    r.clickType("FP01");
    QCOMPARE(r.get<QComboBox>("Combo2")->currentIndex(), 2);
    QCOMPARE(r.text("Text2"), QStringLiteral("25"));
    // A type without copies per book, with the tick off.
    r.get<QCheckBox>("Check1")->setChecked(false);
    r.clickType("FP02");
    // FP02 has NULL as its copies per book, which is shown as 0 and not as an empty box.
    QCOMPARE(r.text("Text2"), QStringLiteral("0"));
    // With the tick off the user gives the number, so the box is empty and open instead of showing
    // the locked placeholder.
    QCOMPARE(r.text("Text1"), QString());
    QVERIFY(!r.edit("Text1")->isReadOnly());
}

void StockInWindowTest::entryRules()
{
    Rig r;
    r.clickType("SJ01");
    r.edit("Text3")->setFocus();
    // The letter is refused by itself with one prompt, and the digits before and after it get in,
    // leaving 001.
    QTest::keyClicks(r.edit("Text3"), QStringLiteral("00a1"));
    QCOMPARE(r.text("Text3"), QStringLiteral("001"));
    QCOMPARE(r.prompt.texts(), QStringList{"只能输入数字"});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::title());
    // Copies 50 from the type: the last number follows the first, as wide.
    r.type("Text3", QStringLiteral("000101"));
    // The last number is first plus copies minus 1, padded to the width of the first: 101 + 50 - 1
    // = 150, written with six digits.
    QCOMPARE(r.text("Text4"), QStringLiteral("000150"));
    r.type("Text2", QStringLiteral("2"));
    r.type("Text3", QStringLiteral("0099"));
    // Here 99 + 2 - 1 = 100. Entered as 0099 it becomes 0100, entered as 99 it grows to three
    // digits, so the width is a minimum and never cuts the number.
    QCOMPARE(r.text("Text4"), QStringLiteral("0100"));
    r.type("Text3", QStringLiteral("99"));
    QCOMPARE(r.text("Text4"), QStringLiteral("100"));
    r.edit("Text3")->clear();
    // Emptying the first number does not recalculate; the last number keeps its old value.
    QCOMPARE(r.text("Text4"), QStringLiteral("100"));
    // Pasted letters do not get in.
    r.edit("Text4")->clear();
    // insert() goes through the box's validation as one piece, like pasted text. The digits 12 are
    // not rescued from it: the whole text is turned away.
    r.edit("Text4")->insert(QStringLiteral("12x"));
    QCOMPARE(r.text("Text4"), QString());
    // Enter moves on: first number, last number, date.
    r.edit("Text3")->setFocus();
    QTest::keyClick(r.edit("Text3"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), r.edit("Text4"));
    // Return and the keypad's Enter are different key codes in Qt, so one step uses each of them.
    QTest::keyClick(r.edit("Text4"), Qt::Key_Enter);
    // The focus may be reported for the date box itself or for a child widget inside it, and both
    // count as having arrived there.
    QVERIFY(r.get<QDateEdit>("dtDate")->isAncestorOf(QApplication::focusWidget())
            || QApplication::focusWidget() == r.get<QDateEdit>("dtDate"));
    // Still the one prompt from the typed letter, so neither the refused insertion nor the moves
    // with Enter raised another.
    QCOMPARE(r.prompt.texts().size(), 1);
}

// Starts with one stored book whose serial is 124. The test covers both proposals of a new book:
// the first receipt number, taken from the last number left in the entry area, and the book
// number, taken from the highest serial when the tick is off.
void StockInWindowTest::newBookProposesNumbers()
{
    Rig r("CW04", QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"流水号\", \"管理人ID\", \"票据类型编号\","
                                 " \"起始编号\", \"终止编号\", \"入库时间\", \"状态\") VALUES"
                                 " ('2019-00000124', 124, 1, 'SJ01', '1', '2', '2019-01-01', '在库')"));
    r.clickType("DE05");
    // This last number is what the next book continues from: 150 + 1 = 151. The proposal is
    // written with eight digits even though the number here has four.
    r.edit("Text4")->setText(QStringLiteral("0150"));
    r.edit("Text5")->setText(QStringLiteral("x"));
    r.click("Command1");
    QCOMPARE(r.caption("Command1"), QStringLiteral("取消新增"));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(!r.enabled("Command3"));
    QCOMPARE(r.text("Text1"), QStringLiteral("<保存时自动生成>"));
    QCOMPARE(r.text("Text2"), QStringLiteral("100"));
    QCOMPARE(r.text("Text3"), QStringLiteral("00000151"));
    // The old last number and the remark are cleared once the first number has been derived, so
    // they do not slip into the new book.
    QCOMPARE(r.text("Text4") + r.text("Text5"), QString());
    QCOMPARE(QApplication::focusWidget(), r.edit("Text2")); // the machine list is off
    // Cancel, then the same with the tick off: the next serial, without a year.
    r.click("Command1");
    QCOMPARE(r.caption("Command1"), QStringLiteral("新增"));
    QVERIFY(!r.enabled("Command2"));
    r.get<QCheckBox>("Check1")->setChecked(false);
    r.click("Command1");
    // The stored book gives 124 + 1 = 125 although it is of another type and an earlier year, so
    // in this case the serial runs across both.
    QCOMPARE(r.text("Text1"), QStringLiteral("00000125"));
    QVERIFY(!r.edit("Text1")->isReadOnly());
    // The proposal is selected as a whole, so that typing replaces it. Focus goes here because the
    // box is open; with the tick on it went to the copies.
    QCOMPARE(r.edit("Text1")->selectedText(), QStringLiteral("00000125"));
    QCOMPARE(QApplication::focusWidget(), r.edit("Text1"));
    // Cancelling and starting again finds the last number empty, so the proposal begins at 1.
    QCOMPARE(r.text("Text3"), QStringLiteral("00000001"));
    QVERIFY(r.prompt.shown().isEmpty());
}

void StockInWindowTest::theTickLocksOrFreesTheNumber_data()
{
    // 自动生成编号 unticked and ticked again: where the box shows the placeholder it
    // frees the box for a typed number and locks it again; a chosen book's number stays.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("unticked"); // the box's text after unticking
    QTest::addColumn<bool>("locked");      // after unticking
    QTest::addColumn<QString>("ticked");   // after ticking again
    const QString placeholder = QStringLiteral("<保存时自动生成>");
    QTest::newRow("type chosen") << "type" << "" << false << placeholder;
    QTest::newRow("new book") << "new" << "" << false << placeholder;
    // The saved book is the first in an empty table, so its number ends in 00000001. It is neither
    // cleared nor unlocked, since it is the stored number of an existing book.
    const QString stored = year() + QStringLiteral("-00000001");
    QTest::newRow("book chosen in the list") << "row" << stored << true << stored;
}

void StockInWindowTest::theTickLocksOrFreesTheNumber()
{
    QFETCH(QString, state);
    QFETCH(QString, unticked);
    QFETCH(bool, locked);
    QFETCH(QString, ticked);
    Rig r;
    r.clickType("SJ01");
    if (state == u"new") {
        // Three starting points are built here: a type alone, a book being entered, and a saved
        // book chosen in the grid. The type choice above is enough for the first.
        r.click("Command1");
    } else if (state == u"row") {
        r.saveBook("SJ01", QStringLiteral("0100"), QStringLiteral("5"));
        r.clickRow(1);
    }
    auto *tick = r.get<QCheckBox>("Check1");
    // click() and not setChecked(), so that the box also sends the signal of a user's click. The
    // tick is on when the window opens, so the first click takes it off.
    tick->click();
    QVERIFY(!tick->isChecked());
    QTEST(r.text("Text1"), "unticked");
    QCOMPARE(r.edit("Text1")->isReadOnly(), locked);
    tick->click();
    QTEST(r.text("Text1"), "ticked");
    QVERIFY(r.edit("Text1")->isReadOnly());
}

// Uses the post with two groups, because the second group handles one ordinary receipt and no
// tax-control type, which leaves the tree without a selected node.
void StockInWindowTest::newBookNeedsAType()
{
    Rig r("CW09");
    // Changing the index from code does not make Qt send activated, which is meant for a user's
    // choice, so the signal is sent by hand in the next step.
    r.get<QComboBox>("Combo4")->setCurrentIndex(1);
    emit r.get<QComboBox>("Combo4")->activated(1); // only a receipt, so nothing stands selected
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择票据类型！"});
    // This prompt has the file name as its title and an information icon, whereas the prompts of
    // the entry checks have the program title and no icon.
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    // The window is in new mode all the same, and the save refuses for the type.
    QCOMPARE(r.caption("Command1"), QStringLiteral("取消新增"));
    QVERIFY(r.enabled("Command2"));
    // Both ends of the range are given, so the missing type is what the save has to refuse for.
    r.edit("Text3")->setText(QStringLiteral("1"));
    r.edit("Text4")->setText(QStringLiteral("2"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("请选择票据类型！"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\"")).toInt(), 0);
}

void StockInWindowTest::saveAppendsTheBook()
{
    Rig r;
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    QVERIFY(r.prompt.shown().isEmpty());
    QCOMPARE(r.grid()->rows(), 2);
    const QString number = year() + QStringLiteral("-00000001");
    const QString id = r.scalar(QStringLiteral("SELECT \"ID\" FROM \"票据入库单\"")).toString();
    // Covers all 18 columns. After the visible ones come a flag, the first and last number, the
    // type code and the ID of the record. The ID is read back from the table because the database
    // assigns it.
    QCOMPARE(r.row(1), (QStringList{"1", "物业服务费收据", number, "", "3", "0001 - 0003", today(), "", "", "", "…", "",
                                     "在库", "False", "0001", "0003", "SJ01", id}));
    QCOMPARE(r.text("Text1"), number);
    // The progress text stays in the panel after the save is done; a click on the row replaces it
    // with the status of the book.
    QCOMPARE(r.panel(1), QStringLiteral("正在生成票据..."));
    QCOMPARE(r.caption("Command1"), QStringLiteral("新增"));
    QVERIFY(r.enabled("Command1"));
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(r.enabled("Command3"));
    QCOMPARE(r.grid()->row(), 1);
    // After a save the selection reaches across the hidden columns to the last one, unlike after a
    // click on a row, where it ends at column 12.
    QVERIFY(r.grid()->isSelected(1, 17));
    // The save also writes one receipt for each copy, three here, under the number of the book.
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"入库单编号\" = ?"), {number}).toInt(), 3);
    QVERIFY(!QApplication::overrideCursor());
    // The next book proposes the number after the last one entered, and the type's
    // copies per book again.
    r.click("Command1");
    // The last number 0003 is still in the entry area, so 3 + 1 = 4 is proposed with eight digits.
    // The copies come from the type again and not from the 3 typed before.
    QCOMPARE(r.text("Text3"), QStringLiteral("00000004"));
    QCOMPARE(r.text("Text2"), QStringLiteral("50"));
    r.type("Text3", QStringLiteral("0004"));
    r.click("Command2");
    QCOMPARE(r.grid()->rows(), 3);
    // The first number was typed over with four digits and the range follows that width: 4 + 50 -
    // 1 = 53.
    QCOMPARE(r.row(2).mid(0, 6), (QStringList{"2", "物业服务费收据", year() + "-00000002", "", "50", "0004 - 0053"}));
}

// A tax-control book cannot be saved while the machine list stands at 无. The refusal puts the
// focus on that list and keeps the entry, so choosing a machine and saving again is enough.
void StockInWindowTest::saveRefusalMovesTheFocus()
{
    Rig r;
    r.clickType("FP01");
    r.click("Command1");
    r.type("Text3", QStringLiteral("1"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择对应的税控机"});
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::title());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QCOMPARE(QApplication::focusWidget(), r.get<QComboBox>("Combo2"));
    // With a machine chosen the book is bound to it, and stays in stock on No.
    r.get<QComboBox>("Combo2")->setCurrentIndex(1);
    // With a machine chosen the save asks whether to issue the book at once, and the answer has to
    // be waiting before the click.
    r.prompt.answerQuestion(false);
    r.click("Command2");
    QCOMPARE(r.row(1)[3], QStringLiteral("SK001"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"税控\" FROM \"票据入库单\"")).toInt(), 1);
}

// Answering yes to the question after the save issues the book in the same step. The test follows
// this into the issue record, its list line and the status of the book.
void StockInWindowTest::newTaxControlBookIsIssuedToItsMachine()
{
    Rig r;
    r.clickType("FP01");
    r.click("Command1");
    r.get<QComboBox>("Combo2")->setCurrentIndex(1);
    r.type("Text3", QStringLiteral("03126001"));
    // A fixed date instead of today's, so the check at the end can tell that the issue takes the
    // date entered and not the current one.
    r.get<QDateEdit>("dtDate")->setDate(QDate(2026, 11, 2));
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), (QStringList{"税控发票是否要立即做领用处理", "直接领用处理完成"}));
    for (const ScriptedPrompt::Shown &shown : r.prompt.shown()) {
        QCOMPARE(shown.title, AppInfo::title());
        QCOMPARE(shown.icon, Prompt::Icon::None);
    }
    QCOMPARE(r.row(1).at(12), QStringLiteral("领用"));
    QVERIFY(!r.enabled("Command3")); // an issued book is not deleted
    // The inner joins give a row only if the issue record, its list line and the book refer to
    // each other correctly; a broken link shows up as an empty result.
    QSqlQuery q = r.session.db().exec(QStringLiteral(
        "SELECT l.\"领用部门代号\", l.\"领用人代号\", l.\"管理人ID\", i.\"入库单编号\", i.\"领用份数\", i.\"起始编号\","
        " b.\"状态\", l.\"领用日期\" FROM \"票据领用记录\" l"
        " JOIN \"票据领用清单\" i ON i.\"领用记录编号\" = l.\"票据领用记录编号\""
        " JOIN \"票据入库单\" b ON b.\"入库单编号\" = i.\"入库单编号\""));
    QVERIFY(q.next());
    // Department 02 is the one that uses machine SK001 and group 1 is the chosen group. The
    // receiver is a fixed text in place of a person, and all 25 copies are issued from the first
    // number on.
    QCOMPARE((QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString()}),
             (QStringList{"02", "电脑自动", "1", year() + "-00000001", "25", "03126001", "领用"}));
    // The stored value is turned into a date by the dialect of the connection, so the check does
    // not depend on how the database hands the value over.
    QCOMPARE(r.session.db().dialect().storedDate(q.value(7)), QDate(2026, 11, 2));
}

// Saves a tax-control book and an ordinary one and goes from row to row. Each click has to bring
// back the type, the machine, the copies, the range and the remark of that book, whatever was left
// in the entry area.
void StockInWindowTest::rowClickFillsTheFields()
{
    Rig r;
    r.clickType("FP01");
    r.click("Command1");
    r.get<QComboBox>("Combo2")->setCurrentIndex(2);
    r.type("Text3", QStringLiteral("0001"));
    r.edit("Text5")->setText(QStringLiteral("第一批"));
    r.prompt.answerQuestion(false);
    r.click("Command2");
    r.saveBook("SJ01", QStringLiteral("0100"), QStringLiteral("5"));
    // The machine list is moved away from SK005 first, so that finding it there after the click
    // proves the row has set it.
    r.get<QComboBox>("Combo2")->setCurrentIndex(0);
    r.clickRow(1);
    QCOMPARE(r.text("Text1"), year() + QStringLiteral("-00000001"));
    QVERIFY(r.edit("Text1")->isReadOnly());
    QCOMPARE(r.tree()->currentItem(), r.typeNode("FP01"));
    QCOMPARE(r.get<QComboBox>("Combo2")->currentText(), QStringLiteral("SK005 滨江大厦管理处"));
    // The last number 0025 comes from 1 + 25 - 1, with the copies of the type FP01.
    QCOMPARE((QStringList{r.text("Text2"), r.text("Text3"), r.text("Text4"), r.text("Text5")}),
             (QStringList{"25", "0001", "0025", "第一批"}));
    QCOMPARE(r.panel(1), QStringLiteral("在库"));
    QCOMPARE(r.caption("Command1"), QStringLiteral("新增"));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command3"));
    // The selection covers the visible columns and stops before the first hidden one.
    QVERIFY(r.grid()->isSelected(1, 12));
    QVERIFY(!r.grid()->isSelected(1, 13));
    // An ordinary book shows no machine.
    r.clickRow(2);
    QCOMPARE(r.tree()->currentItem(), r.typeNode("SJ01"));
    QCOMPARE(r.get<QComboBox>("Combo2")->currentText(), QStringLiteral("[无]"));
    QCOMPARE(r.text("Text4"), QStringLiteral("0104"));
}

// The first book ends at 0050 and the second starts at 0101, so the first can grow to 0060 without
// reaching its neighbour.
void StockInWindowTest::editRewritesTheRowAndItsReceipts()
{
    Rig r;
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("50"));
    r.saveBook("SJ01", QStringLiteral("0101"), QStringLiteral("50"));
    r.clickRow(1);
    r.type("Text2", QStringLiteral("60"));
    r.edit("Text5")->setText(QStringLiteral("改为60份"));
    r.click("Command2");
    // If a prompt did come up, its text is printed with the failure, which tells why the save was
    // refused.
    QVERIFY2(r.prompt.shown().isEmpty(), qPrintable(r.prompt.texts().join(u'\n')));
    QCOMPARE(r.row(1).mid(0, 6), (QStringList{"1", "物业服务费收据", year() + "-00000001", "", "60", "0001 - 0060"}));
    QCOMPARE(r.row(1)[11], QStringLiteral("改为60份"));
    // The hidden last number has to follow the edit as well as the visible range in column 5.
    QCOMPARE(r.row(1)[15], QStringLiteral("0060"));
    QCOMPARE(r.grid()->rows(), 3);
    const QString number = year() + QStringLiteral("-00000001");
    // The receipts must match the new size: 60 in all, not the old 50 and not both sets together.
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"入库单编号\" = ?"), {number}).toInt(), 60);
    // Still in edit mode on the same row.
    QVERIFY(r.enabled("Command2"));
    QCOMPARE(r.grid()->row(), 1);
}

// An edit takes the type from the row of the book and not from the tree. The two differ here
// because the type is taken away from the group after the book was saved.
void StockInWindowTest::editKeepsTheBooksOwnType()
{
    Rig r;
    r.saveBook("DE05", QStringLiteral("0001"), QStringLiteral("2"));
    // The group no longer handles the type: the tree loses it and keeps a tax-control
    // type selected, which the edit must not take.
    r.session.db().exec(QStringLiteral("DELETE FROM \"票据管理人票据类型\" WHERE \"票据类型代号\" = 'DE05'"));
    emit r.get<QComboBox>("Combo4")->activated(0);
    QVERIFY(!r.typeNode("DE05"));
    r.clickRow(1);
    QVERIFY(r.tree()->currentItem()->text(0).startsWith(u"FP"));
    r.type("Text2", QStringLiteral("3"));
    r.click("Command2");
    QVERIFY2(r.prompt.shown().isEmpty(), qPrintable(r.prompt.texts().join(u'\n')));
    QCOMPARE(r.row(1)[16], QStringLiteral("DE05"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"票据类型编号\" FROM \"票据入库单\"")).toString(), QStringLiteral("DE05"));
    // The amount of 5 on each receipt is the face value of DE05, so the three receipts were
    // written for the right type, too.
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"金额\" = 5")).toInt(), 3);
}

void StockInWindowTest::editOfABookUsedMeanwhileIsRefused()
{
    Rig r;
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    r.clickRow(1);
    // The change is made behind the window's back, after the row was loaded. The refusal therefore
    // has to come from a fresh look at the table during the save and not from what the grid shows.
    r.session.db().exec(QStringLiteral("UPDATE \"票据入库单\" SET \"使用\" = 1"));
    r.type("Text2", QStringLiteral("4"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"票据本" + year() + "-00000001已经领用或者已经使用，不能修改"});
    // A refused edit leaves the row as it was and the three receipts in place; nothing is half
    // rewritten.
    QCOMPARE(r.row(1)[5], QStringLiteral("0001 - 0003"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\"")).toInt(), 3);
    // The wait cursor has to be taken back on the refusing path as well as after a successful
    // save.
    QVERIFY(!QApplication::overrideCursor());
}

void StockInWindowTest::deleteRenumbersTheRows()
{
    Rig r;
    // Three books of three receipts each, nine in all. The middle one is deleted, so one row above
    // must keep its place and one below must move up.
    for (const char *first : {"0001", "0004", "0007"})
        r.saveBook("SJ01", QString::fromUtf8(first), QStringLiteral("3"));
    const QString second = year() + QStringLiteral("-00000002");
    r.clickRow(2);
    r.prompt.answerQuestion(true);
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"确认是否要删除" + second + "票据本?"});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.grid()->rows(), 3);
    // The two row numbers joined together: 1 and 2, without the gap that the deleted row would
    // leave.
    QCOMPARE(r.row(1)[0] + r.row(2)[0], QStringLiteral("12"));
    QCOMPARE(r.row(2)[2], year() + QStringLiteral("-00000003"));
    // The book now in that row fills the fields.
    QCOMPARE(r.text("Text1"), year() + QStringLiteral("-00000003"));
    QCOMPARE(r.text("Text3"), QStringLiteral("0007"));
    QVERIFY(r.enabled("Command3"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {second}).toInt(), 0);
    // Nine receipts less the three of the deleted book.
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\"")).toInt(), 6);
    // No keeps the book.
    r.prompt.answerQuestion(false);
    r.click("Command3");
    // The rows are the same three as before, header included, because the answer was no.
    QCOMPARE(r.grid()->rows(), 3);
}

void StockInWindowTest::deletingTheLastBookEmptiesTheList_data()
{
    QTest::addColumn<bool>("queried");
    QTest::newRow("the book just saved") << false;
    // 批量生成 stays off as the query left it.
    QTest::newRow("the book a query listed") << true;
}

void StockInWindowTest::deletingTheLastBookEmptiesTheList()
{
    QFETCH(bool, queried);
    // Both cases run on the same stored books. The list does not show them until a query is made,
    // so after a save it holds just the saved book, and the query for SJ09 finds just Q-9.
    Rig r("CW04", QString::fromUtf8(QueriedBooks));
    if (queried) {
        r.query("SJ09");
        r.clickRow(1);
    } else {
        r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    }
    // The number is read before the deletion, as the boxes cannot be relied on for it once the
    // book is gone.
    const QString book = r.text("Text1");
    r.prompt.answerQuestion(true);
    r.click("Command3");
    QCOMPARE(r.grid()->rows(), 1);
    // The caption is that of a book being entered, but the button is off, so nothing can be
    // started or cancelled from here until a type is chosen.
    QCOMPARE(r.caption("Command1"), QStringLiteral("取消新增"));
    QVERIFY(!r.enabled("Command1"));
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command3"));
    QCOMPARE(r.enabled("Command5"), !queried);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {book}).toInt(), 0);
    // The saved book had three receipts to lose; Q-9 has none from the start.
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"入库单编号\" = ?"), {book}).toInt(), 0);
    // A type choice is the way out of the empty state in both cases, also for the button the query
    // had switched off.
    r.clickType("DE05");
    QCOMPARE(r.caption("Command1"), QStringLiteral("新增"));
    QVERIFY(r.enabled("Command1"));
    QVERIFY(r.enabled("Command5"));
}

void StockInWindowTest::deleteOfABookIssuedMeanwhileIsRefused()
{
    Rig r;
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    // The status changes in the table while the grid still shows the book in stock, so the delete
    // button is on and the check has to read the table.
    r.session.db().exec(QStringLiteral("UPDATE \"票据入库单\" SET \"状态\" = '领用'"));
    r.prompt.answerQuestion(true);
    r.click("Command3");
    // The question comes first and the status is checked after the yes, which is why both texts
    // are expected in this order.
    QCOMPARE(r.prompt.texts(), (QStringList{"确认是否要删除" + year() + "-00000001票据本?", "已经或者已经使用，不能删除"}));
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Warning);
    QCOMPARE(r.grid()->rows(), 2);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\"")).toInt(), 3);
}

// The export window is shared and outlives a single export, so the test checks that opening it
// from here sets the title boxes and drops a subtitle left from before.
void StockInWindowTest::exportOpensTheExportWindow()
{
    Rig r;
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    ExportWindow::instance(r.session).setSubtitle(QStringLiteral("上次的副标题"));
    r.click("Command9");
    ExportWindow &w = ExportWindow::instance(r.session);
    // The guarded pointer turns null if the window is destroyed in the meantime, and deleting null
    // does nothing. The deletion at the end keeps the shared window from reaching other tests.
    QPointer<ExportWindow> guard(&w);
    QVERIFY(w.isVisible());
    QCOMPARE(w.subtitle(), QString());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("票据清单"));
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("票据清单"));
    FlexGrid *chooser = byName<FlexGrid>(&w, QStringLiteral("Grid1"));
    // The column chooser offers all 18 columns of the grid, the hidden ones included.
    QCOMPARE(chooser->cols(), 18);
    QCOMPARE(chooser->text(0, 2), QStringLiteral("票据本编号     "));
    delete guard.data();
}

void StockInWindowTest::queryPanelOpensOverTheGrid()
{
    Rig r;
    auto *panel = r.get<QWidget>("Picture1");
    // A tax-control type already stands selected when the window opens, yet the label names none:
    // it is filled by the user's choice of a type.
    QCOMPARE(r.get<QLabel>("Label1(16)")->text(), QStringLiteral("查询票据类型："));
    r.clickType("SJ01");
    QCOMPARE(r.get<QLabel>("Label1(16)")->text(), QStringLiteral("查询票据类型：SJ01 物业服务费收据"));
    r.click("Command7");
    QVERIFY(panel->isVisible());
    const QRect grid = r.grid()->geometry();
    // Across, the panel is centred on the grid, but down it is centred on the whole window. Both
    // use whole-number division, so the test has to round in the same way.
    QCOMPARE(panel->x(), grid.left() + (grid.width() - panel->width()) / 2);
    QCOMPARE(panel->y(), (r.window->height() - panel->height()) / 2);
    QCOMPARE(r.get<QGroupBox>("Frame2")->title(), QStringLiteral("票据查询条件"));
    QCOMPARE(r.get<QGroupBox>("Frame3")->title(), QStringLiteral("排序"));
    // As the window opens: nothing ticked, today's dates, no status or machine chosen,
    // the book number order.
    QStringList switches;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!r.filterOn(i)->isChecked());
        switches << r.filterOn(i)->text();
    }
    QCOMPARE(switches, (QStringList{"按入库时间", "按税控机", "按票据号码范围", "按票据号码", "按票据本状态"}));
    QCOMPARE(r.get<QDateEdit>("DTPicker1")->date(), QDate::currentDate());
    QCOMPARE(r.get<QDateEdit>("DTPicker2")->date(), QDate::currentDate());
    QCOMPARE(r.items("Combo3"), (QStringList{"在库", "领用", "核销", "税务注销"}));
    // No status is preselected, and no machine below. The machine list of the panel also lacks the
    // entry for none that the entry area has.
    QCOMPARE(r.get<QComboBox>("Combo3")->currentIndex(), -1);
    QCOMPARE(r.items("Combo1"), (QStringList{"SK001 江南花园管理处", "SK005 滨江大厦管理处", "SK006 无使用单位"}));
    QCOMPARE(r.get<QComboBox>("Combo1")->currentIndex(), -1);
    QStringList orders;
    for (int i = 0; i < 4; ++i)
        orders << r.get<QRadioButton>(QStringLiteral("Option1(%1)").arg(i).toUtf8().constData())->text();
    QCOMPARE(orders, (QStringList{"按票据本编号", "按入库时间", "按领用时间", "按核销时间"}));
    QVERIFY(r.get<QRadioButton>("Option1(0)")->isChecked());
    r.click("Command8");
    QVERIFY(!panel->isVisible());
    // Closing the panel with Command8 runs no query, so the grid still has its header only.
    QCOMPARE(r.grid()->rows(), 1);
}

void StockInWindowTest::queryListsTheBooksAndResetsTheEntry()
{
    Rig r("CW04", QString::fromUtf8(QueriedBooks));
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    // A half-entered book with a remark and a machine is left standing, so the test can see the
    // query throw it away.
    r.click("Command1");
    r.edit("Text5")->setText(QStringLiteral("没存的备注"));
    r.get<QComboBox>("Combo2")->setCurrentIndex(1);
    // The panel buttons are clicked directly and not through query(), as its type click would
    // reset part of the entry area first.
    r.click("Command7");
    r.click("Command6");
    QVERIFY(!r.get<QWidget>("Picture1")->isVisible());
    QVERIFY(r.prompt.shown().isEmpty());
    const QString saved = year() + QStringLiteral("-00000001");
    // The order is not that of plain text, in which Q-22 would come before Q-3. The number saved
    // with the year comes last.
    QCOMPARE(r.listed(), (QStringList{"Q-1", "Q-3", "Q-6", "Q-22", saved}));
    const QString id = r.scalar(QStringLiteral("SELECT \"ID\" FROM \"票据入库单\" WHERE \"入库单编号\" = 'Q-22'")).toString();
    // The stock-in time of 15:30 is left off the date. The status shows the tax cancellation,
    // since the book has a date for it, although the table itself holds 核销.
    QCOMPARE(r.row(4), (QStringList{"4", "物业服务费收据", "Q-22", "", "50", "000151 - 000200", "2024-03-05", "2024-03-12",
                                     "2024-10-31", "2024-12-20", "…", "", "税务注销", "False", "000151", "000200", "SJ01",
                                     id}));
    // Q-3 has two issue lines. The later one counts, and its write-off date is empty; the date of
    // the first line must not be shown beside it.
    QCOMPARE(r.row(2).mid(7, 2), (QStringList{"2025-04-01", ""})); // issued again, not written off yet
    QCOMPARE(r.row(1)[11], QStringLiteral("一号"));
    // The last of the five listed books is the current row.
    QCOMPARE(r.grid()->row(), 5);
    // The entry area is emptied, and only a type choice brings 新增 back.
    for (const char *box : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        QCOMPARE(r.text(box), QString());
    QCOMPARE(r.get<QComboBox>("Combo2")->currentIndex(), -1);
    for (const char *button : {"Command1", "Command2", "Command3", "Command5"})
        QVERIFY(!r.enabled(button));
    QVERIFY(r.enabled("Command7"));
    QVERIFY(r.enabled("Command9"));
    QVERIFY(!QApplication::overrideCursor());
    // A listed book is edited and deleted by the row's rule, and 新增 and 批量生成 stay off.
    r.clickRow(1);
    QCOMPARE(r.text("Text1"), QStringLiteral("Q-1"));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command3"));
    QVERIFY(!r.enabled("Command1"));
    QVERIFY(!r.enabled("Command5"));
    // Q-3 is issued, so it cannot be deleted, while Q-1 in the row above is in stock and can be.
    r.clickRow(2);
    QVERIFY(!r.enabled("Command3"));
    // The filters stay as they were, and the name of a type is shown whole.
    r.filterOn(2)->setChecked(true);
    // Q-9 runs from 1 to 50 and fits this range. The filter is set before the next type is chosen
    // and has to survive that choice.
    r.edit("Text6")->setText(QStringLiteral("1"));
    r.edit("Text7")->setText(QStringLiteral("50"));
    r.query("SJ09");
    QCOMPARE(r.listed(), QStringList{"Q-9"});
    // The node reads as code, blank and name, and this name has a blank of its own. Cutting at
    // each blank would leave only the first half of it.
    QCOMPARE(r.row(1)[1], QStringLiteral("车位 租金收据"));
    QVERIFY(r.filterOn(2)->isChecked());
    QCOMPARE(r.text("Text6"), QStringLiteral("1"));
    // A type choice after a query starts an empty list.
    r.clickType("SJ01");
    // This differs from the state after a save, where choosing a type for the next book keeps the
    // rows already listed.
    QCOMPARE(r.grid()->rows(), 1);
    QVERIFY(r.enabled("Command1"));
    QVERIFY(r.enabled("Command5"));
}

void StockInWindowTest::queryPanelSetsTheFilter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("filter"); // the Check2 ticked, -1 for none
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("books");
    QTest::newRow("no filter") << "SJ01" << -1 << QStringList() << 0 << QStringList{"Q-1", "Q-3", "Q-6", "Q-22"};
    // Both bounds are the same day and Q-22 came in at 15:30, so the end date has to include the
    // whole of that day.
    QTest::newRow("stock-in days") << "SJ01" << 0 << QStringList{"2024-03-05", "2024-03-05"} << 0
                                   << QStringList{"Q-22"};
    QTest::newRow("machine") << "FP01" << 1 << QStringList{"SK005 滨江大厦管理处"} << 0 << QStringList{"Q-5"};
    // Q-22 starts at 000151, just past the upper bound, and is left out.
    QTest::newRow("numbers") << "SJ01" << 2 << QStringList{"000101", "000150"} << 0 << QStringList{"Q-1"};
    // The receipt number is looked up in the receipts themselves and across types: Q-4 is an
    // invoice book and is found although SJ01 is chosen.
    QTest::newRow("receipt number, any type") << "SJ01" << 3 << QStringList{"000120"} << 0
                                              << QStringList{"Q-1", "Q-4"};
    // Q-22 is stored as 核销 and found by its tax cancellation date.
    QTest::newRow("status") << "SJ01" << 4 << QStringList{"税务注销"} << 0 << QStringList{"Q-22"};
    QTest::newRow("by stock-in date") << "SJ01" << -1 << QStringList() << 1
                                      << QStringList{"Q-6", "Q-1", "Q-22", "Q-3"};
    // A book without an issue date comes first. Q-3 is placed by its later issue of 2025-04-01 and
    // so stands before Q-6 from June.
    QTest::newRow("by issue date") << "SJ01" << -1 << QStringList() << 2 << QStringList{"Q-1", "Q-22", "Q-3", "Q-6"};
    // The three books without a write-off date come first, here in the order of their stock-in.
    // Q-3 is among them, because its latest issue has not been written off.
    QTest::newRow("by write-off date") << "SJ01" << -1 << QStringList() << 3
                                       << QStringList{"Q-6", "Q-1", "Q-3", "Q-22"};
}

void StockInWindowTest::queryPanelSetsTheFilter()
{
    QFETCH(QString, type);
    QFETCH(int, filter);
    QFETCH(QStringList, values);
    QFETCH(int, order);
    Rig r("CW04", QString::fromUtf8(QueriedBooks));
    if (filter >= 0)
        r.filterOn(filter)->setChecked(true);
    // Each filter has its own input boxes, and values holds what goes into them in that order. The
    // rows with -1 match no case and leave the panel as it opened.
    switch (filter) {
    case 0:
        r.get<QDateEdit>("DTPicker1")->setDate(QDate::fromString(values[0], Qt::ISODate));
        r.get<QDateEdit>("DTPicker2")->setDate(QDate::fromString(values[1], Qt::ISODate));
        break;
    case 1:
        // The machine is chosen by its full text. In a list that cannot be edited, setCurrentText
        // changes nothing when no entry matches.
        r.get<QComboBox>("Combo1")->setCurrentText(values[0]);
        break;
    case 2:
        r.edit("Text6")->setText(values[0]);
        r.edit("Text7")->setText(values[1]);
        break;
    case 3:
        r.edit("Text8")->setText(values[0]);
        break;
    case 4:
        r.get<QComboBox>("Combo3")->setCurrentText(values[0]);
        break;
    }
    r.get<QRadioButton>(QStringLiteral("Option1(%1)").arg(order).toUtf8().constData())->setChecked(true);
    r.query(type.toUtf8().constData());
    QVERIFY(r.prompt.shown().isEmpty());
    // Compares with the column named books of the current row, and the order counts as well as the
    // content.
    QTEST(r.listed(), "books");
    // The rows are numbered from 1 without gaps.
    for (int row = 1; row < r.grid()->rows(); ++row)
        QCOMPARE(r.grid()->text(row, 0), QString::number(row));
}

void StockInWindowTest::queryStops_data()
{
    QTest::addColumn<int>("filter"); // the Check2 ticked without its value; -1: no type selected
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no type") << -1 << QStringList{"请选择票据类型！"};
    QTest::newRow("no receipt number") << 3 << QStringList{"请输入查询的票据编号"};
    // A ticked machine filter without a machine stops the query without a word, unlike the missing
    // receipt number.
    QTest::newRow("no machine") << 1 << QStringList();
}

void StockInWindowTest::queryStops()
{
    QFETCH(int, filter);
    Rig r("CW04", QString::fromUtf8(QueriedBooks));
    r.saveBook("SJ01", QStringLiteral("0001"), QStringLiteral("3"));
    // The row is kept as it was before the attempt, so that a stopped query can be shown to have
    // left it alone.
    const QStringList before = r.row(1);
    // Either the type is taken away or one filter is ticked with its value left empty. Setting the
    // current item to null undoes the choice that saveBook made.
    if (filter < 0)
        r.tree()->setCurrentItem(nullptr);
    else
        r.filterOn(filter)->setChecked(true);
    r.click("Command7");
    r.click("Command6");
    QTEST(r.prompt.texts(), "messages");
    for (const ScriptedPrompt::Shown &shown : r.prompt.shown()) {
        QCOMPARE(shown.title, AppInfo::title());
        QCOMPARE(shown.icon, Prompt::Icon::None);
    }
    // The list and the entry stay as they were; the panel goes all the same.
    QCOMPARE(r.grid()->rows(), 2);
    QCOMPARE(r.row(1), before);
    // A query that runs switches this button off, so finding it on shows that the stop came before
    // the entry area was reset.
    QVERIFY(r.enabled("Command1"));
    QVERIFY(!r.get<QWidget>("Picture1")->isVisible());
}

void StockInWindowTest::opensFromTheMainWindowOnTheDemoCompany_data()
{
    QTest::addColumn<QString>("handOver");
    // The finance manager and the receipt clerk, both stock-in members of the finance
    // office's group only.
    QTest::newRow("finance manager") << "1003{}刘芳{}0101{}财务部{}CW01{}财务经理{}02{}职能部门{}01{}管理岗";
    QTest::newRow("receipt clerk") << "1002{}王海涛{}0101{}财务部{}CW04{}票据管理员{}02{}职能部门{}02{}专业技术岗";
}

// Starts the whole application instead of the single window and goes through the main menu, to
// check the parts the other tests leave out: the menu item, the frame in the main window,
// maximising and closing.
void StockInWindowTest::opensFromTheMainWindowOnTheDemoCompany()
{
    QFETCH(QString, handOver);
    DemoApplicationRig r(handOver);
    QVERIFY(r.started);
    QAction *item = r.main().menuItem(QStringLiteral("票据入库"));
    QVERIFY(item->isEnabled());
    QMdiSubWindow *sub = r.open(QStringLiteral("票据入库"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm票据入库"));
    // The maximised state may arrive after the call has returned, so the check repeats for a while
    // with events being handled instead of looking once.
    QTRY_VERIFY(sub->isMaximized());
    QCOMPARE(r.prompt.texts(), QStringList());
    QCOMPARE(byName<WorkStatusBar>(w, QStringLiteral("StatusBar2"))->panelText(2), QStringLiteral(" 财务部"));
    auto *groups = byName<QComboBox>(w, QStringLiteral("Combo4"));
    // Its one stock-in group is chosen, with the group's types and machine.
    QCOMPARE(groups->currentText(), QStringLiteral("财务部票据组"));
    QVERIFY(byName<QTreeWidget>(w, QStringLiteral("TreeView1"))->topLevelItemCount() > 0);
    // Entry 0 is the one for no machine, so the first real machine stands at index 1.
    QCOMPARE(byName<QComboBox>(w, QStringLiteral("Combo2"))->itemText(1), QStringLiteral("SK001 江南花园管理处"));
    QVERIFY(byName<QPushButton>(w, QStringLiteral("Command1"))->isEnabled());
    // Activated again after another window, it is maximised again.
    sub->showNormal();
    QVERIFY(!sub->isMaximized());
    // Opening another window takes the activation away; without this, the menu item would be
    // triggered for a window that is already in front.
    r.main().menuItem(QStringLiteral("税控机设置"))->trigger();
    QVERIFY(r.main().mdiArea()->activeSubWindow() != sub);
    item->trigger();
    QCOMPARE(r.main().mdiArea()->activeSubWindow(), sub);
    QTRY_VERIFY(sub->isMaximized());
    // 退出 closes it with its frame.
    QPointer<QMdiSubWindow> frame = sub;
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command4")), Qt::LeftButton);
    QTRY_VERIFY(!frame || !r.main().mdiArea()->subWindowList().contains(frame.data()));
}

// The moc file included after this is needed because the class with Q_OBJECT is defined in a
// source file and not in a header.
NORVANE_TEST_CLASS(StockInWindowTest)
#include "StockInWindowTest.moc"
