#pragma once

#include "Prompt.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// The prompt of the tests: records every message and question with its title and
// icon, and answers questions, file dialogs and printer dialogs from queues. A dialog
// with no queued answer fails the test.
class ScriptedPrompt final : public Prompt {
public:
    enum class Kind { Message, Question, SaveFile, OpenFile, Printer };
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Kind kind = Kind::Message;
        QString filter; // SaveFile, OpenFile: the file types offered
        QString startPath = {}; // SaveFile: the path proposed
    };

    ~ScriptedPrompt() override;

    QString saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                         Overwrite overwrite) override;
    QString openFileName(const QString &caption, const QString &startPath, const QString &filter) override;
    bool choosePrinter(QPrinter &printer) override;

    void answerQuestion(bool yes) { questions_.enqueue(yes); }
    // The path the file dialog returns; empty stands for Cancel.
    void answerSaveFile(const QString &path) { files_.enqueue(path); }
    // The path the open-file dialog returns; empty stands for Cancel.
    void answerOpenFile(const QString &path) { openFiles_.enqueue(path); }
    // The printer dialog prints to this PDF file; empty stands for Cancel.
    void answerPrinterWithPdf(const QString &path) { printers_.enqueue({path, false}); }
    // The real printer dialog, accepted unchanged as it opens, then printing to this PDF
    // file: for what the dialog itself does to the printer.
    void answerPrinterInDialog(const QString &path) { printers_.enqueue({path, true}); }

    const QList<Shown> &shown() const { return shown_; }
    QStringList texts() const; // messages and questions, in order
    void clear() { shown_.clear(); }

protected:
    // Recorded under the title the box shows.
    void showMessage(const QString &text, const QString &title, Icon icon) override;
    bool askQuestion(const QString &text, const QString &title, Icon icon) override;

private:
    QList<Shown> shown_;
    QQueue<bool> questions_;
    QQueue<QString> files_;
    QQueue<QString> openFiles_;
    struct PrinterAnswer {
        QString pdf;
        bool realDialog;
    };
    QQueue<PrinterAnswer> printers_;
};
