/*
 * Drives the receipt manager group window through its widgets and checks the outcome in three
 * places: the widgets' own state, the messages recorded by the scripted prompt, and the rows in
 * the session's database. Each test builds its own Rig, so no data or window state passes from one
 * test to the next. The usual path is to choose a group, load or pick a member or grid row, press
 * a button, then compare the screen with the tables. The answer to a confirmation has to be set
 * before the click that raises the question.
 */
#include "AppInfo.h"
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
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

namespace {

// A head office with finance (0101) and an office (0102), the Jiangnan Garden office
// (02) whose customer centre (0201) moved under it from the head office, Binjiang Tower
// (03) and Cuihu (04). Group 1 (finance) has the receipt clerk and the cashier, group
// 2 (Jiangnan) two posts of 02, group 3 (Binjiang) only an ended membership.
const char *const Company = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('01', '滨江物业总公司', NULL), ('0101', '财务部', NULL), ('0102', '综合办公室', NULL),
    ('02', '江南花园管理处', NULL), ('0201', '江南花园客服中心', NULL), ('03', '滨江大厦管理处', NULL),
    ('04', '翠湖苑管理处', NULL);
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('0101', '01', '2015-01-01', NULL), ('0102', '01', '2015-01-01', NULL), ('02', '01', '2015-01-01', NULL),
    ('0201', '01', '2018-05-01', '2020-12-31'), ('0201', '02', '2021-01-01', NULL),
    ('03', '01', '2016-07-01', NULL), ('04', '01', '2019-09-01', NULL);
INSERT INTO "员工档案" ("工号", "姓名") VALUES
    ('1001', '陈静'), ('1002', '王海涛'), ('1006', '孙伟'), ('1007', '周晓燕'), ('1008', '吴磊');
INSERT INTO "岗位信息new" ("岗位代号", "岗位名称", "职能部门代号", "工号") VALUES
    ('CW02', '出纳', '0101', '1001'), ('CW04', '票据管理员', '0101', '1002'), ('BG01', '行政文员', '0102', '1007'),
    ('JN01', '管理处主任', '02', '1008'), ('JN02', '收费员', '02', '1006'), ('BJ01', '收费员', '03', NULL);
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组'), (3, '滨江大厦票据组');
INSERT INTO "票据管理人员" ("ID", "管理人ID", "部门", "岗位", "姓名", "结束日期", "入库", "领用", "核销", "凭证审核") VALUES
    (1, 1, '0101 财务部', 'CW04', '王海涛', NULL, 1, 1, 1, 0),
    (2, 1, '0101 财务部', 'CW02', '陈静', NULL, 0, 0, 1, 1),
    (3, 2, '02 江南花园管理处', 'JN02', '孙伟', NULL, 0, 1, 1, 0),
    (4, 2, '02 江南花园管理处', 'JN01', '吴磊', NULL, 0, 0, 0, 1),
    (5, 3, '03 滨江大厦管理处', 'BJ01', NULL, '2024-06-30', 1, 1, 1, 0);
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES
    (1, '02'), (1, '0201'), (1, '03'), (1, '04'), (2, '02'), (2, '0201'), (3, '03');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "定额") VALUES
    ('FP01', '增值税普通发票', 0), ('SJ01', '物业服务费收据', 0), ('DE10', '停车费定额发票(10元)', 1);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 50, 1);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES
    (1, 'FP01'), (1, 'SJ01'), (1, 'DE10'), (1, 'ZS01'), (2, 'SJ01'), (2, 'DE10'), (3, 'SJ01');
)sql";

