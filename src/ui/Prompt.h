#pragma once

#include <QString>

// Every message box of the program goes through here, so that windows can be driven
// and checked by tests (ScriptedPrompt) as well as shown to a person (QtPrompt).
class Prompt {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompt() = default;

    // A message with an OK button.
    virtual void message(const QString &text, const QString &title, Icon icon) = 0;
};
