/*
 * Drives the tax machine window through its widgets and checks what the user sees, which messages
 * appear and what ends up in 票据税控机. A Rig opens the window on prepared machines, the tests fill
 * fields and click buttons by object name, and prompt records the messages and supplies the
 * answers to questions. An answer must be set before the click that asks for it. Rows are read
 * back by plain SQL, apart from the window, so that fields on the screen and stored values can be
 * told apart. The last test opens the window from the menu of the whole application instead.
 */
#include "AppInfo.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "TaxMachineWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// A head office with its departments valid today (the customer centre moved under
// Jiangnan Garden in 2021; East City closed), three standard receipt types and a custom
// format, and the machines: SK003 new (customer centre), SK001 in use (Jiangnan
// Garden), SK002 stopped (Binjiang Tower, receipts), SK10 new with a receipt type that
// no longer exists, and SK9, whose department has no row.
const char *const Machines = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "起始日期", "终止日期") VALUES
    ('01',   '滨江物业总公司',   '2015-01-01', NULL),
    ('0103', '工程部',           '2016-03-01', NULL),
    ('02',   '江南花园管理处',   '2015-01-01', NULL),
    ('0201', '江南花园客服中心', '2018-05-01', NULL),
    ('03',   '滨江大厦管理处',   '2016-07-01', NULL),
    ('04',   '翠湖苑管理处',     '2019-09-01', NULL),
    ('05',   '东城广场管理处',   '2017-01-01', '2024-12-31');
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('01',   NULL, '2015-01-01', NULL),
    ('0103', '01', '2016-03-01', NULL),
    ('02',   '01', '2015-01-01', NULL),
    ('0201', '01', '2018-05-01', '2020-12-31'),
    ('0201', '02', '2021-01-01', NULL),
    ('03',   '01', '2016-07-01', NULL),
    ('04',   '01', '2019-09-01', NULL),
    ('05',   '01', '2017-01-01', '2024-12-31');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控") VALUES
    ('FP01', '增值税普通发票', 1), ('SJ01', '物业服务费收据', 0), ('DE5', '停车费定额发票(5元)', 0);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 50, 1);
INSERT INTO "票据税控机" ("税控机编号", "对应票据类型", "使用单位", "税控码", "税务登记号", "开户银行", "银行帐号",
                          "启用日期", "终止日期") VALUES
    ('SK003', 'FP01', '0201', '',             '913301027045862130', '工商银行滨江支行', '1202 0210 0900 1234 567',
     NULL, NULL),
    ('SK001', 'FP01', '02',   '661234567890', '913301027045862130', '工商银行滨江支行', '1202 0210 0900 1234 567',
     '2021-03-01', NULL),
    ('SK002', 'SJ01', '03',   '661234567801', '913301027045862130', '建设银行滨江支行', '3305 0161 6270 0000 0088',
     '2019-01-01', '2023-12-31'),
    ('SK10',  'ZZ',   '04',   '', '', '', '', NULL, NULL),
    ('SK9',   'FP01', '77',   '', '', '', '', NULL, NULL);
)sql";

