/*
 * Each dialog method first records what it was asked in shown_, then takes the next answer from
 * the queue of its own kind. Answers must therefore be queued before the code under test opens the
 * dialog, in the order it asks. An empty queue fails the test and returns what a refusal would
 * give, false or an empty path, so that the caller can go on.
 */
#include "ScriptedPrompt.h"

#include "QtPrompt.h"
#include "Widgets.h"

#include <QDialog>
#include <QPrinter>
#include <QTest>

ScriptedPrompt::~ScriptedPrompt()
{
    // clear() empties only the record, so answers still queued after it count here too.
    if (!questions_.isEmpty() || !files_.isEmpty() || !openFiles_.isEmpty() || !printers_.isEmpty())
        QTest::qFail("ScriptedPrompt: answers were queued that no dialog asked for", __FILE__, __LINE__);
}

void ScriptedPrompt::showMessage(const QString &text, const QString &title, Icon icon)
{
    shown_.append({text, title, icon, Kind::Message, {}});
}

bool ScriptedPrompt::askQuestion(const QString &text, const QString &title, Icon icon)
{
    shown_.append({text, title, icon, Kind::Question, {}});
    if (questions_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__, __LINE__);
        return false;
    }
    return questions_.dequeue();
}

QString ScriptedPrompt::saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                                     Overwrite)
{
    shown_.append({caption, caption, Icon::None, Kind::SaveFile, filter, startPath});
    if (files_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + caption), __FILE__, __LINE__);
        return {};
    }
    return files_.dequeue();
}

QString ScriptedPrompt::openFileName(const QString &caption, const QString &, const QString &filter)
{
    shown_.append({caption, caption, Icon::None, Kind::OpenFile, filter});
    if (openFiles_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected open-file dialog: ") + caption), __FILE__, __LINE__);
        return {};
    }
    return openFiles_.dequeue();
}

bool ScriptedPrompt::choosePrinter(QPrinter &printer)
{
    shown_.append({QString(), QString(), Icon::None, Kind::Printer, {}});
    if (printers_.isEmpty()) {
        QTest::qFail("unexpected printer dialog", __FILE__, __LINE__);
        return false;
    }
    const PrinterAnswer answer = printers_.dequeue();
    // A Cancel answer stops here, even one queued by answerPrinterInDialog: the real dialog is
    // never opened for it.
    if (answer.pdf.isEmpty())
        return false;
    if (answer.realDialog) {
        // Armed before the dialog opens, because the call below does not return until the dialog
        // closes.
        whenModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
        if (!QtPrompt().choosePrinter(printer))
            return false;
    }
    // Set last, so that the output goes to the PDF file whatever the real dialog chose.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.pdf);
    return true;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Shown &s : shown_)
        if (s.kind == Kind::Message || s.kind == Kind::Question)
            out << s.text;
    return out;
}
