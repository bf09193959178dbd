/*
 * Drives VoucherUploadClient over local sockets against a scripted peer and checks the bytes sent,
 * the status texts and the count of saves. Rig owns one client and turns its signals into plain
 * fields, so a test connects, starts an upload, runs the event loop until a condition holds and
 * then reads the fields. The peer keeps the messages it receives and passes them, with an index
 * from zero, to the test's answer function; an empty answer leaves the client waiting. An
 * undisturbed upload of n entries is n data messages at indexes 0 to n-1 and the closing message
 * at index n, and tests choose the moment of a fault by that index.
 */
#include "FakeInterfacePeer.h"
#include "TestRegistry.h"
#include "UploadEntries.h"
#include "VoucherUploadClient.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Options = VoucherUploadClient::Options;

// A client of the fake peer with everything it reported.
struct Rig {
    // The port is read here, so the peer has to be built before the Rig.
    explicit Rig(FakeInterfacePeer &peer, Options options = {}) : Rig(QStringLiteral("127.0.0.1"), peer.port(), options) {}
    Rig(const QString &host, quint16 port, Options options = {})
    {
        // Replaces whatever port the options carried; callers set just the timeouts in them.
        options.port = port;
        client = std::make_unique<VoucherUploadClient>(host, options);
        // The handlers hold this Rig's address, so a Rig must stay where it was built. Socket
        // texts are kept as a list because some tests look for a text that later ones have already
        // followed; the other texts keep their last value.
        QObject::connect(client.get(), &VoucherUploadClient::socketStatusChanged, [this](const QString &t) { socket << t; });
        QObject::connect(client.get(), &VoucherUploadClient::connectionStatusChanged, [this](const QString &t) { connection = t; });
        QObject::connect(client.get(), &VoucherUploadClient::progressChanged, [this](const QString &t) { progress = t; });
        QObject::connect(client.get(), &VoucherUploadClient::resultChanged, [this](const QString &t) { result = t; });
        // Counters rather than flags, so that a signal emitted twice for one upload shows up as 2.
        QObject::connect(client.get(), &VoucherUploadClient::saved, [this] { ++saved; });
        QObject::connect(client.get(), &VoucherUploadClient::ended, [this] { ++ended; });
        QObject::connect(client.get(), &VoucherUploadClient::awaitingSaveChanged, [this](bool a) { awaiting = a; });
    }
    bool connect()
    {
        client->connectToInterface();
        // The wait runs the event loop, without which neither the client's socket nor the peer in
        // the same thread would make progress. After five seconds without a connection it gives
        // false.
        return QTest::qWaitFor([this] { return client->isConnected(); }, 5000);
    }
    // True means that the upload ended, not that it was saved: tests of failing uploads use it
    // too. The count of ends is not reset between uploads, so a second call on the same Rig would
    // return at once.
    bool upload(int entries)
    {
        if (!connect())
            return false;
        client->start(uploadEntries(entries));
        return QTest::qWaitFor([this] { return ended > 0; }, 5000);
    }

    std::unique_ptr<VoucherUploadClient> client;
    QStringList socket;
    QString connection, progress, result;
    int saved = 0, ended = 0;
    bool awaiting = false;
};

// The expected bytes of entry n, counted from 1. It takes the last of n generated entries, which
// equals entry n of a longer upload because uploadEntries yields the same leading entries for any
// length the tests use: dataOf(5) is compared with the fifth entry of an upload of eight.
QByteArray dataOf(int n)
{
    return *VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::data(uploadEntries(n).last()));
}

// Ten bytes in all. The literal is split after each hex escape because the escape would otherwise
// swallow the digit 0 that follows it. Those zeros are characters, not terminating null bytes, so
// the whole text gets into the array.
const QByteArray Closing("CHKJD\x16" "0\x15" "0\x15");