// Adds shorthands for this window to DemoWindowRig. They work on widgets by object name, so
// renaming a widget in the form breaks them at run time and not when compiling.
struct Rig : DemoWindowRig<TaxMachineWindow> {
    // The machines above; the default constructor takes the demo company.
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(Machines)}) {}
    // An empty tag that only selects the constructor below, which leaves the base with its default
    // company.
    struct Demo {};
    explicit Rig(Demo) {}

    QString text(const char *field) { return get<QLineEdit>(field)->text(); }
    QPushButton *button(const char *name) { return get<QPushButton>(name); }
    // The numbers in the order shown, taken from the children of the first top-level item. Without
    // that item the result is empty, which loadingStopsAtFirstFailure relies on when the list
    // could not be loaded.
    QStringList machines()
    {
        QTreeWidgetItem *root = get<QTreeWidget>("TreeView1")->topLevelItem(0);
        QStringList out;
        for (int i = 0; root && i < root->childCount(); ++i)
            out << root->child(i)->text(0);
        return out;
    }
    // Makes the machine the current item, as moving through the tree would. The root must exist; a
    // number that is not listed leaves the choice as it was.
    void chooseMachine(const QString &number)
    {
        QTreeWidgetItem *root = get<QTreeWidget>("TreeView1")->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == number)
                get<QTreeWidget>("TreeView1")->setCurrentItem(root->child(i));
    }
    // Command1 opens the department tree and a click on an item takes that department over. The
    // text is code and name, such as "04 翠湖苑管理处". The click is emitted directly, so the item need
    // not be scrolled into view. A failed QVERIFY leaves only this helper: the test is marked as
    // failed but goes on.
    void pickDepartment(const QString &text)
    {
        click("Command1");
        auto *tree = get<QTreeWidget>("TreeView2");
        QVERIFY(tree->isVisible());
        QTreeWidgetItem *found = node("TreeView2", text);
        QVERIFY(found);
        emit tree->itemClicked(found, 0);
    }
    void chooseReceiptType(const QString &text)
    {
        auto *types = get<QComboBox>("Combo1");
        // findText gives -1 for a text that is not there, and setting that index would clear the
        // choice without a word; hence the check before it is used.
        const int item = types->findText(text);
        QVERIFY(item >= 0);
        types->setCurrentIndex(item);
    }
    // Goes through the date panel: Command5 opens it, Command7 confirms. Whether the day becomes
    // the enable or the stop date is up to the machine shown, not to this helper. After a refusal
    // the panel stays open, so a second try has to set the day directly.
    void setDate(const QDate &date)
    {
        click("Command5");
        QVERIFY(get<QGroupBox>("Frame1")->isVisible());
        get<QDateEdit>("DTPicker1")->setDate(date);
        click("Command7");
    }
    // The stored values in a fixed order that the tests index: 0 department, 1 receipt type, 2
    // bank, 3 enable date, 4 stop date. So mid(3) gives both dates. Null reads as an empty text,
    // and a missing machine gives an empty list.
    QStringList row(const QString &number)
    {
        QSqlQuery q = session.db().exec(QStringLiteral("SELECT \"使用单位\", \"对应票据类型\", \"开户银行\", \"启用日期\","
                                                       " \"终止日期\" FROM \"票据税控机\" WHERE \"税控机编号\" = ?"),
                                        {number});
        if (!q.next())
            return {};
        QStringList out;
        for (int i = 0; i < 5; ++i)
            out << q.value(i).toString();
        return out;
    }
};

} // namespace

// Each test makes its own window and database, so messages, chosen machines and stored rows do not
// carry over.
class TaxMachineWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheDemoCompany();
    void opensWithMachinesNotStopped();
    void showsMachineAndItsState();
    void addsNewMachineWithPickedDepartment();
    void newMachineNeedsReceiptType();
    void changesShownMachineAfterConfirmation();
    void enablesAndStopsThroughDatePanel();
    void dateNeedsSavedDepartment();
    void deletesOnlyMachinesNotInUse();
    void machineThatBooksNameStays();
    void failureIsReportedAndDeleteCanBeRetried();
    void saveFailureRunsNumberAndTextTogether();
    void loadingStopsAtFirstFailure_data();
    void loadingStopsAtFirstFailure();
    void bothWindowsOpenFromTheMenu();
};

