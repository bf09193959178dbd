#include "StretchColumns.h"

#include "FlexGrid.h"
#include "VbRules.h"

#include <QEvent>

#include <numeric>

QList<int> stretchedWidths(QList<int> widths, int gridWidth, int first, int last, int marginTwips,
                           const QList<int> &needs)
{
    const qint64 total = std::accumulate(widths.cbegin(), widths.cend(), qint64(0));
    if (first < 0 || last >= widths.size() || last < first || gridWidth <= total)
        return widths;
    qint64 rest = gridWidth;
    for (int c = 0; c < widths.size(); ++c)
        if (c < first || c > last)
            rest -= widths[c];
    const auto need = [&needs](int c) { return c < needs.size() ? needs[c] : 0; };
    // Columns that need more than the share keep their need, as if it were their share
    // less the margin; the share of the others is worked out again without them.
    QList<bool> kept(widths.size(), false);
    int sharing = last - first + 1;
    for (bool changed = true; changed && sharing > 0;) {
        changed = false;
        const int share = int(vbRound(double(rest) / sharing - marginTwips));
        for (int c = first; c <= last; ++c)
            if (!kept[c] && need(c) > share) {
                kept[c] = changed = true;
                rest -= need(c) + marginTwips;
                --sharing;
            }
    }
    for (int c = first; c <= last; ++c)
        widths[c] = kept[c] ? need(c) : int(vbRound(double(rest) / sharing - marginTwips));
    return widths;
}

void StretchColumns(FlexGrid &grid, int first, int last, int marginTwips)
{
    QList<int> widths;
    QList<int> needs;
    for (int c = 0; c < grid.cols(); ++c) {
        widths << grid.colWidthTwips(c);
        needs << (c >= first && c <= last ? grid.fitWidthTwips(c) : 0);
    }
    const QList<int> stretched =
        stretchedWidths(widths, grid.pixelsToTwips(grid.viewport()->width()), first, last, marginTwips, needs);
    for (int c = 0; c < grid.cols(); ++c)
        if (stretched[c] != widths[c])
            grid.setColWidthTwips(c, stretched[c]);
}

namespace {

// Stretches a grid's columns again each time the grid's view has been resized (the
// grid's own resize comes before it lays out its view).
class StretchOnResize : public QObject {
public:
    // A child of the view it watches, so that it goes with the view: the grid, half
    // destroyed by then, is never asked for its view.
    StretchOnResize(FlexGrid &grid, int first, int last, int marginTwips)
        : QObject(grid.viewport()), grid_(grid), first_(first), last_(last), margin_(marginTwips)
    {
        grid.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent())
            StretchColumns(grid_, first_, last_, margin_);
        return false;
    }

private:
    FlexGrid &grid_;
    int first_, last_, margin_;
};

} // namespace

void keepColumnsStretched(FlexGrid &grid, int first, int last, int marginTwips)
{
    new StretchOnResize(grid, first, last, marginTwips);
}
