/*
 * Tests the window for sharing receipt books by driving its widgets and reading the stored rows
 * back. Choosing a receiving department in the combo fills the list, the buttons and the tree
 * change that list, and only the confirm button writes it. The tests therefore follow that order:
 * choose, edit, save, compare the list with the table. Most run on the small Company fixture,
 * while the last one goes through every receiving department of the demo company.
 */
#include "BookSharingWindow.h"
#include "DemoWindowRig.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {

// A property office 02 with its customer centre 0201 (moved there from the head office
// 01), and the head office with two offices. The tree goes by serial number, so 02
// comes first. 0101, 02, 0201 and the closed 03 receive books; 02's books are shared
// by 0102 and 0201, 03's by 01.
const char *const Company = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "起始日期", "终止日期", "序号", "发票领用") VALUES
    ('01', '总公司', '2015-01-01', NULL, 3, 0), ('0101', '财务部', '2015-01-01', NULL, 4, 1),
    ('0102', '办公室', '2015-01-01', NULL, 5, 0), ('02', '江南花园管理处', '2015-01-01', NULL, 1, 1),
    ('0201', '江南花园客服中心', '2018-05-01', NULL, 2, 1), ('03', '东城广场管理处', '2017-01-01', '2024-12-31', 6, 1);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('0101', '01', '2015-01-01', NULL), ('0102', '01', '2015-01-01', NULL),
    ('0201', '01', '2018-05-01', '2020-12-31'), ('0201', '02', '2021-01-01', NULL);
INSERT INTO "票据共用设置" ("领用部门编号", "共用部门编号") VALUES ('02', '0102'), ('02', '0201'), ('03', '01');
)sql";

// Gives the tests the window's widgets by object name, and the stored rows through the same
// session the window uses.
struct Rig : DemoWindowRig<BookSharingWindow> {
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(Company)}) {}
    // The window on a fresh copy of the demo company.
    struct OnDemo {};
    // The tag type only tells this constructor from the default one, which loads Company.
    explicit Rig(OnDemo) {}

    QStringList receivingTexts() { return itemTexts(get<QComboBox>("Combo1")); }
    void chooseReceiving(const QString &text)
    {
        auto *combo = get<QComboBox>("Combo1");
        const int i = combo->findText(text);
        // On failure this leaves only the helper. The test is marked as failed, but its following
        // lines still run.
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        // Qt sends activated only when a user picks an entry, not from setCurrentIndex, so it is
        // emitted by hand. This also lets a test choose the current department a second time, when
        // the index does not change.
        emit combo->activated(i);
    }
    // This overload hides the base's node(), hence the qualified call.
    QTreeWidgetItem *node(const QString &text) { return DemoWindowRig::node("TreeView1", text); }
    void select(const QString &text) { get<QTreeWidget>("TreeView1")->setCurrentItem(node(text)); }
    void doubleClick(const QString &text)
    {
        select(text);
        // Only the signal is sent, without a mouse event, so the tree's built-in expanding on a
        // double click does not take part. What opens or closes a node here is the window's own
        // handling.
        emit get<QTreeWidget>("TreeView1")->itemDoubleClicked(node(text), 0);
    }
    QStringList list()
    {
        QStringList out;
        auto *l = get<QListWidget>("List1");
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // The sharing codes of one receiving department, sorted by code and so not in the order of the
    // list on screen.
    QStringList stored(const QString &receiving)
    {
        QSqlQuery q = session.db().exec(QStringLiteral("SELECT \"共用部门编号\" FROM \"票据共用设置\""
                                                       " WHERE \"领用部门编号\" = ? ORDER BY \"共用部门编号\""),
                                        {receiving});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Every sharing row as "receiving>sharing".
    QStringList allStored()
    {
        QSqlQuery q = session.db().exec(QStringLiteral("SELECT \"领用部门编号\", \"共用部门编号\" FROM \"票据共用设置\""
                                                       " ORDER BY \"领用部门编号\", \"共用部门编号\""));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'>' + q.value(1).toString();
        return out;
    }
};

} // namespace

class BookSharingWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithNothingChosen();
    void choosingReceivingDepartmentShowsItsSharing();
    void failingChoiceIsReportedAndKeepsTheList();
    void addsFromTreeButNeverItselfOrTwice();
    void doubleClickAddsLeafOrCollapsedParent();
    void savesTheListAsShown();
    void saveWithoutReceivingDepartmentChangesNothing();
    void failingSaveIsReportedAndKeepsTheList();
    void opensCentredAndClosesWithItsFrame();
    void demoCompanySavesBackWhatItShows();
};

