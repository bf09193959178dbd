#include "ScriptedPrompt.h"

void ScriptedPrompt::message(const QString &text, const QString &title, Icon icon)
{
    shown_.append({text, title, icon});
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Shown &s : shown_)
        out << s.text;
    return out;
}
