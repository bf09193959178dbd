/*
 * Drives the window that lists paid reimbursement forms as a user would, by setting days, picking
 * a department and a person and clicking buttons, and then reads the grids, the prompts, a printed
 * PDF and the export window. The tests seed a small database through a common rig, except the
 * last, which opens the window from the demo application's menu. The cash list depends on an
 * order: choosing a department fills the person list, a person is chosen from it, and only then
 * does the refresh read forms. The bank list needs a department but no person.
 */
#include "Database.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "PaidReimbursementsWindow.h"
#include "PdfText.h"
#include "TestRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

namespace {

// Two departments with staff; 陈静 has a cash form with two lines, 王海涛 one; the
// general office an online form on a contract.
const char Company[] = R"(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期", "显示协调位置") VALUES
    ('01', '总公司', NULL, 1), ('0101', '财务部', NULL, 2), ('0102', '综合办公室', NULL, 3);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期") VALUES
    ('0101', '01', '2015-01-01'), ('0102', '01', '2015-01-01');
INSERT INTO "员工档案" ("工号", "姓名") VALUES ('1001', '陈静'), ('1002', '王海涛'), ('1007', '周晓燕');
INSERT INTO "岗位信息new" ("岗位代号", "职能部门代号", "工号") VALUES
    ('CW02', '0101', '1001'), ('CW03', '0101', '1002'), ('BG01', '0102', '1007');
INSERT INTO "报销单表" ("报销单ID", "部门代号", "报销人", "付款方式", "报销日期", "审批日期", "审批通过",
                        "财务支付确认日期", "凭证编号", "制单人", "银行卡号", "对方单位名称", "金额") VALUES
    (1, '0101', '陈静', '现金', '2026-03-12', '2026-03-13', 1, '2026-03-16', 'FK-01', '陈静', '6222 0001', NULL, 380),
    (2, '0101', '王海涛', '现金', '2026-03-14', '2026-03-15', 1, '2026-03-16', 'FK-02', '王海涛', NULL, NULL, 20),
    (3, '0102', '周晓燕', '银行-网上银行', '2026-04-22', '2026-04-23', 1, '2026-04-27', 'FK-07', '周晓燕', NULL,
     '明远家具', 1600);
INSERT INTO "报销单明细" ("ID", "报销单ID", "摘要", "金额") VALUES
    (10, 1, '车票', 240), (11, 1, '住宿费', 120), (12, 2, '快递费', 20), (13, 3, '桌椅', 1600);
INSERT INTO "报销附件" ("报销单明细ID", "合同编号") VALUES (13, 'HT-2026-017');
)";

// Joins the window, its seeded database and the recorded prompts with shortcuts that find widgets
// by object name. A test makes its own, so no rows or choices carry over to another test.
struct Rig : DemoWindowRig<PaidReimbursementsWindow> {
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(Company)}) {}

    FlexGrid *grid(const char *name) { return get<FlexGrid>(name); }
    void setDays(const char *from, const char *to, const QDate &first, const QDate &last)
    {
        get<QDateEdit>(from)->setDate(first);
        get<QDateEdit>(to)->setDate(last);
    }
    // Making the node current is what fills the person list on the cash tab. The helper returns
    // nothing because a failing QVERIFY2 leaves by a bare return, which ends this helper and not
    // the test that called it.
    void pickDepartment(const char *tree, const QString &text)
    {
        QTreeWidgetItem *n = node(tree, text);
        QVERIFY2(n, qPrintable(text));
        n->treeWidget()->setCurrentItem(n);
    }
    QStringList staff()
    {
        QStringList out;
        auto *list = get<QListWidget>("List1");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void pickPerson(int row) { get<QListWidget>("List1")->setCurrentRow(row); }
    // 陈静's March forms listed.
    void listCash()
    {
        // The department has to come before the person, since it fills List1; row 0 of 财务部 is then
        // 1001 陈静. Her only seeded form is form 1, so a successful listing gives three rows:
        // heading, form and total.
        setDays("DTPicker1", "DTPicker2", QDate(2026, 3, 1), QDate(2026, 3, 31));
        pickDepartment("TreeView1", QStringLiteral("0101 财务部"));
        pickPerson(0);
        click("Command1");
    }
};

} // namespace

class PaidReimbursementsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithBothTreesAndEmptyLists();
    void cashListAsksForDepartmentThenPerson();
    void cashListShowsThePersonsFormsAndTotal();
    void onlineListShowsTheDepartmentsFormsWithContracts();
    void nothingListedLeavesTheHeadingRowAlone();
    void failedReadSaysWhyAndStaysUsable();
    void failedReadShowsTheDescriptionAlone();
    void unreadableAmountIsOneErrorAndTheWindowStaysUsable();
    void printsTheListAsAGridReport();
    void exportsTheListUnderItsTitle();
    void demoListsPaidFormsFromTheMenu();
};

void PaidReimbursementsWindowTest::opensWithBothTreesAndEmptyLists()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("报销清单"));
    auto *tabs = r.get<QTabWidget>("TabStrip1");
    QCOMPARE(tabs->tabText(0), QStringLiteral("现金报销确定"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("银行报销确定"));
    QCOMPARE(tabs->currentWidget(), r.get<QWidget>("Picture1(0)"));
    // Both tabs carry the same tree. The seed puts 0101 and 0102 under 01, hence one collapsed top
    // node with two children.
    for (const char *tree : {"TreeView1", "TreeView2"}) {
        QTreeWidgetItem *top = r.node(tree, QStringLiteral("01 总公司"));
        QVERIFY(top);
        QCOMPARE(top->childCount(), 2);
        QCOMPARE(top->child(1)->text(0), QStringLiteral("0102 综合办公室"));
        QVERIFY(!top->isExpanded());
    }
    // The trailing spaces are part of the heading texts and are compared exactly.
    QCOMPARE(r.grid("MSFlexGrid1")->rowTexts(0),
             (QStringList{"序  ", "凭证编号", "金额       ", "制单人   ", "报销日期     ", "摘要             ",
                          "财务支付日期", "受款人     ", "卡号                    "}));
    QCOMPARE(r.grid("MSFlexGrid2")->rowTexts(0),
             (QStringList{"序  ", "凭证编号     ", "对方单位名称          ", "金额         ", "制单人   ",
                          "合同编号   ", "财务支付日期"}));
    // The heading cell is centred although its column is right-aligned for the amounts, so the two
    // alignments have to be kept apart.
    QCOMPARE(r.grid("MSFlexGrid2")->cellAlignment(0, 3), int(FlexGrid::CenterCenter));
    QCOMPARE(r.grid("MSFlexGrid2")->colAlignment(3), int(FlexGrid::RightCenter));
    QCOMPARE(r.get<QDateEdit>("DTPicker3")->date(), QDate::currentDate());
    QVERIFY(r.staff().isEmpty());
}

void PaidReimbursementsWindowTest::cashListAsksForDepartmentThenPerson()
{
    Rig r;
    r.click("Command1");
    r.pickDepartment("TreeView1", QStringLiteral("0101 财务部"));
    QCOMPARE(r.staff(), (QStringList{"1001 陈静", "1002 王海涛"}));
    r.click("Command1");
    r.pickPerson(1);
    // Changing the department refills the list and drops the person picked just before, so the
    // third click asks for a person again.
    r.pickDepartment("TreeView1", QStringLiteral("0102 综合办公室"));
    QCOMPARE(r.staff(), QStringList{"1007 周晓燕"});
    r.click("Command1");
    // Command4 serves the bank tab, whose own tree has no choice yet; the department chosen in the
    // cash tree does not count for it.
    r.click("Command4");
    QCOMPARE(r.prompt.texts(), (QStringList{"请选择部门！", "请选择报销人！", "请选择报销人！", "请选择部门！"}));
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("norvane-finance"));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
}

