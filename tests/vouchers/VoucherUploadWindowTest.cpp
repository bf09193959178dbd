/*
 * Drives the voucher upload window through its own widgets, looked up by name, on a seeded
 * database with scripted answers to its prompts. A typical test opens a Rig, ticks departments in
 * the tree, sets the two dates and clicks Command1 to fill the grid. It then compares the grid,
 * the window's entries, the status label and the prompts. Command7 exports the current list, so
 * tests that expect a workbook or a file dialog have to list first.
 */
#include "DemoWindowRig.h"
#include "FinanceLogins.h"
#include "FlexGrid.h"
#include "GridExportTestBook.h"
#include "TestRegistry.h"
#include "VoucherUploadFixture.h"
#include "VoucherUploadWindow.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidgetItemIterator>

namespace {

namespace L = VoucherImportLayout;

// Both months are needed: with either one missing the window closes on opening instead of filling
// its tree.
const char Settings[] = R"SQL(
INSERT INTO "SystemSetup" ("Code", "Value") VALUES ('财务凭证起始年月', '201907'), ('报销单报批起始年月', '201901');
)SQL";

// Two vouchers of 江南花园 (one of two lines) and one of 滨江大厦, in July 2019.
const char Vouchers[] = R"SQL(
INSERT INTO "收入凭证" ("ID", "凭证编号", "凭证日期", "收款部门编号", "收款方式", "交审日期", "审批同意", "转帐") VALUES
    (11, 'SR-11', '2019-07-04', '02', '现金', '2019-07-05 10:00:00', 1, 0),
    (12, 'SR-12', '2019-07-08', '02', '银行转账', '2019-07-09 10:00:00', 1, 0),
    (13, 'SR-13', '2019-07-10', '03', '现金', '2019-07-11 10:00:00', 1, 0),
    (14, 'SR-14', '2019-07-10', '06', '现金', '2019-07-11 10:00:00', 1, 0);
INSERT INTO "收入凭证明细" ("凭证ID", "摘要", "科目代号", "贷方金额") VALUES
    (11, '物业费', '5101', 100), (11, '增值税额', '222101', 6), (12, '预收物业费', '2203', 2400),
    (13, '物业费', '5101', 9650), (14, '物业费', '5101', 1);
)SQL";

// Parents: 02 (name with a line break) under 01, 0201 under 02 on two open rows, 0202
// under an ended row only, 05 ended with 0501 and 050101 below it, 04 without a row.
const char Departments[] = R"SQL(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('01', '总公司', NULL), ('02', '江南花园' || char(13) || char(10) || '管理处', NULL), ('0201', '客服中心', NULL),
    ('0202', '会所', NULL), ('04', '翠湖苑', NULL), ('05', '东城广场', '2018-12-31'), ('0501', '停车场', NULL),
    ('050101', '地面车位', NULL), ('0101', '财务部', NULL);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('02', '01', '2015-01-01', NULL), ('0201', '02', '2015-01-01', NULL), ('0201', '02', '2018-01-01', NULL),
    ('0202', '02', '2015-01-01', '2017-12-31'), ('05', '01', '2015-01-01', '2018-12-31'),
    ('0501', '05', '2015-01-01', NULL), ('050101', '0501', '2015-01-01', NULL), ('0101', '01', '2015-01-01', NULL);
)SQL";

const QString Title = QStringLiteral("系统提示");

// Passing sql replaces the whole default seed, so a test with its own data has to add Settings
// itself, as the department tree test does.
struct Rig : DemoWindowRig<VoucherUploadWindow> {
    explicit Rig(const QString &sql) : DemoWindowRig(Fixture{sql, financeAccountant()}) {}
    Rig() : Rig(QString::fromUtf8(Settings) + QString::fromUtf8(VoucherMappings) + QString::fromUtf8(Vouchers)) {}

    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    QTreeWidget *tree() { return get<QTreeWidget>("TreeView1"); }
    QString status() { return get<QLabel>("Label1(3)")->text(); }
    // Sets the state through the model, so the node need not be visible or expanded, and ticking
    // it twice leaves it ticked. QVERIFY2 returns from this helper, not from the calling test,
    // which carries on after a missing node is recorded as a failure.
    void tick(const QString &text)
    {
        QTreeWidgetItem *n = node("TreeView1", text);
        QVERIFY2(n, qPrintable(text));
        tree()->model()->setData(tree()->indexFromItem(n), Qt::Checked, Qt::CheckStateRole);
    }
    void setDates(const QDate &from, const QDate &to)
    {
        get<QDateEdit>("DTPicker1")->setDate(from);
        get<QDateEdit>("DTPicker2")->setDate(to);
    }
    // Adds to the boxes already ticked. The dates are set explicitly so that the result does not
    // depend on what the pickers show at opening.
    void listJuly(const QStringList &departments)
    {
        for (const QString &d : departments)
            tick(d);
        setDates(QDate(2019, 7, 1), QDate(2019, 7, 31));
        click("Command1");
    }
    // The voucher and entry numbers and the source of each row.
    QStringList outline()
    {
        QStringList out;
        // Row 0 holds the headings, so entries start at row 1 and an empty list still counts one
        // row.
        for (int r = 1; r < grid()->rows(); ++r)
            out << QStringList{grid()->text(r, L::RowNumber), grid()->text(r, L::VoucherType),
                               grid()->text(r, L::VoucherNumber), grid()->text(r, L::EntryNumber),
                               grid()->text(r, L::SourceId)}
                       .join(u' ');
        return out;
    }
};

