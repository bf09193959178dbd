// The voucher upload: 10,000 entries sent to a local peer that answers each at once
// (in a thread of its own), through the event-driven client, against a bare blocking
// socket loop sending the same bytes and waiting for each reply; and the write-back of
// 10,000 claimed income vouchers (20,000 entries) against the same statements through
// prepared statements of the sqlite3 C API on the same connection, each run rolled back
// with the timing paused.
#include "BenchDatabase.h"
#include "QueryPlan.h"
#include "RatioReporter.h"
#include "RawSqlite.h"
#include "RolledBackRuns.h"
#include "Transaction.h"
#include "InterfaceUpload.h"
#include "VoucherUploadClaim.h"
#include "VoucherUploadClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>

namespace {

constexpr int Entries = 10000;
constexpr int MarkedVouchers = 10000;

// The literals are UTF-8 in the source and travel as GBK, two bytes for a Chinese character, so
// 已接收 and 已保存 are 6 bytes each.
QByteArray gbk(const char *text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(QString::fromUtf8(text));
}

// The interface program at its fastest: every whole message answered at once, "已保存"
// for the closing message, "已接收" for the rest. Lives in its own thread.
class InstantPeer : public QObject {
public:
    // Has to be called in the peer's own thread, since the server and the sockets it accepts are
    // created there. Port 0 lets the system choose a free port, which is returned for the clients.
    quint16 listen()
    {
        server_ = new QTcpServer(this);
        server_->listen(QHostAddress::LocalHost, 0);
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server_->nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
        return server_->serverPort();
    }

private:
    void answer(QTcpSocket *s)
    {
        // All sockets append to the one buffer, so connections must follow one another and not
        // overlap. Data may arrive in pieces or with several messages together; the loop answers
        // each whole message and leaves an unfinished rest for the next call.
        buffer_ += s->readAll();
        for (;;) {
            // Finds the end of the first message: its first 0x16 byte, then for DATA the 18th 0x15
            // after it and for CHKJD the 2nd. Any other message ends at the 0x16 itself.
            const int ends = buffer_.startsWith("DATA\x16") ? 18 : buffer_.startsWith("CHKJD\x16") ? 2 : 0;
            qsizetype at = buffer_.indexOf('\x16');
            for (int i = 0; i < ends && at >= 0; ++i)
                at = buffer_.indexOf('\x15', at + 1);
            if (at < 0)
                return;
            // Both tests read the start of the buffer, so they come before the message is removed.
            // The farewell gets no answer.
            const bool closing = buffer_.startsWith("CHKJD");
            const bool bye = buffer_.startsWith("Bye");
            buffer_.remove(0, at + 1);
            if (!bye)
                s->write(closing ? saved_ : received_);
        }
    }