void TaxMachineWindowTest::opensOnTheDemoCompany()
{
    Rig r{Rig::Demo{}};
    // Opening must not raise a message, since any failure while loading would be shown here.
    QVERIFY(r.prompt.texts().isEmpty());
    QVERIFY(r.machines().contains(QStringLiteral("SK001")));
    QVERIFY(r.get<QComboBox>("Combo1")->findText(QStringLiteral("FP01 增值税普通发票")) >= 0);
    QVERIFY(r.get<QTreeWidget>("TreeView2")->topLevelItemCount() > 0);
    r.chooseMachine(QStringLiteral("SK001"));
    QCOMPARE(r.text("Text1"), QStringLiteral("SK001"));
    QCOMPARE(r.text("Text2"), QStringLiteral("江南花园管理处"));
}

void TaxMachineWindowTest::opensWithMachinesNotStopped()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm税控机设置"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("税控机设置"));
    auto *tree = r.get<QTreeWidget>("TreeView1");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("税控机列表"));
    // The root is current at first, so no machine is shown until one is chosen.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    // Shortest numbers first; SK9's department does not exist.
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001", "SK003"}));
    // Ticking the box reloads the list at once and brings in the stopped SK002. SK10 is listed
    // with or without it: an unknown receipt type does not hide a machine, a missing department
    // does.
    r.get<QCheckBox>("Check1")->setChecked(true);
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001", "SK002", "SK003"}));
    // The standard types alone, shortest codes first, each with its code in the item.
    auto *types = r.get<QComboBox>("Combo1");
    QCOMPARE(itemTexts(types, Qt::DisplayRole),
             (QStringList{"DE5 停车费定额发票(5元)", "FP01 增值税普通发票", "SJ01 物业服务费收据"}));
    // The code is kept in the item's user data, apart from the text shown, and it is the code that
    // gets saved.
    QCOMPARE(itemTexts(types, Qt::UserRole), (QStringList{"DE5", "FP01", "SJ01"}));
    // Nothing is chosen beforehand, so a new machine cannot silently take the first type;
    // newMachineNeedsReceiptType depends on this.
    QCOMPARE(types->currentIndex(), -1);
    QVERIFY(!r.get<QTreeWidget>("TreeView2")->isVisible());
    QVERIFY(!r.get<QGroupBox>("Frame1")->isVisible());
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("新增"));
    QCOMPARE(r.button("Command5")->text(), QStringLiteral("启用"));
    QVERIFY(r.get<QLineEdit>("Text1")->isReadOnly());
    // The departments valid today, each under its parent; the ended 05 is missing.
    auto *departments = r.get<QTreeWidget>("TreeView2");
    // The head office is the only root. 0201 has two parent rows, and the one under 01 ended on
    // 2020-12-31, so it must appear under 02 and not twice.
    QCOMPARE(departments->topLevelItemCount(), 1);
    QCOMPARE(departments->topLevelItem(0)->text(0), QStringLiteral("01 滨江物业总公司"));
    QCOMPARE(r.node("TreeView2", QStringLiteral("0201 江南花园客服中心"))->parent()->text(0),
             QStringLiteral("02 江南花园管理处"));
    QVERIFY(departments->findItems(QStringLiteral("05"), Qt::MatchStartsWith | Qt::MatchRecursive).isEmpty());
}

