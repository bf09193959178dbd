#pragma once

#include <QStyledItemDelegate>

class FlexGrid;

// Paints the cells of a FlexGrid and of its fixed-row and fixed-column overlays: back
// colour, selection, picture, text with its alignment, and the grid lines. A merged run
// is painted cell by cell, each cell drawing its slice of the run's text so that the
// text stands once, centred on the part of the run that is in view, and no line is
// drawn between the cells of a run; every slice takes the run's one look (colours,
// selection, bold, picture), so the run fills as one cell. A text too wide for its cell
// shows its beginning.
class FlexGridDelegate final : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The tooltip of a cell that shows only the beginning of its text is the whole text.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    const FlexGrid *grid_;
};
