/*
 * Turns a layout's ruled lines into the numbered grid and gives access to the cells a filler has
 * made. The cells sit in nested maps, by name and then by number, so a list of one name's cells
 * comes out in number order.
 */
#include "VoucherLayout.h"

#include <algorithm>

namespace {

// The positions in ascending order; equal ones keep the order of their lines.
QList<double> ascending(QList<double> positions)
{
    std::stable_sort(positions.begin(), positions.end());
    return positions;
}

} // namespace

LayoutGrid LayoutGrid::of(const QList<RuledLine> &lines)
{
    QList<double> xs, ys;
    for (const RuledLine &line : lines) {
        // A line of length 0 is both.
        if (line.isVertical())
            xs << line.from.x();
        if (line.isHorizontal())
            ys << line.from.y();
    }
    LayoutGrid grid;
    grid.columnX = ascending(xs);
    grid.rowY = ascending(ys);
    // Vertical lines at 10, 30, 30 and 50 give the widths 20, 0 and 20. With fewer than two
    // vertical lines there is no width at all.
    for (qsizetype k = 1; k < grid.columnX.size(); ++k)
        grid.columnWidth << grid.columnX.at(k) - grid.columnX.at(k - 1);
    return grid;
}

// Returns null for an unknown name or number and adds nothing to the maps, whereas cell() would
// make the cell.
const PageCell *VoucherLayout::findCell(const QString &name, int number) const
{
    const auto array = cells_.find(name);
    if (array == cells_.end())
        return nullptr;
    const auto it = array->second.find(number);
    return it == array->second.end() ? nullptr : &it->second;
}

// Box, font and wraps keep their last values; a filler has to set them again where they matter.
void VoucherLayout::clearCells()
{
    for (auto &[name, array] : cells_)
        for (auto &[number, cell] : array) {
            cell.text.clear();
            cell.visible = false;
        }
}

QList<const PageCell *> VoucherLayout::cellsNamed(const QString &name) const
{
    QList<const PageCell *> out;
    const auto array = cells_.find(name);
    if (array == cells_.end())
        return out;
    out.reserve(qsizetype(array->second.size()));
    for (const auto &[number, cell] : array->second)
        out << &cell;
    return out;
}
