/*
 * Measures and draws the frame around a report's grid rows. The height functions let a caller
 * reckon the room for rows, and the two print functions draw on the current page. They share the
 * surface's font and position, so their order matters: the header leaves the grid's font set, and
 * the footer measures and draws with whatever font it finds.
 */
#include "ReportPage.h"

#include "DateText.h"
#include "FlexGrid.h"
#include "PageSurface.h"

namespace {

const QString HeadingFont = QStringLiteral("宋体");
constexpr double HeadingSize = 16;
// The left edges of the heading cells reach this far below the heading row.
constexpr double HeadingEdgeOverhang = 45;

} // namespace

double PageHeaderHeight(PageSurface &surface, bool hasSubtitle, const QString &fontName, double fontSize)
{
    surface.setFont(HeadingFont, HeadingSize, true);
    const double boldLine = surface.textHeight();
    // The regular face is measured on its own because its line may differ in height from the bold
    // one. With heading lines of 400 and grid lines of 200, the result is 1000, or 1400 with a
    // subtitle.
    surface.setFontBold(false);
    double height = 1.5 * boldLine + surface.textHeight();
    if (hasSubtitle) {
        surface.setFont(fontName, fontSize, false);
        height += 2 * surface.textHeight();
    }
    return height;
}

double PageFooterHeight(PageSurface &surface, bool withSignatures, const QString &fontName, double fontSize)
{
    // Bold is left as it was, so the measure uses the weight set by earlier calls.
    surface.setFontName(fontName);
    surface.setFontSize(fontSize);
    return (withSignatures ? 3 : 2) * surface.textHeight();
}

double PrintPageHeader(PageSurface &surface, const QString &companyText, const QString &title,
                       const QString &subtitle, const QString &fontName, double fontSize, FlexGrid &grid,
                       int skipLastCols, double tableLeft)
{
    surface.setFont(HeadingFont, HeadingSize, true);
    surface.setCurrentX((surface.scaleWidth() - surface.textWidth(companyText)) / 2);
    surface.setCurrentY(0);
    surface.printLine(companyText);

    surface.setFontBold(false);
    // printLine has put x back to 0, so each centred line sets its own x. A text wider than the
    // page gets a negative x and sticks out equally on both sides.
    surface.setCurrentX((surface.scaleWidth() - surface.textWidth(title)) / 2);
    surface.setCurrentY(surface.currentY() + surface.textHeight() / 2);
    surface.printLine(title);
    surface.printLine();

    const double belowTitle = surface.currentY();
    surface.setFont(fontName, fontSize, false);
    const double lineHeight = surface.textHeight(QStringLiteral("的"));
    const double rowHeight = grid.rowHeightTwips();
    if (!subtitle.isEmpty()) {
        surface.setCurrentX((surface.scaleWidth() - surface.textWidth(subtitle)) / 2);
        surface.setCurrentY(belowTitle);
        surface.printLine(subtitle);
    }

    // One grid line stays free above the table. If the title block ends at 1400 and a grid line is
    // 200, the table starts at 1600, or at 1800 with a subtitle.
    const double top = surface.currentY() + lineHeight;
    const int printed = grid.cols() - skipLastCols;
    double offset = 0;
    for (int c = 0; c < printed; ++c) {
        const double w = grid.colWidthTwips(c);
        const double left = tableLeft + offset;
        surface.line(left, top, left + w, top);
        // Each column draws its own left edge, which also closes the column before it; only the
        // last one needs a right edge.
        if (c == printed - 1)
            surface.line(left + w, top, left + w, top + rowHeight);
        surface.line(left, top, left, top + rowHeight + HeadingEdgeOverhang);
        const QString heading = grid.text(0, c);
        // Centred in the cell: a heading 400 wide in a column of 1200 starts 400 from its left
        // edge.
        surface.setCurrentX(left + (w - surface.textWidth(heading)) / 2);
        surface.setCurrentY(top + (rowHeight - lineHeight) / 2);
        surface.printLine(heading);
        offset += w;
    }
    // Without this test, skipping every column would select a column below 0.
    if (printed > 0)
        grid.setCurrentCell(0, printed - 1);
    return top + rowHeight;
}

void PrintPageFooter(PageSurface &surface, double tableWidth, double tableLeft, bool withSignatures, int pageNo,
                     int pageCount, double ruleY, const QDate &printDate)
{
    const double lineHeight = surface.textHeight(QStringLiteral("的"));
    surface.line(tableLeft, ruleY, tableLeft + tableWidth, ruleY);

    const QString date = QStringLiteral("打印日期 ") + DateText::day(printDate);
    surface.setCurrentX(tableLeft + tableWidth - surface.textWidth(date));
    surface.setCurrentY(ruleY + lineHeight);
    surface.printLine(date);

    if (withSignatures) {
        const QString signOff = QStringLiteral("审核") + QString(16, u' ') + QStringLiteral("制单") + QString(14, u' ');
        // Dividing by 2.5 instead of 2 sets the text left of the centre: with 7500 to spare it
        // starts at 3000, not 3750.
        surface.setCurrentX((surface.scaleWidth() - surface.textWidth(signOff)) / 2.5);
        // printLine moved y down after the date, so it is set again to put both texts on the same
        // line.
        surface.setCurrentY(ruleY + lineHeight);
        surface.printLine(signOff);
    }

    const QString page = QStringLiteral("第%1页 共%2页").arg(pageNo).arg(pageCount);
    surface.setCurrentX((surface.scaleWidth() - surface.textWidth(page)) / 2);
    // Counted from the bottom of the printable area, so the page number keeps its place however
    // short the table is.
    surface.setCurrentY(surface.scaleHeight() - lineHeight);
    surface.printLine(page);
}
