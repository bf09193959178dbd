// InterfaceReplies::take on any run of arrivals (each a length byte and up to that many
// bytes): every read agrees with the bytes gathered since the last reply or garble, as
// the five replies' GBK bytes decide. The first byte also cuts one reply in two, which
// must read back whole.
#include "FuzzCheck.h"
#include "InterfaceReplies.h"

#include <array>

namespace {

using VoucherInterfaceMessages::Reply;
using Kind = InterfaceReplies::Read::Kind;

constexpr std::array<Reply, 5> AllReplies = {Reply::Received, Reply::ReceiveFailed, Reply::AmountsDisagree,
                                             Reply::Saved, Reply::SaveFailed};

QByteArray bytesOf(Reply reply)
{
    return *VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::replyText(reply));
}

QString shown(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

void checkRead(const InterfaceReplies::Read &read, const QByteArray &gathered)
{
    bool begins = false;
    for (Reply r : AllReplies) {
        const QByteArray reply = bytesOf(r);
        if (gathered.startsWith(reply)) {
            fuzzCheck(read.kind == Kind::Reply && read.reply == r, "a whole reply is read as itself", shown(gathered));
            fuzzCheck(read.more == (gathered.size() > reply.size()), "more tells of bytes after the reply",
                      shown(gathered));
            return;
        }
        begins = begins || reply.startsWith(gathered);
    }
    fuzzCheck(read.kind == (begins ? Kind::Waiting : Kind::Garbled),
              "the start of a reply waits, other bytes are garbled", shown(gathered));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    InterfaceReplies replies;
    QByteArray gathered; // since the last read that was not Waiting
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype length = static_cast<unsigned char>(input.at(at));
        const QByteArray arrived = input.mid(at + 1, length);
        at += 1 + length;
        gathered += arrived;
        const InterfaceReplies::Read read = replies.take(arrived);
        checkRead(read, gathered);
        if (read.kind != Kind::Waiting)
            gathered.clear();
    }

    if (size == 0)
        return 0;
    const QByteArray reply = bytesOf(AllReplies[data[0] % AllReplies.size()]);
    const qsizetype cut = (data[0] / AllReplies.size()) % reply.size();
    InterfaceReplies fresh;
    fuzzCheck(fresh.take(reply.left(cut)).kind == Kind::Waiting, "the first part of a reply waits", shown(reply));
    const InterfaceReplies::Read whole = fresh.take(reply.mid(cut));
    fuzzCheck(whole.kind == Kind::Reply && bytesOf(whole.reply) == reply && !whole.more, "a reply cut in two reads whole",
              shown(reply));
    return 0;
}