// Finds widgets by object name and turns user actions into signals or clicks. The default
// constructor seeds the small company above, and the expected counts in the tests are counts of
// its rows, so a change to the seed data means going through those numbers again.
struct Rig : DemoWindowRig<ManagerGroupWindow> {
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(Company)}) {}
    struct OnDemo {};
    // The tag exists only to select this overload, which leaves the base on its default data
    // instead of the company above.
    explicit Rig(OnDemo) {}

    void chooseGroup(const QString &name)
    {
        auto *combo = get<QComboBox>("Combo1");
        // findText gives -1 for a name that is not listed, which would clear the choice rather
        // than fail here.
        const int at = combo->findText(name);
        combo->setCurrentIndex(at);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand. It also goes out when the index did not change, which is what choosing the same
        // group twice depends on.
        emit combo->activated(at);
    }
    QTreeWidgetItem *node(const QString &text) { return DemoWindowRig::node("TreeView1", text); }
    // Only the signal is sent: the tree's current item stays where it was, and the tree need not
    // be on screen.
    void pickNode(const QString &text) { emit get<QTreeWidget>("TreeView1")->itemClicked(node(text), 0); }
    void pickItem(const char *list, const QString &text)
    {
        auto *widget = get<QListWidget>(list);
        const auto found = widget->findItems(text, Qt::MatchExactly);
        // QVERIFY returns from this helper only. The test is marked as failed, but its following
        // lines still run. The check also keeps first() from being called on an empty list.
        QVERIFY(!found.isEmpty());
        emit widget->itemClicked(found.first());
    }
    // A real mouse event, unlike the emitted signals above, so a disabled button ignores it.
    void clickTool(const char *button) { QTest::mouseClick(get<QToolButton>(button), Qt::LeftButton); }
    // Lays the grid's cell editor over a data row, as a click on it does.
    void clickCell(const char *grid, int row)
    {
        auto *g = get<FlexGrid>(grid);
        // Column 1 holds the text and column 0 the row number; row 0 is the heading, so data rows
        // start at 1. The current cell moves first, so the grid already stands on the row when the
        // signal arrives.
        g->setCurrentCell(row, 1);
        emit g->cellClicked(row, 1);
    }
    QString text(const char *edit) { return get<QLineEdit>(edit)->text(); }
    bool enabled(const char *button) { return get<QPushButton>(button)->isEnabled(); }
    // Also used to read a single integer such as an ID or a right's flag. toInt turns NULL and
    // non-numbers into 0, so an expected 0 does not tell a zero from a missing value.
    int count(const QString &sql) { return scalar(sql).toInt(); }
};

} // namespace

// Qt Test calls the private slots in the order declared here. A slot ending in _data is not a test
// itself: it fills the table from which its namesake reads one row per run with QFETCH.
class ManagerGroupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheDemoCompany();
    void opensWithGroupsAndNothingChosen();
    void addsMemberFromPickers();
    void refusesMemberWithoutDepartmentOrPost_data();
    void refusesMemberWithoutDepartmentOrPost();
    void refusesGroupName_data();
    void refusesGroupName();
    void addsGroupAtTheEndUnchosen();
    void panelSwitchesBetweenRenameAndNewGroup();
    void renamesChosenGroup();
    void deletesGroupAfterConfirmation();
    void groupOwningBooksStays();
    void deletesMemberAfterConfirmation();
    void failedDeletionIsReportedAndKeepsTheMember();
    void picksDepartmentsIntoGridAndSaves();
    void picksReceiptTypeByItsCode();
    void deletesGridRowAfterConfirmation_data();
    void deletesGridRowAfterConfirmation();
    void arrowKeysLoadTheMemberThatIsSaved();
    void addingLeavesNoMemberToDelete();
    void choosingTheGroupAgainReloadsIt();
};

