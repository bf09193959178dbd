/*
 * Carries an upload to its save result without blocking: a message goes out, control returns to
 * the event loop, and the reply decides whether the next message goes, the same one is repeated or
 * the upload ends. The handlers share phase_, which tells them whether arriving bytes or a broken
 * connection concern a running upload. Failures end in finish(), while a confirmed save has its
 * own path in onReply(), so that saved() comes before ended(). A broken connection is retried
 * after a pause, but the upload it ended does not resume. close() is final, since nothing sets
 * open_ back to true.
 */
#include "VoucherUploadClient.h"

#include "AppSettings.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>

namespace {

using VoucherInterfaceMessages::Reply;

const QString DroppedText = QStringLiteral("与接口程序的连接已断开,本次上传已停止!");

// The numbers of the old TCP client's states, which the status box shows.
int platformState(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState:
        return 0;
    case QAbstractSocket::BoundState:
        return 1;
    case QAbstractSocket::ListeningState:
        return 2;
    case QAbstractSocket::HostLookupState:
        return 4;
    case QAbstractSocket::ConnectingState:
        return 6;
    case QAbstractSocket::ConnectedState:
        return 7;
    case QAbstractSocket::ClosingState:
        return 8;
    }
    // Reached for a state value outside the cases above.
    return 9;
}

// The setting is in seconds and the result in milliseconds: "45" gives 45000, while "0", "-5",
// "abc" or a missing number gives fallbackMs, which is already in milliseconds.
int positiveSeconds(QSettings &store, const char *key, int fallbackMs)
{
    bool ok = false;
    const int seconds = AppSettings::text(store, QStringLiteral("VoucherUpload/") + QLatin1String(key)).toInt(&ok);
    return ok && seconds > 0 ? seconds * 1000 : fallbackMs;
}

} // namespace

// Starts from the defaults of the struct and passes them as fallbacks; the port is not read from
// the settings.
VoucherUploadClient::Options VoucherUploadClient::Options::read(QSettings &store)
{
    Options o;
    o.replyMs = positiveSeconds(store, "ReplyTimeout", o.replyMs);
    o.saveMs = positiveSeconds(store, "SaveTimeout", o.saveMs);
    return o;
}

VoucherUploadClient::Options VoucherUploadClient::Options::fromUserSettings()
{
    return read(*AppSettings::userStore());
}

VoucherUploadClient::VoucherUploadClient(QString host, Options options, QObject *parent)
    : QObject(parent), host_(std::move(host)), options_(options), socket_(new QTcpSocket(this)),
      replyTimer_(new QTimer(this)), reconnectTimer_(new QTimer(this))
{
    // Single-shot, because send() and scheduleReconnect() start the timers anew for each wait; a
    // repeating timer would end an upload or start an attempt a second time.
    replyTimer_->setSingleShot(true);
    reconnectTimer_->setSingleShot(true);
    connect(socket_, &QTcpSocket::connected, this, &VoucherUploadClient::onConnected);
    connect(socket_, &QTcpSocket::disconnected, this, &VoucherUploadClient::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &VoucherUploadClient::onError);
    connect(socket_, &QTcpSocket::readyRead, this, &VoucherUploadClient::onReadyRead);
    connect(reconnectTimer_, &QTimer::timeout, this, &VoucherUploadClient::startAttempt);
    connect(replyTimer_, &QTimer::timeout, this, [this] {
        finish(isAwaitingSave() ? QStringLiteral("接口程序没有按时回传凭证保存结果,本次上传已停止!")
                                : QStringLiteral("接口程序没有按时回复,本次上传已停止!"));
    });
}

QString VoucherUploadClient::hostFor(const QString &setting)
{
    if (setting != QStringLiteral("本地"))
        return setting;
    // The first match in the order the system lists its addresses wins, so on a machine with
    // several network adapters the result depends on that order.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString VoucherUploadClient::socketErrorText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        // The number the interface program's users know for "not running".
        return QStringLiteral("连接被拒绝(10061)");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("接口程序关闭了连接");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("找不到接口程序所在的主机,请检查接口IP地址");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("连接超时,接口程序所在的主机没有应答");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("网络不通,请检查网络连接");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("没有使用网络的权限");
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::TemporaryError:
        return QStringLiteral("本机网络资源暂时不足");
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return QStringLiteral("代理服务器连接失败,请检查代理设置");
    default:
        return QStringLiteral("网络通讯出错");
    }
}

int VoucherUploadClient::reconnectPauseMs(int attempt)
{
    return attempt == 0 ? 1000 : attempt == 1 ? 2000 : 5000;
}

