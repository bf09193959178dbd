#include "FakeInterfacePeer.h"
#include "QueryRows.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "UploadEntries.h"
#include "UploadFixture.h"
#include "VoucherUploadPanel.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The panel over an empty window on the upload fixture, logged in as 刘芳 (1003).
struct PanelRig {
    explicit PanelRig(quint16 port, const QString &change = {}, int saveMs = 120'000) : data(QString::fromUtf8(UploadCompany))
    {
        if (!change.isEmpty())
            data.run(change);
        LoginFields login;
        login.gUserNo = QStringLiteral("1003");
        session.context().setFields(login);
        QVERIFY(session.openConnection(data.target()));
        VoucherUploadClient::Options options;
        options.port = port;
        options.saveMs = saveMs;
        area.resize(900, 600);
        panel = new VoucherUploadPanel(session, options, &area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    template <class T>
    T *get(const char *name) { return byName<T>(panel, QString::fromUtf8(name)); }
    QString text(const char *box) { return get<QLineEdit>(box)->text(); }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    bool connect()
    {
        click("Command6");
        return QTest::qWaitFor([this] { return text("Text1(2)") == QStringLiteral("凭证接口连接成功!"); }, 5000);
    }
    int marked()
    {
        return session.db().scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "收入凭证" WHERE "上传日期" IS NOT NULL)")).toInt();
    }

    TestDatabase data;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    QWidget area;
    VoucherUploadPanel *panel = nullptr;
};

const QString ConfirmAccounts = QStringLiteral("请确保第三方财务软件所需会计科目已建立科目对照表！");

} // namespace

class VoucherUploadPanelTest : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheConfiguredHost();
    void emptyListOpensNothing();
    void missingHostSettingKeepsThePanelClosed();
    void startBeforeConnectingIsRefused();
    void savedUploadMarksTheListedVouchers();
    void refusedUploadChangesNothing_data();
    void refusedUploadChangesNothing();
    void failingWriteBackMarksNoneAndNamesTheVouchers_data();
    void failingWriteBackMarksNoneAndNamesTheVouchers();
    void stalledSaveResultFreesCloseAgain();
    void unsendableEntryIsRefusedBeforeAsking();
    void closingSaysByeAndFreesTheButtons();
    void localSettingConnectsToThisMachine();
    void closingTheWindowSaysBye();
};

void VoucherUploadPanelTest::openingShowsTheConfiguredHost()
{
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    QSignalSpy opened(rig.panel, &VoucherUploadPanel::opened);
    rig.panel->open(conversionEntries(3));
    QCOMPARE(rig.prompt.texts(), QStringList{ConfirmAccounts});
    QCOMPARE(rig.prompt.shown().first().title, QStringLiteral("系统提示"));
    QCOMPARE(rig.prompt.shown().first().icon, Prompt::Icon::Warning);
    QVERIFY(rig.panel->isVisible());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(rig.text("Text1(0)"), QStringLiteral("127.0.0.1"));
    QVERIFY(rig.get<QLineEdit>("Text1(0)")->isReadOnly());
    QCOMPARE(rig.text("Text2(0)"), QStringLiteral("等待上传"));
    QCOMPARE(rig.text("Text2(1)"), QString());
    QVERIFY(!rig.get<QLabel>("Label3")->isVisible());
    QCOMPARE(peer.connections, 0); // no connection before 连接
}

void VoucherUploadPanelTest::emptyListOpensNothing()
{
    PanelRig rig(5533);
    rig.panel->open({});
    QVERIFY(rig.prompt.shown().isEmpty());
    QVERIFY(!rig.panel->isVisible());
}

void VoucherUploadPanelTest::missingHostSettingKeepsThePanelClosed()
{
    PanelRig rig(5533, QStringLiteral(R"(DELETE FROM "SystemSetup")"));
    QSignalSpy opened(rig.panel, &VoucherUploadPanel::opened);
    rig.panel->open(conversionEntries(2));
    QCOMPARE(rig.prompt.texts(),
             (QStringList{ConfirmAccounts, QStringLiteral("第三方财务软件接口地址没有设置,请先设置接口IP地址!")}));
    QCOMPARE(rig.prompt.shown().last().title, QStringLiteral("系统提示:"));
    QCOMPARE(rig.prompt.shown().last().icon, Prompt::Icon::Information);
    QVERIFY(!rig.panel->isVisible());
    QCOMPARE(opened.size(), 0);
}

