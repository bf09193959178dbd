#include "AuditFixture.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "IncomeVoucherAuditWindow.h"
#include "ItemRoles.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>

namespace {

// Compared for equality with the cells' colours, so it has to match the window's highlight
// exactly.
const QColor BillHighlight(208, 255, 253);
const QColor AccountBack(230, 210, 240);

// The rows of a grid below its heading, each joined by "|".
QStringList gridRows(FlexGrid *grid)
{
    // The 合计 row is not a fixed row, so it is part of the list and expected rows end with it.
    QStringList out;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        out << grid->rowTexts(r).join(u'|');
    return out;
}

// The rows whose bill cells carry the highlight.
QList<int> highlighted(FlexGrid *grid)
{
    // Column 1 speaks for the row; column 0 holds the row number and is not coloured by a click.
    QList<int> out;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (grid->cellBackColor(r, 1) == BillHighlight)
            out << r;
    return out;
}

// Post AUD holds the voucher-audit right, CLK only the receipt rights.
const char Rights[] = R"(
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务组');
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "结束日期", "入库", "领用", "核销", "凭证审核") VALUES
    (1, 'AUD', NULL, 0, 0, 0, 1), (1, 'CLK', NULL, 1, 1, 1, 0);
)";

// The user stays the same and just the post code varies, so a difference in what is allowed comes
// from the post.
LoginFields post(const char *code)
{
    LoginFields f;
    f.gUserNo = QStringLiteral("1002");
    f.gUserName = QStringLiteral("王海涛");
    f.gPostCode = QString::fromLatin1(code);
    return f;
}

// The rights are added to the fixture's SQL before the window opens. The default post may audit;
// pass "CLK" for one that may only look.
struct Rig : DemoWindowRig<IncomeVoucherAuditWindow> {
    explicit Rig(const char *postCode = "AUD")
        : DemoWindowRig(Fixture{AuditFixture::sql() + QString::fromUtf8(Rights), post(postCode)})
    {
    }

    QString text(const char *label) { return get<QLabel>(label)->text(); }
    QString box(const char *name) { return get<QLineEdit>(name)->text(); }
    bool enabled(const char *button) { return get<QPushButton>(button)->isEnabled(); }
    QTreeWidget *tree() { return get<QTreeWidget>("TreeView1"); }
    // Clicks a voucher node as the user does.
    void show(const QString &text)
    {
        // The whole node text has to match, amount or audit state included, so the text depends on
        // the tree's mode. If the node is missing, QVERIFY2 records the failure and leaves just
        // this helper.
        QTreeWidgetItem *n = node("TreeView1", text);
        QVERIFY2(n, qPrintable(text));
        // Scrolling comes first, because the rectangle used for the click is in viewport
        // coordinates and a node out of sight would be missed.
        tree()->scrollToItem(n);
        tree()->setCurrentItem(n);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(n).center());
    }
    void dateRange(const QDate &from, const QDate &to)
    {
        // Range mode has to be on before the click, since Command6 is disabled in pending mode.
        // Switching also empties the tree, which the click then fills for the two dates.
        get<QCheckBox>("Check1")->setChecked(true);
        get<QDateEdit>("DTPicker1(0)")->setDate(from);
        get<QDateEdit>("DTPicker1(1)")->setDate(to);
        click("Command6");
    }
    FlexGrid *bills() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *lines() { return get<FlexGrid>("MSFlexGrid3"); }
    void clickBill(int row) { clickCell(bills(), row, 1); }
    QStringList billDetail()
    {
        // Six labels in index order, the last of which is the bill number. The temporary holding
        // each name lives until the lookup is done.
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out << get<QLabel>(QStringLiteral("Label8(%1)").arg(i).toUtf8().constData())->text();
        return out;
    }
    // Names come without their codes, so two departments can read the same.
    QStringList topNodes()
    {
        QStringList out;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            out << tree()->topLevelItem(i)->text(0);
        return out;
    }
};

} // namespace

class IncomeVoucherAuditWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnThePendingTree();
    void showsTheVoucherPageByPage();
    void voucherWithoutLinesShowsItsHeader();
    void captionsAndButtonsPerState_data();
    void captionsAndButtonsPerState();
    void postWithoutTheRightCannotAudit();
    void approveRemovesTheNodeAndClearsThePanel();
    void rejectAnsweredNoWritesNothing();
    void auditOfAChangedVoucherIsRefusedAndReloads();
    void modeSwitchAndShowingReload();
    void searchesAndJumpsToDepartments();
    void printsTheBillListWithoutItsKey();
    void billListIsHeadedByTheCompanysFullName();
    void exportsTheBillList();
    void splitterDoubleClickRestoresTheDetailPanel();
    void failedReadIsShownAndTheWindowStaysUsable();
    void billClickShowsItsDetailAndLines();
    void highlightMovesBetweenBills();
    void clicksThatChangeNothing();
    void billClickTakesTheListedBill();
    void rangeBillListsItsLinesGrouped();
    void billWhoseNumbersAreNoNumbersSaysSo();
    void invoiceLinesGridRules();
    void billGridShowsItsBooksAndNumbers();
    void failedLineReadIsShownAndTheWindowStaysUsable();
    void demoBillClickListsTheLinesOfARange();
    void demoOpensFromTheMenuWithVouchers();
    void demoCashierLooksAndTheAccountantAudits_data();
    void demoCashierLooksAndTheAccountantAudits();
};

