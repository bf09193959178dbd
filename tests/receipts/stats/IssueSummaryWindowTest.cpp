/*
 * Runs the department summary window on a small seeded company and checks what the user sees. The
 * usual path is to tick departments in TreeView1 and types in TreeView2, press Command4, then
 * compare the grid, the messages, status panel 5 and the wait cursor. Refused and failed runs are
 * checked as well, since they must leave the old grid in place and no wait cursor behind. The last
 * test goes through the menu on the demo data instead and follows the result into the export
 * window.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "IssueSummaryWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The head office 01 over 0101, 02 and 03; 0201 moved from 01 to 02 in 2021; 05 has
// closed. Books in use: two receipt books at 02, a ticket book at 0201; 03 holds none.
const char *const Company = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期", "显示协调位置") VALUES
    ('01', '总公司', NULL, 1), ('0101', '财务部', NULL, 2), ('02', '江南花园管理处', NULL, 3),
    ('0201', '江南花园客服中心', NULL, 4), ('03', '滨江大厦管理处', NULL, 5), ('05', '东城广场管理处', '2024-12-31', 6);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期") VALUES
    ('0101', '01', '2015-01-01'), ('02', '01', '2015-01-01'), ('0201', '01', '2018-05-01'),
    ('0201', '02', '2021-01-01'), ('03', '01', '2015-01-01'), ('05', '01', '2015-01-01');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控") VALUES
    ('SJ01', '收据', 0), ('FP01', '发票', 1), ('DE05', '定额发票', 0);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('A', 1, 'SJ01', '1', '1', '2026-01-05', '领用'), ('B', 1, 'SJ01', '1', '1', '2026-01-05', '领用'),
    ('D', 1, 'DE05', '1', '1', '2026-01-05', '领用');
INSERT INTO "票据领用记录" ("票据领用记录编号", "领用日期", "领用部门代号") VALUES
    ('PL-1', '2026-01-10', '02'), ('PL-2', '2026-01-10', '0201');
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号") VALUES ('PL-1', 'A'), ('PL-1', 'B'), ('PL-2', 'D');
)sql";

// 0201's parent is set twice for one day.
const char *const TwoParentsOneDay = R"sql(
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期") VALUES ('0201', '01', '2021-01-01');
)sql";

// Two spaces stand for one level. 0201 belongs under 02 because its 2021 parent row is later than
// the 2018 one naming 01, and 05 is absent because it has closed.
const QStringList Tree{"01 总公司", "  0101 财务部", "  02 江南花园管理处", "    0201 江南花园客服中心",
                       "  03 滨江大厦管理处"};

void addIndented(QStringList &out, const QTreeWidgetItem *node, int depth)
{
    out << QString(2 * depth, u' ') + node->text(0);
    for (int i = 0; i < node->childCount(); ++i)
        addIndented(out, node->child(i), depth + 1);
}

QStringList indented(const QTreeWidget *tree)
{
    // Starts from every top-level node, so a department left without a parent would show up as an
    // extra unindented line.
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        addIndented(out, tree->topLevelItem(i), 0);
    return out;
}

LoginFields clerk()
{
    // The window shows these two in status panels 2 and 4, with a space in front.
    LoginFields f;
    f.gDeptName = QStringLiteral("财务部");
    f.gPostName = QStringLiteral("票据管理员");
    return f;
}

// The extra SQL is appended to the company's, so it can add rows that refer to the ones already
// inserted.
struct Rig : DemoWindowRig<IssueSummaryWindow> {
    explicit Rig(const QString &extra = {})
        : DemoWindowRig(Fixture{QString::fromUtf8(Company) + extra, clerk()})
    {
    }
    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    QString panel(int n) { return get<WorkStatusBar>("StatusBar1")->panelText(n); }
    // A click on a "全选" box.
    void tickAll(const char *box) { get<QCheckBox>(box)->click(); }
    // As a click on the node's box sets it.
    void tick(const char *tree, const QString &text)
    {
        QTreeWidgetItem *n = node(tree, text);
        QVERIFY2(n, qPrintable(text));
        QTreeWidget *view = get<QTreeWidget>(tree);
        view->model()->setData(view->indexFromItem(n), Qt::Checked, Qt::CheckStateRole);
    }
    QStringList ticked(const char *tree)
    {
        QStringList out;
        QTreeWidget *view = get<QTreeWidget>(tree);
        for (QTreeWidgetItemIterator it(view, QTreeWidgetItemIterator::Checked); *it; ++it)
            out << (*it)->text(0);
        return out;
    }
};

} // namespace

class IssueSummaryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTreesToTick();
    void nothingTickedIsRefused_data();
    void nothingTickedIsRefused();
    void tickedParentBringsItsChildrenEachInItsOwnRow();
    void twoParentRowsOnOneDateKeepTheTreeWhole();
    void failedRunIsReportedAndKeepsTheGrid();
    void opensFromTheMenuOnTheDemoCompanyAndExports();
};

void IssueSummaryWindowTest::opensWithTreesToTick()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm部门票据领用汇总"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("部门票据领用汇总"));
    QTreeWidget *departments = r.get<QTreeWidget>("TreeView1");
    QCOMPARE(indented(departments), Tree);
    QCOMPARE(departments->currentItem()->text(0), QStringLiteral("01 总公司"));
    QVERIFY(departments->topLevelItem(0)->isExpanded());
    // Types are listed by code, not in the order SJ01, FP01, DE05 in which they were inserted.
    QCOMPARE(indented(r.get<QTreeWidget>("TreeView2")), (QStringList{"DE05 定额发票", "FP01 发票", "SJ01 收据"}));
    QCOMPARE(r.ticked("TreeView1"), QStringList());
    QCOMPARE(r.ticked("TreeView2"), QStringList());
    QCOMPARE(gridTexts(r.grid()), (QList<QStringList>{{"序", "部门名称"}}));
    QCOMPARE(r.panel(2), QStringLiteral(" 财务部"));
    QCOMPARE(r.panel(4), QStringLiteral(" 票据管理员"));
    QCOMPARE(r.get<QLabel>("Label1")->text(), QStringLiteral("部门票据领用汇总表"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueSummaryWindowTest::nothingTickedIsRefused_data()
{
    QTest::addColumn<bool>("departments");
    QTest::addColumn<bool>("types");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no department") << false << true << "请选择要统计的部门！" << "提示";
    // Texts and titles are compared exactly: this title ends in a full-width exclamation mark that
    // the other lacks, and its text ends in an ASCII one.
    QTest::newRow("no type") << true << false << "请选择收费项目!" << "提示！";
}

void IssueSummaryWindowTest::nothingTickedIsRefused()
{
    QFETCH(bool, departments);
    QFETCH(bool, types);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Rig r;
    if (departments)
        r.tickAll("Check1");
    if (types)
        r.tickAll("Check2");
    r.click("Command4");
    QCOMPARE(r.prompt.texts(), QStringList{text});
    QCOMPARE(r.prompt.shown()[0].title, title);
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QVERIFY(!QApplication::overrideCursor());
    // A refusal leaves the in-progress text standing; a finished run is what replaces it.
    QCOMPARE(r.panel(5), QStringLiteral("正在进行统计，请稍候... "));
    QCOMPARE(gridTexts(r.grid()), (QList<QStringList>{{"序", "部门名称"}}));
}

void IssueSummaryWindowTest::tickedParentBringsItsChildrenEachInItsOwnRow()
{
    Rig r;
    r.tick("TreeView1", QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.ticked("TreeView1"), (QStringList{"02 江南花园管理处", "0201 江南花园客服中心"}));
    r.tick("TreeView2", QStringLiteral("SJ01 收据"));
    r.tick("TreeView2", QStringLiteral("DE05 定额发票"));
    r.click("Command4");
    // Columns follow the tree and not the ticking, so DE05 comes first although SJ01 was ticked
    // first. Row 1 holds only 02's own books A and B; D is counted at 0201 and not again at its
    // parent, which keeps the totals at 1 and 2.
    QCOMPARE(gridTexts(r.grid()), (QList<QStringList>{{"序", "部门名称", "DE05 定额发票", "SJ01 收据"},
                                                      {"1", "江南花园管理处", "0", "2"},
                                                      {"2", "江南花园客服中心", "1", "0"},
                                                      {"", "合计：", "1", "2"}}));
    QCOMPARE(r.panel(5), QStringLiteral("统计完成！ "));
    QVERIFY(!QApplication::overrideCursor());
    // The type columns share out the width beside the number and the name.
    FlexGrid *grid = r.grid();
    QCOMPARE(grid->colWidthTwips(2), grid->colWidthTwips(3));
    // Each type column is expected to take an equal share less 200 twips. If 6000 twips remain
    // after the first two columns, each is 2800 wide and 2 * (2800 + 200) gives the 6000 back; the
    // tolerance of 2 allows for rounding.
    const int filled = grid->pixelsToTwips(grid->viewport()->width());
    QVERIFY(std::abs(grid->colWidthTwips(0) + grid->colWidthTwips(1) + 2 * (grid->colWidthTwips(2) + 200) - filled)
            <= 2);
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueSummaryWindowTest::twoParentRowsOnOneDateKeepTheTreeWhole()
{
    Rig r(QString::fromUtf8(TwoParentsOneDay));
    // 0201 now has both 01 and 02 as parent from the same day, and must still appear once, under
    // 02. A second node would not match this tree and could add another row to the grid below.
    QCOMPARE(indented(r.get<QTreeWidget>("TreeView1")), Tree);
    r.tickAll("Check1");
    r.tickAll("Check2");
    r.click("Command4");
    // A dash marks a department with no book in use at all, a 0 one whose books are of other
    // types: 02 shows 0 for DE05 but 2 for SJ01. Dashes add nothing to the totals.
    QCOMPARE(gridTexts(r.grid()), (QList<QStringList>{{"序", "部门名称", "DE05 定额发票", "FP01 发票", "SJ01 收据"},
                                                      {"1", "总公司", "-", "-", "-"},
                                                      {"2", "财务部", "-", "-", "-"},
                                                      {"3", "江南花园管理处", "0", "0", "2"},
                                                      {"4", "江南花园客服中心", "1", "0", "0"},
                                                      {"5", "滨江大厦管理处", "-", "-", "-"},
                                                      {"", "合计：", "1", "0", "2"}}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void IssueSummaryWindowTest::failedRunIsReportedAndKeepsTheGrid()
{
    Rig r;
    r.tickAll("Check1");
    r.tickAll("Check2");
    r.click("Command4");
    const QList<QStringList> before = gridTexts(r.grid());
    // The second click clears the types again, so that FP01 alone is ticked next. A run that
    // succeeded would then show one type column instead of three, so an unchanged grid proves that
    // the failure replaced nothing.
    r.tickAll("Check2");
    r.tick("TreeView2", QStringLiteral("FP01 发票"));
    // Set only after the first run, since it counts statements from here: the next one fails.
    r.session.db().failStatementForTest(1);
    r.click("Command4");
    QCOMPARE(r.prompt.shown().size(), 1);
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("norvane-finance"));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(gridTexts(r.grid()), before);
    QCOMPARE(r.panel(5), QStringLiteral("正在进行统计，请稍候... "));
    QVERIFY(!QApplication::overrideCursor());
}

void IssueSummaryWindowTest::opensFromTheMenuOnTheDemoCompanyAndExports()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("部门票据领用汇总"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm部门票据领用汇总"));
    QTRY_VERIFY(sub->isMaximized());
    byName<QCheckBox>(w, QStringLiteral("Check1"))->click();
    byName<QCheckBox>(w, QStringLiteral("Check2"))->click();
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command4")), Qt::LeftButton);
    auto *grid = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid1"));
    // The total is the last row, so more than 2 means at least two rows between it and the
    // heading.
    const int total = grid->rows() - 1;
    QVERIFY(total > 2);
    QCOMPARE(grid->text(total, 1), QStringLiteral("合计："));
    qint64 books = 0;
    for (int c = 2; c < grid->cols(); ++c)
        books += grid->text(total, c).toLongLong();
    QVERIFY(books > 0);

    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command6")), Qt::LeftButton);
    ExportWindow &exporter = ExportWindow::instance(r.session);
    // The exporter is made with the session, so it is deleted below before the rig goes; the guard
    // is null if something else destroyed it first.
    QPointer<ExportWindow> guard(&exporter);
    QVERIFY(exporter.isVisible());
    QCOMPARE(byName<QLineEdit>(&exporter, QStringLiteral("Text1(1)"))->text(), QStringLiteral("部门票据领用汇总表"));
    QCOMPARE(byName<QLineEdit>(&exporter, QStringLiteral("Text1(2)"))->text(), QStringLiteral("部门票据领用汇总表"));
    QCOMPARE(byName<FlexGrid>(&exporter, QStringLiteral("Grid1"))->cols(), grid->cols());
    delete guard.data();
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(IssueSummaryWindowTest)
#include "IssueSummaryWindowTest.moc"