void PaidReimbursementsWindowTest::cashListShowsThePersonsFormsAndTotal()
{
    Rig r;
    r.listCash();
    FlexGrid *g = r.grid("MSFlexGrid1");
    QCOMPARE(g->rows(), 3);
    // The form's row shows the sum of its lines, 240 + 120 = 360.00, and the text of the first
    // line. The total row shows 380.00, the amount stored on the form. The two figures differ in
    // the seed, so taking one for the other would fail here.
    QCOMPARE(g->rowTexts(1),
             (QStringList{"1", "FK-01", "360.00", "陈静", "2026-03-12", "车票", "2026-03-16", "陈静", "6222 0001"}));
    QCOMPARE(g->rowTexts(2), (QStringList{"", "总计", "380.00", "", "", "", "", "", ""}));
    // Columns grow to their texts plus the margins, never narrower than the heading.
    QVERIFY(g->colWidthTwips(1) >= g->textWidthTwips(QStringLiteral("总计")) + 120);
    QVERIFY(g->colWidthTwips(8) >= g->textWidthTwips(QStringLiteral("卡号                    ")));
    QCOMPARE(r.prompt.texts(), QStringList());

    // A second refresh replaces the rows.
    r.pickPerson(1);
    r.click("Command1");
    // Rows appended below the earlier ones would give more than three. Form 2 has one line of 20
    // and a stored amount of 20, so here the row and the total agree.
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->text(1, 1), QStringLiteral("FK-02"));
    QCOMPARE(g->text(2, 2), QStringLiteral("20.00"));
}

void PaidReimbursementsWindowTest::onlineListShowsTheDepartmentsFormsWithContracts()
{
    Rig r;
    r.get<QTabWidget>("TabStrip1")->setCurrentIndex(1);
    r.setDays("DTPicker3", "DTPicker4", QDate(2026, 4, 1), QDate(2026, 4, 30));
    r.pickDepartment("TreeView2", QStringLiteral("0102 综合办公室"));
    r.click("Command4");
    FlexGrid *g = r.grid("MSFlexGrid2");
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->rowTexts(1), (QStringList{"1", "FK-07", "明远家具", "1600.00", "周晓燕", "HT-2026-017", "2026-04-27"}));
    QCOMPARE(g->rowTexts(2), (QStringList{"", "总计", "", "1600.00", "", "", ""}));
    // The cash tab's person list is not the bank tab's business.
    QVERIFY(r.staff().isEmpty());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaidReimbursementsWindowTest::nothingListedLeavesTheHeadingRowAlone()
{
    Rig r;
    r.listCash();
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 3);
    // The range runs backwards, from 31 March to 1 March, so no form can fall inside it. The old
    // form row and the total row must both go, and an empty result gives no prompt.
    r.setDays("DTPicker1", "DTPicker2", QDate(2026, 3, 31), QDate(2026, 3, 1));
    r.click("Command1");
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaidReimbursementsWindowTest::failedReadSaysWhyAndStaysUsable()
{
    Rig r;
    r.listCash();
    // Armed after the first listing, so the failure hits the next click. It strikes once: the
    // click after the failed one lists three rows again.
    r.session.db().failStatementForTest(1);
    r.click("Command1");
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY(!r.prompt.texts().first().isEmpty());
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("norvane-finance"));
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
    // A grid left with updates switched off would no longer repaint, so drawing must be on again
    // after an error as well.
    QVERIFY(r.grid("MSFlexGrid1")->updatesEnabled());
    r.click("Command1");
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 3);
}

void PaidReimbursementsWindowTest::failedReadShowsTheDescriptionAlone()
{
    Rig r;
    r.session.db().exec(QStringLiteral(R"(DROP TABLE "报销附件")"));
    QString number;
    // The same failure is provoked directly to learn the driver's own error code, which spares the
    // test a fixed number. The code must not be empty, because any text starts with an empty
    // string and the startsWith check below would then fail for the wrong reason.
    try {
        r.session.db().exec(QStringLiteral(R"(SELECT * FROM "报销附件")"));
    } catch (const DbError &e) {
        number = e.nativeCode();
    }
    QVERIFY(!number.isEmpty());
    r.setDays("DTPicker3", "DTPicker4", QDate(2026, 4, 1), QDate(2026, 4, 30));
    r.pickDepartment("TreeView2", QStringLiteral("0102 综合办公室"));
    r.click("Command4");
    QCOMPARE(r.prompt.texts().size(), 1);
    const QString text = r.prompt.texts().first();
    QVERIFY2(text.contains(QStringLiteral("no such table")), qPrintable(text));
    QVERIFY2(!text.startsWith(number), qPrintable(text));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.grid("MSFlexGrid2")->rows(), 1);
}