void IncomeVoucherAuditWindowTest::opensOnThePendingTree()
{
    Rig r;
    // The two nodes named 甲管理处 are departments 01 and 03; they must not be merged by name.
    QCOMPARE(r.topNodes(), (QStringList{"甲管理处", "乙管理处", "甲管理处", "戊管理处"}));
    QCOMPARE(r.tree()->topLevelItem(0)->childCount(), 2);
    QCOMPARE(r.tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("A-2 【200.00】"));
    QVERIFY(!(r.tree()->topLevelItem(0)->child(0)->flags() & Qt::ItemIsEditable));
    // Without a voucher there is nothing to audit, print or page through, and Command6 waits for
    // range mode.
    for (const char *off : {"Command2", "Command3", "Command5", "Command7", "Command6", "Command1(0)", "Command1(3)"})
        QVERIFY2(!r.enabled(off), off);
    QVERIFY(r.enabled("Command8"));
    QVERIFY(r.enabled("Command4"));
    QVERIFY(!r.get<QCheckBox>("Check1")->isChecked());
    // The empty state shows zeros where a voucher would show counts and sums; later tests compare
    // with the same texts to tell that the panel was cleared.
    QCOMPARE(r.text("Label3"), QStringLiteral("第 0 张 共 0 张"));
    QCOMPARE(r.text("Label4"), QStringLiteral("制单人"));
    QCOMPARE(r.text("Label6(0)"), QStringLiteral("总计：0.00"));
    QCOMPARE(r.box("Text4(3)"), QStringLiteral("0.00"));
    const auto *status = r.get<WorkStatusBar>("StatusBar2");
    QCOMPARE(status->panelCount(), 9);
    QCOMPARE(status->panelText(1), QStringLiteral("操作员"));
    QVERIFY(!status->panelText(2).isEmpty());
}

void IncomeVoucherAuditWindowTest::showsTheVoucherPageByPage()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    // The page number is added to the voucher number, with two digits: page 1 of A-1 is "A-1-01".
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-01"));
    QCOMPARE(r.text("Label5(1)"), QStringLiteral("2026-12-19"));
    QCOMPARE(r.text("Label5(2)"), QStringLiteral("甲管理处"));
    QCOMPARE(r.text("Label5(3)"), QStringLiteral("现金"));
    QCOMPARE(r.text("Label5(4)"), QStringLiteral("2026-12-20 10:00:00"));
    QCOMPARE(r.text("Label5(5)"), QStringLiteral("5"));
    QCOMPARE(r.text("Label4"), QStringLiteral("制单人：吴磊"));
    QCOMPARE(r.text("Label10"), QStringLiteral("该凭证为：收入凭证"));
    QVERIFY(!r.get<QLabel>("Label9")->isVisible());
    QCOMPARE(r.text("Label3"), QStringLiteral("第 1 张 共 2 张"));
    QCOMPARE(r.text("Label6(0)"), QStringLiteral("贷方总计：1234.50元"));
    QCOMPARE(r.text("Label6(1)"), QStringLiteral("借方总计：1234.50元"));
    QCOMPARE(r.box("Text1(0)"), QStringLiteral("第一行"));
    QCOMPARE(r.box("Text5(6)"), QStringLiteral("1000.50"));
    QCOMPARE(r.box("Text4(6)"), QStringLiteral("0.00"));
    // Row 7 holds the sum of this page and not of the voucher: 1210.50 here and 24.00 on the
    // second page make the 1234.50 shown in Label6.
    QCOMPARE(r.box("Text5(7)"), QStringLiteral("1210.50"));
    QCOMPARE(r.box("Text4(7)"), QStringLiteral("0.00"));
    // The sum in words follows the Text5 column, here 1210.50.
    QCOMPARE(r.box("Text1(7)"), QStringLiteral("合计：壹仟贰佰壹拾圆伍角"));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command3"));
    QVERIFY(r.enabled("Command7"));
    QVERIFY(r.enabled("Command5"));
    // The heading counts as a row too, which makes seven.
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 7); // five bill rows and 合计

    // The four paging buttons are first (0), previous (1), next (2) and last (3).
    r.click("Command1(2)");
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-02"));
    QCOMPARE(r.text("Label3"), QStringLiteral("第 2 张 共 2 张"));
    QCOMPARE(r.box("Text1(0)"), QString());
    QCOMPARE(r.box("Text4(0)"), QStringLiteral("1234.50"));
    QCOMPARE(r.box("Text5(0)"), QStringLiteral("24.00"));
    // A row without a line is blank, unlike the 0.00 of an unused side in a row that has one.
    QCOMPARE(r.box("Text4(1)"), QString());
    // The words again follow Text5 with its 24.00, not the 1234.50 that Text4 has on this page.
    QCOMPARE(r.box("Text1(7)"), QStringLiteral("合计：贰拾肆圆整"));
    r.click("Command1(2)"); // no page after the last
    QCOMPARE(r.text("Label3"), QStringLiteral("第 2 张 共 2 张"));
    r.click("Command1(0)");
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-01"));
    r.click("Command1(1)"); // none before the first
    QCOMPARE(r.text("Label3"), QStringLiteral("第 1 张 共 2 张"));
    r.click("Command1(3)");
    QCOMPARE(r.text("Label3"), QStringLiteral("第 2 张 共 2 张"));
}

