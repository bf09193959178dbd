/*
 * Tests the stock statistics window through its controls: the figures it opens with, the button
 * that runs the count again, the column layout after a resize, and the hand-over to the export
 * window. Most tests build a Rig over a small SQL company and read the grid named MSFlexGrid1; the
 * last one opens the window from the menu of the demo application. Resizes and maximising take
 * effect through the event loop, so those checks poll with QTRY macros.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "StockStatisticsWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Types 2 and 10 (2 stands left of 10) and FP01; two books of 2 in stock, one of 10
// issued, one of FP01 written off, one issued book cancelled for tax.
const char *const Company = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型") VALUES ('FP01', '发票'), ('10', '十号收据'), ('2', '二号收据');
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "起始编号", "终止编号", "入库时间", "状态",
                          "税务注销日期") VALUES
    ('A', 1, '2',    '1', '1', '2026-01-05', '在库', NULL),
    ('B', 1, '2',    '1', '1', '2026-01-05', '在库', NULL),
    ('C', 1, '10',   '1', '1', '2026-01-05', '领用', NULL),
    ('D', 1, 'FP01', '1', '1', '2026-01-05', '核销', NULL),
    ('E', 1, '10',   '1', '1', '2026-01-05', '领用', '2026-02-01');
)sql";

// Snapshot of the column widths in twips, taken before and after a resize so that whole layouts
// can be compared.
QList<int> widths(const FlexGrid *grid)
{
    QList<int> out;
    for (int c = 0; c < grid->cols(); ++c)
        out << grid->colWidthTwips(c);
    return out;
}

// The company text can be replaced, which lets a test open the window over a database whose types
// cannot be read.
struct Rig : DemoWindowRig<StockStatisticsWindow> {
    explicit Rig(const char *company = Company) : DemoWindowRig(Fixture{QString::fromUtf8(company)}) {}
    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
};

} // namespace

class StockStatisticsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheFigures();
    void eachRunReplacesTheFiguresUnderTheFirstColumns();
    void widerWindowWidensStatusAndTypeColumnsAlike();
    void unreadableTypesLeaveTheLeadingColumns();
    void opensFromTheMenuOnTheDemoCompanyAndExports();
};

void StockStatisticsWindowTest::opensWithTheFigures()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm票据库存情况统计"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据库存情况统计"));
    // The types were stored as FP01, 10, 2, so the headings show an ordering of their own, in
    // which 2 precedes 10 although the text "10" sorts before "2". Book E leaves type 10 at 1.
    QCOMPARE(gridTexts(r.grid()), (QList<QStringList>{{"序  ", "票据状态   ", "2 二号收据", "10 十号收据", "FP01 发票"},
                                                      {"1", "在库", "2", "0", "0"},
                                                      {"2", "领用", "0", "1", "0"},
                                                      {"3", "核销", "0", "0", "1"},
                                                      {"", "合计", "2", "1", "1"}}));
    QCOMPARE(r.get<QLabel>("Label1")->text(), QStringLiteral("票据库存情况表"));
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("单位：本"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void StockStatisticsWindowTest::eachRunReplacesTheFiguresUnderTheFirstColumns()
{
    Rig r;
    // Book F raises FP01 in stock from 0 to 1 and its total from 1 to 2; book G is of the type
    // added after opening and stays out of the grid.
    r.fixtureDb->run(QStringLiteral(R"sql(
        INSERT INTO "票据类型" ("票据类型代号", "票据类型") VALUES ('DE05', '定额发票');
        INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "起始编号", "终止编号", "入库时间", "状态")
        VALUES ('F', 1, 'FP01', '1', '1', '2026-01-05', '在库'), ('G', 1, 'DE05', '1', '1', '2026-01-05', '在库');)sql"));
    r.click("Command4");
    // A second click shows that rows are replaced: appended ones would leave more than the four
    // rows below the headings.
    r.click("Command4");
    // The new type gets no column until the window opens again.
    QCOMPARE(gridTexts(r.grid()).mid(1), (QList<QStringList>{{"1", "在库", "2", "0", "1"},
                                                             {"2", "领用", "0", "1", "0"},
                                                             {"3", "核销", "0", "0", "1"},
                                                             {"", "合计", "2", "1", "2"}}));
    QVERIFY(!QApplication::overrideCursor());
}

void StockStatisticsWindowTest::widerWindowWidensStatusAndTypeColumnsAlike()
{
    Rig r;
    FlexGrid *grid = r.grid();
    r.window->resize(600, 400);
    // The baseline widths are worth reading after the new size has arrived, not right after
    // resize().
    QTRY_COMPARE(r.window->size(), QSize(600, 400));
    const QList<int> narrow = widths(grid);
    r.window->resize(1400, 400);
    QTRY_VERIFY(widths(grid)[1] > narrow[1]);
    const QList<int> wide = widths(grid);
    // The running-number column keeps its width; the gain is shared by the status and type
    // columns.
    QCOMPARE(wide[0], narrow[0]);
    for (int c = 2; c < grid->cols(); ++c)
        QCOMPARE(wide[c], wide[1]);
    // The columns fill the grid but for their margins of 40 twips.
    const int filled = grid->pixelsToTwips(grid->viewport()->width());
    // Four columns share the width, the status and three types, each with its margin; 4 twips of
    // tolerance leave room for rounding.
    QVERIFY(std::abs(wide[0] + 4 * (wide[1] + 40) - filled) <= 4);
    // Restored, the columns narrow to what they were.
    r.window->resize(600, 400);
    QTRY_COMPARE(r.window->size(), QSize(600, 400));
    QTRY_COMPARE(widths(grid), narrow);
}

void StockStatisticsWindowTest::unreadableTypesLeaveTheLeadingColumns()
{
    // With the code column renamed the query for the types fails, yet the window still opens: one
    // message, two headings and no status rows.
    Rig r(R"sql(ALTER TABLE "票据类型" RENAME COLUMN "票据类型代号" TO "已改名";)sql");
    QCOMPARE(r.prompt.shown().size(), 1);
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("norvane-finance"));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(gridTexts(r.grid()), (QList<QStringList>{{"序  ", "票据状态   "}}));
}

void StockStatisticsWindowTest::opensFromTheMenuOnTheDemoCompanyAndExports()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("票据库存情况统计"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm票据库存情况统计"));
    QTRY_VERIFY(sub->isMaximized());
    auto *grid = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid1"));
    QCOMPARE(grid->rows(), 5);
    QVERIFY(grid->cols() > 2);
    QCOMPARE(grid->text(4, 1), QStringLiteral("合计"));
    qint64 books = 0;
    for (int c = 2; c < grid->cols(); ++c)
        books += grid->text(4, c).toLongLong();
    QVERIFY(books > 0);

    // Set before the export so that a changed subtitle would show at the end.
    ExportWindow::instance(r.session).setSubtitle(QStringLiteral("上次的副标题"));
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command6")), Qt::LeftButton);
    ExportWindow &exporter = ExportWindow::instance(r.session);
    // The guard turns null if the exporter is destroyed first, and deleting null does nothing.
    QPointer<ExportWindow> guard(&exporter);
    QVERIFY(exporter.isVisible());
    QCOMPARE(byName<QLineEdit>(&exporter, QStringLiteral("Text1(1)"))->text(), QStringLiteral("票据库存情况表"));
    QCOMPARE(byName<QLineEdit>(&exporter, QStringLiteral("Text1(2)"))->text(), QStringLiteral("票据库存情况表"));
    QCOMPARE(byName<FlexGrid>(&exporter, QStringLiteral("Grid1"))->cols(), grid->cols());
    // The second heading line is left as it was.
    QCOMPARE(exporter.subtitle(), QStringLiteral("上次的副标题"));
    delete guard.data();
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(StockStatisticsWindowTest)
#include "StockStatisticsWindowTest.moc"