// Checks for the demo data are only "not empty", so that data can grow without breaking this test.
// It does need a first group with members, departments and receipt types.
void ManagerGroupWindowTest::opensOnTheDemoCompany()
{
    Rig r{Rig::OnDemo{}};
    auto *groups = r.get<QComboBox>("Combo1");
    QVERIFY(groups->count() > 0);
    QCOMPARE(groups->currentIndex(), -1);
    QVERIFY(r.get<QTreeWidget>("TreeView1")->topLevelItemCount() > 0);
    QVERIFY(r.get<QListWidget>("List3")->count() > 0);
    r.chooseGroup(groups->itemText(0));
    QVERIFY(r.get<QListWidget>("List1")->count() > 0);
    // More than 1 because the heading counts as a row.
    QVERIFY(r.get<FlexGrid>("MSFlexGrid1")->rows() > 1);
    QVERIFY(r.get<FlexGrid>("MSFlexGrid2")->rows() > 1);
    QVERIFY(r.enabled("Command3"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void ManagerGroupWindowTest::opensWithGroupsAndNothingChosen()
{
    Rig r;
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->count(), 3);
    QCOMPARE(groups->currentIndex(), -1);
    // Adding a member needs a chosen group, so Command3 stays off until then, while Command13
    // below is on because a new group can be made without one.
    QVERIFY(!r.enabled("Command3"));
    QVERIFY(!r.enabled("Command4"));
    QVERIFY(r.enabled("Command13"));
    QVERIFY(!r.get<QFrame>("Picture1")->isVisible());
    QVERIFY(!r.get<QToolButton>("Command1")->isVisible());
    QVERIFY(r.node(QStringLiteral("0201 江南花园客服中心"))); // the tree under its current parent
    // 0201 has two parent rows: under 01 until 2020-12-31 and under 02 from 2021-01-01 with no
    // end. Taking the ended row would hang it under the head office.
    QCOMPARE(r.node(QStringLiteral("0201 江南花园客服中心"))->parent()->text(0), QStringLiteral("02 江南花园管理处"));
    r.chooseGroup(QStringLiteral("财务部票据组"));
    QCOMPARE(r.get<QListWidget>("List1")->count(), 2);
    // The list shows the department without its code, then the post's name and the holder in
    // brackets. The stored values '0101 财务部' and 'CW04' are not shown as they stand.
    QCOMPARE(r.get<QListWidget>("List1")->item(0)->text(), QStringLiteral("财务部 票据管理员[王海涛]"));
    // Group 1 manages 02, 0201, 03 and 04: four rows and the heading make 5.
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 5);
    // ZS01 is not in 票据类型 but in 票据自定义格式, so the grid has to take its names from both tables.
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid2")->text(4, 1), QStringLiteral("ZS01 装修押金收据"));
    QVERIFY(r.enabled("Command3"));
    QVERIFY(!r.enabled("Command6")); // no member chosen yet
    QVERIFY(!r.enabled("Command7")); // no row under the editor yet
}

void ManagerGroupWindowTest::addsMemberFromPickers()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.click("Command3");
    QVERIFY(r.get<QToolButton>("Command1")->isVisible());
    r.clickTool("Command1");
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isVisible());
    // The same tree serves the member's department and the department grid. Opened with Command1,
    // the pick goes to Text1; opened with Command2, it goes into the grid.
    r.pickNode(QStringLiteral("0102 综合办公室"));
    QVERIFY(!r.get<QTreeWidget>("TreeView1")->isVisible());
    QCOMPARE(r.text("Text1"), QStringLiteral("0102 综合办公室"));
    auto *posts = r.get<QListWidget>("List2");
    // Picking the department also fills the post list, and BG01 is the only post of 0102.
    QCOMPARE(posts->count(), 1);
    r.clickTool("Command9");
    QVERIFY(posts->isVisible());
    emit posts->itemClicked(posts->item(0));
    QVERIFY(!posts->isVisible());
    QCOMPARE(r.text("Text3"), QStringLiteral("BG01 行政文员[周晓燕]"));
    // Check1(2) is the right stored in 核销, as the query below shows: 核销 comes back as 1 and 入库,
    // left unticked, as 0.
    r.get<QCheckBox>("Check1(2)")->setChecked(true);
    r.click("Command5");
    QCOMPARE(r.prompt.texts(), QStringList());
    auto *members = r.get<QListWidget>("List1");
    QCOMPARE(members->count(), 3);
    // The new member becomes the current one, so it can be deleted at once; Command6 is checked
    // for this at the end.
    QCOMPARE(members->currentItem()->text(), QStringLiteral("综合办公室 行政文员[周晓燕]"));
    QSqlQuery q = r.session.db().exec(QStringLiteral(
        "SELECT \"管理人ID\", \"部门\", \"岗位\", \"姓名\", \"入库\", \"核销\" FROM \"票据管理人员\" WHERE \"岗位\" = 'BG01'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toString(), QStringLiteral("0102 综合办公室"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("周晓燕"));
    QCOMPARE(q.value(4).toInt(), 0);
    QCOMPARE(q.value(5).toInt(), 1);
    // No second row: the save inserted the member exactly once.
    QVERIFY(!q.next());
    QVERIFY(!r.get<QToolButton>("Command1")->isVisible()); // add mode ended
    QVERIFY(r.enabled("Command6"));
}

void ManagerGroupWindowTest::refusesMemberWithoutDepartmentOrPost_data()
{
    QTest::addColumn<bool>("pickDepartment");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing picked: the department first") << false << "请确定票据管理人所在部门";
    QTest::newRow("no post") << true << "请确定票据管理人的岗位";
}

// The checks run in order and stop at the first that fails, so one message is expected even when
// both the department and the post are missing.
void ManagerGroupWindowTest::refusesMemberWithoutDepartmentOrPost()
{
    QFETCH(bool, pickDepartment);
    QFETCH(QString, message);
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.click("Command3");
    if (pickDepartment) {
        r.clickTool("Command1");
        r.pickNode(QStringLiteral("0102 综合办公室"));
    }
    r.click("Command5");
    QCOMPARE(r.prompt.texts(), QStringList{message});
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("Norvane财务系统"));
    QCOMPARE(r.get<QListWidget>("List1")->count(), 2);
    // The seed holds 5 members over all groups, so this also catches a row saved under another
    // group.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\"")), 5);
    QVERIFY(r.get<QToolButton>("Command1")->isVisible()); // still adding
}