void IncomeVoucherAuditWindowTest::voucherWithoutLinesShowsItsHeader()
{
    Rig r;
    // A voucher with lines is shown first, so that anything left over from it would be seen in the
    // checks below.
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.show(QStringLiteral("A-2 【200.00】"));
    // With no page there is no page number to add.
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-2"));
    QCOMPARE(r.text("Label5(2)"), QStringLiteral("甲管理处"));
    QCOMPARE(r.text("Label10"), QStringLiteral("该凭证为：收入凭证"));
    QCOMPARE(r.text("Label4"), QStringLiteral("制单人："));
    QCOMPARE(r.text("Label3"), QStringLiteral("第 0 张 共 0 张"));
    QCOMPARE(r.text("Label6(0)"), QStringLiteral("总计：0.00"));
    QCOMPARE(r.box("Text1(7)"), QStringLiteral("合计："));
    QCOMPARE(r.box("Text1(0)"), QString());
    QVERIFY(!r.enabled("Command1(2)"));
    // A voucher without lines can still be audited, though it can't be paged.
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command3"));
}

void IncomeVoucherAuditWindowTest::captionsAndButtonsPerState_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("state"); // empty: hidden
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("auditable");
    QTest::newRow("approved") << "A-3 【审批日期：2026-12-12 审批通过】" << "通过审核" << "该凭证为：收入凭证" << "现金"
                              << true;
    // The window is stricter here than the audit class: IncomeVoucherAudit accepts an approval
    // after a rejection, while these buttons stay off.
    QTest::newRow("rejected") << "A-4 【审批日期：2026-12-13 审批未通过】" << "未通过审核" << "该凭证为：收入凭证"
                              << "现金" << false;
    // The node reads like one that awaits its audit, so the disabled buttons have to come from the
    // voucher itself and not from the node's text.
    QTest::newRow("void") << "V-1 【已交审未审批】" << "" << "该凭证为：收入凭证" << "现金" << false;
    // A transfer has its own caption and an empty payment method.
    QTest::newRow("transfer") << "T-1 【审批日期：2026-12-07 审批通过】" << "通过审核" << "该凭证为：转帐凭证" << ""
                              << true;
}

void IncomeVoucherAuditWindowTest::captionsAndButtonsPerState()
{
    QFETCH(QString, node);
    QFETCH(QString, state);
    QFETCH(QString, kind);
    QFETCH(QString, method);
    QFETCH(bool, auditable);
    Rig r;
    // Audited vouchers are missing from the pending tree, so these nodes can be clicked only in
    // range mode.
    r.dateRange(QDate(2026, 12, 1), QDate(2026, 12, 25));
    r.show(node);
    QCOMPARE(r.get<QLabel>("Label9")->isVisible(), !state.isEmpty());
    if (!state.isEmpty())
        QCOMPARE(r.text("Label9"), state);
    QCOMPARE(r.text("Label10"), kind);
    QCOMPARE(r.text("Label5(3)"), method);
    QCOMPARE(r.enabled("Command2"), auditable);
    QCOMPARE(r.enabled("Command3"), auditable);
}

void IncomeVoucherAuditWindowTest::postWithoutTheRightCannotAudit()
{
    Rig r("CLK");
    r.show(QStringLiteral("A-1 【1234.50】"));
    // The voucher is shown in full; the missing right takes away just the two audit buttons.
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-01"));
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command3"));
}

void IncomeVoucherAuditWindowTest::approveRemovesTheNodeAndClearsThePanel()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    // Set before the click, because the question is asked and answered within it.
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"是否确认同意？"});
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 1")).toInt(), 1);
    // An approved voucher is no longer pending, so its node goes and A-2 stays as the department's
    // one voucher.
    QVERIFY(!r.node("TreeView1", QStringLiteral("A-1 【1234.50】")));
    QCOMPARE(r.tree()->topLevelItem(0)->childCount(), 1);
    // No node stands out while the panel shows none.
    QVERIFY(r.tree()->selectedItems().isEmpty());
    QVERIFY(!r.tree()->currentItem());
    QCOMPARE(r.text("Label5(0)"), QString());
    // Just the heading is left, without even a 合计 row.
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 1);
    for (const char *off : {"Command2", "Command3", "Command7", "Command1(2)"})
        QVERIFY2(!r.enabled(off), off);
    // Paging with no voucher shown must keep the empty state and not bring back a page of the
    // approved one.
    r.click("Command1(2)");
    QCOMPARE(r.text("Label3"), QStringLiteral("第 0 张 共 0 张"));
}