// A press of the button replaces a pending automatic attempt: without stopping the timer, its
// timeout would later call startAttempt() again and abort the attempt begun here. A socket still
// closing is let through, and startAttempt() aborts it.
void VoucherUploadClient::connectToInterface()
{
    const auto state = socket_->state();
    if (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::ConnectingState
        || state == QAbstractSocket::HostLookupState)
        return;
    reconnectTimer_->stop();
    startAttempt();
}

bool VoucherUploadClient::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void VoucherUploadClient::startAttempt()
{
    if (!open_)
        return;
    // QTcpSocket does not begin a new connection while an old one is still being set up or closed,
    // so the socket is brought back to the unconnected state first.
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        closeSocket(Closing::Abort);
    }
    socket_->connectToHost(host_, options_.port);
    emit socketStatusChanged(stateNumber());
}

// Takes the pause from the number of attempts since the last success: 1000 ms, then 2000 ms, then
// 5000 ms from the third on. A timer already running is left alone, so two reports of one failure
// neither lengthen the wait nor count twice.
void VoucherUploadClient::scheduleReconnect()
{
    if (open_ && !reconnectTimer_->isActive())
        reconnectTimer_->start(reconnectPauseMs(reconnects_++));
}

void VoucherUploadClient::onConnected()
{
    // The next lost connection begins again with the shortest pause.
    reconnects_ = 0;
    emit socketStatusChanged(stateNumber() + QStringLiteral(" 连接成功"));
    emit connectionStatusChanged(QStringLiteral("凭证接口连接成功!"));
}

void VoucherUploadClient::onDisconnected()
{
    // Aborting a connected socket emits disconnected() from inside closeSocket(); ownClose_ keeps
    // that from ending the upload and reporting the failure a second time.
    if (ownClose_ || !open_)
        return;
    emit socketStatusChanged(stateNumber() + QStringLiteral(" 连接失败"));
    emit connectionStatusChanged(QStringLiteral("凭证接口程序已关闭!"));
    if (isUploading())
        finish(DroppedText);
    scheduleReconnect();
}

void VoucherUploadClient::onError(QAbstractSocket::SocketError error)
{
    // The peer's close is told by disconnected().
    if (error == QAbstractSocket::RemoteHostClosedError || !open_)
        return;
    emit socketStatusChanged(socketErrorText(error));
    emit connectionStatusChanged(error == QAbstractSocket::ConnectionRefusedError ? QStringLiteral("凭证接口程序未运行!")
                                                                                 : QStringLiteral("凭证接口程序已关闭!"));
    // The socket is aborted before the upload is finished, so the listeners of ended() find it
    // unconnected and the next attempt starts from a clean state.
    closeSocket(Closing::Abort);
    if (isUploading())
        finish(DroppedText);
    scheduleReconnect();
}

void VoucherUploadClient::onReadyRead()
{
    const QByteArray arrived = socket_->readAll();
    if (!isUploading()) {
        replies_.clear(); // no message of an upload is outstanding
        return;
    }
    // Bytes that make no whole reply yet leave replyTimer_ running, so a reply arriving in pieces
    // must still be complete within the time given to its message.
    const InterfaceReplies::Read read = replies_.take(arrived);
    switch (read.kind) {
    case InterfaceReplies::Read::Kind::Waiting:
        return;
    case InterfaceReplies::Read::Kind::Garbled:
        finish(QStringLiteral("接口程序的回复无法识别,本次上传已停止!"));
        return;
    case InterfaceReplies::Read::Kind::Reply:
        // A second reply in the same arrival answers no message: one of the two is
        // out of turn, and neither can be trusted.
        if (read.more)
            finish(QStringLiteral("接口程序的回复不合次序,本次上传已停止!"));
        else
            onReply(read.reply);
        return;
    }
}

// Turns a reply into the next step. Received advances to the next entry while sending, but after
// the closing message it is no save result, so that message is repeated within the same limit. A
// refusal repeats the last message in either phase; the two failure replies end the upload in
// either phase.
void VoucherUploadClient::onReply(Reply reply)
{
    replyTimer_->stop();
    switch (reply) {
    case Reply::Received:
        if (isAwaitingSave()) {
            repeat();
        } else {
            ++position_;
            sendCurrent();
        }
        return;
    case Reply::ReceiveFailed:
        repeat();
        return;
    case Reply::AmountsDisagree:
        finish(QStringLiteral("本次上传凭证金额不一致,请重新上传!"));
        return;
    case Reply::SaveFailed:
        finish(QStringLiteral("上传凭证数据保存失败,请检查接口程序!"));
        return;
    case Reply::Saved:
        if (!isAwaitingSave()) {
            finish(QStringLiteral("接口程序的回复不合次序,本次上传已停止!"));
            return;
        }
        // Over before the vouchers are marked: nothing that arrives later answers it.
        phase_ = Phase::Over;
        emit resultChanged(QStringLiteral("上传凭证数据已保存"));
        // The order matters to the listeners: the panel marks the vouchers inside saved() and
        // needs its claim for that, and its handler of ended() destroys the claim. The wait
        // display is taken down in between, so it lasts through the marking.
        emit saved();
        emit awaitingSaveChanged(false);
        emit ended();
        return;
    }
}

