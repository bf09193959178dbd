#pragma once

#include "Prompt.h"

#include <QList>
#include <QString>
#include <QStringList>

// The prompt of the tests: records every message with its title and icon.
class ScriptedPrompt final : public Prompt {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };

    void message(const QString &text, const QString &title, Icon icon) override;

    const QList<Shown> &shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    QList<Shown> shown_;
};
