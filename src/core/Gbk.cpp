/*
 * Encodes the whole text in one stateless pass, then discards the bytes if the encoder met an
 * error.
 */
#include "Gbk.h"

#include <QStringEncoder>

namespace Gbk {

std::optional<QByteArray> encoded(const QString &text)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace Gbk