// A text in an amount column (the embedded file keeps it; other programs write one into
// a text column) is a database error naming the column, never the end of the program.
void PaidReimbursementsWindowTest::unreadableAmountIsOneErrorAndTheWindowStaysUsable()
{
    Rig r;
    r.session.db().exec(QStringLiteral(R"(UPDATE "报销单表" SET "金额" = '12abc' WHERE "报销单ID" = 1)"));
    // The refresh click is part of listCash, so the failing read happens inside this call.
    r.listCash();
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY2(r.prompt.texts().first().contains(QStringLiteral("“金额”列的金额无法读取: 12abc")),
             qPrintable(r.prompt.texts().first()));
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 1);
    r.session.db().exec(QStringLiteral(R"(UPDATE "报销单表" SET "金额" = 380 WHERE "报销单ID" = 1)"));
    r.click("Command1");
    QCOMPARE(r.grid("MSFlexGrid1")->rows(), 3);
    // Still the one prompt from the bad amount: the refresh that succeeded added none.
    QCOMPARE(r.prompt.texts().size(), 1);
}

void PaidReimbursementsWindowTest::printsTheListAsAGridReport()
{
    Rig r;
    r.listCash();
    const QString pdf = r.dir.filePath(QStringLiteral("cash.pdf"));
    // The answer has to be ready before the click, since the PDF is read straight after it.
    r.prompt.answerPrinterWithPdf(pdf);
    r.click("Command2");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("现金报销清单")), qPrintable(text));
    // The expected date is written with the default locale's short format, so the check does not
    // depend on one regional setting.
    QVERIFY(text.contains(asRead(QStringLiteral("日期范围：") + QLocale().toString(QDate(2026, 3, 1), QLocale::ShortFormat))));
    QVERIFY(text.contains(QStringLiteral("总计")));
    QVERIFY(text.contains(QStringLiteral("FK-01")));
    QVERIFY(text.contains(QStringLiteral("审核")));
}

void PaidReimbursementsWindowTest::exportsTheListUnderItsTitle()
{
    Rig r;
    // An old subtitle is planted first; finding it empty after the click shows that an export
    // clears what an earlier one left.
    ExportWindow::instance(r.session).setSubtitle(QStringLiteral("上次的副标题"));
    r.click("Command8");
    ExportWindow &w = ExportWindow::instance(r.session);
    // The guard turns null if the window goes away by itself, and deleting null does nothing. The
    // deletion comes before the rig leaves scope, so the export window does not outlive the
    // session it was obtained with.
    QPointer<ExportWindow> guard(&w);
    QVERIFY(w.isVisible());
    QCOMPARE(w.subtitle(), QString());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("银行报销清单"));
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("银行报销清单"));
    // Seven columns are those of the bank grid; the cash grid has nine, so the count tells which
    // list was exported.
    QCOMPARE(byName<FlexGrid>(&w, QStringLiteral("Grid1"))->cols(), 7);
    delete guard.data();
}

void PaidReimbursementsWindowTest::demoListsPaidFormsFromTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("报销支付清单"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm报销清单"));
    auto *tree = byName<QTreeWidget>(w, QStringLiteral("TreeView1"));
    // The department sits below the top node, and without the recursive flag findItems would look
    // at top-level items only.
    const auto found = tree->findItems(QStringLiteral("0101 财务部"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    tree->setCurrentItem(found.first());
    auto *staff = byName<QListWidget>(w, QStringLiteral("List1"));
    const auto person = staff->findItems(QStringLiteral("1001 陈静"), Qt::MatchExactly);
    QCOMPARE(person.size(), 1);
    staff->setCurrentItem(person.first());
    byName<QDateEdit>(w, QStringLiteral("DTPicker1"))->setDate(QDate(2026, 1, 1));
    byName<QDateEdit>(w, QStringLiteral("DTPicker2"))->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    auto *grid = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid1"));
    // More than two rows means at least one form between the heading and the total. The total is
    // sought in the last row because the number of demo forms is not fixed here.
    QVERIFY(grid->rows() > 2);
    QCOMPARE(grid->text(grid->rows() - 1, 1), QStringLiteral("总计"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

// The .moc file is included below because a Q_OBJECT class declared in a .cpp needs its generated
// meta-object code in the same translation unit.
NORVANE_TEST_CLASS(PaidReimbursementsWindowTest)

#include "PaidReimbursementsWindowTest.moc"