void IncomeVoucherAuditWindowTest::rejectAnsweredNoWritesNothing()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.prompt.answerQuestion(false);
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"是否确认不同意？"});
    // Answering no leaves both halves of a rejection undone, the result and the release of the
    // receipts.
    QVERIFY(r.scalar(QStringLiteral("SELECT \"审批日期\" FROM \"收入凭证\" WHERE \"ID\" = 1")).isNull());
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"收款凭证编号\" FROM \"票据\" WHERE \"票据编号\" = '1'")).toString(),
             QStringLiteral("A-1"));
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-01"));

    // The voucher is still shown after the first answer, so the second click acts on it without
    // choosing it again.
    r.prompt.answerQuestion(true);
    r.click("Command3");
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 1")).toInt(), 0);
    // The released link is NULL and not empty text.
    QVERIFY(r.scalar(QStringLiteral("SELECT \"收款凭证编号\" FROM \"票据\" WHERE \"票据编号\" = '1'")).isNull());
}

void IncomeVoucherAuditWindowTest::auditOfAChangedVoucherIsRefusedAndReloads()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    // Written after the voucher was shown, so the window now holds an outdated header.
    r.fixtureDb->secondClient()->exec(
        QStringLiteral("UPDATE \"收入凭证\" SET \"审批日期\" = '2026-12-26', \"审批同意\" = 1 WHERE \"ID\" = 1"));
    r.prompt.answerQuestion(true);
    r.click("Command3");
    // The user is asked first and the stored voucher is compared afterwards, so both texts appear,
    // in this order.
    QCOMPARE(r.prompt.texts(),
             (QStringList{"是否确认不同意？", "该凭证已被他人审核、作废或已上传，本次操作未执行，请重新选择凭证。"}));
    // The second client's approval stands and the receipt keeps its link: the refused rejection
    // has written nothing.
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 1")).toInt(), 1);
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"收款凭证编号\" FROM \"票据\" WHERE \"票据编号\" = '1'")).toString(),
             QStringLiteral("A-1"));
    // After a refusal the tree is read again, and the voucher, now approved, has left it. The
    // panel is emptied so that the outdated header can't be used once more.
    QVERIFY(!r.node("TreeView1", QStringLiteral("A-1 【1234.50】")));
    QCOMPARE(r.text("Label5(0)"), QString());
    QVERIFY(!r.enabled("Command3"));
}

void IncomeVoucherAuditWindowTest::modeSwitchAndShowingReload()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.get<QCheckBox>("Check1")->setChecked(true);
    // Switching to range mode loads nothing by itself; the tree stays empty and the panel cleared
    // until Command6 is clicked.
    QCOMPARE(r.tree()->topLevelItemCount(), 0);
    QVERIFY(r.enabled("Command6"));
    QCOMPARE(r.text("Label5(0)"), QString());
    QVERIFY(!r.enabled("Command2"));
    r.dateRange(QDate(2026, 12, 1), QDate(2026, 12, 25));
    QVERIFY(r.node("TreeView1", QStringLiteral("B-1 【已交审未审批】")));

    // Shown again, the window reloads the tree of its mode.
    r.fixtureDb->secondClient()->exec(
        QStringLiteral("UPDATE \"收入凭证\" SET \"审批日期\" = '2026-12-24', \"审批同意\" = 0 WHERE \"ID\" = 6"));
    // Hiding and showing again is what triggers the reload; no button is clicked for it.
    r.window->hide();
    r.window->show();
    QVERIFY(r.node("TreeView1", QStringLiteral("B-1 【审批日期：2026-12-24 审批未通过】")));

    r.get<QCheckBox>("Check1")->setChecked(false);
    QVERIFY(!r.enabled("Command6"));
    // Back in pending mode the tree loads at once. B-1 is missing because the second client has
    // rejected it in the meantime.
    QVERIFY(r.node("TreeView1", QStringLiteral("A-1 【1234.50】")));
    QVERIFY(!r.node("TreeView1", QStringLiteral("B-1 【600.00】")));
}

void IncomeVoucherAuditWindowTest::searchesAndJumpsToDepartments()
{
    Rig r;
    auto *list = r.get<QListWidget>("List1");
    // Setting the text is enough to start the search.
    r.get<QLineEdit>("Text6")->setText(QStringLiteral("甲"));
    QVERIFY(list->isVisible());
    // Both departments named 甲管理处 are listed.
    QCOMPARE(list->count(), 2);
    r.get<QLineEdit>("Text6")->setText(QStringLiteral("无此"));
    QVERIFY(list->isVisible()); // emptied, still showing
    QCOMPARE(list->count(), 0);
    // An empty keyword hides the list, whereas a keyword without a match leaves it open and empty.
    r.get<QLineEdit>("Text6")->setText(QString());
    QVERIFY(!list->isVisible());

    // The jump matches the names found with the departments' names, not with the
    // texts the list and the tree show.
    r.get<QLineEdit>("Text6")->setText(QStringLiteral("乙"));
    QListWidgetItem *item = list->item(0);
    item->setText(QStringLiteral("乙"));
    // With all top nodes reading 乙, a match on the shown text would stop at the first one, key 01,
    // and not at 02.
    for (int i = 0; i < r.tree()->topLevelItemCount(); ++i)
        r.tree()->topLevelItem(i)->setText(0, QStringLiteral("乙"));
    const QPoint at = list->visualItemRect(item).center();
    // A user's double click begins with a single one, which must not close the list or jump on its
    // own account.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!list->isVisible());
    QTreeWidgetItem *current = r.tree()->currentItem();
    QVERIFY(current);
    // The key tells departments apart even where their names are equal.
    QCOMPARE(current->data(0, ItemRole::Key).toString(), QStringLiteral("02"));
    QVERIFY(current->isExpanded());
    // Jumping selects a department, and that shows no voucher.
    QCOMPARE(r.text("Label5(0)"), QString());
}