void VoucherUploadPanelTest::startBeforeConnectingIsRefused()
{
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    rig.panel->open(conversionEntries(2));
    rig.prompt.clear();
    rig.click("Command5");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("凭证接口程序连接失败！")});
    QVERIFY(rig.get<QPushButton>("Command5")->isEnabled());
    QTest::qWait(50);
    QVERIFY(peer.messages.isEmpty());
}

void VoucherUploadPanelTest::savedUploadMarksTheListedVouchers()
{
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    QSignalSpy uploaded(rig.panel, &VoucherUploadPanel::uploaded);
    rig.panel->open(conversionEntries(5)); // vouchers 101, 102 and 103
    QVERIFY(rig.connect());
    rig.prompt.clear();
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QVERIFY(!rig.get<QPushButton>("Command5")->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return uploaded.size() == 1; }, 5000));
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("您确定要开始上传凭证吗?"), QStringLiteral("凭证上传成功，并且已被保存！")}));
    QCOMPARE(peer.messages.size(), 6);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(queryRows(rig.session.db(), QStringLiteral(R"(SELECT "ID", "上传日期", "上传人" FROM "收入凭证" ORDER BY "ID")"), 3),
             (QStringList{"101|" + today + "|1003", "102|" + today + "|1003", "103|" + today + "|1003", "104|NULL|NULL"}));
    QCOMPARE(rig.text("Text2(1)"), QStringLiteral("上传凭证数据已保存"));
    QVERIFY(rig.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.get<QLabel>("Label3")->isVisible());
    QVERIFY(!rig.get<QPushButton>("Command5")->isEnabled()); // until the panel is closed
}

void VoucherUploadPanelTest::refusedUploadChangesNothing_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("amounts disagree") << FakeInterfacePeer::gbk("金额不一致") << QStringLiteral("本次上传凭证金额不一致,请重新上传!");
    QTest::newRow("save failed") << FakeInterfacePeer::gbk("保存失败") << QStringLiteral("上传凭证数据保存失败,请检查接口程序!");
}

void VoucherUploadPanelTest::refusedUploadChangesNothing()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, result);
    FakeInterfacePeer peer;
    peer.answerWith([&](int i, const QByteArray &m) { return m.startsWith("CHKJD") ? answer : FakeInterfacePeer::acceptAll(i, m); });
    PanelRig rig(peer.port());
    QSignalSpy uploaded(rig.panel, &VoucherUploadPanel::uploaded);
    rig.panel->open(conversionEntries(4));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QVERIFY(QTest::qWaitFor([&] { return rig.text("Text2(1)") == result; }, 5000));
    QCOMPARE(rig.marked(), 0);
    QCOMPARE(uploaded.size(), 0);
    QVERIFY(rig.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.get<QLabel>("Label3")->isVisible());
}

void VoucherUploadPanelTest::failingWriteBackMarksNoneAndNamesTheVouchers_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("first update") << 1;
    QTest::newRow("last update") << 3;
}

