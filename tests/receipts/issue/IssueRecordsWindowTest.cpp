/*
 * Drives the issue records window through its own widgets: filter, refresh, record click, print,
 * preview and export. A test builds a Rig on the fixture database, opens the window as its caller
 * would, acts by clicks and then reads grids, button states, recorded messages, PDF text or page
 * images. The recurring rule is that two states stay apart: the list follows the filter at the
 * next refresh, while the lines, print and preview follow the record last clicked. Answers to
 * dialogs have to be queued before the click that opens them.
 */
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "IssueListPage.h"
#include "IssueRecordLists.h"
#include "IssueRecordsFixture.h"
#include "IssueRecordsWindow.h"
#include "PdfText.h"
#include "PreviewPrint.h"
#include "../records/PreviewedRecord.h"
#include "PrintPreviewWindow.h"
#include "TestRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// Record PL-00000051 of 2 April 2025, to 02: 51 books K-01 … K-51, the i-th of 1.5 × i
// yuan (1989.00 in all).
const char *const FiftyOneBooks = R"sql(
INSERT INTO "票据领用记录" ("票据领用记录编号", "流水号", "管理人ID", "领用日期", "领用部门代号", "领用人代号",
                            "领用数量", "领用票面金额合计", "领用时核销")
    VALUES ('PL-00000051', 51, 1, '2025-04-02 10:00:00', '02', '1006', 51, 1989, 0);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态")
WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 51)
SELECT printf('K-%02d', i), 1, 'SJ01', 50, printf('%07d', i * 100 + 1), printf('%07d', i * 100 + 50), '2025-04-01', '领用'
FROM n;
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "领用份数", "起始编号", "金额")
WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 51)
SELECT 'PL-00000051', printf('K-%02d', i), 50, i * 100 + 1, i * 1.5 FROM n;
)sql";

// Widgets are found by object name, so a renamed widget shows up when a test runs, not when it
// compiles.
struct Rig : DemoWindowRig<IssueRecordsWindow> {
    Rig() : DemoWindowRig(Fixture{IssueRecordsFixture}) {}

    FlexGrid *records() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *lines() { return get<FlexGrid>("MSFlexGrid2"); }
    QCheckBox *filter() { return get<QCheckBox>("Check1"); }
    QString departmentBox() { return get<QLineEdit>("Text1")->text(); }
    bool enabled(const char *name) { return get<QWidget>(name)->isEnabled(); }
    // The first half of 2025, where the fixture's records lie.
    void firstHalf()
    {
        // The window starts on the current year, so in any year but 2025 the fixture's records
        // would lie outside the range without these two dates.
        get<QDateEdit>("DTPicker1(0)")->setDate(QDate(2025, 1, 1));
        get<QDateEdit>("DTPicker1(1)")->setDate(QDate(2025, 6, 30));
    }
    // As the issue window opens it: the group, the department if any, a refresh.
    void open(int group, const QString &department = {})
    {
        firstHalf();
        // The group goes first: a change of group empties the department box and unticks the
        // filter, so a department handed over earlier would be lost.
        window->setManagerId(group);
        if (!department.isEmpty())
            window->handOverDepartment(department);
        window->refresh();
    }
    QStringList column(FlexGrid *grid, int col)
    {
        // Row 0 is the heading, so a grid that lists nothing has one row and gives an empty list.
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->text(r, col);
        return out;
    }
    QStringList listed() { return column(records(), IssueRecordLists::Number); }
    void clickRecord(const QString &number)
    {
        // The index counts from 0 below the heading, hence the + 1: in the whole list PL-00000001
        // has index 1 and row 2. A number that is not listed gives -1 + 1 = 0, the heading row,
        // which the check refuses.
        const int row = int(listed().indexOf(number)) + 1;
        // A failed check leaves just this helper. The calling test is marked as failed but runs
        // on.
        QVERIFY2(row > 0, qPrintable(number));
        clickCell(records(), row, 2);
    }
    void chooseDepartment(const QString &nodeText)
    {
        // The button comes before the mouse click because the tree is hidden until then, and the
        // item's rectangle is meant for a tree that is laid out and visible.
        QTreeWidgetItem *n = node("TreeView1", nodeText);
        QVERIFY(n);
        click("Command5");
        auto *tree = get<QTreeWidget>("TreeView1");
        QVERIFY(tree->isVisible());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
    }
    // Prints with the window's button into a PDF file; its pages as read back.
    QStringList print(const QString &pdf)
    {
        // The click runs the whole print, printer dialog included, so the answer must be waiting
        // beforehand.
        prompt.answerPrinterWithPdf(pdf);
        click("Command2");
        return pdfPages(pdf);
    }
    // The preview page as it would show this record drawn on a fresh page.
    QImage freshPreviewOf(const QString &number)
    {
        // Builds the expected picture without the window's list: the record is read from the
        // database again and drawn on a page of its own. An image equal to this one shows that the
        // preview holds the right record and no remains of another.
        IssueRecords logic(session.db());
        IssueRecords::Record record;
        // No department is given, so the record is found even when the window's filter would hide
        // it. An unknown number would leave the record empty and the comparison would fail.
        for (const IssueRecords::Record &r : logic.records({window->managerId(), std::nullopt, QDate(2025, 1, 1),
                                                            QDate(2025, 6, 30)}))
            if (r.number == number)
                record = r;
        PrintPreviewWindow fresh(session);
        IssueListPage::draw(fresh.page(), IssueListPage::Variant::Preview,
                            IssueRecordLists::issueList(record, logic.lines(number)));
        return fresh.pageImage();
    }
};

