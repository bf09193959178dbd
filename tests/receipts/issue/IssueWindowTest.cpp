/*
 * Follows the issue of receipt books through its window, from the choice of group and type to the
 * stored record, the printed list and the records window. Books move from the stock grid to the
 * issue grid, a department brings its staff, and the confirmation checks all this, asks once and
 * writes the record, its lines and the books' new state together. Most tests work on the small
 * Company data with a clerk's post; two run the whole application on its demo data. Order matters
 * throughout: a type choice empties the department, a department replaces the staff, and dialog
 * answers are queued before the click that needs them.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "FreeStandingWindow.h"
#include "IssueRecordsWindow.h"
#include "IssueWindow.h"
#include "PdfText.h"
#include "PreviewPrint.h"
#include "PrintPreviewWindow.h"
#include "ReceiptClerk.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

// Post CW04 issues for group 1 only; CW09 for groups 1 and 2. Group 1 manages 03, 02 and
// the closed 05, and handles an invoice (tax-controlled), a receipt and a fixed-amount
// ticket; its machine SK001 is used by 02. Department 02's staff: 孙伟, 吴磊 (whose other
// post has ended) and 1010 without a name.
// Group 1's books in stock: two receipt books (B-SJ-2 with two receipts written out,
// B-SJ-10), a ticket book, a book of a type the group does not handle, an invoice book
// on SK001 and one on the stopped SK002; a used-up book and an issued one are not listed.
const char *const Company = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('02', '江南花园管理处', NULL), ('03', '滨江大厦管理处', NULL), ('05', '东城广场管理处', '2024-12-31');
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组');
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "领用", "结束日期") VALUES
    (1, 'CW04', 1, NULL), (2, 'CW04', 0, NULL), (1, 'CW09', 1, NULL), (2, 'CW09', 1, NULL);
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '03'), (1, '02'), (1, '05'), (2, '02');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值", "份数") VALUES
    ('FP01', '增值税普通发票', 1, 0, NULL, 25),
    ('SJ01', '物业服务费收据', 0, 0, NULL, 50),
    ('DE05', '停车费定额发票', 0, 1, 5.00, 100),
    ('SJ09', '其他收据', 0, 0, NULL, 50);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES (1, 'FP01'), (1, 'SJ01'), (1, 'DE05'), (2, 'SJ01');
INSERT INTO "票据税控机" ("税控机编号", "使用单位", "启用日期", "终止日期") VALUES
    ('SK001', '02', '2021-03-01', NULL), ('SK002', '03', '2019-01-01', '2023-12-31');
INSERT INTO "员工档案" ("工号", "姓名", "离职日期") VALUES
    ('1006', '孙伟', NULL), ('1008', '吴磊', NULL), ('1010', NULL, NULL), ('1004', '李建国', '2025-06-30');
INSERT INTO "岗位信息new" ("岗位代号", "职能部门代号", "终止日期") VALUES
    ('JN01', '02', NULL), ('JN02', '02', NULL), ('JN03', '02', '2024-01-01'), ('BJ01', '03', NULL);
INSERT INTO "岗位员工new" ("员工代号", "岗位代号", "入岗日期", "离岗日期") VALUES
    ('1006', 'JN02', '2018-06-01', NULL), ('1008', 'JN01', '2017-02-01', NULL), ('1010', 'JN02', '2020-01-01', NULL),
    ('1008', 'JN03', '2019-01-01', NULL), ('1004', 'BJ01', '2016-07-01', NULL);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态",
                          "税控机编号", "税控") VALUES
    ('B-SJ-2',  1, 'SJ01', 5, '0100001',  '0100005',  '2026-06-01', '在库', NULL,    0),
    ('B-SJ-10', 1, 'SJ01', 5, '0100006',  '0100010',  '2026-06-02', '在库', NULL,    0),
    ('B-DE',    1, 'DE05', 4, '5000001',  '5000004',  '2026-06-03', '在库', NULL,    0),
    ('B-X',     1, 'SJ09', 2, '0900001',  '0900002',  '2026-06-04', '在库', NULL,    0),
    ('B-FP',    1, 'FP01', 3, '03126001', '03126003', '2026-11-02', '在库', 'SK001', 1),
    ('B-FP2',   1, 'FP01', 3, '03127001', '03127003', '2026-11-02', '在库', 'SK002', 1),
    ('B-USED',  1, 'SJ01', 2, '0100011',  '0100012',  '2026-06-05', '在库', NULL,    0),
    ('B-OUT',   1, 'SJ01', 2, '0100013',  '0100014',  '2026-06-05', '领用', NULL,    0),
    ('B-G2',    2, 'SJ01', 2, '0300001',  '0300002',  '2026-06-05', '在库', NULL,    0);
INSERT INTO "票据" ("入库单编号", "票据编号", "金额")
WITH RECURSIVE n ("本", "号", "止", "宽", "面值") AS (
    SELECT b."入库单编号", CAST(b."起始编号" AS INTEGER), CAST(b."终止编号" AS INTEGER), length(b."起始编号"),
           NULLIF(t."面值", 0)
    FROM "票据入库单" b JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
    UNION ALL SELECT "本", "号" + 1, "止", "宽", "面值" FROM n WHERE "号" < "止")
SELECT "本", printf('%0*d', "宽", "号"), "面值" FROM n;
UPDATE "票据" SET "开票日期" = '2026-06-10', "开票部门编号" = '03', "金额" = 120 WHERE "票据编号" IN ('0100001', '0100002');
UPDATE "票据" SET "作废日期" = '2026-06-10' WHERE "入库单编号" = 'B-USED';
)sql";

// The post decides which groups the clerk may issue for. CW04 has a row for both groups, but group
// 2's has 领用 = 0, so group 1 is the one left. CW09 has 1 in both and leaves two.
struct Rig : DemoWindowRig<IssueWindow> {
    explicit Rig(const char *post = "CW04") : DemoWindowRig(Fixture{QString::fromUtf8(Company), receiptClerk(post)}) {}

    FlexGrid *stock() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *issueList() { return get<FlexGrid>("MSFlexGrid2"); }
    QComboBox *combo(const char *name) { return get<QComboBox>(name); }
    QString text(const char *box) { return get<QLineEdit>(box)->text(); }
    bool enabled(const char *name) { return get<QWidget>(name)->isEnabled(); }
    QString caption(const char *button) { return get<QPushButton>(button)->text(); }
    // Chooses an entry of a box as the user does.
    void choose(const char *box, const QString &entry)
    {
        QComboBox *c = combo(box);
        const int i = c->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    QStringList items(const char *box) { return itemTexts(combo(box)); }
    // The book numbers of a list, in order.
    QStringList books(FlexGrid *grid, int col)
    {
        // Starts below the heading row, so an empty grid gives an empty list.
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->text(r, col);
        return out;
    }
    QStringList stockBooks() { return books(stock(), 3); }
    QStringList issueBooks() { return books(issueList(), 2); }
    void clickStock(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        // A click lands on a point of the visible area, so a row further down has to be scrolled
        // into view first.
        stock()->showCell(row, 3);
        clickCell(stock(), row, 3, button, keys);
    }
    // The button must come before the mouse click: it shows the tree, and the item's rectangle is
    // taken from the visible tree.
    void chooseDepartment(const QString &nodeText)
    {
        QTreeWidgetItem *n = node("TreeView1", nodeText);
        QVERIFY(n);
        click("Command8");
        auto *tree = get<QTreeWidget>("TreeView1");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
    }
    // Moves the listed books with these numbers into the issue list.
    void moveIn(const QStringList &numbers)
    {
        // A plain click toggles a mark, so the books must be unmarked before. Rows are looked up
        // while nothing has moved yet; in the list of all types B-DE is row 1 and B-SJ-2 row 3.
        // The books arrive in stock order, whatever the order of the numbers here.
        for (const QString &n : numbers)
            clickStock(int(stockBooks().indexOf(n)) + 1);
        click("Command6");
    }
    // Everything the issue needs up to the confirmation: the books, 02 and 孙伟.
    void prepare(const QString &type, const QStringList &numbers)
    {
        // The order is needed: choosing a type during an issue empties the department, and
        // choosing a department replaces the recipients.
        choose("Combo1", type);
        moveIn(numbers);
        chooseDepartment(QStringLiteral("02 江南花园管理处"));
        choose("Combo3", QStringLiteral("孙伟"));
    }
    // A null result counts as 0 too.
    int count(const QString &sql) { return scalar(sql).toInt(); }
    // An issue record of group 1 issued now.
    void addRecord(const QString &number, const QString &department)
    {
        // Dated now, so that the record falls into the current year, the range with which the
        // records window opens. It gets no lines, and its 流水号 is 0.
        session.db().exec(QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"管理人ID\","
                                         " \"领用日期\", \"领用部门代号\", \"领用人代号\", \"领用数量\")"
                                         " VALUES (?, 0, 1, ?, ?, '1006', 1)"),
                          {number, QDateTime::currentDateTime(), department});
    }
};

// Reads column 1, the record number, from whatever records window it is given, so it serves the
// rig's window and the one inside the application alike.
QStringList listedRecords(QWidget *records)
{
    auto *grid = byName<FlexGrid>(records, QStringLiteral("MSFlexGrid1"));
    QStringList out;
    for (int r = 1; r < grid->rows(); ++r)
        out << grid->text(r, 1);
    return out;
}

} // namespace

class IssueWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsOnlyGroupChosen();
    void severalGroupsChooseNone();
    void typeListsItsBooksAndStartsAnIssue();
    void allListsEveryOrdinaryType();
    void taxTypeWaitsForItsMachine();
    void machineWithoutDepartmentListsNothing();
    void marksShowRunningTotals();
    void movesBothWays();
    void chosenBooksAreNotListedAgain();
    void cancelKeepsTheListUntilTheNextStart();
    void departmentBringsItsStaff();
    void confirmationRefusesInOrder_data();
    void confirmationRefusesInOrder();
    void groupChangeDropsTheDepartment();
    void issuesWithWriteOffAtIssue();
    void issuesAnOrdinaryBookUntouched();
    void typedNumberMustBeNew();
    void bookTakenMeanwhileIssuesNothing();
    void failedWriteLeavesTheIssueToRetry();
    void issuesADemoBookFromTheMenu();
    void printsTheIssueBeingPrepared();
    void printsNothingWithoutBooks();
    void opensTheRecordsOfItsGroup();
    void opensTheRecordsBesideItOnTheDemo();
};

void IssueWindowTest::opensWithItsOnlyGroupChosen()
{
    Rig r;
    QCOMPARE(r.combo("Combo4")->currentText(), QStringLiteral("财务部票据组"));
    // The group's three types and, after them, the entry for all. 其他收据 is missing because the
    // group does not handle it, although it has a book of that type in stock.
    QCOMPARE(r.items("Combo1"), (QStringList{"停车费定额发票", "增值税普通发票", "物业服务费收据", "全部"}));
    QCOMPARE(r.combo("Combo1")->currentIndex(), -1);
    // SK002 has an end date and is not offered.
    QCOMPARE(r.items("Combo2"), QStringList{"SK001 江南花园管理处"});
    QVERIFY(!r.enabled("Combo2"));
    // The managed departments in the database's order, the closed one too.
    QCOMPARE(r.get<QTreeWidget>("TreeView1")->topLevelItemCount(), 3);
    QVERIFY(r.node("TreeView1", QStringLiteral("05 东城广场管理处")));
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isHidden());
    QCOMPARE(r.stock()->rows(), 1);
    QCOMPARE(r.stock()->rowTexts(0),
             (QStringList{"序  ", "选择 ", "票据类型        ", "票据本编号      ", "入库时间    ",
                          "编号范围              ", "份数  ", "可用票据起始号 ", "金额      "}));
    QCOMPARE(r.issueList()->text(0, 6), QStringLiteral("领用票据起始号码 "));
    // The amount box starts as a plain 0. It takes two decimals once a type has been chosen.
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2"), r.text("Text3")}),
             (QStringList{"0", "0", "<保存时自动生成>"}));
    QCOMPARE(r.caption("Command5"), QStringLiteral("新增领用"));
    for (const char *off : {"Command2", "Command6", "Command7"})
        QVERIFY2(!r.enabled(off), off);
    QVERIFY(r.get<QCheckBox>("Check1")->isChecked());
    QVERIFY(r.get<QRadioButton>("Option1(1)")->isChecked());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueWindowTest::severalGroupsChooseNone()
{
    Rig r("CW09");
    QCOMPARE(r.items("Combo4"), (QStringList{"财务部票据组", "江南花园票据组"}));
    QCOMPARE(r.combo("Combo4")->currentIndex(), -1);
    // The tree shows the departments of the chosen group, so without a group it is empty.
    QCOMPARE(r.get<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    r.choose("Combo4", QStringLiteral("江南花园票据组"));
    QCOMPARE(r.items("Combo1"), (QStringList{"物业服务费收据", "全部"}));
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    // B-G2 is the one book of group 2. Group 1's books of the same type do not show.
    QCOMPARE(r.stockBooks(), QStringList{"B-G2"});
}

void IssueWindowTest::typeListsItsBooksAndStartsAnIssue()
{
    Rig r;
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    // Shorter numbers first; the used-up and the issued book are not listed.
    QCOMPARE(r.stock()->rowTexts(1),
             (QStringList{"1", "", "物业服务费收据", "B-SJ-2", "2026-06-01", "0100001-0100005", "3", "100003", "0.00"}));
    QCOMPARE(r.stockBooks(), (QStringList{"B-SJ-2", "B-SJ-10"}));
    // The row data is 1 for a book of fixed-amount tickets and 0 for other books. It travels with
    // the book between the two grids.
    QCOMPARE(r.stock()->rowData(1), 0);
    QVERIFY(!r.stock()->isMarked(1));
    QCOMPARE(r.caption("Command5"), QStringLiteral("取消新增"));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command6"));
    QVERIFY(!r.enabled("Command7"));
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2"), r.text("Text3")}),
             (QStringList{"0", "0.00", "<保存时自动生成>"}));
    QVERIFY(r.get<QLineEdit>("Text3")->isReadOnly());
    // Without automatic numbering the number box is emptied for typing.
    r.get<QCheckBox>("Check1")->click();
    // The first click cancels the issue started by the type choice and the second starts a new
    // one, now without automatic numbering.
    r.click("Command5");
    r.click("Command5");
    QCOMPARE(r.text("Text3"), QString());
    QVERIFY(!r.get<QLineEdit>("Text3")->isReadOnly());
}

void IssueWindowTest::allListsEveryOrdinaryType()
{
    Rig r;
    r.choose("Combo1", QStringLiteral("全部"));
    // Book numbers in text order; no invoice; the type the group does not handle has no name.
    QCOMPARE(r.stockBooks(), (QStringList{"B-DE", "B-SJ-10", "B-SJ-2", "B-X"}));
    QCOMPARE(r.stock()->text(4, 2), QString());
    // Four tickets of 5.00 each make 20.00.
    QCOMPARE(r.stock()->rowTexts(1).mid(6), (QStringList{"4", "5000001", "20.00"}));
    QCOMPARE(r.stock()->rowData(1), 1);
    QCOMPARE(r.stock()->rowData(4), 0);
    QVERIFY(!r.enabled("Combo2"));
    QVERIFY(r.enabled("Command8"));
}

void IssueWindowTest::taxTypeWaitsForItsMachine()
{
    Rig r;
    // Chosen first so that the test can see the tax type empty the box again.
    r.chooseDepartment(QStringLiteral("03 滨江大厦管理处"));
    r.choose("Combo1", QStringLiteral("增值税普通发票"));
    QCOMPARE(r.prompt.texts(), QStringList{"请选择税控机"});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::title());
    QVERIFY(r.enabled("Combo2"));
    // For a tax-controlled type the machine decides the department, so choosing one by hand is
    // switched off.
    QVERIFY(!r.enabled("Command8"));
    QCOMPARE(r.text("Text5"), QString());
    // No invoice book is listed until the machine is known.
    QCOMPARE(r.stock()->rows(), 1);
    QCOMPARE(r.caption("Command5"), QStringLiteral("新增领用"));
    // The machine brings its department and staff, and its own books only.
    r.choose("Combo2", QStringLiteral("SK001 江南花园管理处"));
    QCOMPARE(r.text("Text5"), QStringLiteral("02 江南花园管理处"));
    // 吴磊 has two posts in department 02, one of them ended, and appears once. Employee 1010, who
    // has no name, appears as None.
    QCOMPARE(r.items("Combo3"), (QStringList{"孙伟", "吴磊", "None"}));
    // B-FP2 is of the same type but belongs to SK002.
    QCOMPARE(r.stockBooks(), QStringList{"B-FP"});
    // The leading zero of 03126001 is lost in the column for the first usable number. An invoice
    // has no face value, hence 0.00.
    QCOMPARE(r.stock()->rowTexts(1).mid(5), (QStringList{"03126001-03126003", "3", "3126001", "0.00"}));
    // Choosing a machine starts no issue.
    QCOMPARE(r.caption("Command5"), QStringLiteral("新增领用"));
    QCOMPARE(r.prompt.texts().size(), 1);
}

void IssueWindowTest::machineWithoutDepartmentListsNothing()
{
    Rig r;
    // This choice already raises the question for a machine. The messages are cleared further down
    // so that the later one is counted alone.
    r.choose("Combo1", QStringLiteral("增值税普通发票"));
    // Stopped after the window listed it.
    r.session.db().exec(QStringLiteral("UPDATE \"票据税控机\" SET \"终止日期\" = '2024-01-01'"));
    r.prompt.clear();
    r.choose("Combo2", QStringLiteral("SK001 江南花园管理处"));
    QCOMPARE(r.prompt.texts(), QStringList{"没有设置使用单位，不能作领用处理？"});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QCOMPARE(r.text("Text5"), QString());
    // Without a department the books of the machine are not listed either, so nothing can be moved
    // into the issue.
    QCOMPARE(r.stock()->rows(), 1);
}

void IssueWindowTest::marksShowRunningTotals()
{
    Rig r;
    // The rows are now B-DE, B-SJ-10, B-SJ-2 and B-X. B-DE is the one with a face value, so it
    // alone adds to the amount.
    r.choose("Combo1", QStringLiteral("全部"));
    r.clickStock(1);
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"1", "20.00"}));
    QVERIFY(r.stock()->isMarked(1));
    QCOMPARE(r.stock()->cellBackColor(1, 1), QColor(187, 204, 250));
    // With Shift the marks run from the row clicked before, 1, to this one, 3, and include row 2
    // between them.
    r.clickStock(3, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(r.stock()->markedRows(), (QList<int>{1, 2, 3}));
    QCOMPARE(r.text("Text1"), QStringLiteral("3"));
    // A plain click on a marked row takes back that mark alone: 3 marked books become 2.
    r.clickStock(2);
    QCOMPARE(r.text("Text1"), QStringLiteral("2"));
    // The right button clears the marks of all rows, not just of the one under the pointer.
    r.clickStock(2, Qt::RightButton);
    QCOMPARE(r.stock()->markedRows(), QList<int>());
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"0", "0.00"}));
}

void IssueWindowTest::movesBothWays()
{
    Rig r;
    r.choose("Combo1", QStringLiteral("全部"));
    r.moveIn({"B-DE", "B-SJ-2"});
    // In in-stock order; the in-stock list renumbered.
    QCOMPARE(r.issueBooks(), (QStringList{"B-DE", "B-SJ-2"}));
    // The same cells as in the stock grid without the choice column, so the columns after it stand
    // one further left.
    QCOMPARE(r.issueList()->rowTexts(1),
             (QStringList{"1", "停车费定额发票", "B-DE", "2026-06-03", "5000001-5000004", "4", "5000001", "20.00"}));
    QCOMPARE(r.issueList()->rowData(1), 1);
    QCOMPARE(r.stockBooks(), (QStringList{"B-SJ-10", "B-X"}));
    // B-X was row 4 before two books above it left.
    QCOMPARE(r.stock()->text(2, 0), QStringLiteral("2"));
    // After a move the two boxes count the issue list: two books, 20.00 from B-DE and nothing from
    // B-SJ-2.
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"2", "20.00"}));
    QVERIFY(r.enabled("Command7"));
    // The other books keep their marks while one comes back.
    r.clickStock(1);
    clickCell(r.issueList(), 1, 3);
    r.click("Command7");
    // A returned book goes to the end of the stock list, not back to its place in the order.
    QCOMPARE(r.stockBooks(), (QStringList{"B-SJ-10", "B-X", "B-DE"}));
    QVERIFY(r.stock()->isMarked(1));
    // The book comes back unmarked even though it was marked in the issue list, so the next move
    // does not take it along.
    QVERIFY(!r.stock()->isMarked(3));
    QCOMPARE(r.stock()->rowData(3), 1);
    QCOMPARE(r.issueList()->rowTexts(1).mid(0, 3), (QStringList{"1", "物业服务费收据", "B-SJ-2"}));
    // B-SJ-10 is still marked in stock, but the boxes show the issue list: B-SJ-2 alone, without a
    // face value.
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"1", "0.00"}));
    clickCell(r.issueList(), 1, 3);
    r.click("Command7");
    QCOMPARE(r.issueList()->rows(), 1);
    // With no book left in the issue list there is nothing to move back.
    QVERIFY(!r.enabled("Command7"));
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"0", "0.00"}));
}

void IssueWindowTest::chosenBooksAreNotListedAgain()
{
    Rig r;
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    r.moveIn({"B-SJ-10"});
    r.chooseDepartment(QStringLiteral("02 江南花园管理处"));
    // Another type during the issue: the issue list keeps its book, which no list shows again.
    r.choose("Combo1", QStringLiteral("全部"));
    QCOMPARE(r.issueBooks(), QStringList{"B-SJ-10"});
    // B-SJ-10 is still in stock in the database, so the list has to leave out what the issue
    // holds. Otherwise one book could be chosen twice.
    QCOMPARE(r.stockBooks(), (QStringList{"B-DE", "B-SJ-2", "B-X"}));
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"1", "0.00"}));
    // The new type has emptied the department chosen above. The issue list and its totals stay.
    QCOMPARE(r.text("Text5"), QString());
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    QCOMPARE(r.stockBooks(), QStringList{"B-SJ-2"});
}

void IssueWindowTest::cancelKeepsTheListUntilTheNextStart()
{
    Rig r;
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    r.moveIn({"B-SJ-2"});
    r.click("Command5");
    QCOMPARE(r.caption("Command5"), QStringLiteral("新增领用"));
    // A cancelled issue cannot be confirmed, but books can still be moved.
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(r.enabled("Command6"));
    QCOMPARE(r.issueBooks(), QStringList{"B-SJ-2"});
    // The new start empties the issue list but does not read the stock again. B-SJ-2 is then in
    // neither grid until a type is chosen once more.
    r.click("Command5");
    QCOMPARE(r.issueList()->rows(), 1);
    QCOMPARE(r.stockBooks(), QStringList{"B-SJ-10"});
    QCOMPARE((QStringList{r.text("Text1"), r.text("Text2")}), (QStringList{"0", "0.00"}));
    // Once no issue holds it, the book is listed again.
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    QCOMPARE(r.stockBooks(), (QStringList{"B-SJ-2", "B-SJ-10"}));
}

void IssueWindowTest::departmentBringsItsStaff()
{
    Rig r;
    r.chooseDepartment(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.text("Text5"), QStringLiteral("02 江南花园管理处"));
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isHidden());
    QCOMPARE(r.items("Combo3"), (QStringList{"孙伟", "吴磊", "None"}));
    // Nobody is chosen in advance, so the recipient is a deliberate choice.
    QCOMPARE(r.combo("Combo3")->currentIndex(), -1);
    // Another department replaces the staff; the one who left is not offered.
    r.chooseDepartment(QStringLiteral("03 滨江大厦管理处"));
    // 李建国 has a post in 03 without an end date, but his own leaving date rules him out.
    QCOMPARE(r.items("Combo3"), QStringList());
}

void IssueWindowTest::confirmationRefusesInOrder_data()
{
    // The first four columns say which of the conditions are met, yes being the answer to the
    // question. The other two hold the messages expected, in order, and the icon of the last one.
    QTest::addColumn<bool>("department");
    QTest::addColumn<bool>("recipient");
    QTest::addColumn<bool>("books");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<Prompt::Icon>("lastIcon");
    // The blank at the end belongs to the text and is compared too.
    const QString question = QStringLiteral("您已选择【领用票据时不核销】，是否确定进行此操作？ ");
    const Prompt::Icon plain = Prompt::Icon::None;
    QTest::newRow("no department") << false << true << true << true << QStringList{"请确定领用部门"} << plain;
    QTest::newRow("no recipient") << true << false << true << true << QStringList{"请确定领用人"} << plain;
    QTest::newRow("answered no") << true << true << true << false << QStringList{question}
                                 << Prompt::Icon::Information;
    // The books are checked after the question, so this row expects two messages.
    QTest::newRow("no book") << true << true << false << true << QStringList{question, "您没有选择任何的票据本！"}
                             << plain;
}

void IssueWindowTest::confirmationRefusesInOrder()
{
    QFETCH(bool, department);
    QFETCH(bool, recipient);
    QFETCH(bool, books);
    QFETCH(bool, yes);
    QFETCH(QStringList, shown);
    QFETCH(Prompt::Icon, lastIcon);
    const Prompt::Icon plain = Prompt::Icon::None;
    Rig r;
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    if (books)
        r.moveIn({"B-SJ-2"});
    // The recipients come with a department, so the row without a department needs one for a
    // while. It chooses 02, then 孙伟, and the type choice further down empties the department box
    // again.
    if (department || recipient)
        r.chooseDepartment(QStringLiteral("02 江南花园管理处"));
    if (recipient)
        r.choose("Combo3", QStringLiteral("孙伟"));
    if (!department)
        r.choose("Combo1", QStringLiteral("全部")); // a type choice during the issue empties the department box
    // The question is reached once department and recipient are both there. In the other rows no
    // answer is queued.
    if (department && recipient)
        r.prompt.answerQuestion(yes);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), shown);
    QCOMPARE(r.prompt.shown().last().icon, lastIcon);
    // The question has a title of its own, while the plain refusals carry the application's.
    QCOMPARE(r.prompt.shown().last().title, lastIcon == plain ? AppInfo::title() : QStringLiteral("提示！"));
    // A refusal writes nothing and leaves the issue list as it was, so the user can go on from
    // there.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据领用记录\"")), 0);
    QCOMPARE(r.issueBooks(), books ? QStringList{"B-SJ-2"} : QStringList());
}

void IssueWindowTest::groupChangeDropsTheDepartment()
{
    Rig r("CW09");
    r.choose("Combo4", QStringLiteral("财务部票据组"));
    r.chooseDepartment(QStringLiteral("02 江南花园管理处"));
    r.choose("Combo3", QStringLiteral("吴磊"));
    r.choose("Combo4", QStringLiteral("江南花园票据组"));
    // Dropped although group 2 manages department 02 as well: the change of group clears the
    // choice without comparing the two groups.
    QCOMPARE(r.text("Text5"), QString());
    QCOMPARE(r.items("Combo3"), QStringList());
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    r.moveIn({"B-G2"});
    r.click("Command2");
    // The department is the first thing the confirmation checks, so the missing recipient is not
    // mentioned.
    QCOMPARE(r.prompt.texts(), QStringList{"请确定领用部门"});
}

void IssueWindowTest::issuesWithWriteOffAtIssue()
{
    Rig r;
    // One ticket book and one receipt book in the same issue, because the write-off treats the two
    // differently.
    r.prepare(QStringLiteral("全部"), {"B-DE", "B-SJ-2"});
    r.get<QRadioButton>("Option1(0)")->click();
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(),
             (QStringList{"您已选择【领用票据时核销】，是否确定进行此操作？ ", "票据领用处理完成！"}));
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("提示！"));
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("提醒"));
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Information);

    QSqlQuery record = r.session.db().exec(QStringLiteral(
        "SELECT \"票据领用记录编号\", \"流水号\", \"管理人ID\", \"领用部门代号\", \"领用人代号\", \"领用数量\","
        " \"领用票面金额合计\", \"领用时核销\", \"领用日期\" FROM \"票据领用记录\""));
    QVERIFY(record.next());
    // The table was empty, so the first number is 1, filled up to eight digits, and 流水号 holds the
    // same 1.
    QCOMPARE(record.value(0).toString(), QStringLiteral("PL-00000001"));
    QCOMPARE(record.value(1).toInt(), 1);
    QCOMPARE(record.value(2).toInt(), 1);
    QCOMPARE(record.value(3).toString(), QStringLiteral("02"));
    QCOMPARE(record.value(4).toString(), QStringLiteral("1006"));
    QCOMPARE(record.value(5).toInt(), 2);
    // Four tickets of 5 make 20; the receipt book adds nothing.
    QCOMPARE(record.value(6).toDouble(), 20.0);
    QCOMPARE(record.value(7).toInt(), 1);
    QCOMPARE(r.session.db().dialect().storedDate(record.value(8)), QDate::currentDate());
    QVERIFY(!record.next());
    // Ends the query and frees what it holds before further statements run on the connection.
    record.finish();
    QSqlQuery lines = r.session.db().exec(QStringLiteral(
        "SELECT \"领用记录编号\", \"入库单编号\", \"领用份数\", \"起始编号\", \"金额\" FROM \"票据领用清单\" ORDER BY \"ID\""));
    // Each line becomes one text with the amount set to two decimals, so the whole table is
    // compared at once. The order of the ID is the order of writing, which follows the issue list.
    QStringList written;
    while (lines.next())
        written << QStringList{lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(),
                               lines.value(3).toString(), QString::number(lines.value(4).toDouble(), 'f', 2)}
                       .join(u'|');
    lines.finish();
    // The receipt book is issued with its 3 remaining receipts from 100003 on, not with the 5 it
    // came with.
    QCOMPARE(written, (QStringList{"PL-00000001|B-DE|4|5000001|20.00", "PL-00000001|B-SJ-2|3|100003|0.00"}));
    // The two books of this issue and B-OUT, which was already issued in the data.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"状态\" = '领用'")), 3);
    // Only the ticket book's blank receipts are written out, by the receiving department.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"开票部门编号\" = '02'"
                                    " AND \"开票日期\" IS NOT NULL AND \"收款日期\" IS NOT NULL")),
             4);
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"入库单编号\" = 'B-SJ-2'"
                                    " AND \"开票日期\" IS NULL")),
             3);
    // The window is ready for the next issue.
    QCOMPARE(r.text("Text3"), QStringLiteral("PL-00000001"));
    QCOMPARE(r.issueList()->rows(), 1);
    QCOMPARE(r.caption("Command5"), QStringLiteral("新增领用"));
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command7"));
    QCOMPARE(r.stockBooks(), (QStringList{"B-SJ-10", "B-X"}));
}

void IssueWindowTest::issuesAnOrdinaryBookUntouched()
{
    Rig r;
    r.prepare(QStringLiteral("停车费定额发票"), {"B-DE"});
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据领用处理完成！"));
    // The window opens with the choice not to write off, and prepare() leaves it so.
    QCOMPARE(r.count(QStringLiteral("SELECT \"领用时核销\" FROM \"票据领用记录\"")), 0);
    // The two receipts of B-SJ-2 written out in the data. The tickets of B-DE stay blank.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据\" WHERE \"开票日期\" IS NOT NULL")), 2);
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据领用清单\" WHERE \"入库单编号\" = 'B-DE'")), 1);
}

void IssueWindowTest::typedNumberMustBeNew()
{
    Rig r;
    // This record has no group, so the check for a used number cannot be limited to the group's
    // own records.
    r.session.db().exec(QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"领用日期\") VALUES ('LY-7', 0, '2026-01-05')"));
    r.get<QCheckBox>("Check1")->click();
    r.prepare(QStringLiteral("物业服务费收据"), {"B-SJ-2"});
    // Typed in small letters against the stored LY-7: a number that differs in case alone counts
    // as used.
    QTest::keyClicks(r.get<QLineEdit>("Text3"), QStringLiteral("ly-7"));
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("领用记录编号已经存在，请输入新的编号"));
    QCOMPARE(QApplication::focusWidget(), r.get<QLineEdit>("Text3"));
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据领用清单\"")), 0);
    r.get<QLineEdit>("Text3")->setText(QStringLiteral("LY-8"));
    // The second attempt asks the question again, so it needs an answer of its own.
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据领用处理完成！"));
    // A typed number is stored with 流水号 0, while an automatic one stores its count.
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"流水号\" FROM \"票据领用记录\" WHERE \"票据领用记录编号\" = 'LY-8'")).toInt(),
             0);
}

void IssueWindowTest::bookTakenMeanwhileIssuesNothing()
{
    Rig r;
    r.prepare(QStringLiteral("全部"), {"B-DE", "B-SJ-2"});
    // Another client issues one of the books first.
    r.fixtureDb->secondClient()->exec(
        QStringLiteral("UPDATE \"票据入库单\" SET \"状态\" = '领用' WHERE \"入库单编号\" = 'B-SJ-2'"));
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据本 B-SJ-2 已不在库，领用未完成"));
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据领用记录\"")), 0);
    // B-OUT from the data and B-SJ-2, taken by the other client. B-DE was free but stays in stock:
    // the issue goes through whole or not at all.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"状态\" = '领用'")), 2);
    QCOMPARE(r.issueBooks(), (QStringList{"B-DE", "B-SJ-2"}));
    // The issue is still open, so the user can move the missing book back and confirm again.
    QVERIFY(r.enabled("Command2"));
}

void IssueWindowTest::failedWriteLeavesTheIssueToRetry()
{
    Rig r;
    r.prepare(QStringLiteral("物业服务费收据"), {"B-SJ-2"});
    // Set after prepare(), so the count starts with the statements of the confirmation. The third
    // one fails, and the checks below show that nothing written before it remains.
    r.session.db().failStatementForTest(3);
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("norvane-finance"));
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据领用记录\"")), 0);
    // B-OUT alone, as in the data.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"状态\" = '领用'")), 1);
    QCOMPARE(r.issueBooks(), QStringList{"B-SJ-2"});
    // The failure was meant for one statement, so the same issue now goes through without being
    // prepared again.
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据领用处理完成！"));
}

void IssueWindowTest::issuesADemoBookFromTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("票据领用"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm票据领用"));
    // The maximized state may arrive with a later event, so the check waits for it.
    QTRY_VERIFY(sub->isMaximized());
    auto *types = byName<QComboBox>(w, QStringLiteral("Combo1"));
    types->setCurrentIndex(types->findText(QStringLiteral("物业服务费收据")));
    // As in Rig::choose(): the signal of a user's choice has to be sent by hand.
    emit types->activated(types->currentIndex());
    auto *stock = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid1"));
    QVERIFY(stock->rows() > 1);
    // The number is read off the grid before the book leaves it, so the test does not depend on
    // which book the demo data lists first.
    const QString book = stock->text(1, 3);
    clickCell(stock, 1, 3);
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command6")), Qt::LeftButton);
    auto *tree = byName<QTreeWidget>(w, QStringLiteral("TreeView1"));
    QTreeWidgetItem *office = tree->topLevelItem(0);
    tree->setCurrentItem(office);
    // Sends the tree's signal directly, without opening the tree by its button first. This must
    // happen before the recipient is chosen, because the department fills that box.
    emit tree->itemClicked(office, 0);
    auto *recipients = byName<QComboBox>(w, QStringLiteral("Combo3"));
    QVERIFY(recipients->count() > 0);
    recipients->setCurrentIndex(0);
    r.prompt.answerQuestion(true);
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据领用处理完成！"));
    QCOMPARE(r.session.db()
                 .scalar(QStringLiteral("SELECT \"状态\" FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {book})
                 .toString(),
             QStringLiteral("领用"));
    // The demo's records run up to PL-00000008, as the list in opensTheRecordsBesideItOnTheDemo
    // shows, so this issue is number 9.
    QCOMPARE(byName<QLineEdit>(w, QStringLiteral("Text3"))->text(), QStringLiteral("PL-00000009"));
}

void IssueWindowTest::printsTheIssueBeingPrepared()
{
    Rig r;
    // The list can be printed while an issue is running, and none has started yet.
    QVERIFY(!r.enabled("Command1"));
    r.prepare(QStringLiteral("物业服务费收据"), {"B-SJ-2"});
    QVERIFY(r.enabled("Command1"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("清单.pdf"));
    r.prompt.answerPrinterWithPdf(pdf);
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList());
    const QString text = pdfText(pdf);
    // One form feed in the text read back stands for one page.
    QCOMPARE(text.count(u'\f'), 1);
    // The department from its blank on, the recipient, the date and the number box as they stand.
    QVERIFY(text.contains(QRegularExpression(asRead(QStringLiteral("领用部门：\\s*江南花园管理处\\s+领用人：\\s*孙伟\\s+领用日期：\\s*")
                                                    + QDate::currentDate().toString(Qt::ISODate)
                                                    + QStringLiteral("\\s+编号：\\s*<保存时自动生成>")))));
    // The window shows number and name of the department; the paper has the name alone.
    QVERIFY(!text.contains(QStringLiteral("02 江南花园管理处")));
    // The cells of the issue list in one row, with any number of blanks between them as the PDF
    // text has it. 3 receipts are left from 100003 on.
    QVERIFY(text.contains(QRegularExpression(
        QStringLiteral("1\\s+物业服务费收据\\s+B-SJ-2\\s+2026-06-01\\s+0100001-0100005\\s+3\\s+100003\\s+0\\.00"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("合计\\s+0\\.00"))));
    // A cancelled issue is not printed.
    r.click("Command5");
    QVERIFY(!r.enabled("Command1"));
}

void IssueWindowTest::printsNothingWithoutBooks()
{
    Rig r;
    r.choose("Combo1", QStringLiteral("物业服务费收据"));
    // The type choice has started an issue, so the button is on although the issue list is empty.
    QVERIFY(r.enabled("Command1"));
    r.click("Command1"); // no printer dialog, no message
    QCOMPARE(r.prompt.shown().size(), 0);
}

void IssueWindowTest::opensTheRecordsOfItsGroup()
{
    Rig r;
    r.addRecord(QStringLiteral("PL-00000001"), QStringLiteral("02"));
    r.addRecord(QStringLiteral("PL-00000002"), QStringLiteral("03"));
    QVERIFY(r.enabled("Command3"));
    r.click("Command3");
    // Gives back the window the click has opened, so that its grid and filter can be read.
    IssueRecordsWindow &records = singleInstance<IssueRecordsWindow>(r.session);
    Discard discard{&records};
    QVERIFY(records.isVisible());
    QCOMPARE(records.managerId(), 1);
    QVERIFY(!byName<QCheckBox>(&records, QStringLiteral("Check1"))->isChecked());
    // No department was chosen, so the records of 02 and 03 are both listed.
    QCOMPARE(listedRecords(&records), (QStringList{"PL-00000001", "PL-00000002"}));
    // With a department chosen the records window opens on it, and lists anew.
    r.addRecord(QStringLiteral("PL-00000003"), QStringLiteral("02"));
    r.chooseDepartment(QStringLiteral("02 江南花园管理处"));
    r.click("Command3");
    QCOMPARE(&singleInstance<IssueRecordsWindow>(r.session), &records);
    QVERIFY(byName<QCheckBox>(&records, QStringLiteral("Check1"))->isChecked());
    QCOMPARE(byName<QLineEdit>(&records, QStringLiteral("Text1"))->text(), QStringLiteral("02 江南花园管理处"));
    // PL-00000003 was added after the first opening. Its presence shows that the open window was
    // read again, and the absence of PL-00000002 that the filter for 02 applies.
    QCOMPARE(listedRecords(&records), (QStringList{"PL-00000001", "PL-00000003"}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueWindowTest::opensTheRecordsBesideItOnTheDemo()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *issueFrame = r.open(QStringLiteral("票据领用"));
    QVERIFY(issueFrame);
    QTest::mouseClick(byName<QPushButton>(issueFrame->widget(), QStringLiteral("Command3")), Qt::LeftButton);
    QMdiSubWindow *recordsFrame = r.main().mdiArea()->activeSubWindow();
    // Inside the application the records window gets a frame of its own in the MDI area and
    // becomes the active one; the issue window stays open beside it.
    QVERIFY(recordsFrame && recordsFrame != issueFrame);
    QWidget *records = recordsFrame->widget();
    QCOMPARE(records->objectName(), QStringLiteral("Frm票据领用记录"));
    // Set dates that span the demo's records, so that the result does not depend on the year in
    // which the test runs.
    byName<QDateEdit>(records, QStringLiteral("DTPicker1(0)"))->setDate(QDate(2024, 1, 1));
    byName<QDateEdit>(records, QStringLiteral("DTPicker1(1)"))->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(byName<QPushButton>(records, QStringLiteral("Command1")), Qt::LeftButton);
    // The finance group's records, the direct issue's among them.
    const QStringList demo{"PL-00000002", "PL-00000004", "PL-00000005", "PL-00000006", "PL-00000007", "PL-00000008"};
    QCOMPARE(listedRecords(records), demo);
    auto *list = byName<FlexGrid>(records, QStringLiteral("MSFlexGrid1"));
    // Row 2 is PL-00000004, a record whose recipient is stored as a text and not as an employee.
    QCOMPARE(list->text(2, 4), QStringLiteral("电脑自动"));
    // Row 5 is PL-00000007. It has two lines, which with the heading make the 3 rows expected
    // below.
    clickCell(list, 5, 1);
    auto *lines = byName<FlexGrid>(records, QStringLiteral("MSFlexGrid2"));
    QCOMPARE(lines->rows(), 3);
    QCOMPARE(lines->text(1, 8), QStringLiteral("使用中"));
    QTest::mouseClick(byName<QPushButton>(records, QStringLiteral("Command6")), Qt::LeftButton);
    PrintPreviewWindow &preview = PrintPreviewWindow::instance(r.session);
    Discard discard{&preview};
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.tag(), QStringLiteral("票据领用记录"));

    // Coming back to the window does not list anew; its button and the opener do.
    r.session.db().exec(QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"管理人ID\","
                                       " \"领用日期\", \"领用部门代号\", \"领用人代号\") VALUES ('PL-00000090', 90, 1,"
                                       " '2026-05-01', '02', '1006')"));
    r.main().mdiArea()->setActiveSubWindow(issueFrame);
    r.main().mdiArea()->setActiveSubWindow(recordsFrame);
    QCOMPARE(listedRecords(records), demo);
    QTest::mouseClick(byName<QPushButton>(records, QStringLiteral("Command1")), Qt::LeftButton);
    // Its number is the highest, so it comes last.
    QCOMPARE(listedRecords(records), demo + QStringList{"PL-00000090"});
    // The record goes while the grid still shows it. If the opener did not read the list anew,
    // PL-00000090 would still stand there at the end.
    r.session.db().exec(QStringLiteral("DELETE FROM \"票据领用记录\" WHERE \"票据领用记录编号\" = 'PL-00000090'"));
    r.main().mdiArea()->setActiveSubWindow(issueFrame);
    QTest::mouseClick(byName<QPushButton>(issueFrame->widget(), QStringLiteral("Command3")), Qt::LeftButton);
    // The frame from before comes to the front; no second records window is opened.
    QCOMPARE(r.main().mdiArea()->activeSubWindow(), recordsFrame);
    QCOMPARE(listedRecords(records), demo);
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(IssueWindowTest)
#include "IssueWindowTest.moc"
