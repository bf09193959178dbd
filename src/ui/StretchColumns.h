#pragma once

#include <QList>

class FlexGrid;

// The widths of a range of columns when they share out a grid wider than all its
// columns: every column from `first` to `last` gets (grid width less the columns
// outside the range) / (columns in the range) less the margin, rounded half to even.
// Widths in twips. A grid no wider than its columns keeps the widths, so the rule only
// ever widens; so does a range without columns.
QList<int> stretchedWidths(QList<int> widths, int gridWidth, int first, int last, int marginTwips);

// Applies the rule to a grid, over the width its columns have in view.
void StretchColumns(FlexGrid &grid, int first, int last, int marginTwips);