void IncomeVoucherAuditWindowTest::printsTheBillListWithoutItsKey()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    const QString pdf = r.dir.filePath(QStringLiteral("bills.pdf"));
    r.prompt.answerPrinterWithPdf(pdf);
    r.prompt.answerQuestion(false); // the paper is too narrow: print anyway
    r.click("Command7");
    QCOMPARE(r.prompt.texts(), QStringList{"纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\n是否要修改打印设置？"});
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("凭证附件清单")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("0000102-0000104")));
    // The income total of the list, so the totals row is printed as well.
    QVERIFY(text.contains(QStringLiteral("193.60")));
    QVERIFY(text.contains(QStringLiteral("审核")));
    // These are ids from the last grid column, which is hidden on screen and has to stay off the
    // paper too.
    QVERIFY2(!text.contains(QStringLiteral("7711")) && !text.contains(QStringLiteral("7715")), qPrintable(text));
}

void IncomeVoucherAuditWindowTest::billListIsHeadedByTheCompanysFullName()
{
    Rig r;
    // The two names differ so that the printed text tells which one was used.
    r.session.context().gCompanyName = QStringLiteral("登录的公司");
    r.session.context().companyFullName = QStringLiteral("滨江物业管理有限公司");
    r.show(QStringLiteral("A-1 【1234.50】"));
    const QString pdf = r.dir.filePath(QStringLiteral("bills.pdf"));
    r.prompt.answerPrinterWithPdf(pdf);
    r.prompt.answerQuestion(false); // the paper is too narrow: print anyway
    r.click("Command7");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("滨江物业管理有限公司")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("登录的公司")));
    QVERIFY(text.contains(QStringLiteral("第1页 共1页")));
}

void IncomeVoucherAuditWindowTest::exportsTheBillList()
{
    Rig r;
    r.click("Command8");
    // The click has already opened the shared export window, and this call is expected to give
    // that same one, as the visibility check confirms.
    ExportWindow &w = ExportWindow::instance(r.session);
    QPointer<ExportWindow> guard(&w);
    QVERIFY(w.isVisible());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("收入凭证附件列表"));
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("收入凭证附件列表"));
    // The shared window was opened with this rig's session, so it is deleted before the rig goes.
    // The QPointer turns null if the window is gone already, and deleting null does nothing.
    delete guard.data();
}

void IncomeVoucherAuditWindowTest::splitterDoubleClickRestoresTheDetailPanel()
{
    Rig r;
    auto *detail = r.get<QWidget>("Picture2");
    // The width the layout gave at the start is the one a double click has to bring back.
    const int laidOut = detail->width();
    auto *splitter = qobject_cast<QSplitter *>(detail->parentWidget());
    splitter->setSizes({splitter->width() - 40, 40});
    // Makes sure that the panel was really moved; otherwise the last check would pass without the
    // double click doing anything.
    QVERIFY(detail->width() != laidOut);
    QTest::mouseDClick(r.get<QWidget>("Picture5"), Qt::LeftButton);
    QCOMPARE(detail->width(), laidOut);
}

void IncomeVoucherAuditWindowTest::failedReadIsShownAndTheWindowStaysUsable()
{
    Rig r;
    // Dropped once the window is open, so the tree and the voucher can still be read and just the
    // list of bills fails.
    r.fixtureDb->run(QStringLiteral("DROP TABLE \"收入凭证附件清单\""));
    r.show(QStringLiteral("A-1 【1234.50】"));
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY2(r.prompt.texts().first().contains(QStringLiteral("no such table")), qPrintable(r.prompt.texts().first()));
    // The voucher's own data stays on show and only the bill grid is left with its heading.
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-01"));
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 1);
    QCOMPARE(r.tree()->topLevelItemCount(), 4);
    // Paging needs no further read of the missing table and goes on working.
    r.click("Command1(2)");
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-02"));
}