// A port nothing listens on.
quint16 closedPort()
{
    QTcpServer s;
    // Port 0 lets the system pick a free one. The server closes when it goes out of scope at the
    // return, and from then on the number refuses connections unless another program binds it.
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class VoucherUploadClientTest : public QObject {
    Q_OBJECT
private slots:
    void cleanUploadSendsEveryEntryThenTheClosing();
    void singleEntryUpload();
    void receiveFailedRepeatsTheSameBytes();
    void receivedAnsweringTheClosingSendsItAgain();
    void repetitionsStopAtTheLimit();
    void repliesEndTheUpload_data();
    void repliesEndTheUpload();
    void splitReplyIsReadWhole();
    void refusedConnectionReportsAndPausesBeforeTryingAgain();
    void unknownHostIsReportedInWords();
    void socketErrorsAreSaidInWords_data();
    void socketErrorsAreSaidInWords();
    void reconnectionPausesGrowToFiveSeconds();
    void droppedConnectionStopsTheUpload();
    void stalledPeerTimesOut_data();
    void stalledPeerTimesOut();
    void nothingIsSentToAClosedSocket();
    void connectWhileConnectedDoesNothing();
    void closeSaysByeOnlyWhenConnected();
    void stopSendingEndsOnlyBeforeTheClosing();
    void localHostIsThisMachinesAddress();
    void timeoutsComeFromTheSettings_data();
    void timeoutsComeFromTheSettings();
};

void VoucherUploadClientTest::cleanUploadSendsEveryEntryThenTheClosing()
{
    FakeInterfacePeer peer;
    Rig rig(peer);
    QVERIFY(rig.connect());
    QCOMPARE(rig.socket.last(), QStringLiteral("7 连接成功"));
    QCOMPARE(rig.connection, QStringLiteral("凭证接口连接成功!"));
    // Started by hand instead of through Rig::upload, so that the texts of the connection can be
    // checked before the upload begins.
    rig.client->start(uploadEntries(12));
    QVERIFY(QTest::qWaitFor([&] { return rig.ended > 0; }, 5000));
    // Twelve entries and the closing message: entry n sits at index n-1 and the closing at index
    // 12.
    QCOMPARE(peer.messages.size(), 13);
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(peer.messages.at(n - 1), dataOf(n));
    QCOMPARE(peer.messages.last(), Closing);
    QCOMPARE(rig.progress, QStringLiteral("第 12 条 / 共 12 条数据"));
    QCOMPARE(rig.result, QStringLiteral("上传凭证数据已保存"));
    QCOMPARE(rig.saved, 1);
    // Waiting begins when the closing message goes out, as singleEntryUpload shows, and has to end
    // with the save result.
    QVERIFY(!rig.awaiting);
}

void VoucherUploadClientTest::singleEntryUpload()
{
    FakeInterfacePeer peer;
    QString progressAtClosing;
    Rig rig(peer);
    // Set after the Rig is built because the answer function reads it. Copying the progress text
    // at this moment shows what the user sees when the closing message reaches the peer.
    peer.answerWith([&](int i, const QByteArray &m) {
        if (m.startsWith("CHKJD")) {
            progressAtClosing = rig.progress;
            return QByteArray(); // the save result does not come yet
        }
        return FakeInterfacePeer::acceptAll(i, m);
    });
    QVERIFY(rig.connect());
    rig.client->start(uploadEntries(1));
    // Waits for two messages instead of the end of the upload, which does not come while the save
    // result is outstanding.
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 2; }, 5000));
    QCOMPARE(peer.messages, (QList<QByteArray>{dataOf(1), Closing}));
    QCOMPARE(progressAtClosing, QStringLiteral("第 1 条 / 共 1 条数据"));
    QCOMPARE(rig.result, QStringLiteral("凭证上传结束!"));
    QVERIFY(rig.awaiting);
    QVERIFY(rig.client->isAwaitingSave());
}

void VoucherUploadClientTest::receiveFailedRepeatsTheSameBytes()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int i, const QByteArray &m) {
        // Index 4 is the first sending of entry 5. Its repetition arrives as index 5 and is
        // accepted, so everything after it moves up by one: 8 entries, 1 repetition and the
        // closing make 10 messages.
        return i == 4 ? FakeInterfacePeer::gbk("接收失败") : FakeInterfacePeer::acceptAll(i, m);
    });
    Rig rig(peer);
    QVERIFY(rig.upload(8));
    QCOMPARE(peer.messages.size(), 10);
    QCOMPARE(peer.messages.at(4), dataOf(5));
    QCOMPARE(peer.messages.at(5), dataOf(5));
    QCOMPARE(peer.messages.at(6), dataOf(6));
    QCOMPARE(rig.saved, 1);
}