void BookSharingWindowTest::opensWithNothingChosen()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm票据簿共用设置"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据簿共用设置"));
    // Every department receiving books, the closed 03 included, by code.
    QCOMPARE(r.receivingTexts(),
             (QStringList{"0101 财务部", "02 江南花园管理处", "0201 江南花园客服中心", "03 东城广场管理处"}));
    // A filled combo box would normally show its first entry; here the user has to choose.
    QCOMPARE(r.get<QComboBox>("Combo1")->currentIndex(), -1);
    QCOMPARE(r.list(), QStringList());
    auto *tree = r.get<QTreeWidget>("TreeView1");
    // 02 comes before 01 because its serial number is 1 against 3. The closed 03 is not a top
    // node, although the combo offers it.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("01 总公司"));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("02 江南花园管理处"));
    // 0201 hangs under 02 alone, since its link to 01 ended in 2020.
    QCOMPARE(r.node(QStringLiteral("0201 江南花园客服中心"))->parent(), tree->currentItem());
    QStringList labels;
    for (const QLabel *label : r.window->findChildren<QLabel *>())
        labels << label->text();
    // The labels are compared in the order findChildren returns them, so an added or reordered
    // label shows up here.
    QCOMPARE(labels, (QStringList{"领用部门", "选择部门", "共用部门"}));
    QCOMPARE(r.get<QPushButton>("Command1(0)")->text(), QStringLiteral(">"));
    QCOMPARE(r.get<QPushButton>("Command1(1)")->text(), QStringLiteral("<"));
    QCOMPARE(r.get<QPushButton>("Command1(2)")->text(), QStringLiteral("<<"));
    QCOMPARE(r.get<QPushButton>("Command2")->text(), QStringLiteral("确定"));
    QCOMPARE(r.get<QPushButton>("Command3")->text(), QStringLiteral("退出"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void BookSharingWindowTest::choosingReceivingDepartmentShowsItsSharing()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.list(), (QStringList{"0102 办公室", "0201 江南花园客服中心"}));
    // Empties the list on screen; the table keeps both rows, which the second choice below brings
    // back.
    r.click("Command1(2)");
    QCOMPARE(r.list(), QStringList());
    // Choosing again drops the unsaved change without a question.
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.list().size(), 2);
    r.chooseReceiving(QStringLiteral("03 东城广场管理处"));
    QCOMPARE(r.list(), QStringList{"01 总公司"});
    r.chooseReceiving(QStringLiteral("0101 财务部"));
    QCOMPARE(r.list(), QStringList());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void BookSharingWindowTest::failingChoiceIsReportedAndKeepsTheList()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    // The count starts here, after the first choice has done its reading, so the failure hits the
    // read for 03.
    r.session.db().failStatementForTest(1);
    r.chooseReceiving(QStringLiteral("03 东城广场管理处"));
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    // The entries are still those of 02; a successful choice would have shown 01 总公司 alone.
    QCOMPARE(r.list(), (QStringList{"0102 办公室", "0201 江南花园客服中心"}));
}

void BookSharingWindowTest::addsFromTreeButNeverItselfOrTwice()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    // Of these four picks only one adds an entry: the first is the receiving department itself,
    // the second is already listed, and the last repeats the third.
    for (const char *department : {"02 江南花园管理处", "0201 江南花园客服中心", "0101 财务部", "0101 财务部"}) {
        r.select(QString::fromUtf8(department));
        r.click("Command1(0)");
    }
    // A new entry goes to the end, so 0101 stands after 0201 and the list is not sorted by code.
    QCOMPARE(r.list(), (QStringList{"0102 办公室", "0201 江南花园客服中心", "0101 财务部"}));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    r.click("Command1(1)");
    QCOMPARE(r.list(), (QStringList{"0201 江南花园客服中心", "0101 财务部"}));
}

void BookSharingWindowTest::doubleClickAddsLeafOrCollapsedParent()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("0101 财务部"));
    QTreeWidgetItem *head = r.node(QStringLiteral("01 总公司"));
    // The steps below depend on the node starting out closed.
    QVERIFY(!head->isExpanded());
    r.doubleClick(head->text(0)); // opens it, adds nothing
    QVERIFY(head->isExpanded());
    QCOMPARE(r.list(), QStringList());
    r.doubleClick(head->text(0)); // closes it and adds it
    QVERIFY(!head->isExpanded());
    QCOMPARE(r.list(), QStringList{"01 总公司"});
    r.doubleClick(QStringLiteral("0102 办公室"));
    QCOMPARE(r.list(), (QStringList{"01 总公司", "0102 办公室"}));
    r.doubleClick(QStringLiteral("0101 财务部")); // the receiving department itself
    QCOMPARE(r.list().size(), 2);
}