    QTcpServer *server_ = nullptr;
    QByteArray buffer_;
    const QByteArray received_ = gbk("已接收");
    const QByteArray saved_ = gbk("已保存");
};

struct Peer {
    Peer()
    {
        // The peer is moved before listen is called, since a blocking queued call to an object of
        // the calling thread would deadlock. The call returns after listen has run in the other
        // thread, so port is set when the constructor ends.
        thread.start();
        peer.moveToThread(&thread);
        QMetaObject::invokeMethod(&peer, [this] { port = peer.listen(); }, Qt::BlockingQueuedConnection);
    }
    ~Peer()
    {
        QMetaObject::invokeMethod(&peer, [this] { peer.moveToThread(QCoreApplication::instance()->thread()); },
                                  Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QThread thread;
    InstantPeer peer;
    quint16 port = 0;
};

Peer &peer()
{
    static Peer p;
    return p;
}

QList<VoucherInterfaceLine> entries()
{
    QList<VoucherInterfaceLine> lines;
    for (int i = 1; i <= Entries; ++i) {
        VoucherInterfaceLine l;
        l.lineNumber = i;
        l.kind = QStringLiteral("收入凭证");
        l.sourceId = (i + 1) / 2;
        l.voucherNumber = QStringLiteral("SR-2026-%1").arg(l.sourceId, 5, 10, QLatin1Char('0'));
        l.date = QDate(2026, 12, 5);
        l.summary = QStringLiteral("江南花园管理处十二月物业服务费");
        l.accountCode = QStringLiteral("6001.01");
        l.accountName = QStringLiteral("主营业务收入-物业服务费");
        (i % 2 ? l.debit : l.credit) = Money::fromUnits(1234500 + i);
        l.departmentCode = QStringLiteral("02");
        l.departmentName = QStringLiteral("江南花园管理处");
        l.attachments = 3;
        l.externalDepartment = QStringLiteral("B02");
        l.settlementMethod = QStringLiteral("现金");
        l.settlementAccount = QStringLiteral("1001 库存现金");
        lines << l;
    }
    return lines;
}

const QList<VoucherInterfaceLine> &uploadLines()
{
    static const QList<VoucherInterfaceLine> lines = entries();
    return lines;
}

// Runs the event loop until the condition holds.
template <class Condition>
void spinUntil(Condition &&done)
{
    // Sleeps until an event arrives and then tests again, so the condition has to be changed by an
    // event of this thread. There is no time limit.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_Upload(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        VoucherUploadClient::Options options;
        options.port = peer().port;
        VoucherUploadClient client(QStringLiteral("127.0.0.1"), options);
        bool ended = false, saved = false;
        QObject::connect(&client, &VoucherUploadClient::ended, [&] { ended = true; });
        QObject::connect(&client, &VoucherUploadClient::saved, [&] { saved = true; });
        client.connectToInterface();
        spinUntil([&] { return client.isConnected(); });
        // Timing begins with the connection already up and covers the messages and their replies.
        // Closing follows with the clock stopped, and ResumeTiming ends the iteration because the
        // benchmark loop expects a running timer.
        state.ResumeTiming();
        client.start(uploadLines());
        spinUntil([&] { return ended; });
        state.PauseTiming();
        if (!saved)
            state.SkipWithError("not saved");
        client.close();
        state.ResumeTiming();
    }
    state.counters["entries"] = Entries;
}

void BM_UploadBare(benchmark::State &state)
{
    // Encoded before the loop, so the bare side is timed for the socket traffic alone.
    QList<QByteArray> messages;
    for (const VoucherInterfaceLine &l : uploadLines())
        messages << *VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::data(l));
    messages << *VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::closing(Money(), Money()));
    const QByteArray received = gbk("已接收"), saved = gbk("已保存");
    for (auto _ : state) {
        state.PauseTiming();
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), peer().port);
        if (!socket.waitForConnected()) {
            state.SkipWithError("no connection");
            break;
        }
        state.ResumeTiming();
        bool ok = true;
        for (qsizetype i = 0; ok && i < messages.size(); ++i) {
            socket.write(messages.at(i));
            QByteArray reply;
            // Only the last of the 10,001 messages, the closing one at index 10,000, is answered
            // with 已保存.
            const QByteArray &expected = i + 1 == messages.size() ? saved : received;
            // A reply may come in pieces, so reading goes on until 6 bytes are there or 5 seconds
            // pass without data. The comparison below also fails on surplus bytes.
            while (ok && reply.size() < expected.size()) {
                ok = socket.waitForReadyRead(5000);
                reply += socket.readAll();
            }
            ok = ok && reply == expected;
        }
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("bad reply");
        socket.write(*VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::farewell()));
        // No event loop runs here to flush the socket, so the farewell is written out before
        // disconnecting.
        socket.waitForBytesWritten();
        socket.disconnectFromHost();
        state.ResumeTiming();
    }
    state.counters["entries"] = Entries;
}

// 10,000 income vouchers, none uploaded.
struct Generated {
    Generated()
    {
        if (!file)
            return;
        Transaction tx(file->db);
        // 上传日期 is left out of the columns, because the write-back marks a voucher only while that
        // date is NULL.
        Database::Statement add = file->db.prepare(QStringLiteral(
            R"(INSERT INTO "收入凭证" ("ID", "凭证编号", "收款部门编号", "收款方式", "交审日期", "审批同意", "转帐") VALUES (?, ?, ?, ?, ?, 1, 0))"));
        for (int id = 1; id <= MarkedVouchers; ++id)
            add.exec({id, QStringLiteral("SR-%1").arg(id), QStringLiteral("02"), QStringLiteral("现金"),
                      QDateTime(QDate(2026, 12, 5), QTime(10, 0))});
        tx.commit();
    }
    std::unique_ptr<BenchDatabase> file = BenchDatabase::open();
};

