/*
 * Draws the grid one cell at a time, for whichever view asks. Painting first finds the stretch of
 * merged rows around the cell, then settles one look for that stretch, and then lays down fill,
 * picture, text and lines in that order, each over the last. Texts, looks and joins are read from
 * the grid on each call, so nothing about a cell is kept between paints. Tooltips ask the same
 * grid object for their text.
 */
#include "FlexGridDelegate.h"

#include "FlexGrid.h"
#include "VbRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolTip>

namespace {

Qt::Alignment qtAlignment(int code, const QString &text)
{
    // General, like a code outside 0..8, aligns by content: a text that vbIsNumeric accepts goes
    // right, another left, both centred vertically.
    if (code < 0 || code > FlexGrid::RightBottom)
        return Qt::AlignVCenter | (vbIsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft);
    // The codes run top to bottom before they move across, so code 5 gives 5 / 3 = 1, centre, and
    // 5 % 3 = 2, bottom. Both tables must keep this order.
    static constexpr Qt::AlignmentFlag across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return across[code / 3] | down[code % 3];
}

} // namespace

FlexGridDelegate::FlexGridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

bool FlexGridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        // An empty tip means the text already shows whole; the event then falls through to the
        // base class.
        if (const QString tip = grid_->cellToolTip(index.row(), index.column()); !tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view->viewport(), view->visualRect(index));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void FlexGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const FlexGrid &g = *grid_;
    const int r = index.row();
    const int c = index.column();
    const bool fixed = r < g.fixedRows() || c < g.fixedCols();
    const QRect rect = option.rect;
    const QPalette &pal = option.palette;

    // The part of a merged run in view: rows first..last around r.
    int first = r;
    int last = r;
    if (r >= g.fixedRows()) {
        const auto *view = qobject_cast<const QTableView *>(option.widget);
        const int top = g.topRow();
        // Below the last row the view's bottom edge finds none: the run may end at the last.
        const int shown = view ? view->rowAt(view->viewport()->height() - 1) : r;
        // The max keeps the range from ending above the row being painted.
        const int bottom = shown < 0 ? g.rows() - 1 : std::max(shown, r);
        // Both walks stop at the edge of the view, so a long run costs no more joinsNext calls
        // than there are rows in view.
        while (first > top && g.joinsNext(first - 1, c))
            --first;
        while (last < bottom && g.joinsNext(last, c))
            ++last;
    }
    // A run is one cell, so each of its slices draws the same look: selected when any of
    // its cells is, else that of the first cell with a back colour of its own, else the
    // top cell's.
    bool selected = false;
    int look = first;
    // Fixed cells don't show as selected, and one selected cell settles it for the whole run.
    for (int k = first; k <= last && !selected; ++k)
        selected = !fixed && g.isSelected(k, c);
    for (int k = first; k <= last; ++k) {
        if (g.cellBackColor(k, c).isValid()) {
            look = k;
            break;
        }
    }

    QColor back = g.cellBackColor(look, c);
    QColor fore = g.cellForeColor(look, c);
    if (!back.isValid())
        back = fixed ? g.backColorFixed() : pal.color(QPalette::Base);
    if (!fore.isValid())
        fore = pal.color(QPalette::Text);
    if (selected) {
        back = pal.color(QPalette::Highlight);
        fore = pal.color(QPalette::HighlightedText);
    }
    painter->fillRect(rect, back);

    const int rowPx = rect.height();
    // The run's rectangle in this cell's coordinates: for row 7 in a run 5..8 with rows 20 pixels
    // high, it starts 40 pixels above the cell and is 80 high.
    const QRect runRect(rect.left(), rect.top() - (r - first) * rowPx, rect.width(), (last - first + 1) * rowPx);

    painter->save();
    // Picture and text are placed in the whole run's rectangle, so the clip leaves just this
    // cell's slice of them; the slices line up into one.
    painter->setClipRect(rect);
    const FlexGrid::Picture picture = g.cellPicture(look, c);
    if (picture == FlexGrid::Picture::Attachment) {
        const int side = std::min({runRect.width(), runRect.height(), 16}) - 2;
        QRect icon(0, 0, side, side);
        icon.moveCenter(runRect.center());
        QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon).paint(painter, icon);
    } else if (picture != FlexGrid::Picture::None) {
        QStyleOptionButton box;
        const int side = std::min({runRect.width(), runRect.height(), 16}) - 2;
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(runRect.center());
        box.state = QStyle::State_Enabled | (picture == FlexGrid::Picture::Tick ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    }
    const QString text = g.shownText(r, c);
    if (!text.isEmpty()) {
        QFont font = option.font;
        font.setBold(g.cellFontBold(look, c));
        painter->setFont(font);
        painter->setPen(fore);
        const int pad = g.twipsToPixels(45);
        int flags = int(qtAlignment(g.cellAlignment(look, c), text));
        if (g.wordWrap()) // the grid's own setting, which its overlays follow
            flags |= Qt::TextWordWrap;
        painter->drawText(runRect.adjusted(pad, 0, -pad, 0), flags, text);
    }
    // Ends the clip and the text's font and pen before the lines are drawn.
    painter->restore();

    painter->save();
    painter->setPen(fixed ? pal.color(QPalette::Dark) : g.gridLineColor());
    // Each cell draws its right and bottom edges only, so neighbours don't draw a shared line
    // twice.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    if (fixed || !g.joinsNext(r, c))
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // The widget is the view being painted, so the dotted frame shows only while that view has the
    // keyboard focus.
    if (r == g.row() && c == g.col() && !fixed && option.widget && option.widget->hasFocus()) {
        painter->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
