#pragma once

#include "PdfText.h"
#include "ScriptedPrompt.h"
#include "Widgets.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

// Deletes a window the test opened outside its rig (a free-standing one, a preview)
// before the session it was made with.
struct Discard {
    QPointer<QWidget> window;
    ~Discard() { delete window.data(); }
};

// Prints what a print preview shows through its own 打印 action onto a PDF, the printer
// dialog answered with that file, and returns the PDF's text: empty when nothing was
// printed.
inline QString printFromPreview(QWidget &preview, ScriptedPrompt &prompt)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("预览.pdf"));
    prompt.answerPrinterWithPdf(pdf);
    byName<QAction>(&preview, QStringLiteral("打印"))->trigger();
    return pdfText(pdf);
}