void BookSharingWindowTest::savesTheListAsShown()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    // Row 1 is 0201. With it removed and 0101 added, the list reads 0102, 0101, and the sorted
    // query returns 0101, 0102.
    r.get<QListWidget>("List1")->setCurrentRow(1);
    r.click("Command1(1)");
    r.select(QStringLiteral("0101 财务部"));
    r.click("Command1(0)");
    r.click("Command2");
    QCOMPARE(r.stored(QStringLiteral("02")), (QStringList{"0101", "0102"}));
    // Saving 02 must leave the rows of 03 alone.
    QCOMPARE(r.stored(QStringLiteral("03")), QStringList{"01"});
    // Saving an emptied list removes the stored rows, without any question or message.
    r.click("Command1(2)");
    r.click("Command2");
    QCOMPARE(r.stored(QStringLiteral("02")), QStringList());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void BookSharingWindowTest::saveWithoutReceivingDepartmentChangesNothing()
{
    Rig r;
    r.click("Command1(0)"); // the first department of the tree, selected on opening
    // 02 can be added because no receiving department is chosen yet that it could be equal to.
    QCOMPARE(r.list(), QStringList{"02 江南花园管理处"});
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择领用部门！"});
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("norvane-finance"));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.stored(QStringLiteral("02")), (QStringList{"0102", "0201"}));
}

void BookSharingWindowTest::failingSaveIsReportedAndKeepsTheList()
{
    Rig r;
    r.chooseReceiving(QStringLiteral("02 江南花园管理处"));
    r.click("Command1(2)");
    r.select(QStringLiteral("01 总公司"));
    r.click("Command1(0)");
    r.session.db().failStatementForTest(2); // the insert after the delete
    r.click("Command2");
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    // The delete had already run when the insert failed, so finding both rows again shows that it
    // was rolled back.
    QCOMPARE(r.stored(QStringLiteral("02")), (QStringList{"0102", "0201"}));
    QCOMPARE(r.list(), QStringList{"01 总公司"});
    // The injected failure strikes one statement only. The list was kept, so a second click saves
    // it without any further input.
    r.click("Command2");
    QCOMPARE(r.stored(QStringLiteral("02")), QStringList{"01"});
}

void BookSharingWindowTest::opensCentredAndClosesWithItsFrame()
{
    Rig r;
    // Declared after the rig, so the area and the window in it are destroyed before the session
    // that window works on.
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The pointer turns null once the frame is deleted, which is how the end of the test sees that
    // it is gone.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(new BookSharingWindow(r.session));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    sub->resize(500, 400); // as the main window fits the frame after showing it
    const QSize client = area.viewport()->size();
    // Half of the free space on each side: in a viewport of 1000 by 700 that would be (250, 150).
    // The comparison is retried, as the frame may be moved only after pending events have run.
    QTRY_COMPARE(sub->pos(), QPoint((client.width() - 500) / 2, (client.height() - 400) / 2));
    QTest::mouseClick(byName<QPushButton>(sub->widget(), QStringLiteral("Command3")), Qt::LeftButton);
    // The exit button must close the surrounding frame and not just the widget in it. Deletion on
    // close is deferred, so this waits for it.
    QTRY_VERIFY(sub.isNull());
}

void BookSharingWindowTest::demoCompanySavesBackWhatItShows()
{
    Rig r{Rig::OnDemo{}};
    QVERIFY(r.get<QTreeWidget>("TreeView1")->topLevelItemCount() > 0);
    const QStringList receiving = r.receivingTexts();
    // Without departments and rows to go through, the comparison at the end would pass without
    // having tested anything.
    QVERIFY(!receiving.isEmpty());
    const QStringList before = r.allStored();
    QVERIFY(!before.isEmpty());
    for (const QString &department : receiving) {
        r.chooseReceiving(department);
        r.click("Command2");
    }
    // A save rewrites a department's rows from what the list shows. The table stays equal only if
    // every stored row was shown, so a demo row naming an unknown department would break this.
    QCOMPARE(r.allStored(), before);
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(BookSharingWindowTest)
#include "BookSharingWindowTest.moc"