void TaxMachineWindowTest::showsMachineAndItsState()
{
    Rig r;
    // Without this SK002 would not be in the list and could not be chosen.
    r.get<QCheckBox>("Check1")->setChecked(true);
    // What the window should show for one machine. The caption names the date that can be set
    // next: 启用 for a new machine, 停用 for one in use. A stopped machine goes back to 启用, but with
    // the button disabled. The cases share one window and their order matters, since SK10 expects
    // the type that SK002 left behind.
    struct Case {
        const char *number, *department, *type, *enable, *stop, *caption;
        bool dateEnabled;
    };
    // SK10's type matches no item: the box keeps the type shown before.
    for (const Case &c : {Case{"SK003", "江南花园客服中心", "FP01 增值税普通发票", "", "", "启用", true},
                          Case{"SK001", "江南花园管理处", "FP01 增值税普通发票", "2021-03-01", "", "停用", true},
                          Case{"SK002", "滨江大厦管理处", "SJ01 物业服务费收据", "2019-01-01", "2023-12-31", "启用", false},
                          Case{"SK10", "翠湖苑管理处", "SJ01 物业服务费收据", "", "", "启用", true}}) {
        r.chooseMachine(QString::fromUtf8(c.number));
        QCOMPARE(r.text("Text1"), QString::fromUtf8(c.number));
        QCOMPARE(r.text("Text2"), QString::fromUtf8(c.department));
        QCOMPARE(r.get<QComboBox>("Combo1")->currentText(), QString::fromUtf8(c.type));
        QCOMPARE(r.text("Text7"), QString::fromUtf8(c.enable));
        QCOMPARE(r.text("Text8"), QString::fromUtf8(c.stop));
        QCOMPARE(r.button("Command5")->text(), QString::fromUtf8(c.caption));
        QCOMPARE(r.button("Command5")->isEnabled(), c.dateEnabled);
        QVERIFY(r.get<QLineEdit>("Text1")->isReadOnly()); // the number of a saved machine stays
    }
    // The remaining text fields are, in order, tax code, registration, bank and account.
    r.chooseMachine(QStringLiteral("SK001"));
    QCOMPARE(r.text("Text3"), QStringLiteral("661234567890"));
    QCOMPARE(r.text("Text4"), QStringLiteral("913301027045862130"));
    QCOMPARE(r.text("Text5"), QStringLiteral("工商银行滨江支行"));
    QCOMPARE(r.text("Text6"), QStringLiteral("1202 0210 0900 1234 567"));
    // A click on the machine already shown reads it again, dropping unsaved edits.
    r.get<QLineEdit>("Text3")->setText(QStringLiteral("改了没存"));
    // The item is already current, so choosing it again would not signal a change of the current
    // item. The click is emitted instead, the signal a real click on it would send.
    auto *tree = r.get<QTreeWidget>("TreeView1");
    emit tree->itemClicked(tree->currentItem(), 0);
    QCOMPARE(r.text("Text3"), QStringLiteral("661234567890"));
    // The root shows no machine: the fields and the date button stay as they are.
    emit tree->itemClicked(tree->topLevelItem(0), 0);
    QCOMPARE(r.text("Text1"), QStringLiteral("SK001"));
    QCOMPARE(r.button("Command5")->text(), QStringLiteral("停用"));
    QVERIFY(r.button("Command5")->isEnabled());
}