// The second message begins with the typed name, so the row must use a name that the seed already
// has.
void ManagerGroupWindowTest::refusesGroupName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "请输入组名称";
    QTest::newRow("listed") << "江南花园票据组" << "江南花园票据组 组名称已经存在，请重新输入新的名称";
}

void ManagerGroupWindowTest::refusesGroupName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Rig r;
    r.click("Command13");
    QVERIFY(r.get<QFrame>("Picture1")->isVisible());
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("取消")); // no group chosen: a new one
    QVERIFY(!r.enabled("Command14"));
    r.get<QLineEdit>("Text5")->setText(name);
    r.click("Command15");
    // A refused name leaves the panel open with nothing written, so the user can correct it and
    // press Command15 again.
    QCOMPARE(r.prompt.texts(), QStringList{message});
    QVERIFY(r.get<QFrame>("Picture1")->isVisible());
    QCOMPARE(r.get<QComboBox>("Combo1")->count(), 3);
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人组\"")), 3);
}

void ManagerGroupWindowTest::addsGroupAtTheEndUnchosen()
{
    Rig r;
    r.click("Command13");
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("翠湖苑票据组"));
    r.click("Command15");
    QCOMPARE(r.prompt.texts(), QStringList());
    QVERIFY(!r.get<QFrame>("Picture1")->isVisible());
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->count(), 4);
    QCOMPARE(groups->itemText(3), QStringLiteral("翠湖苑票据组"));
    // The item carries the new group's 管理人ID. An item without data would read as 0 and not match
    // the ID in the table.
    QCOMPARE(groups->itemData(3).toInt(),
             r.count(QStringLiteral("SELECT \"管理人ID\" FROM \"票据管理人组\" WHERE \"名称\" = '翠湖苑票据组'")));
    QCOMPARE(groups->currentIndex(), -1); // appended, not chosen
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人组\"")), 4);
}

