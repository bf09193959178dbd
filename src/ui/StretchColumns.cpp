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

namespace {

// The widths a grid's columns have before they are stretched, kept beside the grid so
// that every stretch starts from them: a grid made narrower again, or given shorter
// texts, gets narrower columns again. A column the window sets itself after a stretch
// (a new layout, say) takes its new width as its base.
class BaseWidths : public QObject {
public:
    explicit BaseWidths(FlexGrid &grid) : QObject(&grid) {}

    static BaseWidths &of(FlexGrid &grid)
    {
        for (QObject *child : grid.children())
            if (auto *kept = dynamic_cast<BaseWidths *>(child))
                return *kept;
        return *new BaseWidths(grid);
    }

    const QList<int> &widths(const FlexGrid &grid)
    {
        base_.resize(grid.cols());
        for (int c = 0; c < grid.cols(); ++c)
            if (c >= set_.size() || grid.colWidthTwips(c) != set_[c])
                base_[c] = grid.colWidthTwips(c);
        return base_;
    }
    void stretchedTo(QList<int> widths) { set_ = std::move(widths); }

private:
    QList<int> base_;
    QList<int> set_; // as the last stretch left them
};

} // namespace

void StretchColumns(FlexGrid &grid, int first, int last, int marginTwips)
{
    BaseWidths &base = BaseWidths::of(grid);
    QList<int> needs;
    for (int c = 0; c < grid.cols(); ++c)
        needs << (c >= first && c <= last ? grid.fitWidthTwips(c) : 0);
    const QList<int> stretched = stretchedWidths(base.widths(grid), grid.pixelsToTwips(grid.viewport()->width()),
                                                 first, last, marginTwips, needs);
    QList<int> widths;
    for (int c = 0; c < grid.cols(); ++c) {
        if (stretched[c] != grid.colWidthTwips(c))
            grid.setColWidthTwips(c, stretched[c]);
        widths << grid.colWidthTwips(c);
    }
    base.stretchedTo(std::move(widths));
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