void TaxMachineWindowTest::addsNewMachineWithPickedDepartment()
{
    Rig r;
    // A machine is shown first on purpose of the later checks: its department must be cleared for
    // the new machine, while its receipt type FP01 stays.
    r.chooseMachine(QStringLiteral("SK001"));
    // Command2 switches new-machine mode on and off, and its caption tells which of the two the
    // next click does.
    r.click("Command2");
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("取消"));
    // Deleting and setting dates need a saved machine, so both buttons are locked until the new
    // one is saved or cancelled.
    QVERIFY(!r.button("Command4")->isEnabled());
    QVERIFY(!r.button("Command5")->isEnabled());
    QCOMPARE(r.text("Text2"), QString());
    QVERIFY(!r.get<QLineEdit>("Text1")->isReadOnly());
    // Blanks only count as no number. This gives the first of the two messages expected below; the
    // second comes once the number is filled in and the department is still missing.
    r.get<QLineEdit>("Text1")->setText(QStringLiteral("  "));
    r.click("Command3");
    r.get<QLineEdit>("Text1")->setText(QStringLiteral(" SK010 "));
    // The department of the machine shown before is not taken over.
    r.click("Command3");
    r.pickDepartment(QStringLiteral("04 翠湖苑管理处"));
    QCOMPARE(r.text("Text2"), QStringLiteral("翠湖苑管理处"));
    QVERIFY(!r.get<QTreeWidget>("TreeView2")->isVisible());
    r.get<QLineEdit>("Text5")->setText(QStringLiteral(" 农业银行 "));
    r.click("Command3");
    // Three saves but only two messages: a successful save says nothing. Both refusals leave the
    // entries in place, so the test fills in what is missing and saves again.
    QCOMPARE(r.prompt.texts(), (QStringList{"税控机编号不能为空，请输入税控机编号！", "请选择税控机对应部门！"}));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    // The receipt type last shown is kept for the new machine.
    QCOMPARE(r.row(QStringLiteral("SK010")), (QStringList{"04", "FP01", "农业银行", "", ""}));
    // SK10 is shorter and stays first. SK010 has five characters like SK001 and SK003 and follows
    // them in text order.
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001", "SK003", "SK010"}));
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("新增"));
    QVERIFY(r.get<QLineEdit>("Text1")->isReadOnly());

    // A number already taken: the message, and new-machine mode stays.
    r.prompt.clear();
    r.click("Command2");
    // Small letters, while the stored number is SK003: the two count as the same machine.
    r.get<QLineEdit>("Text1")->setText(QStringLiteral("sk003"));
    r.pickDepartment(QStringLiteral("03 滨江大厦管理处"));
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"已存在相同编号的税控机，请重新设置！"});
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("取消"));
    // The department picked for the refused machine, 03, must not have reached the existing SK003.
    QCOMPARE(r.row(QStringLiteral("SK003")).first(), QStringLiteral("0201"));

    // Cancelling ends the mode and leaves the fields as they are.
    r.click("Command2");
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("新增"));
    QVERIFY(r.button("Command4")->isEnabled());
    QVERIFY(r.button("Command5")->isEnabled());
    // The refused number still stands in the field, so cancelling does not go back to a stored
    // machine.
    QCOMPARE(r.text("Text1"), QStringLiteral("sk003"));
}

void TaxMachineWindowTest::newMachineNeedsReceiptType()
{
    Rig r;
    // No machine has been shown in this window yet, so there is no earlier receipt type to keep
    // and the box is still without a choice.
    r.click("Command2");
    r.get<QLineEdit>("Text1")->setText(QStringLiteral("SK020"));
    r.pickDepartment(QStringLiteral("0103 工程部"));
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"请选择对应票据类型！"});
    QVERIFY(r.row(QStringLiteral("SK020")).isEmpty());
    // The chosen item's code is stored.
    r.chooseReceiptType(QStringLiteral("DE5 停车费定额发票(5元)"));
    // The refusal kept new-machine mode and the entries, so choosing the type is all that is
    // needed before saving again.
    r.click("Command3");
    QCOMPARE(r.row(QStringLiteral("SK020")), (QStringList{"0103", "DE5", "", "", ""}));
}

void TaxMachineWindowTest::changesShownMachineAfterConfirmation()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    r.pickDepartment(QStringLiteral("0103 工程部"));
    r.chooseReceiptType(QStringLiteral("SJ01 物业服务费收据"));
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("招商银行"));
    // Answering no must leave the stored row as it was, although department, type and bank have
    // all been edited.
    r.prompt.answerQuestion(false);
    r.click("Command3");
    QCOMPARE(r.row(QStringLiteral("SK003")), (QStringList{"0201", "FP01", "工商银行滨江支行", "", ""}));
    r.prompt.answerQuestion(true);
    // The edits survived the first answer, so the same click with yes now saves them.
    r.click("Command3");
    // The question twice and nothing else: a successful change gives no message of its own.
    QCOMPARE(r.prompt.texts(), (QStringList(2, QStringLiteral("确定要修改当前税控机信息吗？"))));
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("提醒"));
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Information);
    QCOMPARE(r.row(QStringLiteral("SK003")), (QStringList{"0103", "SJ01", "招商银行", "", ""}));

    // Another workstation deletes the machine meanwhile: the change says so.
    r.session.db().exec(QStringLiteral("DELETE FROM \"票据税控机\" WHERE \"税控机编号\" = 'SK003'"));
    r.prompt.clear();
    // Only the refusal is recorded and no question comes before it, so the window finds out that
    // the machine is gone before it asks for confirmation.
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"编号为 'SK003'的税控机不存在！"});
    // The list is reloaded after this refusal, which drops the deleted machine.
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001"}));
}