// Command16 switches the panel's mode, and its caption tells which one is on: 新增 while renaming
// the chosen group, 取消 while entering a new one. Command14 deletes the chosen group, so it is on
// only in rename mode.
void ManagerGroupWindowTest::panelSwitchesBetweenRenameAndNewGroup()
{
    Rig r;
    r.click("Command13");
    r.click("Command16"); // does nothing while no group is chosen
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("取消"));
    r.click("Command17");
    QVERIFY(!r.get<QFrame>("Picture1")->isVisible());

    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.click("Command13");
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("新增"));
    QCOMPARE(r.text("Text5"), QStringLiteral("江南花园票据组"));
    QVERIFY(r.enabled("Command14"));
    r.click("Command16");
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("取消"));
    QCOMPARE(r.text("Text5"), QString());
    QVERIFY(!r.enabled("Command14"));
    r.click("Command16");
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("新增"));
    // Going back to rename mode fills in the chosen group's name again, after the new-group mode
    // had emptied the field.
    QCOMPARE(r.text("Text5"), QStringLiteral("江南花园票据组"));
    QVERIFY(r.enabled("Command14"));

    // In new-group mode the panel adds a group even with one chosen.
    r.click("Command16");
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("翠湖苑票据组"));
    r.click("Command15");
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人组\"")), 4);
    // The added group does not take over the choice; the group chosen before stays current.
    QCOMPARE(r.get<QComboBox>("Combo1")->currentText(), QStringLiteral("江南花园票据组"));
}

void ManagerGroupWindowTest::renamesChosenGroup()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.click("Command13");
    r.click("Command15"); // its own name is listed
    QCOMPARE(r.prompt.texts(), QStringList{"江南花园票据组 组名称已经存在，请重新输入新的名称"});
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("江南花园一期票据组"));
    r.click("Command15");
    QVERIFY(!r.get<QFrame>("Picture1")->isVisible());
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->currentText(), QStringLiteral("江南花园一期票据组"));
    // The ID is still 2: the rename changes the row in place, so members and departments that
    // refer to it stay attached.
    QCOMPARE(groups->currentData().toInt(), 2);
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"名称\" FROM \"票据管理人组\" WHERE \"管理人ID\" = 2")).toString(),
             QStringLiteral("江南花园一期票据组"));
}

void ManagerGroupWindowTest::deletesGroupAfterConfirmation()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    // Loads a member first, so that the empty Text3 and the disabled Command6 checked after the
    // deletion are real changes.
    r.get<QListWidget>("List1")->setCurrentRow(0);
    r.click("Command13");
    r.prompt.answerQuestion(false);
    r.click("Command14");
    QCOMPARE(r.prompt.texts(), QStringList{"是否要删除 江南花园票据组 这个组？"});
    QCOMPARE(r.prompt.shown()[0].kind, ScriptedPrompt::Kind::Question);
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("Norvane财务系统"));
    QCOMPARE(r.get<QComboBox>("Combo1")->count(), 3);
    QVERIFY(r.get<QFrame>("Picture1")->isVisible());

    r.prompt.answerQuestion(true);
    r.click("Command14");
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->count(), 2);
    QCOMPARE(groups->findText(QStringLiteral("江南花园票据组")), -1);
    QCOMPARE(groups->currentIndex(), -1);
    QVERIFY(!r.get<QFrame>("Picture1")->isVisible());
    // With the group gone, everything shown for it is cleared: the members, the grid down to its
    // heading row, and the member's fields.
    QCOMPARE(r.get<QListWidget>("List1")->count(), 0);
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 1);
    QCOMPARE(r.text("Text3"), QString());
    QVERIFY(!r.enabled("Command3"));
    QVERIFY(!r.enabled("Command6"));
    QVERIFY(!r.enabled("Command18"));
    // The group's members are deleted along with it, not left behind under ID 2.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\" WHERE \"管理人ID\" = 2")), 0);
}

