/*
 * Works VoucherUploadPanel as a cashier would, by clicking its controls, and checks the prompts,
 * the box texts, the messages that reach a scripted peer and the rows left in the database.
 * PanelRig creates a test database and then a Workstation on it, which is a session, a window and
 * the panel; a second Workstation on the same data plays another cashier. A test usually opens the
 * panel with a list, connects, queues the answer to the question, clicks Command5 and then runs
 * the event loop until a message, a text or a signal arrives. During an upload its vouchers are
 * held by rows in 凭证上传占用, and 收入凭证 gets its marks after the peer has reported the save.
 */
#include "FakeInterfacePeer.h"
#include "QueryRows.h"
#include "RecordingShell.h"
#include "Refusal.h"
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

// A workstation's panel over an empty window on a database, logged in as the user.
struct Workstation {
    // The save timeout and the lease have working defaults; tests shorten them to see a wait run
    // out or a claim lapse.
    Workstation(const ConnectionTarget &target, const char *userNo, quint16 port, int saveMs = 120'000,
                VoucherUploadLease lease = {})
    {
        LoginFields login;
        login.gUserNo = QString::fromUtf8(userNo);
        session.context().setFields(login);
        QVERIFY(session.openConnection(target));
        VoucherUploadClient::Options options;
        options.port = port;
        options.saveMs = saveMs;
        area.resize(900, 600);
        // The window is the panel's parent and deletes it, so the pointer kept here owns nothing.
        panel = new VoucherUploadPanel(session, options, &area, lease);
        area.show();
        // Clicks and checks of visibility need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    template <class T>
    T *get(const char *name) { return byName<T>(panel, QString::fromUtf8(name)); }
    // Goes through the property system so that one helper serves line edits, labels and other
    // widgets with a text. A widget without that property gives an empty string.
    QString text(const char *box) { return get<QWidget>(box)->property("text").toString(); }
    // Sent as a mouse event instead of calling the button's slot, so a disabled button ignores it
    // as it would for a user.
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    bool connect()
    {
        click("Command6");
        // The success text is the signal to go on, since the connection is made on the event loop
        // after the click has returned.
        return QTest::qWaitFor([this] { return text("Text1(2)") == QStringLiteral("凭证接口连接成功!"); }, 5000);
    }
    int marked()
    {
        // Counts over the whole table and not just the listed vouchers, so a mark on the wrong
        // voucher is noticed too.
        return session.db().scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "收入凭证" WHERE "上传日期" IS NOT NULL)")).toInt();
    }
    // Answers yes to the question and waits for the marking's message.
    bool upload()
    {
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        prompt.answerQuestion(true);
        // A spy made here sees only this upload, so earlier ones on the same panel do not count.
        // The panel must already be open and connected.
        QSignalSpy uploaded(panel, &VoucherUploadPanel::uploaded);
        click("Command5");
        return QTest::qWaitFor([&] { return uploaded.size() == 1; }, 5000);
    }

    // The order of these members matters. The session is given the prompt and the shell, so they
    // come first; the window comes after the session, so it and its panel are destroyed while the
    // session still exists.
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    QWidget area;
    VoucherUploadPanel *panel = nullptr;
};

struct UploadData {
    // Loads the fixture and then runs the test's own change on top of it, if there is one, before
    // any workstation connects.
    explicit UploadData(const QString &change) : data(QString::fromUtf8(UploadCompany))
    {
        if (!change.isEmpty())
            data.run(change);
    }
    TestDatabase data;
};

// The panel on the upload fixture, logged in as 刘芳 (1003).
struct PanelRig : UploadData, Workstation {
    // The bases are built in the order they are listed, so the database exists when its target is
    // passed to the workstation. They are destroyed the other way round, which ends the session
    // before the database goes.
    explicit PanelRig(quint16 port, const QString &change = {}, int saveMs = 120'000, VoucherUploadLease lease = {})
        : UploadData(change), Workstation(data.target(), "1003", port, saveMs, lease)
    {
    }
};

// The vouchers 101 to 104 with their upload's day and user.
QStringList uploadMarks(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "ID", "上传日期", "上传人" FROM "收入凭证" ORDER BY "ID")"), 3);
}