void TaxMachineWindowTest::enablesAndStopsThroughDatePanel()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    r.click("Command5");
    QCOMPARE(r.get<QLabel>("Label1(2)")->text(), QStringLiteral("启用日期"));
    // Command8 closes the panel without setting a date, so the machine is still new and setDate
    // below enables it.
    r.click("Command8");
    QVERIFY(!r.get<QGroupBox>("Frame1")->isVisible());
    r.setDate(QDate(2026, 2, 1));
    QVERIFY(!r.get<QGroupBox>("Frame1")->isVisible());
    QCOMPARE(r.row(QStringLiteral("SK003")).mid(3), (QStringList{"2026-02-01", ""}));
    QCOMPARE(r.text("Text7"), QStringLiteral("2026-02-01"));
    // Now that an enable date is stored, the same button sets the stop date.
    QCOMPARE(r.button("Command5")->text(), QStringLiteral("停用"));

    // One day before the enable day 2026-02-01.
    r.setDate(QDate(2026, 1, 31));
    QCOMPARE(r.prompt.texts(), QStringList{"停用日期不能早于启用日期！"});
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QVERIFY(r.get<QGroupBox>("Frame1")->isVisible()); // to pick another day
    QCOMPARE(r.get<QLabel>("Label1(2)")->text(), QStringLiteral("停用日期"));
    // The panel is still open for the stop date, so the day is set and confirmed directly; setDate
    // would click Command5 again.
    r.get<QDateEdit>("DTPicker1")->setDate(QDate(2030, 1, 1));
    r.click("Command7");
    QCOMPARE(r.row(QStringLiteral("SK003")).mid(3), (QStringList{"2026-02-01", "2030-01-01"}));
    // Stopped machines leave the list even while their stop day is still to come.
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001"}));
    // The machine has left the list, but the fields go on showing it, with its new stop date.
    QCOMPARE(r.text("Text8"), QStringLiteral("2030-01-01"));
    QCOMPARE(r.button("Command5")->text(), QStringLiteral("启用"));
    QVERIFY(!r.button("Command5")->isEnabled());
    // Reloading the list keeps the stopped machine's button disabled.
    r.get<QCheckBox>("Check1")->setChecked(true);
    // Ticking the box lists stopped machines again. The fields must still belong to SK003 after
    // the reload, or the disabled button would say nothing about it.
    QCOMPARE(r.text("Text1"), QStringLiteral("SK003"));
    QVERIFY(!r.button("Command5")->isEnabled());
}

void TaxMachineWindowTest::dateNeedsSavedDepartment()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    // The pick changes only the field: 04 is shown while 0201 is still stored.
    r.pickDepartment(QStringLiteral("04 翠湖苑管理处"));
    // The panel opens all the same. The refusal comes with the confirmation, when the shown
    // department is compared with the stored one.
    r.setDate(QDate(2026, 2, 1));
    QCOMPARE(r.prompt.texts(), QStringList{"当前税控机的使用部门尚未保存，请先保存后再设置日期！"});
    QCOMPARE(r.row(QStringLiteral("SK003")), (QStringList{"0201", "FP01", "工商银行滨江支行", "", ""}));
}

