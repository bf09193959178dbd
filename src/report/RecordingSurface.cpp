/*
 * Keeps texts and lines in lists instead of painting them, each stamped with its page and turned
 * from twips back into the caller's scale.
 */
#include "RecordingSurface.h"

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips) : width_(widthTwips), height_(heightTwips) {}

QStringList RecordingSurface::textsOnPage(int page) const
{
    QStringList out;
    for (const Text &t : texts_)
        if (t.page == page)
            out << t.text;
    return out;
}

void RecordingSurface::drawText(const QPointF &topLeft, double, const QString &text, const QFont &)
{
    // Comes before page_ is read, so that the first drawing is recorded on page 1, not 0.
    touch();
    texts_.append({page_, topLeft.x() / unitTwips(), topLeft.y() / unitTwips(), text, fontName(), fontSize(),
                   fontBold()});
}

void RecordingSurface::drawLine(const QPointF &from, const QPointF &to)
{
    touch();
    lines_.append({page_, from.x() / unitTwips(), from.y() / unitTwips(), to.x() / unitTwips(), to.y() / unitTwips(),
                   lineWidth()});
}

// After failNewPage(2) the first call succeeds and the second fails without counting a page; later
// calls succeed again. A new page before any drawing makes the count 2.
bool RecordingSurface::startPage()
{
    if (failNewPageAt_ > 0 && --failNewPageAt_ == 0)
        return false;
    touch();
    ++page_;
    return true;
}

bool RecordingSurface::finish()
{
    ended_ = true;
    return true;
}