// The rows expected from uploadMarks after an upload of 101 to 103: each has its number, today's
// date and the user joined by bars, while 104, which is not listed, still has NULL twice.
QStringList markedBy(const char *userNo)
{
    const QString mark = u'|' + QDate::currentDate().toString(Qt::ISODate) + u'|' + QString::fromUtf8(userNo);
    return {"101" + mark, "102" + mark, "103" + mark, "104|NULL|NULL"};
}

// Empty when the box shows all of its text: it is no smaller than it asks to be, lies
// inside the panel and its text, wrapped where the box wraps, fits within it.
QString cutOff(QWidget *panel, const char *name)
{
    auto *box = byName<QWidget>(panel, QString::fromUtf8(name));
    const QString text = box->property("text").toString();
    QRect room = box->contentsRect();
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (auto *label = qobject_cast<QLabel *>(box)) {
        // A label keeps its margin free inside the contents rectangle, so the room for text is
        // smaller on every side: with a margin of 4, a width of 100 leaves 92.
        room.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
    }
    // With wrapping, the text is broken at the room's width and grows downwards; without it, a
    // long line makes the rectangle wider than the room. The test for containment below catches
    // both.
    const QRect needed = box->fontMetrics().boundingRect(room, flags, text);
    const QSize least = box->minimumSizeHint();
    // Position in the panel's coordinates, which also works for a box nested in a frame.
    const QRect inPanel(box->mapTo(panel, QPoint()), box->size());
    // The text returned on failure carries the measured sizes and serves as the message of the
    // failing check.
    if (box->width() < least.width() || box->height() < least.height() || !panel->rect().contains(inPanel)
        || !room.contains(needed))
        return QStringLiteral("%1 \"%2\": %3x%4 at %5,%6 in %7x%8, needs %9x%10 for its text, at least %11x%12")
            .arg(QString::fromUtf8(name), text)
            .arg(box->width()).arg(box->height()).arg(inPanel.x()).arg(inPanel.y())
            .arg(panel->width()).arg(panel->height())
            .arg(needed.width()).arg(needed.height()).arg(least.width()).arg(least.height());
    return {};
}

// Shown whenever a list that is not empty is opened, before the host is looked up. Texts are
// compared whole, and the panel's texts mix full-width and ASCII punctuation, so the marks have to
// be kept exactly as they stand.
const QString ConfirmAccounts = QStringLiteral("请确保第三方财务软件所需会计科目已建立科目对照表！");

} // namespace

// Each test builds its own database, window and peers, so no claim or mark passes from one test to
// the next.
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
    void waitingForTheSaveKeepsEveryStatusWhole();
    void stalledSaveResultFreesCloseAgain();
    void unsendableEntryIsRefusedBeforeAsking();
    void closingSaysByeAndFreesTheButtons();
    void localSettingConnectsToThisMachine();
    void closingTheWindowSaysBye();
    void secondCashierIsRefusedBeforeSending_data();
    void secondCashierIsRefusedBeforeSending();
    void stoppedUploadLeavesItsVouchersClaimable_data();
    void stoppedUploadLeavesItsVouchersClaimable();
    void claimTakenOverStopsTheSending();
};

void VoucherUploadPanelTest::openingShowsTheConfiguredHost()
{
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    // The spy is made before the call because the signal is expected during open itself.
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
    // Nothing connects in this test, so the port needs no peer behind it.
    PanelRig rig(5533);
    rig.panel->open({});
    // An empty list returns before the reminder about the accounts, not just before the panel is
    // shown.
    QVERIFY(rig.prompt.shown().isEmpty());
    QVERIFY(!rig.panel->isVisible());
}