// Lets heading cells be compared by their words, without the blanks around them.
QStringList trimmed(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out << t.trimmed();
    return out;
}

} // namespace

class IssueRecordsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithNothingChosen();
    void listsEveryDepartmentOrTheHandedOne();
    void filterWithoutDepartmentIsRefused();
    void treeChoiceWaitsForTheRefresh();
    void clickedRecordShowsItsLines();
    void failedLinesLeaveThePrintOff();
    void printTakesTheClickedRecord();
    void fiftyOneBooksPrintOnTwoPages();
    void previewShowsTheClickedRecordOnAClearPage();
    void previewPrintsThePreviewedRecord();
    void anotherGroupRebuildsTheTree();
    void exportHandsOverTheLines();
};

void IssueRecordsWindowTest::opensWithNothingChosen()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据领用记录"));
    const int year = QDate::currentDate().year();
    QCOMPARE(r.get<QDateEdit>("DTPicker1(0)")->date(), QDate(year, 1, 1));
    QCOMPARE(r.get<QDateEdit>("DTPicker1(1)")->date(), QDate(year, 12, 31));
    QVERIFY(!r.filter()->isChecked());
    // Choosing a department needs the ticked filter, and printing and previewing need a clicked
    // record. Neither exists yet.
    for (const char *off : {"Command5", "Command2", "Command6"})
        QVERIFY2(!r.enabled(off), off);
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isHidden());
    QCOMPARE(trimmed(r.records()->rowTexts(0)),
             (QStringList{"序", "编号", "领用日期", "领用部门", "领用人", "数量", "票面金额"}));
    QCOMPARE(trimmed(r.lines()->rowTexts(0)), (QStringList{"序", "票据类型", "票据本编号", "入库时间", "票据号码范围",
                                                           "份数", "领用票据起始号码", "金额", "状态"}));
    QCOMPARE(r.records()->rows(), 1);
    QCOMPARE(r.lines()->rows(), 1);
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueRecordsWindowTest::listsEveryDepartmentOrTheHandedOne()
{
    Rig r;
    r.open(1);
    QCOMPARE(r.listed(), (QStringList{"LY-7", "PL-00000001", "PL-00000002", "PL-00000003"}));
    QCOMPARE(r.records()->rowTexts(4), (QStringList{"4", "PL-00000003", "2025/06/30", "江南花园管理处", "电脑自动", "1", "0.00"}));
    // One node for each department group 1 manages, 03 and 02.
    QCOMPARE(r.get<QTreeWidget>("TreeView1")->topLevelItemCount(), 2);
    // Handing over a department sets all parts of the filter together: the tick, the button, the
    // box and the tree's current node. The list is checked after the refresh button, which applies
    // the filter.
    r.window->handOverDepartment(QStringLiteral("02"));
    QVERIFY(r.filter()->isChecked());
    QVERIFY(r.enabled("Command5"));
    QCOMPARE(r.departmentBox(), QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.get<QTreeWidget>("TreeView1")->currentItem(), r.node("TreeView1", QStringLiteral("02 江南花园管理处")));
    r.click("Command1");
    QCOMPARE(r.listed(), (QStringList{"PL-00000001", "PL-00000003"}));
    QCOMPARE(r.column(r.records(), IssueRecordLists::Recipient), (QStringList{"孙伟", "电脑自动"}));
}