void ManagerGroupWindowTest::groupOwningBooksStays()
{
    Rig r;
    // One book entry owned by group 2 is enough to block its deletion.
    r.session.db().exec(QStringLiteral(
        "INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\", \"终止编号\","
        " \"入库时间\", \"状态\") VALUES ('2026-00000001', 2, 'SJ01', '1', '50', '2026-01-05', '在库')"));
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.click("Command13");
    r.prompt.answerQuestion(true);
    r.click("Command14");
    // The question comes first and the refusal only after a yes, so the books are checked once the
    // user has confirmed.
    QCOMPARE(r.prompt.texts(), (QStringList{"是否要删除 江南花园票据组 这个组？", "该管理组已有票据本，不能删除"}));
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("Norvane财务系统"));
    auto *groups = r.get<QComboBox>("Combo1");
    QCOMPARE(groups->count(), 3);
    QCOMPARE(groups->currentText(), QStringLiteral("江南花园票据组"));
    QCOMPARE(r.get<QListWidget>("List1")->count(), 2);
    // Both members are still stored, so the refusal comes without the group having been partly
    // removed.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\" WHERE \"管理人ID\" = 2")), 2);
}

void ManagerGroupWindowTest::deletesMemberAfterConfirmation()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    auto *members = r.get<QListWidget>("List1");
    QListWidgetItem *first = members->item(0);
    members->setCurrentItem(first);
    // setCurrentItem only moves the current row; the click signal is added to follow what a mouse
    // click does.
    emit members->itemClicked(first);
    QCOMPARE(r.text("Text1"), QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.text("Text3"), QStringLiteral("JN02 收费员[孙伟]"));
    QCOMPARE(r.get<QListWidget>("List2")->count(), 2); // the posts of 02
    r.prompt.answerQuestion(false);
    r.click("Command6");
    QCOMPARE(members->count(), 2);
    r.prompt.answerQuestion(true);
    r.click("Command6");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("确认要删除 JN02 收费员[孙伟] 这个票据管理人"));
    QCOMPARE(members->count(), 1);
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\" WHERE \"岗位\" = 'JN02'")), 0);
    // Group 2 keeps its departments 02 and 0201: deleting a member touches only that member's row.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人管理部门\" WHERE \"管理人ID\" = 2")), 2);
    QVERIFY(!r.enabled("Command6"));
    QCOMPARE(r.text("Text1"), QString());
    QCOMPARE(r.text("Text3"), QString());
}

void ManagerGroupWindowTest::failedDeletionIsReportedAndKeepsTheMember()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    // Set after the group and the member have been loaded, so that the failure hits the deletion
    // and not a query that fills the window.
    r.session.db().failStatementForTest(1);
    r.prompt.answerQuestion(true);
    r.click("Command6");
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown()[1].text.startsWith(QStringLiteral("测试注入的语句失败")));
    // A database error carries the program's file name as its title, not the Norvane财务系统 title of
    // the window's own messages.
    QCOMPARE(r.prompt.shown()[1].title, AppInfo::fileName());
    QCOMPARE(r.get<QListWidget>("List1")->count(), 2);
    QCOMPARE(r.text("Text3"), QStringLiteral("JN02 收费员[孙伟]"));
    QVERIFY(r.enabled("Command6"));
    // The injected failure does not last. The second try works without choosing the member again,
    // since it stayed loaded.
    r.prompt.answerQuestion(true);
    r.click("Command6");
    QCOMPARE(r.get<QListWidget>("List1")->count(), 1);
}

