#pragma once

#include <QByteArray>
#include <QList>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// The interface program for tests: a real local TCP server that takes the client's
// messages apart (DATA ends with its 18th field end, CHKJD with its second, Bye with
// its keyword end) and answers each as the test's script says.
class FakeInterfacePeer : public QObject {
    Q_OBJECT
public:
    // The bytes to answer the n-th message (from 0) with; empty for no answer.
    using Script = std::function<QByteArray(int index, const QByteArray &message)>;

    explicit FakeInterfacePeer(const QHostAddress &address = QHostAddress::LocalHost)
    {
        server_.listen(address, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                ++connections;
                peer_ = s;
                connect(s, &QTcpSocket::readyRead, this, [this, s] { take(s); });
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    void answerWith(Script script) { script_ = std::move(script); }
    // The connection the client made, to drop it.
    QTcpSocket *peer() const { return peer_; }
    void stopListening() { server_.close(); }

    // What answers the interface program in service gives to a clean upload.
    static QByteArray acceptAll(int, const QByteArray &message)
    {
        return gbk(message.startsWith("CHKJD") ? "已保存" : "已接收");
    }
    static QByteArray gbk(const char *text);

    QList<QByteArray> messages;
    int connections = 0;

private:
    void take(QTcpSocket *s)
    {
        buffer_ += s->readAll();
        for (;;) {
            const int ends = buffer_.startsWith("DATA\x16") ? 18 : buffer_.startsWith("CHKJD\x16") ? 2 : 0;
            qsizetype at = buffer_.indexOf('\x16');
            if (at < 0)
                return;
            for (int i = 0; i < ends && at >= 0; ++i)
                at = buffer_.indexOf('\x15', at + 1);
            if (at < 0)
                return;
            const QByteArray message = buffer_.left(at + 1);
            buffer_.remove(0, at + 1);
            messages << message;
            if (script_) {
                const QByteArray answer = script_(int(messages.size()) - 1, message);
                if (!answer.isEmpty())
                    s->write(answer);
            }
        }
    }

    QTcpServer server_;
    QTcpSocket *peer_ = nullptr;
    QByteArray buffer_;
    Script script_ = acceptAll;
};

inline QByteArray FakeInterfacePeer::gbk(const char *text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(QString::fromUtf8(text));
}