// Every node as its depth in dots and its text, in tree order.
QStringList nodes(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Counting the parents gives the dots: 0201 below 02 below 01 becomes "..0201", and a top
        // level node gets none.
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        out << QString(depth, u'.') + (*it)->text(0);
    }
    return out;
}

} // namespace

class VoucherUploadWindowTest : public QObject {
    Q_OBJECT
private slots:
    void missingSettingClosesTheWindow_data();
    void missingSettingClosesTheWindow();
    void settingsAndTreeAreReadOncePerOpening();
    void treeTakesTheOpenParentRows();
    void listShowsTheTickedDepartmentsEntries();
    void rowClickSelectsTheVisibleColumns();
    void endBeforeStartKeepsThePreviousList();
    void nothingTickedListsNothing();
    void failedListIsEmptiedAndShown();
    void repeatedMappingIsNamedAfterTheList();
    void exportWritesTheWorkbook();
    void exportCancelled();
    void exportOfAnEmptyListDoesNothing();
    void statusBarShowsTheLogin();
    void demoCompanyListsItsVouchers();
};
NORVANE_TEST_CLASS(VoucherUploadWindowTest)

void VoucherUploadWindowTest::missingSettingClosesTheWindow_data()
{
    // An absent row and a NULL value must lead to the same message, so both count as not set.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("no start month") << "('报销单报批起始年月', '201901')"
                                    << "上传接口的财务凭证起始年月没有设置,请先设置凭证起始年月!";
    QTest::newRow("start month null") << "('财务凭证起始年月', NULL), ('报销单报批起始年月', '201901')"
                                      << "上传接口的财务凭证起始年月没有设置,请先设置凭证起始年月!";
    QTest::newRow("no approval month") << "('财务凭证起始年月', '201907')"
                                       << "上传接口的财务凭证报销单报批起始年月没有设置,请先设置报销单报批起始年月!";
}

void VoucherUploadWindowTest::missingSettingClosesTheWindow()
{
    QFETCH(QString, rows);
    QFETCH(QString, message);
    // Not the rig: the window closes before it could be seen.
    TestDatabase db(QStringLiteral("INSERT INTO \"SystemSetup\" (\"Code\", \"Value\") VALUES ") + rows
                    + QStringLiteral(";") + QString::fromUtf8(VoucherMappings));
    // Destruction runs in reverse order of declaration, so the window goes before its session, and
    // the session before the prompt and shell it was built with.
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    QVERIFY(session.openConnection(db.target()));
    VoucherUploadWindow window(session);
    window.show();
    QCOMPARE(prompt.texts(), QStringList{message});
    QCOMPARE(prompt.shown().first().title, Title);
    QCOMPARE(prompt.shown().first().icon, Prompt::Icon::Information);
    // The message is there as soon as show returns, but the closing may need the event loop, hence
    // the polling check.
    QTRY_VERIFY(!window.isVisible());
    // An empty tree shows that a refused opening does not go on to list the departments.
    QCOMPARE(byName<QTreeWidget>(&window, QStringLiteral("TreeView1"))->topLevelItemCount(), 0);
}

// Removes the settings and department 06 behind the open window, then hides and shows it. A second
// read would raise the missing setting message, lose department 06 from the tree and clear the
// tick; six nodes, a kept tick and no prompt rule that out.
void VoucherUploadWindowTest::settingsAndTreeAreReadOncePerOpening()
{
    Rig rig;
    QCOMPARE(rig.tree()->topLevelItemCount(), 6);
    rig.session.db().exec(QStringLiteral("DELETE FROM \"SystemSetup\""));
    rig.session.db().exec(QStringLiteral("DELETE FROM \"职能部门new\" WHERE \"职能部门编号\" = '06'"));
    rig.tick(QStringLiteral("02 江南花园管理处"));
    rig.window->hide();
    rig.window->show();
    // Lets the second show finish first, since work it had queued could otherwise come after the
    // checks.
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    QVERIFY(rig.prompt.texts().isEmpty());
    QCOMPARE(rig.tree()->topLevelItemCount(), 6);
    QCOMPARE(rig.node("TreeView1", QStringLiteral("02 江南花园管理处"))->checkState(0), Qt::Checked);
}