void IssueRecordsWindowTest::filterWithoutDepartmentIsRefused()
{
    Rig r;
    r.open(1);
    r.filter()->click();
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择部门"});
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::title());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    // The refused refresh leaves the four records of the earlier listing in place.
    QCOMPARE(r.listed().size(), 4);
    // Unticked again, the filter no longer asks.
    r.filter()->click();
    QVERIFY(!r.enabled("Command5"));
    r.click("Command1");
    // Still the one message from before, so this refresh went through without a question.
    QCOMPARE(r.prompt.texts().size(), 1);
}

void IssueRecordsWindowTest::treeChoiceWaitsForTheRefresh()
{
    Rig r;
    r.open(1);
    r.filter()->click();
    r.chooseDepartment(QStringLiteral("03 滨江大厦管理处"));
    QCOMPARE(r.departmentBox(), QStringLiteral("03 滨江大厦管理处"));
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isHidden());
    // Both departments' records are still listed: the choice has filled the box but has not been
    // applied.
    QCOMPARE(r.listed().size(), 4);
    r.click("Command1");
    QCOMPARE(r.listed(), (QStringList{"LY-7", "PL-00000002"}));
    // A recipient without a name appears by number, so the nameless employee can still be told
    // apart.
    QCOMPARE(r.column(r.records(), IssueRecordLists::Recipient), (QStringList{"1010", "吴磊"}));
}

void IssueRecordsWindowTest::clickedRecordShowsItsLines()
{
    Rig r;
    r.open(1);
    clickCell(r.records(), 0, 1); // the heading row chooses nothing
    QVERIFY(!r.enabled("Command2"));
    r.clickRecord(QStringLiteral("PL-00000001"));
    QCOMPARE(r.column(r.lines(), IssueRecordLists::Book), (QStringList{"B-1", "B-2", "B-3"}));
    QCOMPARE(r.column(r.lines(), IssueRecordLists::State), (QStringList{"已核销并归还", "使用中", "已核销并归还"}));
    QCOMPARE(r.lines()->text(2, IssueRecordLists::Amount), QStringLiteral("0"));
    // The click fell on column 2, but the selection reaches the last column, so the whole record
    // row is selected. PL-00000001 is in row 2, after LY-7.
    QVERIFY(r.records()->isSelected(2, IssueRecordLists::FaceValue));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command6"));
    // A refresh that lists nothing leaves the lines and the buttons as they were.
    r.get<QDateEdit>("DTPicker1(0)")->setDate(QDate(2030, 1, 1));
    r.click("Command1");
    QCOMPARE(r.records()->rows(), 1);
    // Three books and the heading: the lines belong to the record clicked, which has left the
    // list.
    QCOMPARE(r.lines()->rows(), 4);
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command6"));
}

void IssueRecordsWindowTest::failedLinesLeaveThePrintOff()
{
    Rig r;
    r.open(1);
    // Set after open(), so that the failure meets a statement of the click and not one of the
    // listing.
    r.session.db().failStatementForTest(1);
    r.clickRecord(QStringLiteral("PL-00000001"));
    QCOMPARE(r.prompt.shown().size(), 1);
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("norvane-finance"));
    // Nothing but the heading is left. Print and preview stay off, as they would have no lines to
    // show.
    QCOMPARE(r.lines()->rows(), 1);
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command6"));
}

