#pragma once

#include <QDate>
#include <QString>

class FlexGrid;
class PageSurface;

// The frame of every grid report page: company line, title, optional subtitle and the
// grid's row 0 as ruled headings at the top; at the bottom a rule under the table, the
// print date, an optional sign-off line and "第n页 共m页". The functions leave the
// surface's font as described, and later drawing relies on it.

// Room the header takes: 1.5 lines of 宋体 16 pt bold and one of 16 pt, plus two lines of
// the grid's font with a subtitle. Leaves 宋体 16 pt regular set, or the grid's font
// (not bold) with a subtitle.
double PageHeaderHeight(PageSurface &surface, bool hasSubtitle, const QString &fontName, double fontSize);

// Room the footer takes: two lines of the grid's font, three with the sign-off line.
// Leaves the grid's font name and size set.
double PageFooterHeight(PageSurface &surface, bool withSignatures, const QString &fontName, double fontSize);

// Draws the header of the current page around a table whose left edge is tableLeft, of
// the grid's first cols() - skipLastCols columns. Returns the y under the heading row,
// where the page's first grid row starts. Leaves the grid's font set (not bold) and the
// grid's current cell on row 0 of the last printed column.
double PrintPageHeader(PageSurface &surface, const QString &companyText, const QString &title,
                       const QString &subtitle, const QString &fontName, double fontSize, FlexGrid &grid,
                       int skipLastCols, double tableLeft);

// Draws the footer of the current page in the font that is set: the rule at ruleY under
// the table, the print date ending at the table's right edge, the sign-off line, and
// the page number on the last line of the printable area.
void PrintPageFooter(PageSurface &surface, double tableWidth, double tableLeft, bool withSignatures, int pageNo,
                     int pageCount, double ruleY, const QDate &printDate = QDate::currentDate());
