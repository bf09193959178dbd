/*
 * Fits grid columns to their text, measuring in pixels and setting widths in twips, 1440 to the
 * inch.
 */
#include "AutoFitColumns.h"

#include "FlexGrid.h"
#include "VbRules.h"

#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int AutoFitMarginTwips = 90;

} // namespace

void AutoFitColumns(FlexGrid &grid, const QWidget &window)
{
    const QFontMetricsF metrics(window.font());
    const double twipsPerPixel = 1440.0 / window.logicalDpiX();
    for (int c = 0; c < grid.cols(); ++c) {
        if (grid.cellAlignment(0, c) == FlexGrid::General)
            continue;
        double widest = 0;
        for (int r = 0; r < grid.rows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(grid.text(r, c)));
        // At 96 dpi a pixel is 15 twips, so 50 pixels give 50 * 15 + 90 = 840.
        const double twips = widest * twipsPerPixel + AutoFitMarginTwips;
        if (twips > 0)
            grid.setColWidthTwips(c, int(vbRound(twips)));
    }
}
