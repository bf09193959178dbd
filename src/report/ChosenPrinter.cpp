#include "ChosenPrinter.h"

#include "AppInfo.h"
#include "PageSurface.h"
#include "Prompt.h"
#include "WaitCursor.h"

#include <QPrinter>

PrintResult printOnChosenPrinter(Prompt &prompt, const std::function<void(PageSurface &)> &draw,
                                 QPageLayout::Orientation orientation)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    // Documents are drawn from the printable area's top left corner; a quarter inch all
    // round keeps them off the paper's edges in a PDF file too, which has no margins of
    // its own. A printer that needs more keeps its own.
    constexpr double MarginMm = 6.35;
    printer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
    if (!prompt.choosePrinter(printer))
        return {true, {}};
    PrinterSurface surface(printer);
    {
        const WaitCursor wait; // the arrow is back before any message
        draw(surface);
        surface.endDoc();
    }
    return {false, surface.errorText()};
}

QPageLayout paperPageLayout(const QSizeF &millimetres)
{
    if (millimetres.isEmpty())
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const bool wide = millimetres.width() > millimetres.height();
    // A page size is named upright; the orientation turns it.
    const QSizeF upright = wide ? millimetres.transposed() : millimetres;
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

void showPrintFailure(Prompt &prompt, const QString &reason)
{
    prompt.message(QStringLiteral("打印失败：") + reason, AppInfo::title(), Prompt::Icon::Critical);
}