void IncomeVoucherAuditWindowTest::billClickShowsItsDetailAndLines()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.clickBill(1);
    QCOMPARE(r.billDetail(),
             (QStringList{"业主甲", "2026-12-01", "孙伟", "2026-12-02", "吴磊", "0000101"}));
    // The first line shows 80.00 and the second 20.00; the last row adds them up to 100.00.
    QCOMPARE(gridRows(r.lines()), (QStringList{"物业费|[202601-202603]||0|0.00|80.00|0.00||",
                                               "垃圾费|||0|0.00|20.00|0.00||", "合计|||||100.00|0.00||"}));
    QCOMPARE(highlighted(r.bills()), QList<int>{1});
    // The highlight starts at column 1 and reaches the hidden key column 13; the row number keeps
    // its look.
    QVERIFY(!r.bills()->cellBackColor(1, 0).isValid());
    QCOMPARE(r.bills()->cellBackColor(1, 13), BillHighlight);
    // The row is selected but for the hidden key column.
    QCOMPARE(r.bills()->row(), 1);
    QCOMPARE(r.bills()->col(), 0);
    QCOMPARE(r.bills()->rowSel(), 1);
    QCOMPARE(r.bills()->colSel(), 12);

    // A refunded receipt's lines are those of its number without the marker.
    r.clickBill(5);
    QCOMPARE(r.get<QLabel>("Label8(5)")->text(), QStringLiteral("0000105(退票)"));
    // The lines show what was invoiced, so the amounts are positive here, while the bill grid
    // lists the refund as -60.00.
    QCOMPARE(gridRows(r.lines()), (QStringList{"物业费|202612||0|0.00|60.00|3.60||", "合计|||||60.00|3.60||"}));
    QVERIFY(r.prompt.texts().isEmpty());
}

void IncomeVoucherAuditWindowTest::highlightMovesBetweenBills()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.clickBill(5);
    r.clickBill(3);
    QCOMPARE(highlighted(r.bills()), QList<int>{3});
    QVERIFY(!r.bills()->cellBackColor(5, 1).isValid()); // its colour back
    // A second click on the same bill must not let the step that restores the old row wipe out the
    // new highlight.
    r.clickBill(3);
    QCOMPARE(highlighted(r.bills()), QList<int>{3});

    // Another voucher's first click restores no row of the grid before.
    r.show(QStringLiteral("A-2 【200.00】"));
    // Refilling the grid has to forget the highlighted row as well, since row 3 of the old list
    // means nothing in the new one.
    QCOMPARE(highlighted(r.bills()), QList<int>{});
    r.clickBill(1);
    QCOMPARE(highlighted(r.bills()), QList<int>{1});
    QCOMPARE(r.get<QLabel>("Label8(0)")->text(), QStringLiteral("业主甲"));
}

void IncomeVoucherAuditWindowTest::clicksThatChangeNothing()
{
    Rig r;
    // A grid of its heading only.
    clickCell(r.bills(), 0, 1);
    QCOMPARE(gridRows(r.lines()), QStringList{});
    // Six empty texts, one for each label.
    QCOMPARE(r.billDetail(), QStringList(6));

    r.show(QStringLiteral("A-1 【1234.50】"));
    r.clickBill(1);
    // Detail and lines are saved while a bill is chosen, so the clicks below can be shown to leave
    // them alone.
    const QStringList detail = r.billDetail();
    const QStringList lines = gridRows(r.lines());
    clickCell(r.bills(), 0, 1);           // the heading
    r.clickBill(r.bills()->rows() - 1); // the 合计 row
    QCOMPARE(highlighted(r.bills()), QList<int>{1});
    QCOMPARE(r.billDetail(), detail);
    QCOMPARE(gridRows(r.lines()), lines);
    QVERIFY(r.prompt.texts().isEmpty());
}

// A click lists the lines of the bill the row was filled from, whatever its cells say:
// a bill whose book reads "合计" is no totals row, and a cell written since changes
// nothing.
void IncomeVoucherAuditWindowTest::billClickTakesTheListedBill()
{
    Rig r;
    // The book is changed in the invoice lines and in the attached bill alike, because the lines
    // are found by book and number and would otherwise no longer belong to the bill.
    r.fixtureDb->run(QStringLiteral("UPDATE \"票据开票数据\" SET \"入库单编号\" = '合计' WHERE \"ID\" IN (1, 2)"));
    r.fixtureDb->run(QStringLiteral("UPDATE \"收入凭证附件清单\" SET \"票据本编号\" = '合计' WHERE \"ID\" = 7711"));
    r.show(QStringLiteral("A-1 【1234.50】"));
    // Confirms that the first bill now shows the same word as the totals row, which is what the
    // click must not be misled by.
    QCOMPARE(r.bills()->text(1, 1), QStringLiteral("合计"));
    r.clickBill(1);
    QCOMPARE(highlighted(r.bills()), QList<int>{1});
    QCOMPARE(gridRows(r.lines()), (QStringList{"物业费|[202601-202603]||0|0.00|80.00|0.00||",
                                               "垃圾费|||0|0.00|20.00|0.00||", "合计|||||100.00|0.00||"}));

    // The cells now name another receipt, yet the lines expected below are still those of 0000105.
    r.bills()->setText(5, 1, QStringLiteral("B2"));
    r.bills()->setText(5, 2, QStringLiteral("0000101"));
    r.clickBill(5);
    QCOMPARE(gridRows(r.lines()), (QStringList{"物业费|202612||0|0.00|60.00|3.60||", "合计|||||60.00|3.60||"}));

    // The totals row, known by its place, still changes nothing.
    r.clickBill(r.bills()->rows() - 1);
    QCOMPARE(highlighted(r.bills()), QList<int>{5});
    QVERIFY(r.prompt.texts().isEmpty());
}