void IssueRecordsWindowTest::printTakesTheClickedRecord()
{
    Rig r;
    r.open(1);
    r.clickRecord(QStringLiteral("PL-00000001"));
    // The list moves on to another department; the record clicked is still the one printed.
    r.window->handOverDepartment(QStringLiteral("03"));
    r.click("Command1");
    // PL-00000001 is no longer in the grid, so the print cannot take its data from the row now
    // selected.
    QCOMPARE(r.listed(), (QStringList{"LY-7", "PL-00000002"}));
    QTemporaryDir dir;
    const QStringList pages = r.print(dir.filePath(QStringLiteral("领用清单.pdf")));
    QCOMPARE(pages.size(), 1);
    const QString page = pages[0];
    // The paper shows amounts with two decimals, 500.00 and 12.50, where the grid of lines shows
    // 500 and 12.5.
    for (const char *t : {"票据领用清单", "江南花园管理处", "孙伟", "2025/01/01", "PL-00000001", "B-1", "B-2", "B-3",
                          "500.00", "12.50"})
        QVERIFY2(page.contains(QString::fromUtf8(t)), t);
    // None of the other records may slip in, and the state column is left off the paper although
    // the grid has it.
    for (const char *t : {"LY-7", "PL-00000002", "吴磊", "滨江大厦管理处", "已核销并归还"})
        QVERIFY2(!page.contains(QString::fromUtf8(t)), t);
    // The text read back from a PDF has no fixed number of blanks between columns, hence the \s+.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("合计\\s+512\\.50"))));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueRecordsWindowTest::fiftyOneBooksPrintOnTwoPages()
{
    Rig r;
    // The rows go in before open(), whose refresh has to find the record.
    r.fixtureDb->run(QString::fromUtf8(FiftyOneBooks));
    r.open(1, QStringLiteral("02"));
    r.clickRecord(QStringLiteral("PL-00000051"));
    // 51 books and the heading.
    QCOMPARE(r.lines()->rows(), 52);
    QTemporaryDir dir;
    const QStringList pages = r.print(dir.filePath(QStringLiteral("51.pdf")));
    QCOMPARE(pages.size(), 2);
    // Page 1: the title, the header and books 1 to 50; page 2: book 51, the total and
    // the closing line, nothing repeated.
    QVERIFY(pages[0].contains(QStringLiteral("票据领用清单")));
    QVERIFY(pages[0].contains(QStringLiteral("PL-00000051")));
    QVERIFY(pages[0].contains(QStringLiteral("K-50")));
    QVERIFY(!pages[0].contains(QStringLiteral("K-51")));
    // The total belongs after the last book, so it must not appear on a page that ends at book 50.
    QVERIFY(!pages[0].contains(QStringLiteral("合计")));
    // Blank lines are dropped so that the count below covers printed lines alone.
    QStringList last;
    for (const QString &line : pages[1].split(u'\n'))
        if (!line.trimmed().isEmpty())
            last << line;
    QCOMPARE(last.size(), 3);
    QVERIFY(last[0].contains(QStringLiteral("K-51")));
    // Book 51 costs 51 × 1.5 = 76.50.
    QVERIFY(last[0].contains(QStringLiteral("76.50")));
    // 1.5 × (1 + 2 + … + 51) = 1.5 × 1326 = 1989.00. The total covers both pages, not just the
    // book above it.
    QVERIFY(last[1].contains(QRegularExpression(QStringLiteral("合计\\s+1989\\.00"))));
    // The day of printing, not the day of issue, with month and day unpadded: 5 March reads 3/5.
    QVERIFY(last[2].contains(QRegularExpression(QStringLiteral("打印日期\\s+") + QDate::currentDate().toString(QStringLiteral("yyyy/M/d"))
                                                + asRead(QStringLiteral("\\s+签字：")))));
    QVERIFY(!pages[1].contains(QStringLiteral("票据领用清单")));
}

void IssueRecordsWindowTest::previewShowsTheClickedRecordOnAClearPage()
{
    Rig r;
    r.open(1);
    r.clickRecord(QStringLiteral("PL-00000001"));
    r.click("Command1"); // the list anew: the record clicked stays the one shown
    r.click("Command6");
    PrintPreviewWindow &preview = PrintPreviewWindow::instance(r.session);
    // The preview is an instance shared through the session and not a part of the rig, so the test
    // hands it to Discard itself.
    Discard discard{&preview};
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.tag(), QStringLiteral("票据领用记录"));
    QCOMPARE(preview.pageImage(), r.freshPreviewOf(QStringLiteral("PL-00000001")));
    // A second preview while the first is open shows the second record alone.
    r.clickRecord(QStringLiteral("PL-00000002"));
    r.click("Command6");
    // The same object as before, so the second record is drawn on the page that held the first.
    // The image comparison below would show anything left over.
    QCOMPARE(&PrintPreviewWindow::instance(r.session), &preview);
    QCOMPARE(preview.pageImage(), r.freshPreviewOf(QStringLiteral("PL-00000002")));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueRecordsWindowTest::previewPrintsThePreviewedRecord()
{
    Rig r;
    r.open(1);
    PreviewedRecord previewed(r, "Command6", QStringLiteral("LY-7"));
    PrintPreviewWindow &preview = previewed.window();
    // The window's clicked record is now another one than the preview's. The print has to follow
    // the preview.
    r.clickRecord(QStringLiteral("PL-00000002"));
    const QString text = printFromPreview(preview, r.prompt);
    QVERIFY(text.contains(QStringLiteral("LY-7")));
    QVERIFY(text.contains(QStringLiteral("1010")));
    QVERIFY(!text.contains(QStringLiteral("PL-00000002")));
    QVERIFY(preview.isVisible());
    // A cancelled printer dialog prints nothing and says nothing.
    r.prompt.answerPrinterWithPdf({});
    byName<QAction>(&preview, QStringLiteral("打印"))->trigger();
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueRecordsWindowTest::anotherGroupRebuildsTheTree()
{
    Rig r;
    r.open(1, QStringLiteral("02"));
    QCOMPARE(r.listed(), (QStringList{"PL-00000001", "PL-00000003"}));
    // The change of group drops department 02 together with the filter's tick. A tick left without
    // a department would make the refresh ask for one instead of listing.
    r.open(2);
    auto *tree = r.get<QTreeWidget>("TreeView1");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("04 翠湖苑管理处"));
    QCOMPARE(r.departmentBox(), QString());
    QVERIFY(!r.filter()->isChecked());
    QCOMPARE(r.listed(), QStringList{"PL-00000006"});
    QCOMPARE(r.prompt.texts(), QStringList());
    // The same group again keeps the department the user chose.
    r.window->handOverDepartment(QStringLiteral("04"));
    // open() sets group 2 again but hands over no department, so the box and the tick can only be
    // the ones from before.
    r.open(2);
    QCOMPARE(r.departmentBox(), QStringLiteral("04 翠湖苑管理处"));
    QVERIFY(r.filter()->isChecked());
}

void IssueRecordsWindowTest::exportHandsOverTheLines()
{
    Rig r;
    r.open(1);
    r.clickRecord(QStringLiteral("PL-00000001"));
    r.click("Command4");
    ExportWindow &w = ExportWindow::instance(r.session);
    Discard discard{&w};
    QVERIFY(w.isVisible());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("票据领用记录列表"));
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("票据领用记录列表"));
    FlexGrid *chooser = byName<FlexGrid>(&w, QStringLiteral("Grid1"));
    // Nine columns are those of the lines grid. The records grid has seven, so the count tells
    // which of the two was handed over.
    QCOMPARE(chooser->cols(), 9);
    QCOMPARE(chooser->text(0, 8).trimmed(), QStringLiteral("状态"));
}

NORVANE_TEST_CLASS(IssueRecordsWindowTest)
#include "IssueRecordsWindowTest.moc"
