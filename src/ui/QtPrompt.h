/*
 * Answers Prompt's requests with modal Qt dialogs; message boxes arrive through the base class,
 * which has already settled their title.
 */
#pragma once

#include "Prompt.h"

// Real dialogs, parented to the active window.
class QtPrompt final : public Prompt {
public:
    QString saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                         Overwrite overwrite) override;
    QString openFileName(const QString &caption, const QString &startPath, const QString &filter) override;
    // Restores the printer's earlier page layout unless paper was chosen.
    bool choosePrinter(QPrinter &printer) override;

protected:
    void showMessage(const QString &text, const QString &title, Icon icon) override;
    bool askQuestion(const QString &text, const QString &title, Icon icon) override;
};
