#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "ManagerGroupWindow.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

namespace {

struct Rig : DemoWindowRig<ManagerGroupWindow> {
    void chooseGroup(const QString &name)
    {
        auto *combo = get<QComboBox>("Combo1");
        const int at = combo->findText(name);
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
    QTreeWidgetItem *node(const QString &text) { return DemoWindowRig::node("TreeView1", text); }
};

} // namespace

class ManagerGroupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithGroupsAndNothingChosen();
    void addsMemberFromPickers();
    void refusesDuplicateGroupName();
    void deletesMemberAfterConfirmation();
    void picksDepartmentsIntoGridAndSaves();
    void arrowKeysLoadTheMemberThatIsSaved();
    void addingLeavesNoMemberToDelete();
    void choosingTheGroupAgainReloadsIt();
};

void ManagerGroupWindowTest::opensWithGroupsAndNothingChosen()
{
    Rig r;
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->count(), 3);
    QCOMPARE(groups->currentIndex(), -1);
    QVERIFY(!r.get<QPushButton>("Command3")->isEnabled());
    QVERIFY(!r.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(r.get<QPushButton>("Command13")->isEnabled());
    QVERIFY(r.node(QStringLiteral("0201 江南花园客服中心"))); // the tree under its current parent
    QCOMPARE(r.node(QStringLiteral("0201 江南花园客服中心"))->parent()->text(0), QStringLiteral("02 江南花园管理处"));
    r.chooseGroup(QStringLiteral("财务部票据组"));
    QCOMPARE(r.get<QListWidget>("List1")->count(), 2);
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 5);
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid2")->text(5, 1), QStringLiteral("ZS01 装修押金收据"));
    QVERIFY(r.get<QPushButton>("Command3")->isEnabled());
    QVERIFY(!r.get<QPushButton>("Command6")->isEnabled()); // no member chosen yet
}

void ManagerGroupWindowTest::addsMemberFromPickers()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.click("Command3");
    QVERIFY(r.get<QToolButton>("Command1")->isVisible());
    QTest::mouseClick(r.get<QToolButton>("Command1"), Qt::LeftButton);
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isVisible());
    QTreeWidgetItem *office = r.node(QStringLiteral("0102 综合办公室"));
    emit r.get<QTreeWidget>("TreeView1")->itemClicked(office, 0);
    QCOMPARE(r.get<QLineEdit>("Text1")->text(), QStringLiteral("0102 综合办公室"));
    auto *posts = r.get<QListWidget>("List2");
    QCOMPARE(posts->count(), 1);
    emit posts->itemClicked(posts->item(0));
    QCOMPARE(r.get<QLineEdit>("Text3")->text(), QStringLiteral("BG01 行政文员[周晓燕]"));
    r.get<QCheckBox>("Check1(2)")->setChecked(true);
    r.click("Command5");
    QCOMPARE(r.prompt.texts(), QStringList());
    auto *members = r.get<QListWidget>("List1");
    QCOMPARE(members->count(), 3);
    QCOMPARE(members->currentItem()->text(), QStringLiteral("综合办公室 行政文员[周晓燕]"));
    QSqlQuery q = r.session.db().exec(QStringLiteral(
        "SELECT \"管理人ID\", \"部门\", \"岗位\", \"姓名\", \"入库\", \"核销\" FROM \"票据管理人员\" WHERE \"岗位\" = 'BG01'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toString(), QStringLiteral("0102 综合办公室"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("周晓燕"));
    QCOMPARE(q.value(4).toInt(), 0);
    QCOMPARE(q.value(5).toInt(), 1);
    QVERIFY(!r.get<QToolButton>("Command1")->isVisible()); // add mode ended
}

void ManagerGroupWindowTest::refusesDuplicateGroupName()
{
    Rig r;
    r.click("Command13");
    QVERIFY(r.get<QFrame>("Picture1")->isVisible());
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("取消")); // no group chosen: a new one
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("江南花园票据组"));
    r.click("Command15");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("江南花园票据组 组名称已经存在，请重新输入新的名称")});
    QVERIFY(r.get<QFrame>("Picture1")->isVisible());
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("翠湖苑票据组"));
    r.click("Command15");
    QVERIFY(!r.get<QFrame>("Picture1")->isVisible());
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->itemText(groups->count() - 1), QStringLiteral("翠湖苑票据组"));
    QCOMPARE(groups->currentIndex(), -1); // appended, not chosen
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人组\"")).toInt(), 4);
}