Database &markDb()
{
    static Generated g;
    return g.file->db;
}

// Two entries a voucher, as the conversion lists them.
QList<VoucherInterfaceLine> markedLines()
{
    QList<VoucherInterfaceLine> lines;
    for (int i = 0; i < 2 * MarkedVouchers; ++i) {
        VoucherInterfaceLine l;
        l.sourceId = i / 2 + 1;
        lines << l;
    }
    return lines;
}

// A voucher is marked only while it has no upload date and a claim row with the given mark;
// otherwise the update changes no row. The parameters are day, person, voucher key and mark.
const QString MarkSql = QStringLiteral(
    R"(UPDATE "收入凭证" SET "上传日期" = ?, "上传人" = ? WHERE "ID" = ? AND "上传日期" IS NULL AND EXISTS)"
    R"( (SELECT 1 FROM "凭证上传占用" c WHERE c."凭证ID" = "收入凭证"."ID" AND c."占用标记" = ?))");
const QString ReleaseSql = QStringLiteral(R"(DELETE FROM "凭证上传占用" WHERE "占用标记" = ?)");

// The vouchers claimed, inside the run's transaction.
std::unique_ptr<VoucherUploadClaim> claimed(Database &db)
{
    return VoucherUploadClaim::take(db, markedLines());
}

void BM_MarkUploaded(benchmark::State &state)
{
    const QList<VoucherInterfaceLine> lines = markedLines();
    timeRolledBack(state, markDb(), claimed, [&](Database &db, const std::unique_ptr<VoucherUploadClaim> &claim) {
        InterfaceUpload(db).markUploaded(*claim, lines, QDate(2026, 12, 28), QStringLiteral("1003"));
        return true;
    });
    state.counters["vouchers"] = MarkedVouchers;
}

void BM_MarkUploadedBare(benchmark::State &state)
{
    timeRolledBack(state, markDb(), claimed, [](Database &db, const std::unique_ptr<VoucherUploadClaim> &claim) {
        sqlite3 *handle = RawSqlite::handleOf(db);
        const QByteArray sql = MarkSql.toUtf8(), release = ReleaseSql.toUtf8();
        sqlite3_stmt *update = nullptr;
        bool ok = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &update, nullptr) == SQLITE_OK;
        const QVariant day = QDate(2026, 12, 28);
        for (int id = 1; ok && id <= MarkedVouchers; ++id) {
            RawSqlite::bind(update, 1, db, day);
            RawSqlite::bindText(update, 2, "1003");
            sqlite3_bind_int(update, 3, id);
            RawSqlite::bindText(update, 4, claim->mark());
            // Each update must change exactly one row. Zero means that the voucher was already
            // uploaded or is not claimed under this mark, and ends the loop.
            ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(handle) == 1;
            // SQLite takes new bindings only on a statement that has been reset, so the next round
            // depends on this.
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_stmt *end = nullptr;
        // The release comes after all the updates, because they look for the claim rows it
        // deletes. A failed update skips it.
        ok = ok && sqlite3_prepare_v2(handle, release.constData(), int(release.size()), &end, nullptr) == SQLITE_OK;
        if (ok) {
            RawSqlite::bindText(end, 1, claim->mark());
            ok = sqlite3_step(end) == SQLITE_DONE;
        }
        sqlite3_finalize(end);
        return ok;
    });
    state.counters["vouchers"] = MarkedVouchers;
}

bool planFindsByKey()
{
    const QStringList plan =
        printedQueryPlan(markDb(), "write-back", MarkSql, {QDate(2026, 12, 28), QStringLiteral("1003"), 1, QStringLiteral("m")});
    // This is SQLite's wording for a lookup by rowid, which the voucher's ID stands for.
    return plan.join(u'\n').contains(QLatin1String("USING INTEGER PRIMARY KEY"));
}

BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkUploaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkUploadedBare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The check also opens and fills the write-back database, so that work falls outside the
    // measured loops.
    if (!planFindsByKey()) {
        std::fprintf(stderr, "the write-back does not find its vouchers by their key\n");
        return 1;
    }
    return runWithRatios(argc, argv, {{"BM_Upload", "BM_UploadBare"}, {"BM_MarkUploaded", "BM_MarkUploadedBare"}});
}
