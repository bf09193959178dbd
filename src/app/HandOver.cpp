/*
 * Splits a line by "【】", then its first part by "{}"; empty pieces are kept, so an empty
 * connection text still counts.
 */
#include "HandOver.h"

#include <QStringList>

std::optional<HandOver> HandOver::parse(const QString &line)
{
    const QStringList parts = line.split(QStringLiteral("【】"));
    if (parts.size() < 3)
        return std::nullopt;
    const QStringList fields = parts[0].split(QStringLiteral("{}"));
    if (fields.size() < LoginFields::Count)
        return std::nullopt;
    return HandOver{LoginFields::fromList(fields), parts[1], parts[2]};
}