void VoucherUploadPanelTest::missingHostSettingKeepsThePanelClosed()
{
    // Removes all settings, and the host with them.
    PanelRig rig(5533, QStringLiteral(R"(DELETE FROM "SystemSetup")"));
    QSignalSpy opened(rig.panel, &VoucherUploadPanel::opened);
    rig.panel->open(conversionEntries(2));
    // The reminder still comes first and the missing host is reported after it; the panel then
    // stays hidden and does not announce itself as opened.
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
    // Drops the reminder shown on opening, so the list below holds only what the click brings up.
    rig.prompt.clear();
    rig.click("Command5");
    // The missing connection is reported before the question is asked, so no answer is queued
    // here.
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("凭证接口程序连接失败！")});
    // The button stays usable, so the cashier can connect and try again.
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
    // Checked right after the click, before the event loop runs again: the button is locked as
    // soon as the upload starts, so a second click cannot start another.
    QVERIFY(!rig.get<QPushButton>("Command5")->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return uploaded.size() == 1; }, 5000));
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("您确定要开始上传凭证吗?"), QStringLiteral("凭证上传成功，并且已被保存！")}));
    // Five entries and the closing. Several entries can belong to one voucher, which is why five
    // of them mark only three rows.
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
    // Picks the closing message by its content instead of its index, so the entries are accepted
    // however many there are.
    peer.answerWith([&](int i, const QByteArray &m) { return m.startsWith("CHKJD") ? answer : FakeInterfacePeer::acceptAll(i, m); });
    PanelRig rig(peer.port());
    QSignalSpy uploaded(rig.panel, &VoucherUploadPanel::uploaded);
    rig.panel->open(conversionEntries(4));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    // Waits for the result text, because the uploaded signal must not come here.
    QVERIFY(QTest::qWaitFor([&] { return rig.text("Text2(1)") == result; }, 5000));
    QCOMPARE(rig.marked(), 0);
    QCOMPARE(uploaded.size(), 0);
    QVERIFY(rig.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.get<QLabel>("Label3")->isVisible());
}

void VoucherUploadPanelTest::failingWriteBackMarksNoneAndNamesTheVouchers_data()
{
    // Which statement fails, counted from the moment the test sets it. The three vouchers take one
    // update each, so 1 is the first and 3 the last.
    QTest::addColumn<int>("failing");
    QTest::newRow("first update") << 1;
    QTest::newRow("last update") << 3;
}

void VoucherUploadPanelTest::failingWriteBackMarksNoneAndNamesTheVouchers()
{
    QFETCH(int, failing);
    FakeInterfacePeer peer;
    // A lease of one second, renewed every 200 ms, lets the test wait past its end.
    PanelRig rig(peer.port(), {}, 120'000, {.seconds = 1, .renewMs = 200});
    // Counted from the first message, when the vouchers are claimed.
    peer.answerWith([&](int i, const QByteArray &m) {
        // Set when the first message arrives: by then the claim has been taken, and its statements
        // no longer shift the count.
        if (i == 0)
            rig.session.db().failStatementForTest(failing);
        return FakeInterfacePeer::acceptAll(i, m);
    });
    QSignalSpy uploaded(rig.panel, &VoucherUploadPanel::uploaded);
    rig.panel->open(conversionEntries(5));
    QVERIFY(rig.connect());
    rig.prompt.clear();
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    // Two prompts: the question and then the failure message, which appears in place of the
    // success message.
    QVERIFY(QTest::qWaitFor([&] { return rig.prompt.shown().size() == 2; }, 5000));
    // Turns the failing off, so the queries below run normally.
    rig.session.db().failStatementForTest(0);
    QVERIFY2(rig.prompt.texts().last().startsWith(
                 QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\nSR-101、SR-102、SR-103\n")),
             qPrintable(rig.prompt.texts().last()));
    QCOMPARE(rig.prompt.shown().last().icon, Prompt::Icon::Critical);
    // With the third update failing, the two before it have already run, so they must be undone as
    // well.
    QCOMPARE(rig.marked(), 0);
    QCOMPARE(uploaded.size(), 0);
    QVERIFY(rig.get<QPushButton>("Command4")->isEnabled());
    // The saved vouchers stay held against another upload, past the upload's lease.
    QCOMPARE(rig.data.count(QStringLiteral("凭证上传占用")), 3);
    // Longer than the one-second lease. A claim with its ordinary end would have lapsed by now and
    // the take below would succeed, letting vouchers that are already saved be sent again.
    QTest::qWait(1500);
    QVERIFY_THROWS_EXCEPTION(Refused, VoucherUploadClaim::take(rig.session.db(), uploadEntries(5)));
}

// Over a window of a full-HD screen, with the waiting notice shown under the boxes.
void VoucherUploadPanelTest::waitingForTheSaveKeepsEveryStatusWhole()
{
    FakeInterfacePeer peer;
    // Leaving the closing message unanswered keeps the waiting notice on the screen while the
    // boxes are measured.
    peer.answerWith([](int i, const QByteArray &m) { return m.startsWith("CHKJD") ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    PanelRig rig(peer.port());
    rig.area.resize(1920, 1080);
    rig.panel->open(conversionEntries(2));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QVERIFY(QTest::qWaitFor([&] { return rig.get<QLabel>("Label3")->isVisible(); }, 5000));
    QCOMPARE(rig.text("Text2(1)"), QStringLiteral("凭证上传结束!"));
    // The layout settles on the event loop, so each box gets up to a second to fit. The boxes are
    // checked together with the notice because it takes room from them.
    for (const char *box : {"Text1(1)", "Text1(2)", "Frame1", "Text2(0)", "Text2(1)", "Label3"})
        QTRY_VERIFY2_WITH_TIMEOUT(cutOff(rig.panel, box).isEmpty(), qPrintable(cutOff(rig.panel, box)), 1000);
}

void VoucherUploadPanelTest::stalledSaveResultFreesCloseAgain()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int i, const QByteArray &m) { return m.startsWith("CHKJD") ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    // Gives the save result 400 ms instead of two minutes.
    PanelRig rig(peer.port(), {}, 400);
    rig.panel->open(conversionEntries(2));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    // Two entries and the closing: from here on the panel is waiting for the save result.
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 3; }, 5000));
    // Both ways of closing the panel are locked during this wait, since the interface program may
    // be saving the vouchers.
    QVERIFY(!rig.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.get<QToolButton>("Image1(0)")->isEnabled());
    QVERIFY(rig.get<QLabel>("Label3")->isVisible());
    // The timeout has to unlock them, or a silent peer would leave the cashier unable to close the
    // panel.
    QVERIFY(QTest::qWaitFor([&] { return rig.get<QPushButton>("Command4")->isEnabled(); }, 3000));
    QCOMPARE(rig.text("Text2(1)"), QStringLiteral("接口程序没有按时回传凭证保存结果,本次上传已停止!"));
    // Once the panel has laid the longer message out.
    QTRY_VERIFY2_WITH_TIMEOUT(cutOff(rig.panel, "Text2(1)").isEmpty(), qPrintable(cutOff(rig.panel, "Text2(1)")), 1000);
    QVERIFY(!rig.get<QLabel>("Label3")->isVisible());
    QCOMPARE(rig.marked(), 0);
}