void IncomeVoucherAuditWindowTest::rangeBillListsItsLinesGrouped()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.clickBill(3);
    QCOMPARE(r.get<QLabel>("Label8(5)")->text(), QStringLiteral("0000102-0000104"));
    // Equal charges of the receipts in a range share one row with their count: 2 at 100.00 make
    // 200.00, and with 1 at 50.00 the total is 250.00.
    QCOMPARE(gridRows(r.lines()), (QStringList{"物业费|202601||2|100.00|200.00|0.00||",
                                               "停车费|||1|50.00|50.00|0.00||", "合计|||||250.00|0.00||"}));
}

void IncomeVoucherAuditWindowTest::billWhoseNumbersAreNoNumbersSaysSo()
{
    Rig r;
    // ID 0 marks the range's entries of this voucher, so both of its rows get the number that
    // can't be read.
    r.fixtureDb->run(
        QStringLiteral("UPDATE \"收入凭证附件清单\" SET \"票据编号\" = '0000102-ABC' WHERE \"凭证ID\" = 1 AND \"ID\" = 0"));
    r.show(QStringLiteral("A-1 【1234.50】"));
    // Leaves lines in the grid that the next click has to replace.
    r.clickBill(1);
    r.clickBill(3);
    QCOMPARE(r.prompt.texts(), QStringList{"票据编号“0000102-ABC”不是数字，无法列出开票明细。"});
    // The lines of the bill clicked before are gone, so they can't be taken for this one's; what
    // remains is a total of zero.
    QCOMPARE(gridRows(r.lines()), QStringList{"合计|||||0.00|0.00||"});
    QCOMPARE(r.get<QLabel>("Label8(5)")->text(), QStringLiteral("0000102-ABC"));
}

void IncomeVoucherAuditWindowTest::invoiceLinesGridRules()
{
    Rig r;
    FlexGrid *lines = r.lines();
    // Measured before the first click; this column stays empty, so filling the grid must not
    // change its width.
    const int emptyWidth = lines->colWidthTwips(7);
    r.show(QStringLiteral("A-1 【1234.50】"));
    lines->setColWidthTwips(1, 5000); // set back at each click
    r.clickBill(1);
    QCOMPARE(lines->rows(), 4);
    // Just the two detail rows have the colour, and just in column 8.
    for (int row : {1, 2}) {
        QCOMPARE(lines->cellBackColor(row, 8), AccountBack);
        QVERIFY(!lines->cellBackColor(row, 5).isValid());
    }
    QVERIFY(!lines->cellBackColor(3, 8).isValid()); // the 合计 row
    QCOMPARE(lines->colAlignment(0), int(FlexGrid::LeftCenter));
    QCOMPARE(lines->colAlignment(1), int(FlexGrid::LeftCenter));
    QCOMPARE(lines->colAlignment(2), int(FlexGrid::CenterCenter));
    QCOMPARE(lines->colAlignment(8), int(FlexGrid::LeftCenter));
    // Headings are centred even above a column that is aligned to the left.
    QCOMPARE(lines->cellAlignment(0, 1), int(FlexGrid::CenterCenter));
    QCOMPARE(lines->colWidthTwips(7), emptyWidth);
    // The width is that of the longest text plus 90 twips, but at least 700. The margin of 15
    // twips allowed below is one pixel at 96 dpi.
    const int summaryWidth = std::max(700, lines->textWidthTwips(QStringLiteral("[202601-202603]")) + 90);
    QVERIFY2(std::abs(lines->colWidthTwips(1) - summaryWidth) <= 15, qPrintable(QString::number(lines->colWidthTwips(1))));
    // Other columns only grow.
    const int itemWidth = lines->colWidthTwips(0);
    r.clickBill(5);
    QVERIFY(lines->colWidthTwips(0) >= itemWidth);
    // A summary narrower than the fresh 700 twips leaves the column as wide as its heading.
    const int headingWidth = lines->textWidthTwips(lines->text(0, 1)) + 90;
    // Confirms that the heading is the wider of the two here, since otherwise the next check
    // couldn't tell it from the minimum of 700.
    QVERIFY(headingWidth > 700);
    QVERIFY(std::abs(lines->colWidthTwips(1) - headingWidth) <= 15);
    // No heading may be cut off, whichever bill was clicked last.
    for (int c = 0; c < lines->cols(); ++c)
        QVERIFY2(lines->colWidthTwips(c) >= lines->textWidthTwips(lines->text(0, c)), qPrintable(lines->text(0, c)));
}

// At the window's own size the bill frame runs under the paper too, so that the bill
// grid shows its row numbers, books and bill numbers whole.
void IncomeVoucherAuditWindowTest::billGridShowsItsBooksAndNumbers()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    FlexGrid *bills = r.bills();
    QVERIFY(bills->rows() > 2);
    // A column is whole when its right edge, position plus width, lies within the viewport.
    for (int c : {0, 1, 2}) {
        const int right = bills->columnViewportPosition(c) + bills->columnWidth(c);
        QVERIFY2(right <= bills->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 ends at %2 of %3").arg(c).arg(right).arg(bills->viewport()->width())));
    }
}