// Covers how parent rows shape the tree. 0201 has two open rows but appears once. 0202 has only an
// ended row and is left out, whereas 04 has no row and stands at the top level. 05 has ended,
// which also removes 0501 and 050101 although their own rows are open. 02 comes before 0101
// because its code is shorter, and the line break in its name is dropped.
void VoucherUploadWindowTest::treeTakesTheOpenParentRows()
{
    Rig rig(QString::fromUtf8(Settings) + QString::fromUtf8(Departments));
    // Siblings by the length of their code, then by code.
    QCOMPARE(nodes(rig.tree()), (QStringList{"01 总公司", ".02 江南花园管理处", "..0201 客服中心", ".0101 财务部",
                                             "04 翠湖苑"}));
    QVERIFY(rig.tree()->topLevelItem(0)->isExpanded());
    for (QTreeWidgetItemIterator it(rig.tree()); *it; ++it) {
        QCOMPARE((*it)->checkState(0), Qt::Unchecked);
        QVERIFY((*it)->flags() & Qt::ItemIsUserCheckable);
    }
    QVERIFY(rig.prompt.texts().isEmpty());
}

// Departments are ticked as 03, 02 but listed as 02, 03. Voucher 11 has credits of 100 and 6,
// which give one debit line of 106.00 and three entries in all. Voucher 12 is a bank receipt and
// starts its own number 0001, and voucher 13 of the other department starts at 0001 again. Voucher
// 14 belongs to 06, which is not ticked.
void VoucherUploadWindowTest::listShowsTheTickedDepartmentsEntries()
{
    Rig rig;
    rig.listJuly({QStringLiteral("03 滨江大厦管理处"), QStringLiteral("02 江南花园管理处")});
    // Departments in tree order, each voucher's debit line first.
    QCOMPARE(rig.outline(), (QStringList{"1 现收 0001 1 11", "2 现收 0001 2 11", "3 现收 0001 3 11",
                                         "4 银收 0001 1 12", "5 银收 0001 2 12", "6 现收 0001 1 13",
                                         "7 现收 0001 2 13"}));
    QCOMPARE(rig.status(), QStringLiteral("凭证明细数据共【7】条"));
    QCOMPARE(rig.grid()->text(1, L::Debit), QStringLiteral("106.00"));
    QCOMPARE(rig.grid()->text(6, L::Company), QStringLiteral("C02"));
    QCOMPARE(rig.window->entries().size(), 7);
    // The heading row shifts the grid by one against the entries: row 1 must show entry 0, in all
    // columns.
    for (int r = 1; r < rig.grid()->rows(); ++r)
        QCOMPARE(rig.grid()->rowTexts(r), rig.window->entries()[r - 1].values());
    // Hidden columns have no width but keep their text, which is how outline can still read
    // SourceId.
    QCOMPARE(rig.grid()->colWidthTwips(L::Spare), 0);
    QCOMPARE(rig.grid()->colWidthTwips(L::SourceId), 0);
    // Columns are widened to their texts, never narrowed below their headings.
    QVERIFY(rig.grid()->colWidthTwips(L::Reference) > rig.grid()->textWidthTwips(rig.grid()->text(1, L::Reference)));
    QVERIFY(rig.grid()->colWidthTwips(L::Summary) >= rig.grid()->textWidthTwips(QStringLiteral("江南花园收增值税销项税额")));
    // findChildren returns hidden widgets too, so Picture6 must be gone after the listing, not
    // merely hidden. An override cursor left set would stay in force for the whole application.
    QVERIFY(rig.window->findChildren<QWidget *>(QStringLiteral("Picture6")).isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(rig.prompt.texts().isEmpty());
    QVERIFY(rig.get<QPushButton>("Command3")->isEnabled());
}

// The click lands in column 3, yet the selection has to run from column 0 to the last visible
// column of row 2, leaving the hidden columns out.
void VoucherUploadWindowTest::rowClickSelectsTheVisibleColumns()
{
    Rig rig;
    rig.listJuly({QStringLiteral("02 江南花园管理处")});
    FlexGrid *grid = rig.grid();
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // grid.
    const QRect cell = grid->visualRect(grid->model()->index(2, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid->row(), 2);
    QCOMPARE(grid->col(), 0);
    QCOMPARE(grid->rowSel(), 2);
    QCOMPARE(grid->colSel(), L::LastVisibleColumn);
}

// The range is checked before the old list is cleared: the five entries of vouchers 11 and 12
// survive, and with the heading make six rows.
void VoucherUploadWindowTest::endBeforeStartKeepsThePreviousList()
{
    Rig rig;
    rig.listJuly({QStringLiteral("02 江南花园管理处")});
    QCOMPARE(rig.grid()->rows(), 6);
    rig.setDates(QDate(2019, 7, 16), QDate(2019, 7, 15));
    rig.click("Command1");
    QCOMPARE(rig.prompt.texts(), QStringList{"截至日期不能小于开始日期，请重新设定日期范围！"});
    QCOMPARE(rig.prompt.shown().first().title, Title);
    QCOMPARE(rig.grid()->rows(), 6);
    QCOMPARE(rig.window->entries().size(), 5);
    // Focus may move only once events are processed, so this polls. The cast gives both sides the
    // same pointer type, which the comparison needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(rig.get<QDateEdit>("DTPicker2")));
}

// The default seed has vouchers in July, so the empty result comes from the missing ticks and not
// from the dates. It is a normal outcome with a count of zero and no prompt.
void VoucherUploadWindowTest::nothingTickedListsNothing()
{
    Rig rig;
    rig.setDates(QDate(2019, 7, 1), QDate(2019, 7, 31));
    rig.click("Command1");
    QCOMPARE(rig.grid()->rows(), 1);
    QCOMPARE(rig.grid()->cols(), L::ColumnCount);
    QCOMPARE(rig.status(), QStringLiteral("凭证明细数据共【0】条"));
    QVERIFY(rig.prompt.texts().isEmpty());
}

// Unlike a refused date range, a listing that fails part way must not leave old or partial entries
// behind. The failure is moved from statement 1 to 6, and the outcome must be the same wherever it
// strikes. Only the first pass starts from a filled grid; the later ones show that nothing
// gathered before the error stays in it.
void VoucherUploadWindowTest::failedListIsEmptiedAndShown()
{
    Rig rig;
    rig.listJuly({QStringLiteral("02 江南花园管理处")});
    QCOMPARE(rig.grid()->rows(), 6);
    for (int n = 1; n <= 6; ++n) {
        // Drops the message of the pass before, so that the count below proves exactly one prompt
        // per failure.
        rig.prompt.clear();
        rig.session.db().failStatementForTest(n);
        rig.click("Command1");
        QCOMPARE(rig.prompt.texts().size(), 1);
        QVERIFY2(rig.prompt.texts().first().startsWith(QStringLiteral("错误描述: 测试注入的语句失败")),
                 qPrintable(rig.prompt.texts().first()));
        QCOMPARE(rig.prompt.shown().first().title, Title);
        QCOMPARE(rig.grid()->rows(), 1);
        QVERIFY(rig.window->entries().isEmpty());
        QCOMPARE(rig.status(), QStringLiteral("凭证明细数据共【0】条"));
        QVERIFY(rig.window->findChildren<QWidget *>(QStringLiteral("Picture6")).isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }
    rig.session.db().failStatementForTest(0);
}

// Voucher 14 of department 06 falls in July but is held back because the department's mapping is
// repeated. The rest is still listed: six rows are the heading and the five entries of 02, and the
// prompt names the department left out.
void VoucherUploadWindowTest::repeatedMappingIsNamedAfterTheList()
{
    Rig rig;
    rig.listJuly({QStringLiteral("02 江南花园管理处"), QStringLiteral("06 南湖管理处")});
    QCOMPARE(rig.grid()->rows(), 6);
    QCOMPARE(rig.prompt.texts(), QStringList{"以下对照设置不止一行，其凭证没有列出，请先修正对照表：\n部门 06 南湖管理处"});
    QCOMPARE(rig.prompt.shown().first().title, Title);
}

void VoucherUploadWindowTest::exportWritesTheWorkbook()
{
    Rig rig;
    rig.listJuly({QStringLiteral("02 江南花园管理处")});
    QTemporaryDir dir;
    // The chosen name ends in .xls, but the workbook is read back below as .xlsx: the export
    // replaces the ending.
    rig.prompt.answerSaveFile(dir.filePath(QStringLiteral("凭证.xls")));
    rig.click("Command7");
    const QList<ScriptedPrompt::Shown> &shown = rig.prompt.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, ScriptedPrompt::Kind::SaveFile);
    QCOMPARE(shown[0].filter, QStringLiteral("电子表 (*.xlsx)"));
    // The suggested name carries the two dates of the listing.
    QCOMPARE(shown[0].startPath, QStringLiteral("凭证数据_20190701_20190731.xlsx"));
    QCOMPARE(shown[1].text, QStringLiteral("凭证数据导出成功!"));
    QCOMPARE(shown[1].title, Title);

    const QJsonObject book = GridExportTestBook::read(dir.filePath(QStringLiteral("凭证.xlsx")));
    QCOMPARE(GridExportTestBook::sheetNames(book), (QStringList{"凭证", "现金流量"}));
    const QJsonObject cells = GridExportTestBook::cells(GridExportTestBook::sheet(book, QStringLiteral("凭证")));
    QCOMPARE(cells.value("H2").toString(), QStringLiteral("江南花园收费"));
    QCOMPARE(cells.value("P2").toDouble(), 106.0);
    QCOMPARE(cells.value("H3").toString(), QStringLiteral("江南花园收物业费"));
    // Headings take row 1 and the five entries rows 2 to 6, so A7 must not exist.
    QVERIFY(cells.contains("A6") && !cells.contains("A7"));
    QCOMPARE(GridExportTestBook::cells(GridExportTestBook::sheet(book, QStringLiteral("现金流量"))).size(), 40);
    for (const char *b : {"Command1", "Command2", "Command7"})
        QVERIFY(rig.get<QPushButton>(b)->isVisible());
    QVERIFY(!rig.get<QProgressBar>("ProgressBar1")->isVisible());
    QCOMPARE(rig.grid()->rows(), 6); // the list can be exported again
}

// An empty path stands for a cancelled dialog. The two prompts are the dialog itself and the
// notice, and the buttons must be visible again afterwards, as they are after a finished export.
void VoucherUploadWindowTest::exportCancelled()
{
    Rig rig;
    rig.listJuly({QStringLiteral("02 江南花园管理处")});
    rig.prompt.answerSaveFile(QString());
    rig.click("Command7");
    QCOMPARE(rig.prompt.shown().size(), 2);
    QCOMPARE(rig.prompt.shown()[1].text, QStringLiteral("您取消了导出操作！"));
    QCOMPARE(rig.prompt.shown()[1].title, Title);
    for (const char *b : {"Command1", "Command2", "Command7"})
        QVERIFY(rig.get<QPushButton>(b)->isVisible());
}

// Nothing has been listed since opening, so the export has to stop before it asks for a file,
// without a message.
void VoucherUploadWindowTest::exportOfAnEmptyListDoesNothing()
{
    Rig rig;
    rig.click("Command7"); // a file dialog would fail the test
    QVERIFY(rig.prompt.shown().isEmpty());
}

// Panels count from 1. The first six pair a caption with its value, the seventh is blank and the
// eighth is compared with today's date. The ninth is only counted.
void VoucherUploadWindowTest::statusBarShowsTheLogin()
{
    Rig rig;
    auto *bar = rig.get<WorkStatusBar>("StatusBar1");
    QCOMPARE(bar->panelCount(), 9);
    QStringList panels;
    for (int p = 1; p <= 7; ++p)
        panels << bar->panelText(p);
    QCOMPARE(panels, (QStringList{"操作员", "王海涛", "部门", "财务部", "岗位", "会计", ""}));
    QCOMPARE(bar->panelText(8), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// Uses the base rig with its own data instead of the seed above, so the total of 18 changes with
// that data.
void VoucherUploadWindowTest::demoCompanyListsItsVouchers()
{
    DemoWindowRig<VoucherUploadWindow> rig;
    QVERIFY(rig.prompt.texts().isEmpty());
    QVERIFY(!rig.node("TreeView1", QStringLiteral("9501 东城广场停车场")));
    // click also emits the clicked signal, which setChecked would not, so the box acts as it does
    // for a user.
    rig.get<QCheckBox>("Check1")->click();
    rig.get<QDateEdit>("DTPicker1")->setDate(QDate(2026, 11, 1));
    rig.get<QDateEdit>("DTPicker2")->setDate(QDate(2026, 12, 31));
    rig.click("Command1");
    // 衡屿中心 is not taken by 全选: 18 entries of the other offices' seven vouchers.
    QCOMPARE(rig.get<QLabel>("Label1(3)")->text(), QStringLiteral("凭证明细数据共【18】条"));
    QVERIFY(rig.prompt.texts().isEmpty());
}

#include "VoucherUploadWindowTest.moc"