void VoucherUploadPanelTest::unsendableEntryIsRefusedBeforeAsking()
{
    FakeInterfacePeer peer;
    PanelRig rig(peer.port());
    QList<VoucherEntry> entries = conversionEntries(3);
    // The character 0x15 also stands in the protocol's own messages, as the closing message in the
    // client tests shows, so it cannot be part of a text. Index 2 is the entry that the message
    // names as number 3.
    entries[2].setValue(VoucherImportLayout::Summary, QStringLiteral("收费\x15"));
    rig.panel->open(entries);
    QVERIFY(rig.connect());
    rig.prompt.clear();
    rig.click("Command5"); // no question is queued: asking would fail the test
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("第 3 条凭证(SR-102)的摘要含有接口程序不能接收的字符,请修改后再上传!")});
    QTest::qWait(50);
    QVERIFY(peer.messages.isEmpty());
    // Nothing was started, so the button is not locked.
    QVERIFY(rig.get<QPushButton>("Command5")->isEnabled());
}

void VoucherUploadPanelTest::closingSaysByeAndFreesTheButtons()
{
    FakeInterfacePeer peer;
    // The first entry is refused, which ends the upload but leaves the connection open. The
    // farewell message gets no answer.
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
    // The refused entry and the farewell; the second entry has not been sent.
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 2; }, 3000));
    QCOMPARE(peer.messages.last(), QByteArray("Bye\x16"));
    // After a finished upload this button stays locked until the panel is closed, so closing has
    // to free it for the next list.
    QVERIFY(rig.get<QPushButton>("Command5")->isEnabled());
}

void VoucherUploadPanelTest::localSettingConnectsToThisMachine()
{
    // Listens on all IPv4 addresses, because the word in the setting is turned into this machine's
    // own address, which is usually not loopback.
    FakeInterfacePeer peer(QHostAddress::AnyIPv4);
    PanelRig rig(peer.port(), QStringLiteral(R"(UPDATE "SystemSetup" SET "Value" = '本地')"));
    rig.panel->open(conversionEntries(1));
    // The box shows the setting as it is stored, not the address it was turned into.
    QCOMPARE(rig.text("Text1(0)"), QStringLiteral("本地"));
    QVERIFY(rig.connect());
    QCOMPARE(rig.text("Text1(1)"), QStringLiteral("7 连接成功"));
}

