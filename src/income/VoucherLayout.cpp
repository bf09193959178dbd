#include "VoucherLayout.h"

#include <algorithm>
#include <limits>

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
    for (qsizetype k = 1; k < grid.columnX.size(); ++k)
        grid.columnWidth << grid.columnX.at(k) - grid.columnX.at(k - 1);
    return grid;
}

const PageCell *VoucherLayout::findCell(const QString &name, int number) const
{
    const auto it = cells_.find({name, number});
    return it == cells_.end() ? nullptr : &it->second;
}

void VoucherLayout::clearCells()
{
    for (auto &[key, cell] : cells_) {
        cell.text.clear();
        cell.visible = false;
    }
}

QList<const PageCell *> VoucherLayout::cellsNamed(const QString &name) const
{
    QList<const PageCell *> out;
    for (auto it = cells_.lower_bound({name, std::numeric_limits<int>::min()});
         it != cells_.end() && it->first.first == name; ++it)
        out << &it->second;
    return out;
}
