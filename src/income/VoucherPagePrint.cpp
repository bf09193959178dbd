#include "VoucherPagePrint.h"

#include "PageSurface.h"
#include "VbRules.h"

#include <algorithm>

namespace {

constexpr double SplitTopOffset = 0.5;

void printAt(PageSurface &s, const QPointF &topLeft, const QString &text)
{
    s.setCurrentY(topLeft.y());
    s.setCurrentX(topLeft.x());
    s.printInline(text);
}

void setFont(PageSurface &s, const LayoutFont &font)
{
    s.setFontBold(font.bold);
    s.setFontName(font.name);
    s.setFontSize(font.points);
}

// A text cell against the width of its column. The fit is measured in the font in
// force before the cell sets anything; a text that does not fit is cut where the
// average character at 9 points says, its first piece 0.5 below the cell's top and the
// rest one line lower, the second line not cut again.
void printTextCell(PageSurface &s, const PageCell &cell, double columnWidth)
{
    const QString &text = cell.text;
    if (s.textWidth(text) <= columnWidth) {
        s.setFontSize(cell.font.points);
        printAt(s, cell.box.topLeft(), text);
        return;
    }
    s.setFontSize(PageCell::TwoLinePoints);
    const auto characters = float(text.size());
    // Single precision, as the count was always worked out.
    const float fitting = float(columnWidth) / (float(s.textWidth(text)) / characters) - 1.0f;
    const auto split = qsizetype(std::clamp<qint64>(vbRound(fitting), 0, text.size()));
    const QPointF topLeft = cell.box.topLeft() + QPointF(0, SplitTopOffset);
    const double lineHeight = s.textHeight(QStringLiteral("高"));
    printAt(s, topLeft, text.left(split));
    printAt(s, topLeft + QPointF(0, lineHeight), text.mid(split));
}

} // namespace

bool PrintVoucherPage(PageSurface &s, const VoucherLayout &page, const VoucherPrintCells &cells)
{
    s.setScaleMode(PageSurface::ScaleMode::Millimetres);
    s.setOldFaceMetrics(VoucherLayout::OldFaceMetrics);
    for (const FixedText &text : page.texts) {
        setFont(s, text.font);
        printAt(s, text.topLeft, text.text);
    }
    for (const KeywordField &field : page.fields) {
        setFont(s, field.font); // a hidden field's font is in force all the same
        if (field.visible)
            printAt(s, field.topLeft, field.text);
    }
    for (const QString &array : cells.ownFontArrays)
        for (const PageCell *cell : page.cellsNamed(array)) {
            setFont(s, cell->font);
            if (cell->visible)
                printAt(s, cell->box.topLeft(), cell->text);
        }
    for (int column = 1; column <= int(cells.textColumns.size()); ++column) {
        const QList<const PageCell *> columnCells = page.cellsNamed(cells.textColumns[size_t(column - 1)]);
        if (columnCells.isEmpty())
            continue;
        // A fill places cells only in columns the grid has (the layout load sees to it).
        const double width = page.grid.width(column);
        for (const PageCell *cell : columnCells)
            printTextCell(s, *cell, width);
    }
    for (const QString &array : cells.amountArrays)
        for (const PageCell *cell : page.cellsNamed(array))
            printAt(s, cell->box.topLeft(), cell->text);
    for (const RuledLine &line : page.lines) {
        s.setLineWidth(line.width);
        s.line(line.from.x(), line.from.y(), line.to.x(), line.to.y());
    }
    for (const auto &[name, number] : cells.closingLabels)
        if (const PageCell *cell = page.findCell(name, number))
            printAt(s, cell->box.topLeft(), cell->text);
    return s.endDoc();
}
