#include "StretchColumns.h"

#include "FlexGrid.h"
#include "VbRules.h"

#include <numeric>

QList<int> stretchedWidths(QList<int> widths, int gridWidth, int first, int last, int marginTwips)
{
    const qint64 total = std::accumulate(widths.cbegin(), widths.cend(), qint64(0));
    if (first < 0 || last >= widths.size() || last < first || gridWidth <= total)
        return widths;
    qint64 rest = gridWidth;
    for (int c = 0; c < widths.size(); ++c)
        if (c < first || c > last)
            rest -= widths[c];
    const double share = double(rest) / (last - first + 1);
    for (int c = first; c <= last; ++c)
        widths[c] = int(vbRound(share - marginTwips));
    return widths;
}

void StretchColumns(FlexGrid &grid, int first, int last, int marginTwips)
{
    QList<int> widths;
    for (int c = 0; c < grid.cols(); ++c)
        widths << grid.colWidthTwips(c);
    const QList<int> stretched =
        stretchedWidths(widths, grid.pixelsToTwips(grid.viewport()->width()), first, last, marginTwips);
    for (int c = 0; c < grid.cols(); ++c)
        if (stretched[c] != widths[c])
            grid.setColWidthTwips(c, stretched[c]);
}