void TaxMachineWindowTest::deletesOnlyMachinesNotInUse()
{
    Rig r;
    // Nothing is chosen yet, so the first message appears at once and no question is asked.
    r.click("Command4");
    r.chooseMachine(QStringLiteral("SK001"));
    // The user agrees, but SK001 has been enabled since 2021-03-01 without a stop date. The
    // register refuses it after the question, which already warns of this.
    r.prompt.answerQuestion(true);
    r.click("Command4");
    r.chooseMachine(QStringLiteral("SK003"));
    r.prompt.answerQuestion(true);
    r.click("Command4");
    // One message for the empty choice, then question and refusal for SK001, then question and
    // success for SK003.
    QCOMPARE(r.prompt.texts(), (QStringList{"请选择要删除的税控机编号！", "确定要删除该税控机吗？正在使用的税控机不能删除！",
                                            "编号为 'SK001'的税控机正在使用，不能删除！",
                                            "确定要删除该税控机吗？正在使用的税控机不能删除！",
                                            "编号为 'SK003'的税控机已经删除！"}));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Warning);
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("提醒"));
    QCOMPARE(r.prompt.shown()[2].title, AppInfo::fileName());
    // Success is told under the application title and without an icon, while refusals carry the
    // file name as their title.
    QCOMPARE(r.prompt.shown()[4].title, AppInfo::title());
    QCOMPARE(r.prompt.shown()[4].icon, Prompt::Icon::None);
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001"}));
    QVERIFY(!r.row(QStringLiteral("SK001")).isEmpty());
    // The fields keep the deleted machine.
    QCOMPARE(r.text("Text1"), QStringLiteral("SK003"));
}

void TaxMachineWindowTest::machineThatBooksNameStays()
{
    Rig r;
    r.session.db().exec(QStringLiteral(
        "INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\", \"终止编号\","
        " \"入库时间\", \"状态\", \"税控机编号\", \"税控\") VALUES ('2026-00000001', 1, 'FP01', '1', '50', '2026-01-05',"
        " '在库', 'SK003', 1)"));
    // SK003 was never enabled, so it would be free to go if the book did not name it.
    r.chooseMachine(QStringLiteral("SK003"));
    r.prompt.answerQuestion(true);
    r.click("Command4");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("编号为 'SK003'的税控机已有票据本使用，不能删除！"));
    QCOMPARE(r.prompt.shown().last().title, AppInfo::fileName());
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001", "SK003"}));
}

void TaxMachineWindowTest::failureIsReportedAndDeleteCanBeRetried()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    // The next statement on this connection fails. It is set after the machine was chosen, so it
    // hits the deletion and not the loading of the fields.
    r.session.db().failStatementForTest(1);
    r.prompt.answerQuestion(true);
    r.click("Command4");
    // The question and the failure, with no message of success after them.
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown()[1].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[1].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Information);
    // Neither the list nor the fields may change after a failure, so that the same machine can be
    // deleted by clicking again.
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001", "SK003"}));
    QCOMPARE(r.text("Text1"), QStringLiteral("SK003"));
    // The injected failure is used up by now, so the same steps go through.
    r.prompt.answerQuestion(true);
    r.click("Command4");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("编号为 'SK003'的税控机已经删除！"));
    QCOMPARE(r.machines(), (QStringList{"SK10", "SK001"}));
}