void VoucherUploadClientTest::receivedAnsweringTheClosingSendsItAgain()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int i, const QByteArray &m) {
        // With two entries, index 2 is the closing message. The reply given to it belongs to an
        // entry, and the client has to send the closing again, as index 3, rather than take it for
        // a save.
        return i == 2 ? FakeInterfacePeer::gbk("已接收") : FakeInterfacePeer::acceptAll(i, m);
    });
    Rig rig(peer);
    QVERIFY(rig.upload(2));
    QCOMPARE(peer.messages, (QList<QByteArray>{dataOf(1), dataOf(2), Closing, Closing}));
    QCOMPARE(rig.saved, 1);
}

void VoucherUploadClientTest::repetitionsStopAtTheLimit()
{
    FakeInterfacePeer peer;
    peer.answerWith([](int i, const QByteArray &m) {
        // Entry 1 at index 0 is accepted; from index 1 on nothing is, so the client stays at entry
        // 2.
        return i >= 1 ? FakeInterfacePeer::gbk("接收失败") : FakeInterfacePeer::acceptAll(i, m);
    });
    Rig rig(peer);
    QVERIFY(rig.upload(3));
    // DATA 2 once and five times again, then no more.
    QTest::qWait(100);
    // One sending of entry 1 and six of entry 2, at indexes 1 to 6. The wait before this gives an
    // eighth message the time to show itself.
    QCOMPARE(peer.messages.size(), 7);
    for (int i = 1; i < 7; ++i)
        QCOMPARE(peer.messages.at(i), dataOf(2));
    QCOMPARE(rig.result, QStringLiteral("接口程序多次接收失败,本次上传已停止!"));
    QCOMPARE(rig.saved, 0);
}

void VoucherUploadClientTest::repliesEndTheUpload_data()
{
    QTest::addColumn<QByteArray>("reply");
    // The index of the message that gets the reply. The upload has three entries, so 0 to 2 are
    // entries and 3 is the closing.
    QTest::addColumn<int>("afterMessage");
    QTest::addColumn<QString>("result");
    // The final replies.
    const QString disagree = QStringLiteral("本次上传凭证金额不一致,请重新上传!");
    const QString failed = QStringLiteral("上传凭证数据保存失败,请检查接口程序!");
    QTest::newRow("amounts disagree at the closing") << FakeInterfacePeer::gbk("金额不一致") << 3 << disagree;
    QTest::newRow("save failed") << FakeInterfacePeer::gbk("保存失败") << 3 << failed;
    QTest::newRow("amounts disagree at an entry") << FakeInterfacePeer::gbk("金额不一致") << 1 << disagree;
    // Replies out of turn or unknown.
    const QString outOfTurn = QStringLiteral("接口程序的回复不合次序,本次上传已停止!");
    QTest::newRow("saved answering an entry") << FakeInterfacePeer::gbk("已保存") << 1 << outOfTurn;
    // Two good replies joined together are refused as a whole. Taking the first and keeping the
    // second would let it answer an entry that had not been sent yet.
    QTest::newRow("two replies at once") << FakeInterfacePeer::gbk("已接收已接收") << 0 << outOfTurn;
    // A save result with anything behind it does not count as saved, even at the closing, where a
    // single one would.
    QTest::newRow("saved and more at the closing") << FakeInterfacePeer::gbk("已保存已保存") << 3 << outOfTurn;
    QTest::newRow("garbled") << FakeInterfacePeer::gbk("OK") << 1
                             << QStringLiteral("接口程序的回复无法识别,本次上传已停止!");
}

