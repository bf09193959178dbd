#include "AppInfo.h"
#include "Application.h"
#include "DemoDatabase.h"
#include "DemoWindowRig.h"
#include "MainWindow.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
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
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The window on a fresh copy of the demo company: SK003 new (customer centre), SK001 in
// use (Jiangnan Garden), SK002 stopped (Binjiang Tower).
struct Rig : DemoWindowRig<TaxMachineWindow> {
    QString text(const char *field) { return get<QLineEdit>(field)->text(); }
    QPushButton *button(const char *name) { return get<QPushButton>(name); }
    QStringList machines()
    {
        QTreeWidgetItem *root = get<QTreeWidget>("TreeView1")->topLevelItem(0);
        QStringList out;
        for (int i = 0; i < root->childCount(); ++i)
            out << root->child(i)->text(0);
        return out;
    }
    void chooseMachine(const QString &number)
    {
        QTreeWidgetItem *root = get<QTreeWidget>("TreeView1")->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == number)
                get<QTreeWidget>("TreeView1")->setCurrentItem(root->child(i));
    }
    void pickDepartment(const QString &text)
    {
        click("Command1");
        auto *tree = get<QTreeWidget>("TreeView2");
        QVERIFY(tree->isVisible());
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        emit tree->itemClicked(found.first(), 0);
    }
    void setDate(const QDate &date)
    {
        click("Command5");
        QVERIFY(get<QGroupBox>("Frame1")->isVisible());
        get<QDateEdit>("DTPicker1")->setDate(date);
        click("Command7");
    }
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

class TaxMachineWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithMachinesNotStopped();
    void showsMachineAndItsState();
    void addsNewMachineWithPickedDepartment();
    void changesShownMachineAfterConfirmation();
    void enablesAndStopsThroughDatePanel();
    void dateNeedsSavedDepartment();
    void deletesOnlyMachinesNotInUse();
    void failureIsReportedAndDeleteCanBeRetried();
    void bothWindowsOpenFromTheMenu();
};

void TaxMachineWindowTest::opensWithMachinesNotStopped()
{
    Rig r;
    QCOMPARE(r.window->objectName(), QStringLiteral("frm税控机设置"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("税控机设置"));
    auto *tree = r.get<QTreeWidget>("TreeView1");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("税控机列表"));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(r.machines(), (QStringList{"SK001", "SK003"}));
    r.get<QCheckBox>("Check1")->setChecked(true);
    QCOMPARE(r.machines(), (QStringList{"SK001", "SK002", "SK003"}));
    auto *types = r.get<QComboBox>("Combo1");
    QCOMPARE(types->count(), 5);
    QCOMPARE(types->itemText(0), QStringLiteral("DE05 停车费定额发票(5元)"));
    QCOMPARE(types->currentIndex(), -1);
    QVERIFY(!r.get<QTreeWidget>("TreeView2")->isVisible());
    QVERIFY(!r.get<QGroupBox>("Frame1")->isVisible());
    // The departments valid today, each under its parent; the ended 05 is missing.
    auto *departments = r.get<QTreeWidget>("TreeView2");
    QCOMPARE(departments->topLevelItemCount(), 1);
    QCOMPARE(departments->topLevelItem(0)->text(0), QStringLiteral("01 滨江物业总公司"));
    QCOMPARE(departments->findItems(QStringLiteral("0201 江南花园客服中心"), Qt::MatchExactly | Qt::MatchRecursive)
                 .first()->parent()->text(0),
             QStringLiteral("02 江南花园管理处"));
    QVERIFY(departments->findItems(QStringLiteral("05"), Qt::MatchStartsWith | Qt::MatchRecursive).isEmpty());
}

