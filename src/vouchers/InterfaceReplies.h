#pragma once

#include "VoucherInterfaceLine.h"

#include <QByteArray>

// Gathers the bytes the interface program sends and takes its replies off the front,
// compared as GBK bytes, so that a reply split over several reads is read whole.
class InterfaceReplies {
public:
    struct Read {
        enum class Kind {
            Waiting, // nothing whole yet: the bytes so far begin a reply
            Reply,   // a whole reply, taken off
            Garbled, // bytes that begin no reply; dropped
        };
        Kind kind = Kind::Waiting;
        VoucherInterfaceMessages::Reply reply = VoucherInterfaceMessages::Reply::Received;
        // More bytes followed the reply in the same arrival.
        bool more = false;
    };

    Read take(const QByteArray &arrived);
    void clear() { buffer_.clear(); }

private:
    QByteArray buffer_;
};