void ManagerGroupWindowTest::deletesMemberAfterConfirmation()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    auto *members = r.get<QListWidget>("List1");
    QListWidgetItem *first = members->item(0);
    members->setCurrentItem(first);
    emit members->itemClicked(first);
    QCOMPARE(r.get<QLineEdit>("Text3")->text(), QStringLiteral("JN02 收费员[孙伟]"));
    r.prompt.answerQuestion(false);
    r.click("Command6");
    QCOMPARE(members->count(), 2);
    r.prompt.answerQuestion(true);
    r.click("Command6");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("确认要删除 JN02 收费员[孙伟] 这个票据管理人"));
    QCOMPARE(members->count(), 1);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\" WHERE \"岗位\" = 'JN02'")).toInt(), 0);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人管理部门\" WHERE \"管理人ID\" = 2")).toInt(), 2);
    QVERIFY(!r.get<QPushButton>("Command6")->isEnabled());
}

void ManagerGroupWindowTest::picksDepartmentsIntoGridAndSaves()
{
    Rig r;
    r.chooseGroup(QStringLiteral("滨江大厦票据组"));
    auto *grid = r.get<FlexGrid>("MSFlexGrid1");
    QCOMPARE(grid->rows(), 2);
    r.click("Command4"); // last row has text: a new empty row
    QCOMPARE(grid->rows(), 3);
    r.click("Command4"); // the last row is still empty: no second one
    QCOMPARE(grid->rows(), 3);
    QTest::mouseClick(r.get<QToolButton>("Command2"), Qt::LeftButton);
    emit r.get<QTreeWidget>("TreeView1")->itemClicked(r.node(QStringLiteral("04 翠湖苑管理处")), 0);
    QCOMPARE(grid->text(2, 1), QStringLiteral("04 翠湖苑管理处"));
    QCOMPARE(grid->rows(), 4); // the editor moved on to a new empty row
    r.click("Command18");
    QCOMPARE(grid->rows(), 3); // reloaded: the empty row dropped, rows numbered
    QCOMPARE(grid->text(2, 0), QStringLiteral("2"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人管理部门\" WHERE \"管理人ID\" = 3")).toInt(), 2);
}

void ManagerGroupWindowTest::arrowKeysLoadTheMemberThatIsSaved()
{
    Rig r;
    r.chooseGroup(QStringLiteral("财务部票据组"));
    auto *members = r.get<QListWidget>("List1");
    members->setFocus();
    members->setCurrentRow(0);
    QTest::keyClick(members, Qt::Key_Down);
    QCOMPARE(r.get<QLineEdit>("Text3")->text(), QStringLiteral("CW02 出纳[陈静]"));
    r.get<QCheckBox>("Check1(0)")->setChecked(true);
    r.click("Command5");
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"入库\" FROM \"票据管理人员\" WHERE \"岗位\" = 'CW02'")).toInt(), 1);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\" WHERE \"岗位\" = 'CW04'")).toInt(), 1);
}

void ManagerGroupWindowTest::addingLeavesNoMemberToDelete()
{
    Rig r;
    r.chooseGroup(QStringLiteral("财务部票据组"));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    QVERIFY(r.get<QPushButton>("Command6")->isEnabled());
    r.click("Command3");
    QVERIFY(!r.get<QPushButton>("Command6")->isEnabled());
    QVERIFY(r.get<QPushButton>("Command5")->isEnabled());
}

void ManagerGroupWindowTest::choosingTheGroupAgainReloadsIt()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    r.prompt.answerQuestion(true);
    r.click("Command6");
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 1); // cut back to the heading row
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 3); // shown again from the database
}

NORVANE_TEST_CLASS(ManagerGroupWindowTest)
#include "ManagerGroupWindowTest.moc"