void TaxMachineWindowTest::showsMachineAndItsState()
{
    Rig r;
    r.get<QCheckBox>("Check1")->setChecked(true);
    struct Case {
        const char *number, *department, *enable, *stop, *caption;
        bool dateEnabled;
    };
    for (const Case &c : {Case{"SK003", "江南花园客服中心", "", "", "启用", true},
                          Case{"SK001", "江南花园管理处", "2021-03-01", "", "停用", true},
                          Case{"SK002", "滨江大厦管理处", "2019-01-01", "2023-12-31", "启用", false}}) {
        r.chooseMachine(QString::fromUtf8(c.number));
        QCOMPARE(r.text("Text1"), QString::fromUtf8(c.number));
        QCOMPARE(r.text("Text2"), QString::fromUtf8(c.department));
        QCOMPARE(r.text("Text7"), QString::fromUtf8(c.enable));
        QCOMPARE(r.text("Text8"), QString::fromUtf8(c.stop));
        QCOMPARE(r.button("Command5")->text(), QString::fromUtf8(c.caption));
        QCOMPARE(r.button("Command5")->isEnabled(), c.dateEnabled);
        QCOMPARE(r.get<QComboBox>("Combo1")->currentText(), QStringLiteral("FP01 增值税普通发票"));
        QVERIFY(r.get<QLineEdit>("Text1")->isReadOnly()); // the number of a saved machine stays
    }
    // A click on the machine already shown reads it again, dropping unsaved edits.
    r.get<QLineEdit>("Text3")->setText(QStringLiteral("改了没存"));
    auto *tree = r.get<QTreeWidget>("TreeView1");
    emit tree->itemClicked(tree->currentItem(), 0);
    QVERIFY(r.text("Text3") != QStringLiteral("改了没存"));
}

void TaxMachineWindowTest::addsNewMachineWithPickedDepartment()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK001"));
    r.click("Command2");
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("取消"));
    QVERIFY(!r.button("Command4")->isEnabled());
    QVERIFY(!r.button("Command5")->isEnabled());
    QCOMPARE(r.text("Text2"), QString());
    QVERIFY(!r.get<QLineEdit>("Text1")->isReadOnly());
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
    QCOMPARE(r.prompt.texts(), (QStringList{"税控机编号不能为空，请输入税控机编号！", "请选择税控机对应部门！"}));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.row(QStringLiteral("SK010")), (QStringList{"04", "FP01", "农业银行", "", ""}));
    QCOMPARE(r.machines(), (QStringList{"SK001", "SK003", "SK010"}));
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("新增"));

    // A number already taken: the message, and new-machine mode stays.
    r.prompt.clear();
    r.click("Command2");
    r.get<QLineEdit>("Text1")->setText(QStringLiteral("sk003"));
    r.pickDepartment(QStringLiteral("03 滨江大厦管理处"));
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"已存在相同编号的税控机，请重新设置！"});
    QCOMPARE(r.button("Command2")->text(), QStringLiteral("取消"));
    QCOMPARE(r.row(QStringLiteral("SK003")).first(), QStringLiteral("0201"));
}

void TaxMachineWindowTest::changesShownMachineAfterConfirmation()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    r.pickDepartment(QStringLiteral("0103 工程部"));
    r.get<QLineEdit>("Text5")->setText(QStringLiteral("招商银行"));
    r.prompt.answerQuestion(false);
    r.click("Command3");
    QCOMPARE(r.row(QStringLiteral("SK003")).first(), QStringLiteral("0201"));
    r.prompt.answerQuestion(true);
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), (QStringList(2, QStringLiteral("确定要修改当前税控机信息吗？"))));
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("提醒"));
    QCOMPARE(r.row(QStringLiteral("SK003")), (QStringList{"0103", "FP01", "招商银行", "", ""}));

    // Another workstation deletes the machine meanwhile: the change says so.
    r.session.db().exec(QStringLiteral("DELETE FROM \"票据税控机\" WHERE \"税控机编号\" = 'SK003'"));
    r.prompt.clear();
    r.click("Command3");
    QCOMPARE(r.prompt.texts(), QStringList{"编号为 'SK003'的税控机不存在！"});
    QCOMPARE(r.machines(), QStringList{"SK001"});
}

