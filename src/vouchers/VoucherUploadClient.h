#pragma once

#include "InterfaceReplies.h"
#include "VoucherInterfaceLine.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QString>

class QSettings;
class QTcpSocket;
class QTimer;

// The TCP client of the interface program of the external accounting program, on the
// UI thread and driven by the socket's events. It connects, then sends the entries
// stop-and-wait: one DATA message per entry, each after the reply to the one before,
// then the closing message, and reports the interface program's save result.
//
// What it guards against: a reply out of turn, two replies at once or bytes that are
// no reply stop the upload; so do a dropped connection (nothing is ever sent to a
// closed socket), a reply that does not come in time and a message refused more than
// RepeatLimit times. A lost connection is tried again after a pause (1 s, 2 s, then
// every 5 s) until close().
class VoucherUploadClient : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 InterfacePort = 5533;
    static constexpr int RepeatLimit = 5;

    struct Options {
        quint16 port = InterfacePort;
        int replyMs = 30'000; // for the reply to a DATA message
        int saveMs = 120'000; // for the save result after the closing message

        // Section "VoucherUpload": ReplyTimeout and SaveTimeout in seconds; a value
        // that is no positive number keeps the default.
        static Options read(QSettings &store);
        static Options fromUserSettings();
    };

    VoucherUploadClient(QString host, Options options, QObject *parent = nullptr);

    // The host a setting names: "本地" (exactly) is this machine's first IPv4 address
    // that is not the loopback, else 127.0.0.1; anything else is passed on as it is.
    static QString hostFor(const QString &setting);
    // What the communication status says for a socket error, in words; a refused
    // connection keeps its socket error number.
    static QString socketErrorText(QAbstractSocket::SocketError error);
    // The pause before the n-th automatic reconnection (from 0).
    static int reconnectPauseMs(int attempt);

    // 连接: starts a connection attempt; nothing while connected or connecting.
    void connectToInterface();
    bool isConnected() const;

    // 开始上传 over the entries, which must all be sendable (firstRefusal): sends the
    // first message.
    void start(const QList<VoucherInterfaceLine> &lines);
    bool isAwaitingSave() const { return phase_ == Phase::AwaitingSave; }
    // Stops an upload that is still sending its entries, with the result; nothing once
    // the closing message is out, since the interface program may then save them.
    void stopSending(const QString &result);

    // 关闭: the farewell message when connected, a reply already arrived is still
    // taken, then the connection is closed and no reconnection follows.
    void close();

signals:
    void socketStatusChanged(const QString &text);     // state numbers and error texts
    void connectionStatusChanged(const QString &text); // connected, closed, not running
    void progressChanged(const QString &text);
    void resultChanged(const QString &text);
    void awaitingSaveChanged(bool awaiting);
    // "已保存" answered this upload's closing message: the vouchers may be marked.
    void saved();
    // The upload is over, saved or not.
    void ended();

private:
    enum class Phase { Idle, Sending, AwaitingSave, Over };

    bool isUploading() const { return phase_ == Phase::Sending || phase_ == Phase::AwaitingSave; }
    void startAttempt();
    void scheduleReconnect();
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onReadyRead();
    void onReply(VoucherInterfaceMessages::Reply reply);
    void sendCurrent();
    void send(const QByteArray &message, int timeoutMs);
    void repeat();
    void finish(const QString &result);
    QString stateNumber() const;
    // Closes the socket at once or after what is written went out, without taking the
    // end of the connection for the peer's doing.
    enum class Closing { Abort, Graceful };
    void closeSocket(Closing how);

    QString host_;
    Options options_;
    QTcpSocket *socket_;
    QTimer *replyTimer_;
    QTimer *reconnectTimer_;
    InterfaceReplies replies_;
    bool open_ = true;        // false once closed: no reconnection
    bool ownClose_ = false;   // the socket is closed by this client, not by the peer
    int reconnects_ = 0;

    Phase phase_ = Phase::Idle;
    QList<VoucherInterfaceLine> lines_;
    int position_ = 0; // the entry being sent, from 1; past the last: the closing message
    QByteArray lastSent_;
    int lastTimeoutMs_ = 0;
    int repeats_ = 0;
};
