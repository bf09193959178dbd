#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The Chinese Windows code page (GBK) in which the bank files and the voucher
// interface's messages are written.
namespace Gbk {

// The text in GBK; none when the code page cannot hold one of its characters.
std::optional<QByteArray> encoded(const QString &text);

} // namespace Gbk