void TaxMachineWindowTest::saveFailureRunsNumberAndTextTogether()
{
    Rig r;
    // The server refuses the change with its error number.
    r.session.db().exec(QStringLiteral("CREATE TRIGGER \"refuse\" BEFORE UPDATE ON \"票据税控机\""
                                       " BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    // The trigger stops updates only, so the machine can still be read and shown.
    r.chooseMachine(QStringLiteral("SK003"));
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("招商银行"));
    r.prompt.answerQuestion(true);
    r.click("Command3");
    // The second text is the error number followed directly by the server's text, with no blank or
    // sign between them.
    QCOMPARE(r.prompt.texts(), (QStringList{"确定要修改当前税控机信息吗？", "1811磁盘已满"}));
    QCOMPARE(r.prompt.shown()[1].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Information);
    // The stored bank is unchanged, while the field keeps the new one.
    QCOMPARE(r.row(QStringLiteral("SK003")).at(2), QStringLiteral("工商银行滨江支行"));
    // The list is not reloaded: the machine stays chosen with its edits.
    QCOMPARE(r.get<QTreeWidget>("TreeView1")->currentItem()->text(0), QStringLiteral("SK003"));
    QCOMPARE(r.text("Text5"), QStringLiteral("招商银行"));
}

void TaxMachineWindowTest::loadingStopsAtFirstFailure_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("types");
    QTest::addColumn<QStringList>("machines");
    QTest::addColumn<int>("departments");
    // The column failing is the number of the statement that fails while the window opens: 1 reads
    // the receipt types, 2 the machines, 3 the departments. Whatever comes before it is loaded and
    // whatever follows stays empty, so failing 2 leaves three types, no machines and no
    // departments.
    QTest::newRow("receipt types") << 1 << 0 << QStringList() << 0;
    QTest::newRow("machine list") << 2 << 3 << QStringList() << 0;
    QTest::newRow("department tree") << 3 << 3 << QStringList{"SK10", "SK001", "SK003"} << 0;
}

void TaxMachineWindowTest::loadingStopsAtFirstFailure()
{
    QFETCH(int, failing);
    // This first window loads without trouble. The failure is set only afterwards and meets the
    // second window, whose constructor does the loading.
    Rig r;
    r.session.db().failStatementForTest(failing);
    // The new window is fully built before the assignment destroys the old one. From then on the
    // widget lookups go to the new window.
    r.window = std::make_unique<TaxMachineWindow>(r.session);
    // Without title or icon; the window stays with what was loaded.
    QCOMPARE(r.prompt.shown().size(), 1);
    // A single message is expected, so loading must stop at the failure and not go on to report
    // later steps as well.
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::title());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QTEST(r.get<QComboBox>("Combo1")->count(), "types");
    QTEST(r.machines(), "machines");
    QTEST(r.get<QTreeWidget>("TreeView2")->topLevelItemCount(), "departments");
}

void TaxMachineWindowTest::bothWindowsOpenFromTheMenu()
{
    // Starts the whole application, since the menu and the frames of the windows belong to it and
    // not to the window under test.
    DemoApplicationRig r;
    QVERIFY(r.started);
    // A QPointer turns null when the frame is deleted, so it can still be asked after the window
    // was closed.
    QPointer<QMdiSubWindow> taxMachines;
    // Each pair holds the menu text and the object name expected of the window it opens.
    for (const auto &[item, window] : {std::pair{"税控机设置", "frm税控机设置"}, {"票据簿共用设置", "frm票据簿共用设置"}}) {
        QVERIFY(r.main().menuItem(QString::fromUtf8(item))->isEnabled());
        QMdiSubWindow *sub = r.open(QString::fromUtf8(item));
        QVERIFY(sub);
        QCOMPARE(sub->widget()->objectName(), QString::fromUtf8(window));
        // Keeps the frame of the first item, the tax machine window, which is closed further down.
        if (!taxMachines)
            taxMachines = sub;
    }
    // Neither window may report a problem while opening.
    QCOMPARE(r.prompt.texts(), QStringList());
    // Command6 closes the window with its child frame.
    QTest::mouseClick(byName<QPushButton>(taxMachines->widget(), QStringLiteral("Command6")), Qt::LeftButton);
    // The frame may be deleted only once events are processed, so the check is repeated for a
    // while. Either outcome will do: the frame is gone, or it is no longer among the windows of
    // the MDI area.
    QTRY_VERIFY(!taxMachines || !r.main().mdiArea()->subWindowList().contains(taxMachines.data()));
}

// As the class is defined in this .cpp, its moc code is included after it.
NORVANE_TEST_CLASS(TaxMachineWindowTest)
#include "TaxMachineWindowTest.moc"