// The upload ends at the reply, saving nothing and no longer waiting for a save result.
void VoucherUploadClientTest::repliesEndTheUpload()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, afterMessage);
    QFETCH(QString, result);
    FakeInterfacePeer peer;
    peer.answerWith([&](int i, const QByteArray &m) { return i == afterMessage ? reply : FakeInterfacePeer::acceptAll(i, m); });
    Rig rig(peer);
    QVERIFY(rig.upload(3));
    // Leaves time for a further message, which would break the count below: a reply to index 3
    // allows 4 messages, a reply to index 0 just 1.
    QTest::qWait(50);
    QCOMPARE(peer.messages.size(), afterMessage + 1);
    QCOMPARE(rig.result, result);
    QCOMPARE(rig.saved, 0);
    QVERIFY(!rig.awaiting);
}

void VoucherUploadClientTest::splitReplyIsReadWhole()
{
    FakeInterfacePeer peer;
    const QByteArray received = FakeInterfacePeer::gbk("已接收");
    peer.answerWith([&](int i, const QByteArray &m) {
        if (i != 0)
            return FakeInterfacePeer::acceptAll(i, m);
        // The reply is three characters of two bytes each in GBK, so three bytes end in the middle
        // of the second character and neither part can be read alone.
        peer.peer()->write(received.left(3));
        // Flushing now and writing the rest 100 ms later keeps the two parts from reaching the
        // client as one read.
        peer.peer()->flush();
        QTimer::singleShot(100, &peer, [&] { peer.peer()->write(received.mid(3)); });
        // The reply is written by hand above, so the peer must not add one.
        return QByteArray();
    });
    Rig rig(peer);
    QVERIFY(rig.upload(2));
    // Two entries and the closing, with no repetition: the first half was not mistaken for an
    // unknown or failed reply.
    QCOMPARE(peer.messages.size(), 3);
    QCOMPARE(rig.saved, 1);
}

void VoucherUploadClientTest::refusedConnectionReportsAndPausesBeforeTryingAgain()
{
    Rig rig(QStringLiteral("127.0.0.1"), closedPort());
    rig.client->connectToInterface();
    QVERIFY(QTest::qWaitFor([&] { return !rig.connection.isEmpty(); }, 5000));
    QCOMPARE(rig.connection, QStringLiteral("凭证接口程序未运行!"));
    QCOMPARE(rig.socket.last(), VoucherUploadClient::socketErrorText(QAbstractSocket::ConnectionRefusedError));
    const qsizetype afterFirst = rig.socket.size();
    // The first pause is 1000 ms, so 700 ms falls inside it and no new text may appear.
    QTest::qWait(700);
    QCOMPARE(rig.socket.size(), afterFirst); // no busy loop: still waiting
    // Asks for at least two more texts, so that a lone notice of a new attempt is not enough; the
    // check after it wants the last one to be the refusal again.
    QVERIFY(QTest::qWaitFor([&] { return rig.socket.size() > afterFirst + 1; }, 1500));
    QVERIFY(rig.socket.last().endsWith(QStringLiteral("(10061)")));
    rig.client->close();
    const qsizetype afterClose = rig.socket.size();
    // Longer than the second pause of 2000 ms, so an attempt still scheduled after close would be
    // noticed.
    QTest::qWait(2500);
    QCOMPARE(rig.socket.size(), afterClose); // closing stops the attempts
}

// A host name that cannot resolve: the reason in words, with no socket number.
void VoucherUploadClientTest::unknownHostIsReportedInWords()
{
    // The top-level domain invalid is reserved and does not resolve. The port plays no part, since
    // the lookup fails before a connection is tried.
    Rig rig(QStringLiteral("no-such-host.invalid"), closedPort());
    rig.client->connectToInterface();
    QVERIFY(QTest::qWaitFor([&] { return !rig.connection.isEmpty(); }, 10000));
    // The connection text for a refused port says that the program is not running; other errors,
    // such as this one, get the text for a closed one.
    QCOMPARE(rig.connection, QStringLiteral("凭证接口程序已关闭!"));
    QCOMPARE(rig.socket.last(), VoucherUploadClient::socketErrorText(QAbstractSocket::HostNotFoundError));
    rig.client->close();
}

