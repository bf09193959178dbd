#pragma once

class FlexGrid;
class QWidget;

// Sets each column's width to its widest text, fixed rows included, as measured in the
// window's font, plus a margin; a column whose heading cell has the General alignment
// keeps its width. It measures every row, so it is meant for small grids.
void AutoFitColumns(FlexGrid &grid, const QWidget &window);