void VoucherUploadPanelTest::closingTheWindowSaysBye()
{
    // Declared outside the block, so the peer outlives the window and can still read what the
    // window's destruction sends.
    FakeInterfacePeer peer;
    {
        PanelRig rig(peer.port());
        rig.panel->open(conversionEntries(1));
        QVERIFY(rig.connect());
    }
    // The farewell is sent while the panel is destroyed, without a click on a close button; it
    // reaches the peer once the event loop runs.
    QVERIFY(QTest::qWaitFor([&] { return !peer.messages.isEmpty(); }, 3000));
    QCOMPARE(peer.messages, QList<QByteArray>{QByteArray("Bye\x16")});
}

// Two cashiers list the same vouchers 101 to 103; the second starts after the first
// uploaded them or while the first waits for the interface program's save result.
void VoucherUploadPanelTest::secondCashierIsRefusedBeforeSending_data()
{
    QTest::addColumn<bool>("firstAwaitsSave");
    QTest::newRow("uploaded since listed") << false;
    QTest::newRow("being uploaded") << true;
}

void VoucherUploadPanelTest::secondCashierIsRefusedBeforeSending()
{
    QFETCH(bool, firstAwaitsSave);
    // One peer for each cashier, so the messages show who sent them.
    FakeInterfacePeer first, second;
    if (firstAwaitsSave)
        first.answerWith([](int i, const QByteArray &m) { return m.startsWith("CHKJD") ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    PanelRig rig(first.port());
    Workstation other(rig.data.target(), "1001", second.port());
    rig.panel->open(conversionEntries(5));
    // Both lists are opened before either upload, so the second one is out of date when it is
    // started.
    other.panel->open(conversionEntries(5));
    QVERIFY(rig.connect());
    QVERIFY(other.connect());
    rig.prompt.clear();
    other.prompt.clear();
    QSignalSpy uploaded(rig.panel, &VoucherUploadPanel::uploaded);
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    // Six messages mean that the closing is out and the first cashier is waiting for the save; in
    // the other row the vouchers are already marked.
    QVERIFY(QTest::qWaitFor([&] { return firstAwaitsSave ? first.messages.size() == 6 : uploaded.size() == 1; }, 5000));

    other.prompt.answerQuestion(true);
    other.click("Command5");
    // Checked without waiting: the claim is tried after the question is answered but still within
    // the click, and its refusal comes before anything is sent.
    QCOMPARE(other.prompt.texts(),
             (QStringList{QStringLiteral("您确定要开始上传凭证吗?"),
                          QStringLiteral("凭证SR-101已被他人上传或正在上传，本次上传未发送任何凭证，请重新列出凭证。")}));
    QCOMPARE(other.prompt.shown().last().icon, Prompt::Icon::Warning);
    QVERIFY(other.get<QPushButton>("Command5")->isEnabled());
    QTest::qWait(100);
    QVERIFY(second.messages.isEmpty());

    if (firstAwaitsSave) {
        // The first cashier's upload goes on undisturbed by the refused attempt and gets its save
        // result now.
        first.peer()->write(FakeInterfacePeer::gbk("已保存"));
        QVERIFY(QTest::qWaitFor([&] { return uploaded.size() == 1; }, 5000));
    }
    QCOMPARE(first.messages.size(), 6);
    // The marks carry the first cashier's number, and the refused one has left no trace.
    QCOMPARE(uploadMarks(rig.session.db()), markedBy("1003"));
}

// However the first cashier's upload ends short of the save, or when the program that
// claimed the vouchers is gone, the second one uploads them.
void VoucherUploadPanelTest::stoppedUploadLeavesItsVouchersClaimable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("amounts disagree") << "amounts disagree";
    QTest::newRow("connection dropped") << "dropped";
    QTest::newRow("panel closed while sending") << "panel closed";
    QTest::newRow("window closed while sending") << "window closed";
    QTest::newRow("claiming program killed") << "killed";
}

void VoucherUploadPanelTest::stoppedUploadLeavesItsVouchersClaimable()
{
    QFETCH(QString, how);
    FakeInterfacePeer first, second;
    first.answerWith([&](int i, const QByteArray &m) {
        if (how == QStringLiteral("amounts disagree"))
            return m.startsWith("CHKJD") ? FakeInterfacePeer::gbk("金额不一致") : FakeInterfacePeer::acceptAll(i, m);
        // Keeps the upload halfway, with its claim held and the closing message not yet sent,
        // while the test breaks it off.
        return i == 2 ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); // the third entry stays unanswered
    });
    // A program killed while it held the vouchers left its claims, whose time ran out.
    PanelRig rig(first.port(), how == QStringLiteral("killed")
                                   ? QStringLiteral(R"(INSERT INTO "凭证上传占用" ("凭证ID", "占用标记", "占用至") VALUES
                                         (101, 'gone', '2026-01-01 10:00:00'), (102, 'gone', '2026-01-01 10:00:00'),
                                         (103, 'gone', '2026-01-01 10:00:00'))")
                                   : QString());
    // In the killed row no first upload runs; the claims inserted above, whose time is long past,
    // take its place.
    if (how != QStringLiteral("killed")) {
        rig.panel->open(conversionEntries(5));
        QVERIFY(rig.connect());
        rig.prompt.answerQuestion(true);
        rig.click("Command5");
        if (how == QStringLiteral("amounts disagree")) {
            QVERIFY(QTest::qWaitFor([&] { return rig.text("Text2(1)") == QStringLiteral("本次上传凭证金额不一致,请重新上传!"); }, 5000));
        } else {
            QVERIFY(QTest::qWaitFor([&] { return first.messages.size() == 3; }, 5000));
            if (how == QStringLiteral("dropped")) {
                // Cuts the connection at once instead of closing it in an orderly way.
                first.peer()->abort();
                QVERIFY(QTest::qWaitFor([&] { return rig.text("Text2(1)") == QStringLiteral("与接口程序的连接已断开,本次上传已停止!"); }, 5000));
            } else if (how == QStringLiteral("panel closed")) {
                // Works here because the closing message is not out yet; while waiting for the
                // save result this button is locked, as stalledSaveResultFreesCloseAgain shows.
                rig.click("Command4");
            } else {
                // Deleting the panel takes it out of its parent, so the window does not delete it
                // again. The pointer must not be used after this; the count below needs only the
                // session.
                delete rig.panel;
            }
        }
        QCOMPARE(rig.marked(), 0);
    }

    Workstation other(rig.data.target(), "1001", second.port());
    other.panel->open(conversionEntries(5));
    QVERIFY(other.connect());
    QVERIFY(other.upload());
    // The second cashier sends all five entries and the closing, not just what the first one had
    // left unsent.
    QCOMPARE(second.messages.size(), 6);
    QCOMPARE(uploadMarks(other.session.db()), markedBy("1001"));
}