void VoucherUploadClientTest::socketErrorsAreSaidInWords_data()
{
    QTest::addColumn<QAbstractSocket::SocketError>("error");
    // A fragment that the text has to contain, so the wording around it can change without
    // touching the table.
    QTest::addColumn<QString>("word");
    QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError << QStringLiteral("拒绝");
    QTest::newRow("remote closed") << QAbstractSocket::RemoteHostClosedError << QStringLiteral("关闭");
    QTest::newRow("host not found") << QAbstractSocket::HostNotFoundError << QStringLiteral("找不到");
    QTest::newRow("timed out") << QAbstractSocket::SocketTimeoutError << QStringLiteral("超时");
    QTest::newRow("network unreachable") << QAbstractSocket::NetworkError << QStringLiteral("网络不通");
    QTest::newRow("no access") << QAbstractSocket::SocketAccessError << QStringLiteral("权限");
    QTest::newRow("no resources") << QAbstractSocket::SocketResourceError << QStringLiteral("资源");
    QTest::newRow("proxy") << QAbstractSocket::ProxyConnectionRefusedError << QStringLiteral("代理");
    QTest::newRow("unknown") << QAbstractSocket::UnknownSocketError << QStringLiteral("出错");
}

// The reason in words, never a bare socket number; a refused connection alone keeps
// the number its users know.
void VoucherUploadClientTest::socketErrorsAreSaidInWords()
{
    QFETCH(QAbstractSocket::SocketError, error);
    QFETCH(QString, word);
    const QString text = VoucherUploadClient::socketErrorText(error);
    QVERIFY2(text.contains(word), qPrintable(text));
    QString words = text;
    if (error == QAbstractSocket::ConnectionRefusedError) {
        QVERIFY2(text.endsWith(QStringLiteral("(10061)")), qPrintable(text));
        // Removes the seven characters of (10061), which are five digits and two brackets, so the
        // check below can forbid digits and brackets for all rows alike.
        words.chop(7);
    }
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[0-9()]"))), qPrintable(text));
}

// The pauses are 1, 2 and then 5 seconds; the argument 9 shows that the last value holds for
// higher ones instead of growing or running past the end.
void VoucherUploadClientTest::reconnectionPausesGrowToFiveSeconds()
{
    const QList<int> pauses{VoucherUploadClient::reconnectPauseMs(0), VoucherUploadClient::reconnectPauseMs(1),
                            VoucherUploadClient::reconnectPauseMs(2), VoucherUploadClient::reconnectPauseMs(9)};
    QCOMPARE(pauses, (QList<int>{1000, 2000, 5000, 5000}));
}

void VoucherUploadClientTest::droppedConnectionStopsTheUpload()
{
    FakeInterfacePeer peer;
    peer.answerWith([&](int i, const QByteArray &m) {
        // Index 1 is the second of four entries: the peer hangs up instead of replying to it.
        if (i == 1) {
            peer.peer()->disconnectFromHost();
            return QByteArray();
        }
        return FakeInterfacePeer::acceptAll(i, m);
    });
    Rig rig(peer);
    QVERIFY(rig.upload(4));
    // Checked straight after the end, while the client is still in its pause; a new connection
    // would replace this text.
    QCOMPARE(rig.connection, QStringLiteral("凭证接口程序已关闭!"));
    QVERIFY(rig.socket.contains(QStringLiteral("0 连接失败")));
    QCOMPARE(rig.result, QStringLiteral("与接口程序的连接已断开,本次上传已停止!"));
    QCOMPARE(rig.saved, 0);
    // The client connects again after its pause, but the upload does not resume.
    QVERIFY(QTest::qWaitFor([&] { return rig.client->isConnected(); }, 3000));
    QTest::qWait(100);
    // Entries 1 and 2 of the first connection. The second connection has brought no message.
    QCOMPARE(peer.messages.size(), 2);
    QCOMPARE(peer.connections, 2);
}

void VoucherUploadClientTest::stalledPeerTimesOut_data()
{
    // The first index left without a reply. With two entries, 1 is the second entry and 2 is the
    // closing, which run under different timeouts.
    QTest::addColumn<int>("silentFrom");
    QTest::addColumn<QString>("result");
    QTest::newRow("no reply to an entry") << 1 << QStringLiteral("接口程序没有按时回复,本次上传已停止!");
    QTest::newRow("no save result") << 2 << QStringLiteral("接口程序没有按时回传凭证保存结果,本次上传已停止!");
}

