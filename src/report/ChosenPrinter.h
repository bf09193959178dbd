#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>

class PageSurface;
class Prompt;

// How printing a document on a chosen printer went.
struct PrintResult {
    bool cancelled = false; // the printer dialog was cancelled: nothing printed
    QString failure;        // why the printer or the file failed; empty otherwise
    bool printed() const { return !cancelled && failure.isEmpty(); }
};

// Prints one document on the printer the user chooses in the printer dialog (or into a
// PDF file), on A4 in the given orientation with margins of a quarter inch unless the
// user changes them: `draw` lays the document out on the surface while the wait cursor
// shows, then the document is ended.
PrintResult printOnChosenPrinter(Prompt &prompt, const std::function<void(PageSurface &)> &draw,
                                 QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The page a layout drawn on paper of `millimetres` prints on: that paper, turned to
// landscape where it is wider than high, without margins, so that a layout measured
// from the printable area's top left corner prints whole. A paper without a size
// gives A4 portrait.
QPageLayout paperPageLayout(const QSizeF &millimetres);

// Says that printing failed, and why, as every print of the program says it.
void showPrintFailure(Prompt &prompt, const QString &reason);