void IncomeVoucherAuditWindowTest::failedLineReadIsShownAndTheWindowStaysUsable()
{
    Rig r;
    r.show(QStringLiteral("A-1 【1234.50】"));
    r.clickBill(1);
    const QStringList lines = gridRows(r.lines());
    // The first bill's lines were read before this, so the grid has something to keep when the
    // next read fails.
    r.fixtureDb->run(QStringLiteral("DROP TABLE \"票据开票数据\""));
    r.clickBill(3);
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY2(r.prompt.texts().first().contains(QStringLiteral("no such table")), qPrintable(r.prompt.texts().first()));
    // After a failed read the earlier lines stay, unlike with a number that can't be read, where
    // the grid is emptied. The highlight moves to the clicked bill all the same.
    QCOMPARE(gridRows(r.lines()), lines);
    QCOMPARE(highlighted(r.bills()), QList<int>{3});
    r.click("Command1(2)");
    QCOMPARE(r.text("Label5(0)"), QStringLiteral("A-1-02"));
}

void IncomeVoucherAuditWindowTest::demoBillClickListsTheLinesOfARange()
{
    DemoApplicationRig r;
    // Without a started application there is no menu to open the window from.
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("收入凭证审核"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    auto *tree = byName<QTreeWidget>(w, QStringLiteral("TreeView1"));
    // Vouchers sit below their departments, so the search has to go into the child nodes.
    const auto found = tree->findItems(QStringLiteral("SR-2026-0014 【2392.50】"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    auto *bills = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid1"));
    QVERIFY(bills->rows() > 2);
    // Confirms that the first row is a range before the click relies on it.
    QCOMPARE(bills->text(1, 2), QStringLiteral("0100111-0100113"));
    clickCell(bills, 1, 1);
    // The range covers several payers, so the label shows one common text in place of a name.
    QCOMPARE(byName<QLabel>(w, QStringLiteral("Label8(0)"))->text(), QStringLiteral("多户业主"));
    // Three receipts: the property fee of each (amounts differ) and their refuse
    // collection in one row.
    const QStringList rows = gridRows(byName<FlexGrid>(w, QStringLiteral("MSFlexGrid3")));
    // Three fee rows, one shared row for the refuse collection and the 合计 row. The shared row is 3
    // x 20.00 = 60.00, which leaves 2332.50 of the total for the three fees.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0], QStringLiteral("物业服务费|[202601-202603]||1|682.00|682.00|0.00||5101"));
    QCOMPARE(rows[3], QStringLiteral("垃圾清运费|第一季度||3|20.00|60.00|0.00||5102"));
    QCOMPARE(rows[4], QStringLiteral("合计|||||2392.50|0.00||"));
}

void IncomeVoucherAuditWindowTest::demoOpensFromTheMenuWithVouchers()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("收入凭证审核"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm收入凭证审核"));
    // Waits for the state, as the window may be maximised only once events are processed.
    QTRY_VERIFY(sub->isMaximized());
    auto *tree = byName<QTreeWidget>(w, QStringLiteral("TreeView1"));
    int vouchers = 0;
    // Counts the children, because departments without vouchers have nodes as well. A lower limit
    // is enough and leaves room for more demo vouchers.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        vouchers += tree->topLevelItem(i)->childCount();
    QVERIFY(vouchers >= 5);
    QVERIFY(!tree->findItems(QStringLiteral("SR-2026-0101 【9650.00】"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

void IncomeVoucherAuditWindowTest::demoCashierLooksAndTheAccountantAudits_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<bool>("audits");
    // A login is given as one string with its fields separated by "{}". The first two rows are
    // different users in the same department, and their posts decide whether they may audit.
    QTest::newRow("cashier") << "1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗" << false;
    QTest::newRow("accountant") << "1002{}王海涛{}0101{}财务部{}CW03{}会计{}02{}职能部门{}02{}专业技术岗" << true;
    QTest::newRow("finance manager") << DemoApplicationRig::financeManager() << true;
}

void IncomeVoucherAuditWindowTest::demoCashierLooksAndTheAccountantAudits()
{
    QFETCH(QString, post);
    QFETCH(bool, audits);
    DemoApplicationRig r(post);
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("收入凭证审核"));
    QVERIFY(sub);
    auto *tree = byName<QTreeWidget>(sub->widget(), QStringLiteral("TreeView1"));
    const auto found = tree->findItems(QStringLiteral("SR-2026-0108 【640.00】"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    // All three posts can open the voucher, so the buttons below are compared with a voucher on
    // show.
    QCOMPARE(byName<QLabel>(sub->widget(), QStringLiteral("Label5(0)"))->text(), QStringLiteral("SR-2026-0108-01"));
    // Both buttons follow the same right; without a voucher they would be off for everyone and
    // prove nothing.
    QCOMPARE(byName<QPushButton>(sub->widget(), QStringLiteral("Command2"))->isEnabled(), audits);
    QCOMPARE(byName<QPushButton>(sub->widget(), QStringLiteral("Command3"))->isEnabled(), audits);
}

NORVANE_TEST_CLASS(IncomeVoucherAuditWindowTest)
#include "IncomeVoucherAuditWindowTest.moc"
