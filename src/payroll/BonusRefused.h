#pragma once

#include <QString>

#include <stdexcept>

// A bonus action refused with a message for the user; nothing was written.
class BonusRefused : public std::runtime_error {
public:
    explicit BonusRefused(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};