void TaxMachineWindowTest::enablesAndStopsThroughDatePanel()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    r.click("Command5");
    QCOMPARE(r.get<QLabel>("Label1(2)")->text(), QStringLiteral("启用日期"));
    r.click("Command8");
    QVERIFY(!r.get<QGroupBox>("Frame1")->isVisible());
    r.setDate(QDate(2026, 2, 1));
    QVERIFY(!r.get<QGroupBox>("Frame1")->isVisible());
    QCOMPARE(r.row(QStringLiteral("SK003")).mid(3), (QStringList{"2026-02-01", ""}));
    QCOMPARE(r.text("Text7"), QStringLiteral("2026-02-01"));
    QCOMPARE(r.button("Command5")->text(), QStringLiteral("停用"));

    r.setDate(QDate(2026, 1, 31));
    QCOMPARE(r.prompt.texts(), QStringList{"停用日期不能早于启用日期！"});
    QVERIFY(r.get<QGroupBox>("Frame1")->isVisible()); // to pick another day
    QCOMPARE(r.get<QLabel>("Label1(2)")->text(), QStringLiteral("停用日期"));
    r.get<QDateEdit>("DTPicker1")->setDate(QDate(2030, 1, 1));
    r.click("Command7");
    QCOMPARE(r.row(QStringLiteral("SK003")).mid(3), (QStringList{"2026-02-01", "2030-01-01"}));
    // Stopped machines leave the list even while their stop day is still to come.
    QCOMPARE(r.machines(), QStringList{"SK001"});
    QVERIFY(!r.button("Command5")->isEnabled());
}

void TaxMachineWindowTest::dateNeedsSavedDepartment()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    r.pickDepartment(QStringLiteral("04 翠湖苑管理处"));
    r.setDate(QDate(2026, 2, 1));
    QCOMPARE(r.prompt.texts(), QStringList{"当前税控机的使用部门尚未保存，请先保存后再设置日期！"});
    QCOMPARE(r.row(QStringLiteral("SK003")), (QStringList{"0201", "FP01", "工商银行滨江支行", "", ""}));
}

void TaxMachineWindowTest::deletesOnlyMachinesNotInUse()
{
    Rig r;
    r.click("Command4");
    r.chooseMachine(QStringLiteral("SK001"));
    r.prompt.answerQuestion(true);
    r.click("Command4");
    r.chooseMachine(QStringLiteral("SK003"));
    r.prompt.answerQuestion(true);
    r.click("Command4");
    QCOMPARE(r.prompt.texts(), (QStringList{"请选择要删除的税控机编号！", "确定要删除该税控机吗？正在使用的税控机不能删除！",
                                            "编号为 'SK001'的税控机正在使用，不能删除！",
                                            "确定要删除该税控机吗？正在使用的税控机不能删除！",
                                            "编号为 'SK003'的税控机已经删除！"}));
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Warning);
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("提醒"));
    QCOMPARE(r.prompt.shown()[4].title, QString());
    QCOMPARE(r.machines(), QStringList{"SK001"});
    QVERIFY(!r.row(QStringLiteral("SK001")).isEmpty());
}

void TaxMachineWindowTest::failureIsReportedAndDeleteCanBeRetried()
{
    Rig r;
    r.chooseMachine(QStringLiteral("SK003"));
    r.session.db().failStatementForTest(1);
    r.prompt.answerQuestion(true);
    r.click("Command4");
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown()[1].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[1].title, AppInfo::fileName());
    QCOMPARE(r.machines(), (QStringList{"SK001", "SK003"}));
    QCOMPARE(r.text("Text1"), QStringLiteral("SK003"));
    r.prompt.answerQuestion(true);
    r.click("Command4");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("编号为 'SK003'的税控机已经删除！"));
    QCOMPARE(r.machines(), QStringList{"SK001"});
}

void TaxMachineWindowTest::bothWindowsOpenFromTheMenu()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    AppSettings settings;
    settings.connection = ConnectionSpec::sqlite(DemoDatabase::ensure(dir.path()));
    Application app{session, [&settings] { return settings; }};
    // The finance manager, handed over by the main program.
    QVERIFY(app.start(QStringLiteral("1003{}刘芳{}0101{}财务部{}CW01{}财务经理{}02{}职能部门{}01{}管理岗【】"
                                     "Provider=SQLite;Data Source='%1'【】滨江物业")
                          .arg(settings.connection.file)));
    for (const auto &[item, window] : {std::pair{"税控机设置", "frm税控机设置"}, {"票据簿共用设置", "frm票据簿共用设置"}}) {
        QAction *action = app.mainWindow()->menuItem(QString::fromUtf8(item));
        QVERIFY(action->isEnabled());
        action->trigger();
        QMdiSubWindow *sub = app.mainWindow()->mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QCOMPARE(sub->widget()->objectName(), QString::fromUtf8(window));
    }
    QCOMPARE(prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(TaxMachineWindowTest)
#include "TaxMachineWindowTest.moc"
