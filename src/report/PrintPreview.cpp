/*
 * Works out in twips where the preview's parts stand, and hands a print request back to the window
 * that drew the page. setRequest stores the tag, owner and source that print() then relies on.
 */
#include "PrintPreview.h"

#include "PreviewSource.h"

#include <algorithm>

namespace {

constexpr int Margin = 45;

} // namespace

PreviewLayout PreviewLayout::of(const QSize &innerTwips, int viewportTop, const QSize &pageTwips, int scrollBarWidth)
{
    PreviewLayout l;
    const int width = std::max(innerTwips.width() - Margin, 0);
    const int height = std::max(innerTwips.height() - viewportTop - Margin, 0);
    l.viewport = QRect(0, viewportTop, width, height);
    // A window 12600 twips wide leaves 12555, so a page of 11906 starts at 324; a page wider than
    // the viewport gets a negative left.
    l.pageLeft = (width - pageTwips.width()) / 2;
    l.scrollBar = QRect(width - scrollBarWidth, 0, scrollBarWidth, height);
    l.scrollVisible = pageTwips.height() > height;
    l.scrollMax = l.scrollVisible ? pageTwips.height() - height : 0;
    return l;
}

void PrintPreview::setRequest(const QString &tag, QObject *owner, PreviewSource *source)
{
    tag_ = tag;
    owner_ = owner;
    source_ = source;
}

PrintPreview::Outcome PrintPreview::print()
{
    if (tag_ != issueRecordsTag() && tag_ != writeOffRecordsTag())
        return Outcome::Ignored;
    // owner_ turns null when its QObject is destroyed, but source_ is a plain pointer and would
    // dangle, so owner_ guards the call below.
    if (!owner_ || !source_)
        return Outcome::SourceClosed; // its list is gone with it: nothing true to print
    failure_ = source_->printPreviewed();
    return failure_.isEmpty() ? Outcome::Printed : Outcome::Failed;
}
