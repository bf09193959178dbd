#pragma once

#include "AppInfo.h"

#include <QString>

class QPrinter;

// Every message box, question, file dialog and printer dialog of the program goes
// through here, so that windows can be driven and checked by tests (ScriptedPrompt)
// as well as shown to a person (QtPrompt).
class Prompt {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompt() = default;

    // A message with an OK button. An empty title stands for the program's title, as a
    // box without a title of its own shows it.
    void message(const QString &text, const QString &title, Icon icon)
    {
        showMessage(text, effectiveTitle(title), icon);
    }
    // A Yes/No question, titled as a message; true for Yes.
    bool question(const QString &text, const QString &title, Icon icon = Icon::Question)
    {
        return askQuestion(text, effectiveTitle(title), icon);
    }
    enum class Overwrite { Confirm, Allow };
    // The save-file dialog; the chosen path, or empty when cancelled. Allow where
    // writing into an existing file keeps what it holds (a sheet added to a workbook).
    virtual QString saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                                 Overwrite overwrite = Overwrite::Confirm) = 0;
    // The open-file dialog; the chosen path, or empty when cancelled.
    virtual QString openFileName(const QString &caption, const QString &startPath, const QString &filter) = 0;
    // The printer dialog: a real printer or a PDF file; false when cancelled. The page the
    // printer was given beforehand (paper, orientation, margins) stays unless the user
    // chose another in the dialog.
    virtual bool choosePrinter(QPrinter &printer) = 0;

    static QString effectiveTitle(const QString &title) { return title.isEmpty() ? AppInfo::title() : title; }

protected:
    // The box itself, under the title it shows.
    virtual void showMessage(const QString &text, const QString &title, Icon icon) = 0;
    virtual bool askQuestion(const QString &text, const QString &title, Icon icon) = 0;
};
