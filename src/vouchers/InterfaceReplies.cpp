/*
 * Compares the bytes gathered so far with the five known replies, which are encoded once on first
 * use. A match at the front empties the buffer, a partial match keeps it for the next arrival, and
 * anything else is dropped.
 */
#include "InterfaceReplies.h"

#include <array>

namespace {

using VoucherInterfaceMessages::Reply;

struct Known {
    Reply reply;
    QByteArray bytes;
};

const std::array<Known, 5> &knownReplies()
{
    static const std::array<Known, 5> known = [] {
        std::array<Known, 5> k;
        const std::array<Reply, 5> all = {Reply::Received, Reply::ReceiveFailed, Reply::AmountsDisagree, Reply::Saved,
                                          Reply::SaveFailed};
        for (std::size_t i = 0; i < all.size(); ++i)
            k[i] = {all[i], *VoucherInterfaceMessages::encoded(VoucherInterfaceMessages::replyText(all[i]))};
        return k;
    }();
    return known;
}

} // namespace

InterfaceReplies::Read InterfaceReplies::take(const QByteArray &arrived)
{
    buffer_ += arrived;
    bool begun = false;
    for (const Known &k : knownReplies()) {
        if (buffer_.startsWith(k.bytes)) {
            buffer_.remove(0, k.bytes.size());
            Read read{Read::Kind::Reply, k.reply, !buffer_.isEmpty()};
            buffer_.clear();
            return read;
        }
        // An empty buffer begins every reply, so an arrival without bytes reads as Waiting and not
        // as Garbled.
        begun = begun || k.bytes.startsWith(buffer_);
    }
    if (begun)
        return {};
    buffer_.clear();
    return {Read::Kind::Garbled};
}