void ManagerGroupWindowTest::picksDepartmentsIntoGridAndSaves()
{
    Rig r;
    r.chooseGroup(QStringLiteral("滨江大厦票据组"));
    auto *grid = r.get<FlexGrid>("MSFlexGrid1");
    // Group 3 manages only 03: one row and the heading.
    QCOMPARE(grid->rows(), 2);
    r.click("Command4"); // last row has text: a new empty row
    QCOMPARE(grid->rows(), 3);
    r.click("Command4"); // the last row is still empty: no second one
    QCOMPARE(grid->rows(), 3);
    QVERIFY(!r.enabled("Command7")); // the editor stands on an empty row
    r.clickTool("Command2");
    QVERIFY(r.get<QTreeWidget>("TreeView1")->isVisible());
    r.pickNode(QStringLiteral("04 翠湖苑管理处"));
    QCOMPARE(grid->text(2, 1), QStringLiteral("04 翠湖苑管理处"));
    QCOMPARE(grid->rows(), 4); // the editor moved on to a new empty row
    QCOMPARE(r.text("Text1"), QString()); // the member's department is not touched
    r.click("Command18");
    QCOMPARE(grid->rows(), 3); // reloaded: the empty row dropped, rows numbered
    QCOMPARE(grid->text(2, 0), QStringLiteral("2"));
    // 03 and 04, two rows: saving the whole grid did not store 03 a second time, nor the empty
    // row.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人管理部门\" WHERE \"管理人ID\" = 3")), 2);
    // Only the code is stored, although the grid shows '04 翠湖苑管理处'.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人管理部门\" WHERE \"管理人ID\" = 3 AND \"部门\" = '04'")),
             1);
}

void ManagerGroupWindowTest::picksReceiptTypeByItsCode()
{
    Rig r;
    r.chooseGroup(QStringLiteral("滨江大厦票据组"));
    auto *grid = r.get<FlexGrid>("MSFlexGrid2");
    r.click("Command10");
    r.clickTool("Command12");
    QVERIFY(r.get<QListWidget>("List3")->isVisible());
    // The picker adds [定额] to types whose 定额 is 1. The code in front is what has to be saved, not
    // this label.
    r.pickItem("List3", QStringLiteral("DE10 停车费定额发票(10元)[定额]"));
    QVERIFY(!r.get<QListWidget>("List3")->isVisible());
    QCOMPARE(grid->text(2, 1), QStringLiteral("DE10 停车费定额发票(10元)[定额]"));
    r.click("Command19");
    QCOMPARE(r.prompt.texts(), QStringList());
    QCOMPARE(grid->rows(), 3);
    // The suffix is gone because the grid was reloaded after the save and now shows the name from
    // the table.
    QCOMPARE(grid->text(2, 1), QStringLiteral("DE10 停车费定额发票(10元)"));
    // Newest ID first, so this reads the row added by the save and not the seeded SJ01.
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"票据类型代号\" FROM \"票据管理人票据类型\" WHERE \"管理人ID\" = 3"
                                     " ORDER BY \"ID\" DESC"))
                 .toString(),
             QStringLiteral("DE10"));
}

// One test body covers both grids, which behave alike and differ only in their button, question
// and table.
void ManagerGroupWindowTest::deletesGridRowAfterConfirmation_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("table");
    QTest::newRow("department") << "MSFlexGrid1" << "Command7" << "确认要删除 02 江南花园管理处 这个部门"
                                << "票据管理人管理部门";
    // No blank after 确认要删除 in this one.
    QTest::newRow("receipt type") << "MSFlexGrid2" << "Command11" << "确认要删除SJ01 物业服务费收据 这个票据类型"
                                  << "票据管理人票据类型";
}