void VoucherUploadClientTest::stalledPeerTimesOut()
{
    QFETCH(int, silentFrom);
    QFETCH(QString, result);
    FakeInterfacePeer peer;
    peer.answerWith([&](int i, const QByteArray &m) { return i >= silentFrom ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    Options o;
    // The two limits differ so that the elapsed time tells which one applied: a closing message
    // cut off by the reply limit would end after 300 ms and miss the 600 ms asked for below.
    o.replyMs = 300;
    o.saveMs = 600;
    Rig rig(peer, o);
    QVERIFY(rig.connect());
    QElapsedTimer timer;
    timer.start();
    rig.client->start(uploadEntries(2));
    QVERIFY(QTest::qWaitFor([&] { return rig.ended > 0; }, 5000));
    QVERIFY(timer.elapsed() >= (silentFrom == 2 ? 600 : 300));
    QCOMPARE(rig.result, result);
    QCOMPARE(rig.saved, 0);
    QVERIFY(!rig.awaiting);
    // A late reply changes nothing.
    peer.peer()->write(FakeInterfacePeer::gbk("已保存"));
    // Lets the late save result reach the client, which has ended this upload and must neither
    // count it nor change the text.
    QTest::qWait(100);
    QCOMPARE(rig.saved, 0);
    QCOMPARE(rig.result, result);
}

void VoucherUploadClientTest::nothingIsSentToAClosedSocket()
{
    FakeInterfacePeer peer;
    Rig rig(peer);
    QVERIFY(rig.connect());
    peer.peer()->disconnectFromHost();
    // Without this the client's own reconnection could succeed and make it connected again before
    // start is called.
    peer.stopListening();
    QVERIFY(QTest::qWaitFor([&] { return !rig.client->isConnected(); }, 3000));
    rig.client->start(uploadEntries(3));
    // Read without waiting: start itself has to report the lost connection.
    QCOMPARE(rig.result, QStringLiteral("与接口程序的连接已断开,本次上传已停止!"));
    QTest::qWait(100);
    QVERIFY(peer.messages.isEmpty());
}

void VoucherUploadClientTest::connectWhileConnectedDoesNothing()
{
    FakeInterfacePeer peer;
    Rig rig(peer);
    rig.client->connectToInterface();
    // Neither this call nor the one made once connected may open a second socket; the peer counts
    // its connections to prove it.
    rig.client->connectToInterface(); // while the attempt runs
    QVERIFY(QTest::qWaitFor([&] { return rig.client->isConnected(); }, 3000));
    rig.client->connectToInterface();
    QTest::qWait(100);
    QCOMPARE(peer.connections, 1);
    QVERIFY(rig.client->isConnected());
}

void VoucherUploadClientTest::closeSaysByeOnlyWhenConnected()
{
    FakeInterfacePeer peer;
    {
        Rig rig(peer);
        QVERIFY(rig.connect());
        rig.client->close();
        QVERIFY(QTest::qWaitFor([&] { return !peer.messages.isEmpty(); }, 3000));
    }
    // One message in all: a client that is closed without uploading says nothing but this.
    QCOMPARE(peer.messages, QList<QByteArray>{QByteArray("Bye\x16")});
    Rig refused(QStringLiteral("127.0.0.1"), closedPort());
    refused.client->close(); // never connected: nothing to say, nothing fails
    QVERIFY(!refused.client->isConnected());
}

void VoucherUploadClientTest::localHostIsThisMachinesAddress()
{
    const QString local = VoucherUploadClient::hostFor(QStringLiteral("本地"));
    // An address that does not parse is null, which is what the setting's word would give if it
    // came back untranslated.
    QVERIFY(!QHostAddress(local).isNull());
    QCOMPARE(QHostAddress(local).protocol(), QAbstractSocket::IPv4Protocol);
    bool otherThanLoopback = false;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        otherThanLoopback = otherThanLoopback || (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback());
    // Loopback is accepted only on a machine that has no other IPv4 address.
    QCOMPARE(QHostAddress(local).isLoopback(), !otherThanLoopback);
    // The word is matched exactly. With a leading space it passes through unchanged, like any
    // other host.
    QCOMPARE(VoucherUploadClient::hostFor(QStringLiteral(" 本地")), QStringLiteral(" 本地"));
    QCOMPARE(VoucherUploadClient::hostFor(QStringLiteral("10.1.2.3")), QStringLiteral("10.1.2.3"));

    // And the client reaches a peer listening on every address through it.
    FakeInterfacePeer peer(QHostAddress::AnyIPv4);
    // Built from the translated host, because the constructor that takes a peer would connect to
    // 127.0.0.1.
    Rig rig(local, peer.port());
    QVERIFY(rig.connect());
}

void VoucherUploadClientTest::timeoutsComeFromTheSettings_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("replyMs");
    QTest::addColumn<int>("saveMs");
    // A null string stands for a setting that is not written at all. The settings are in seconds
    // and the options in milliseconds, so 5 becomes 5000; absent, non-numeric, zero and negative
    // values fall back to 30000 and 120000.
    QTest::newRow("unset") << QString() << QString() << 30000 << 120000;
    QTest::newRow("set") << "5" << "600" << 5000 << 600000;
    QTest::newRow("not a number") << "abc" << "-3" << 30000 << 120000;
    // The two settings are judged separately: the zero falls back while the 10 beside it is used.
    QTest::newRow("zero") << "0" << "10" << 30000 << 10000;
}

void VoucherUploadClientTest::timeoutsComeFromTheSettings()
{
    QFETCH(QString, reply);
    QFETCH(QString, save);
    QFETCH(int, replyMs);
    QFETCH(int, saveMs);
    QTemporaryDir dir;
    // Declared after the directory, so the settings are written and closed before the directory is
    // removed.
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    if (!reply.isNull())
        store.setValue(QStringLiteral("VoucherUpload/ReplyTimeout"), reply);
    if (!save.isNull())
        store.setValue(QStringLiteral("VoucherUpload/SaveTimeout"), save);
    const Options o = Options::read(store);
    QCOMPARE(o.replyMs, replyMs);
    QCOMPARE(o.saveMs, saveMs);
    // No port is stored in any row, so this is the default.
    QCOMPARE(o.port, quint16(5533));
}

// Stopped while an entry waits for its reply, the upload sends nothing more; once the
// closing message is out, the save result still decides.
void VoucherUploadClientTest::stopSendingEndsOnlyBeforeTheClosing()
{
    FakeInterfacePeer peer;
    // The index runs on across both uploads: 0 and 1 are the first two entries of the first, 2 is
    // the single entry of the second and 3 its closing. Those at 1 and 3 stay unanswered.
    peer.answerWith([](int i, const QByteArray &m) { return i == 1 || i == 3 ? QByteArray() : FakeInterfacePeer::acceptAll(i, m); });
    Rig rig(peer);
    QVERIFY(rig.connect());
    rig.client->start(uploadEntries(3));
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 2; }, 5000));
    rig.client->stopSending(QStringLiteral("停止"));
    QCOMPARE(rig.result, QStringLiteral("停止"));
    QCOMPARE(rig.ended, 1);
    peer.peer()->write(FakeInterfacePeer::gbk("已接收"));
    // The reply to the stopped upload must not bring out entry 3. It also has to be read before
    // the next upload starts, or it could pass for the reply to that upload's first entry.
    QTest::qWait(100);
    QCOMPARE(peer.messages.size(), 2);

    rig.client->start(uploadEntries(1)); // the closing message is the fourth, unanswered
    QVERIFY(QTest::qWaitFor([&] { return peer.messages.size() == 4; }, 5000));
    rig.client->stopSending(QStringLiteral("停止"));
    // The closing message is out, so this stop must leave the client waiting for the save result.
    QVERIFY(rig.client->isAwaitingSave());
    peer.peer()->write(FakeInterfacePeer::gbk("已保存"));
    QVERIFY(QTest::qWaitFor([&] { return rig.saved == 1; }, 5000));
}

// The moc include after this is needed because a class with Q_OBJECT is defined in a source file.
NORVANE_TEST_CLASS(VoucherUploadClientTest)
#include "VoucherUploadClientTest.moc"
