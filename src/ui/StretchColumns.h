#pragma once

#include <QList>

class FlexGrid;

// The widths of a range of columns when they share out a grid wider than all its
// columns: every column from `first` to `last` gets (grid width less the columns
// outside the range) / (columns in the range) less the margin, rounded half to even.
// Widths in twips. A grid no wider than its columns keeps the widths, so the rule only
// ever widens; so does a range without columns. A column of the range whose `needs`
// (the width its texts need; none given: nothing) exceed that share keeps its need,
// and the others share out what is left.
QList<int> stretchedWidths(QList<int> widths, int gridWidth, int first, int last, int marginTwips,
                           const QList<int> &needs = {});

// Applies the rule to a grid, over the width its columns have in view, each column
// needing the width that shows its texts whole (FlexGrid::fitWidthTwips). It starts
// each time from the widths the columns had before any stretch (or were given by the
// window since), so columns narrow again with the grid or with shorter texts.
void StretchColumns(FlexGrid &grid, int first, int last, int marginTwips);

// Applies it whenever the grid has been resized: a window's own resize comes before its
// layout resizes the grid, so a window that stretches there sees the grid's old width.
void keepColumnsStretched(FlexGrid &grid, int first, int last, int marginTwips);