void ManagerGroupWindowTest::deletesGridRowAfterConfirmation()
{
    QFETCH(QString, grid);
    QFETCH(QString, remove);
    QFETCH(QString, question);
    QFETCH(QString, table);
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    // Named variables on purpose: constData() points into them, and a temporary would be gone
    // before the later calls use the pointer.
    const QByteArray gridName = grid.toUtf8(), removeName = remove.toUtf8();
    const QString countSql =
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"管理人ID\" = 2").arg(table);
    // Delete works on the row under the editor, so the button turns on only after a row with text
    // has been clicked.
    r.clickCell(gridName.constData(), 1);
    QVERIFY(r.enabled(removeName.constData()));
    r.prompt.answerQuestion(false);
    r.click(removeName.constData());
    QCOMPARE(r.prompt.texts(), QStringList{question});
    QCOMPARE(r.count(countSql), 2);
    r.prompt.answerQuestion(true);
    r.click(removeName.constData());
    // The row leaves the database at once, without pressing the grid's save button.
    QCOMPARE(r.count(countSql), 1);
    auto *g = r.get<FlexGrid>(gridName.constData());
    QCOMPARE(g->rows(), 3); // one row left, numbered again, and an empty row to pick into
    QCOMPARE(g->text(1, 0), QStringLiteral("1"));
    QCOMPARE(g->text(2, 1), QString());
    QVERIFY(!r.enabled(removeName.constData()));
}

void ManagerGroupWindowTest::arrowKeysLoadTheMemberThatIsSaved()
{
    Rig r;
    r.chooseGroup(QStringLiteral("财务部票据组"));
    auto *members = r.get<QListWidget>("List1");
    members->setFocus();
    members->setCurrentRow(0);
    // Moving with a key sends no itemClicked, so the member has to be loaded when the current row
    // changes. Without that, Text3 would still show CW04.
    QTest::keyClick(members, Qt::Key_Down);
    QCOMPARE(r.text("Text3"), QStringLiteral("CW02 出纳[陈静]"));
    r.get<QCheckBox>("Check1(0)")->setChecked(true);
    r.click("Command5");
    // 入库 was 0 for CW02 in the seed, so the 1 comes from this save.
    QCOMPARE(r.count(QStringLiteral("SELECT \"入库\" FROM \"票据管理人员\" WHERE \"岗位\" = 'CW02'")), 1);
    // Had the save gone to the row loaded before the key press, CW04's record would have been
    // overwritten with CW02 and this count would be 0.
    QCOMPARE(r.count(QStringLiteral("SELECT COUNT(*) FROM \"票据管理人员\" WHERE \"岗位\" = 'CW04'")), 1);
    QCOMPARE(r.count(QStringLiteral("SELECT \"入库\" FROM \"票据管理人员\" WHERE \"岗位\" = 'CW04'")), 1);
}

void ManagerGroupWindowTest::addingLeavesNoMemberToDelete()
{
    Rig r;
    r.chooseGroup(QStringLiteral("财务部票据组"));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    QVERIFY(r.enabled("Command6"));
    // Ticked by hand, so that the unticked box at the end can only come from Command3.
    r.get<QCheckBox>("Check1(1)")->setChecked(true);
    r.click("Command3");
    // Command6 must go off although a member was loaded a moment ago; otherwise a delete while
    // adding could hit that member.
    QVERIFY(!r.enabled("Command6"));
    QVERIFY(r.enabled("Command5"));
    QCOMPARE(r.text("Text1"), QString());
    QVERIFY(!r.get<QCheckBox>("Check1(1)")->isChecked()); // all four rights cleared
}

void ManagerGroupWindowTest::choosingTheGroupAgainReloadsIt()
{
    Rig r;
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    r.get<QListWidget>("List1")->setCurrentRow(0);
    r.prompt.answerQuestion(true);
    r.click("Command6");
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 1); // cut back to the heading row
    // The combo's index does not change here, so only the activated signal can cause the reload.
    // The departments 02 and 0201 were never deleted, which gives two rows and the heading.
    r.chooseGroup(QStringLiteral("江南花园票据组"));
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->rows(), 3); // shown again from the database
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta-object code would be missing at link time.
NORVANE_TEST_CLASS(ManagerGroupWindowTest)
#include "ManagerGroupWindowTest.moc"