// Clears what is left of earlier replies and sets the phase before sending, because sendCurrent()
// may finish the upload at once when the connection is gone. An empty list goes straight to the
// closing message.
void VoucherUploadClient::start(const QList<VoucherInterfaceLine> &lines)
{
    lines_ = lines;
    position_ = 1;
    replies_.clear();
    phase_ = Phase::Sending;
    sendCurrent();
}

void VoucherUploadClient::stopSending(const QString &result)
{
    if (phase_ == Phase::Sending)
        finish(result);
}

void VoucherUploadClient::sendCurrent()
{
    // Refusals are counted per message, so trouble with one entry does not use up the repeats of
    // the next.
    repeats_ = 0;
    const int total = int(lines_.size());
    // With 3 entries, positions 1 to 3 send lines_.at(0) to lines_.at(2), and position 4 sends the
    // closing message.
    if (position_ > total) {
        emit resultChanged(QStringLiteral("凭证上传结束!"));
        // The phase and its signal come before the send: should the connection be gone, finish()
        // then sees the awaiting phase and sends the matching awaitingSaveChanged(false).
        phase_ = Phase::AwaitingSave;
        emit awaitingSaveChanged(true);
        // The totals stay zero, as the interface program in service receives them.
        send(*VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::closing(Money(), Money())), options_.saveMs);
        return;
    }
    emit progressChanged(QStringLiteral("第 %1 条 / 共 %2 条数据").arg(position_).arg(total));
    // The result of encoded() is dereferenced unchecked, which relies on start() being given
    // entries that passed firstRefusal.
    send(*VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::data(lines_.at(position_ - 1))),
         options_.replyMs);
}

void VoucherUploadClient::send(const QByteArray &message, int timeoutMs)
{
    if (!isConnected()) {
        finish(DroppedText);
        return;
    }
    // Kept for repeat(), which passes lastSent_ back in; the assignment is then to itself and
    // changes nothing.
    lastSent_ = message;
    lastTimeoutMs_ = timeoutMs;
    socket_->write(message);
    // Out at once rather than on the next turn of the event loop: the peer answers
    // every message before the next one leaves.
    socket_->flush();
    replyTimer_->start(timeoutMs);
}

void VoucherUploadClient::repeat()
{
    // With a limit of 5 a message goes out at most 6 times: once from sendCurrent() and five times
    // from here. The sixth refusal finds repeats_ at 5 and ends the upload.
    if (repeats_ == RepeatLimit) {
        finish(QStringLiteral("接口程序多次接收失败,本次上传已停止!"));
        return;
    }
    ++repeats_;
    send(lastSent_, lastTimeoutMs_);
}

// Ends the upload but leaves the connection open; replies that still come are discarded by
// onReadyRead().
void VoucherUploadClient::finish(const QString &result)
{
    // Read before phase_ changes, since afterwards isAwaitingSave() is false and the wait display
    // would stay on.
    const bool awaiting = isAwaitingSave();
    replyTimer_->stop();
    phase_ = Phase::Over;
    emit resultChanged(result);
    if (awaiting)
        emit awaitingSaveChanged(false);
    emit ended();
}

void VoucherUploadClient::close()
{
    reconnectTimer_->stop();
    replyTimer_->stop();
    if (isConnected()) {
        socket_->write(*VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::farewell()));
        socket_->flush();
        // A save result may have arrived without its event being handled yet. It is taken while
        // phase_ still shows a running upload; after the lines below it would be discarded and the
        // saved vouchers left unmarked.
        if (socket_->bytesAvailable() > 0)
            onReadyRead();
    }
    open_ = false;
    // Set directly rather than through finish(), so closing emits no ended() of its own; the
    // caller has to let go of what it holds for the upload.
    phase_ = Phase::Over;
    closeSocket(Closing::Graceful);
}

void VoucherUploadClient::closeSocket(Closing how)
{
    ownClose_ = true;
    if (how == Closing::Abort)
        socket_->abort();
    else
        socket_->disconnectFromHost();
    ownClose_ = false;
}

QString VoucherUploadClient::stateNumber() const
{
    return QString::number(platformState(socket_->state()));
}
