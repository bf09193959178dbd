/*
 * Drives the closing window through its own widgets, with a scripted prompt in place of the user,
 * and compares the grid, the prompts and the stored closings. Each test builds its own Rig and so
 * starts from the fixture's six closings. Ticked nodes decide what is closed; the clicked node
 * decides what the grid lists and what a reopening takes. Answers and injected failures must be
 * set before the click that meets them.
 */
#include "DemoWindowRig.h"
#include "FinanceLogins.h"
#include "FlexGrid.h"
#include "PeriodClosingFixture.h"
#include "PeriodClosingWindow.h"
#include "TestRegistry.h"
#include "WorkStatusBar.h"

#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>
#include <QTreeWidgetItemIterator>

namespace {

// Compared with the whole prompt text, full-width question mark included.
const QString Question = QStringLiteral("您确定要封帐吗？");

struct Rig : DemoWindowRig<PeriodClosingWindow> {
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(PeriodClosingCompany), financeManager()}) {}

    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    // Ticking and clicking both work on this tree but stay apart: tick leaves the current node
    // alone, and clickNode aims at the label, not at the box.
    QTreeWidget *tree() { return get<QTreeWidget>("TreeView1"); }
    // The data rows, without the hidden key column.
    QList<QStringList> rows()
    {
        QList<QStringList> out;
        // Row 0 is the heading, so a grid with rows() == 1 gives an empty result here.
        for (int r = 1; r < grid()->rows(); ++r)
            out << grid()->rowTexts(r).mid(0, PeriodClosingWindow::Id);
        return out;
    }
    // As a click on the node's box sets it.
    void tick(const QString &text)
    {
        QTreeWidgetItem *n = node("TreeView1", text);
        // A wrong text fails here with that text in the report, before the null item is used.
        QVERIFY2(n, qPrintable(text));
        tree()->model()->setData(tree()->indexFromItem(n), Qt::Checked, Qt::CheckStateRole);
    }
    void clickNode(const QString &text)
    {
        QTreeWidgetItem *n = node("TreeView1", text);
        QVERIFY2(n, qPrintable(text));
        // Scrolling comes first because the click is aimed at viewport coordinates, and an item
        // out of view has a rectangle the mouse cannot hit.
        tree()->scrollToItem(n);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(n).center());
    }
    QStringList closingsOf(const QString &code)
    {
        // Matches this one department code exactly, without its sub-departments, and gives the
        // oldest closing first. The second column holds the user's number, not the name.
        QSqlQuery q = session.db().exec(QStringLiteral("SELECT \"封帐日期\", \"封帐人\" FROM \"封帐\""
                                                       " WHERE \"职能部门代号\" = ? ORDER BY \"封帐日期\""),
                                        {code});
        QStringList out;
        while (q.next())
            out << session.db().dialect().storedDate(q.value(0)).toString(Qt::ISODate) + u' ' + q.value(1).toString();
        return out;
    }
    // Counts the whole table, so a row written for an unexpected department shows up too.
    int closings() { return scalar(QStringLiteral("SELECT COUNT(*) FROM \"封帐\"")).toInt(); }
};

} // namespace

class PeriodClosingWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTreeAndEmptyList();
    void closingTakesTheTickedBranch();
    void closingNeedsATickAndAYes();
    void failedClosingIsReportedAndKeepsNothing();
    void clickListsTheDepartmentsClosings();
    void reopenDeletesTheNewestListed();
    void failedReopenKeepsTheList();
    void reopenWithEmptyListDoesNothing();
};

void PeriodClosingWindowTest::opensWithTreeAndEmptyList()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("解封帐处理"));
    QCOMPARE(r.get<QLabel>("Label3")->text(), QStringLiteral("封帐人：刘芳"));
    // The leading blank belongs to the panel text and is compared with it.
    QCOMPARE(r.get<WorkStatusBar>("StatusBar1")->panelText(2), QStringLiteral(" 财务部"));
    QCOMPARE(r.get<WorkStatusBar>("StatusBar1")->panelText(4), QStringLiteral(" 财务经理"));
    QCOMPARE(r.get<QDateEdit>("dtDate")->date(), QDate::currentDate());
    QCOMPARE(r.tree()->currentItem()->text(0), QStringLiteral("01 总公司"));
    QCOMPARE(r.node("TreeView1", "020101 客服一组")->parent()->text(0), QStringLiteral("0201 江南花园客服中心"));
    QCOMPARE(r.grid()->text(0, 1), QStringLiteral("职能部门"));
    // The heading alone: the root is current on opening, yet its closings are listed only after a
    // click on it.
    QCOMPARE(r.grid()->rows(), 1);
    // A width of 0 hides the key column while its values stay readable in the grid.
    QCOMPARE(r.grid()->colWidthTwips(PeriodClosingWindow::Id), 0);
    for (QTreeWidgetItemIterator it(r.tree()); *it; ++it)
        QCOMPARE((*it)->checkState(0), Qt::Unchecked);
}