void VoucherUploadPanelTest::failingWriteBackMarksNoneAndNamesTheVouchers()
{
    QFETCH(int, failing);
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    QSignalSpy uploaded(rig.panel, &VoucherUploadPanel::uploaded);
    rig.panel->open(conversionEntries(5));
    QVERIFY(rig.connect());
    rig.prompt.clear();
    rig.prompt.answerQuestion(true);
    rig.session.db().failStatementForTest(failing);
    rig.click("Command5");
    QVERIFY(QTest::qWaitFor([&] { return rig.prompt.shown().size() == 2; }, 5000));
    rig.session.db().failStatementForTest(0);
    QVERIFY2(rig.prompt.texts().last().startsWith(
                 QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\nSR-101、SR-102、SR-103\n")),
             qPrintable(rig.prompt.texts().last()));
    QCOMPARE(rig.prompt.shown().last().icon, Prompt::Icon::Critical);
    QCOMPARE(rig.marked(), 0);
    QCOMPARE(uploaded.size(), 0);
    QVERIFY(rig.get<QPushButton>("Command4")->isEnabled());
}

void VoucherUploadPanelTest::stalledSaveResultFreesCloseAgain()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int i, const QByteArray &m) { return m.startsWith("CHKJD") ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    PanelRig rig(peer.port(), {}, 400);
    rig.panel->open(conversionEntries(2));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 3; }, 5000));
    QVERIFY(!rig.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.get<QToolButton>("Image1(0)")->isEnabled());
    QVERIFY(rig.get<QLabel>("Label3")->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return rig.get<QPushButton>("Command4")->isEnabled(); }, 3000));
    QCOMPARE(rig.text("Text2(1)"), QStringLiteral("接口程序没有按时回传凭证保存结果,本次上传已停止!"));
    QVERIFY(!rig.get<QLabel>("Label3")->isVisible());
    QCOMPARE(rig.marked(), 0);
}

void VoucherUploadPanelTest::unsendableEntryIsRefusedBeforeAsking()
{
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    QList<VoucherEntry> entries = conversionEntries(3);
    entries[2].values[VoucherImportLayout::Summary] = QStringLiteral("收费\x15");
    rig.panel->open(entries);
    QVERIFY(rig.connect());
    rig.prompt.clear();
    rig.click("Command5"); // no question is queued: asking would fail the test
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("第 3 条凭证(SR-102)的摘要含有接口程序不能接收的字符,请修改后再上传!")});
    QTest::qWait(50);
    QVERIFY(peer.messages.isEmpty());
    QVERIFY(rig.get<QPushButton>("Command5")->isEnabled());
}

void VoucherUploadPanelTest::closingSaysByeAndFreesTheButtons()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int, const QByteArray &m) { return m.startsWith("DATA") ? FakeInterfacePeer::gbk("金额不一致") : QByteArray(); });
    PanelRig rig(peer.port());
    QSignalSpy closed(rig.panel, &VoucherUploadPanel::closed);
    rig.panel->open(conversionEntries(2));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QVERIFY(QTest::qWaitFor([&] { return !rig.text("Text2(1)").startsWith(u' '); }, 5000));
    QTest::mouseClick(rig.get<QToolButton>("Image1(0)"), Qt::LeftButton);
    QVERIFY(!rig.panel->isVisible());
    QCOMPARE(closed.size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 2; }, 3000));
    QCOMPARE(peer.messages.last(), QByteArray("Bye\x16"));
    QVERIFY(rig.get<QPushButton>("Command5")->isEnabled());
}

void VoucherUploadPanelTest::localSettingConnectsToThisMachine()
{
    FakeInterfacePeer peer(QHostAddress::AnyIPv4);
    PanelRig rig(peer.port(), QStringLiteral(R"(UPDATE "SystemSetup" SET "Value" = '本地')"));
    rig.panel->open(conversionEntries(1));
    QCOMPARE(rig.text("Text1(0)"), QStringLiteral("本地"));
    QVERIFY(rig.connect());
    QCOMPARE(rig.text("Text1(1)"), QStringLiteral("7 连接成功"));
}

void VoucherUploadPanelTest::closingTheWindowSaysBye()
{
    FakeInterfacePeer peer;
    {
        PanelRig rig(peer.port());
        rig.panel->open(conversionEntries(1));
        QVERIFY(rig.connect());
    }
    QVERIFY(QTest::qWaitFor([&] { return !peer.messages.isEmpty(); }, 3000));
    QCOMPARE(peer.messages, QList<QByteArray>{QByteArray("Bye\x16")});
}

NORVANE_TEST_CLASS(VoucherUploadPanelTest)
#include "VoucherUploadPanelTest.moc"