// The claim renewed every 50 ms; another client takes voucher 102 over while the second
// entry waits for its reply.
void VoucherUploadPanelTest::claimTakenOverStopsTheSending()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int i, const QByteArray &m) { return i == 1 ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    UploadData upload({});
    // With 90 seconds the lease cannot run out during the test, so the stop can only come from a
    // renewal that finds a claim gone.
    Workstation rig(upload.data.target(), "1003", peer.port(), 120'000, {.seconds = 90, .renewMs = 50});
    rig.panel->open(conversionEntries(5));
    QVERIFY(rig.connect());
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 2; }, 5000));
    // Takes over one of the three claims. Losing a single voucher has to stop the whole upload,
    // because the entries go out under one closing message.
    upload.data.run(QStringLiteral(R"(UPDATE "凭证上传占用" SET "占用标记" = 'other' WHERE "凭证ID" = 102)"));
    QVERIFY(QTest::qWaitFor([&] { return rig.text("Text2(1)") == VoucherUploadClaim::lostText(); }, 3000));
    // The reply that the second entry was waiting for. It comes after the stop and must not bring
    // out the third entry.
    peer.peer()->write(FakeInterfacePeer::gbk("已接收"));
    QTest::qWait(100);
    QCOMPARE(peer.messages.size(), 2);
    QCOMPARE(rig.marked(), 0);
    // The upload has released its own claims on 101 and 103 but has left the row that now belongs
    // to the other client.
    QCOMPARE(queryRows(upload.data.db(), QStringLiteral(R"(SELECT "凭证ID", "占用标记" FROM "凭证上传占用")"), 2),
             QStringList{"102|other"});
}

NORVANE_TEST_CLASS(VoucherUploadPanelTest)
#include "VoucherUploadPanelTest.moc"