void PeriodClosingWindowTest::closingTakesTheTickedBranch()
{
    Rig r;
    r.clickNode("02 江南花园管理处");
    // The heading and two closings, one of the department itself and one of its customer centre
    // 0201.
    QCOMPARE(r.grid()->rows(), 3);
    r.tick("02 江南花园管理处");
    r.tick("03 滨江大厦管理处");
    r.get<QDateEdit>("dtDate")->setDate(QDate(2019, 7, 16));
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{Question});
    QCOMPARE(r.prompt.shown().first().title, QStringLiteral("norvane-finance"));
    // Only 02 and 03 were ticked; 0201 and 020101 follow from their parent. The closer is stored
    // as user number 1003, where the window's label shows the name.
    for (const char *code : {"02", "0201", "020101", "03"})
        QVERIFY2(r.closingsOf(QString::fromUtf8(code)).contains(QStringLiteral("2019-07-16 1003")), code);
    // Six from the fixture and four new ones, one for each department checked above.
    QCOMPARE(r.closings(), 10);
    // A successful closing empties the list, from three rows down to the heading.
    QCOMPARE(r.grid()->rows(), 1);
    // Once more: the same departments and day add nothing and say nothing more.
    r.prompt.answerQuestion(true);
    // Ticks and date still stand from the first run, so the same four departments are asked for
    // again.
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), (QStringList{Question, Question}));
    QCOMPARE(r.closings(), 10);
}

void PeriodClosingWindowTest::closingNeedsATickAndAYes()
{
    Rig r;
    // Nothing is ticked yet, so the click ends in a message and the question is never asked.
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择封账部门"});
    QCOMPARE(r.prompt.shown().first().title, AppInfo::title());
    // Empties the record, so that the next comparison sees the question alone.
    r.prompt.clear();
    r.tick("03 滨江大厦管理处");
    r.prompt.answerQuestion(false);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{Question});
    // The answer was no, so the count stays at the fixture's six.
    QCOMPARE(r.closings(), 6);
}

void PeriodClosingWindowTest::failedClosingIsReportedAndKeepsNothing()
{
    Rig r;
    r.tick("02 江南花园管理处");
    r.clickNode("02 江南花园管理处");
    r.prompt.answerQuestion(true);
    // The second department's insert fails.
    r.session.db().failStatementForTest(4);
    r.click("Command2");
    // The question first, then the error report.
    QCOMPARE(r.prompt.shown().size(), 2);
    // The injected failure has no error number: only its description is shown.
    QVERIFY(r.prompt.shown().last().text.startsWith(QStringLiteral("错误描述：")));
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("提示"));
    // Six and not seven: the insert that had succeeded for the first department is undone with the
    // failed one.
    QCOMPARE(r.closings(), 6);
    // The list stays as it was, so the user can try again.
    QCOMPARE(r.grid()->rows(), 3);
}

void PeriodClosingWindowTest::clickListsTheDepartmentsClosings()
{
    Rig r;
    r.clickNode("01 总公司");
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("封帐部门：01 总公司"));
    // The whole branch below 01 is listed, newest date first, numbered from 1, with the closer
    // shown by name.
    const QList<QStringList> rows{{"1", "江南花园客服中心", "2026-03-31", "超级用户"},
                                  {"2", "江南花园管理处", "2026-02-28", "刘芳"},
                                  {"3", "总公司", "2026-01-31", "刘芳"},
                                  {"4", "财务部", "2026-01-15", "陈静"}};
    QCOMPARE(r.rows(), rows);
    QCOMPARE(r.grid()->colWidthTwips(PeriodClosingWindow::Id), 0);
    // The column is at least as wide as the longest department name listed, so the name is not cut
    // off.
    QVERIFY(r.grid()->colWidthTwips(PeriodClosingWindow::Department)
            >= r.grid()->textWidthTwips(QStringLiteral("江南花园客服中心")));
}

void PeriodClosingWindowTest::reopenDeletesTheNewestListed()
{
    Rig r;
    r.clickNode("02 江南花园管理处");
    // The newest closing listed is the customer centre's, closed by the super-user.
    r.prompt.answerQuestion(false);
    r.click("Command1");
    // The question names the department of the top row, not the clicked node 02.
    QCOMPARE(r.prompt.texts(), QStringList{"确定[0201 江南花园客服中心]解帐吗？"});
    QCOMPARE(r.closings(), 6);
    r.prompt.answerQuestion(true);
    r.click("Command1");
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("norvane-finance"));
    // A yes deletes the closing of 0201 and lists the branch again, so the row that was number 2
    // is now number 1.
    QCOMPARE(r.closingsOf("0201"), QStringList{});
    QCOMPARE(r.rows(), (QList<QStringList>{{"1", "江南花园管理处", "2026-02-28", "刘芳"}}));
    r.prompt.answerQuestion(true);
    r.click("Command1");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("确定[02 江南花园管理处]解帐吗？"));
    // The second reopening took the last listed row. With two of the six closings deleted, four
    // are left.
    QCOMPARE(r.grid()->rows(), 1);
    QCOMPARE(r.closings(), 4);
}

void PeriodClosingWindowTest::failedReopenKeepsTheList()
{
    Rig r;
    r.clickNode("02 江南花园管理处");
    // Taken before the failure, so the comparison below covers each cell and not just the row
    // count.
    const QList<QStringList> before = r.rows();
    r.prompt.answerQuestion(true);
    // Makes the first statement after this point fail, so it must stand after the listing and
    // right before the click.
    r.session.db().failStatementForTest(1);
    r.click("Command1");
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown().last().text.startsWith(QStringLiteral("错误描述：")));
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("提示"));
    QCOMPARE(r.rows(), before);
    QCOMPARE(r.closings(), 6);
}

void PeriodClosingWindowTest::reopenWithEmptyListDoesNothing()
{
    Rig r;
    // First with no node clicked since opening, then with a department whose list is empty.
    // Neither click may ask or delete.
    r.click("Command1");
    r.clickNode("03 滨江大厦管理处");
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList{});
    QCOMPARE(r.closings(), 6);
}

NORVANE_TEST_CLASS(PeriodClosingWindowTest)
#include "PeriodClosingWindowTest.moc"
