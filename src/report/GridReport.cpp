/*
 * Measures a grid against a page surface and draws it there as a ruled table, page by page.
 * prepare must succeed before render, which relies on the widths, row height and page figures it
 * stores. render counts a page's rows in slots from 1, hands each finished cell to cell, and puts
 * a header and a footer around the rows of every page. PrintGridReport runs the whole sequence on
 * a printer the user picks.
 */
#include "GridReport.h"

#include "AppInfo.h"
#include "ChosenPrinter.h"
#include "FlexGrid.h"
#include "PageSurface.h"
#include "Prompt.h"
#include "ReportPage.h"
#include "VbRules.h"
#include "WaitCursor.h"

#include <QFontInfo>
#include <QPrinter>

namespace {

// Room kept per row beside its height when rows per page are worked out, and the inset
// of a cell's text from its left (or, right-aligned, its right) edge.
constexpr double RowAllowance = 45;
constexpr double TextInset = 45;
// Grid-font lines kept free on every page besides header and footer.
constexpr double SpareLines = 4;

// Equal texts of one column that are still waiting to be drawn; start is the slot of the first one
// and counts only while open is set.
struct Run {
    bool open = false;
    int start = 0;
};

} // namespace

// A negative skipLastCols is taken as 0, since prepare would otherwise read columns past the
// grid's last one.
GridReport::GridReport(FlexGrid &grid, QString companyText, QString title, QString subtitle, bool withSignatures,
                       int skipLastCols)
    : grid_(grid), company_(std::move(companyText)), title_(std::move(title)), subtitle_(std::move(subtitle)),
      withSignatures_(withSignatures), skipLastCols_(std::max(skipLastCols, 0))
{
}

QString GridReport::paperTooNarrowQuestion()
{
    return QStringLiteral("纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\n是否要修改打印设置？");
}

QString GridReport::paperTooShortMessage()
{
    return QStringLiteral("纸张高度不够，放不下表格的行，请设置更长的纸张或把纸张改成纵向打印");
}

bool GridReport::prepare(PageSurface &surface, Prompt &prompt)
{
    const double pageHeight = surface.scaleHeight();
    widths_.clear();
    for (int c = 0; c < grid_.cols() - skipLastCols_; ++c)
        widths_.push_back(grid_.colWidthTwips(c));
    tableWidth_ = 0;
    for (double w : widths_)
        tableWidth_ += w;
    tableLeft_ = (surface.scaleWidth() - tableWidth_) / 2;
    // If the user declines to change the settings, the report goes on with a negative tableLeft_,
    // so the table overhangs both edges equally.
    if (tableLeft_ < 0 && prompt.question(paperTooNarrowQuestion(), AppInfo::title(), Prompt::Icon::None))
        return false;

    // Must come before setFontName below, as it measures the font the surface arrives with.
    centringHeight_ = surface.textHeight(QStringLiteral("的"));
    rowHeight_ = grid_.rowHeightTwips();
    const QFont font = grid_.font();
    fontName_ = font.family();
    fontSize_ = QFontInfo(font).pointSizeF();
    const double header = PageHeaderHeight(surface, !subtitle_.isEmpty(), fontName_, fontSize_);
    const double footer = PageFooterHeight(surface, withSignatures_, fontName_, fontSize_);
    surface.setFontName(fontName_);
    surface.setFontSize(fontSize_);
    const double line = surface.textHeight(QStringLiteral("的"));
    // A division without a result counts as 0 and so ends in the message below.
    rowsPerPage_ = int(vbIntDiv(pageHeight - header - footer - SpareLines * line, rowHeight_ + RowAllowance).value_or(0));
    if (rowsPerPage_ < 2) {
        // No slot for a row on a page: nothing can be printed.
        prompt.message(paperTooShortMessage(), AppInfo::title(), Prompt::Icon::Warning);
        return false;
    }
    const int rows = std::max(grid_.rows() - 1, 0);
    // One slot fewer than rowsPerPage_, rounded up to whole pages: with rowsPerPage_ 30 there are
    // 29 slots, so 58 rows take 2 pages and 59 take 3.
    const int slotCount = rowsPerPage_ - 1;
    pageCount_ = rows <= slotCount ? 1 : (rows + slotCount - 1) / slotCount;
    return true;
}

// Draws one text centred over the slots firstSlot to lastSlot, both included. Only the top and
// left rules are drawn, plus the right one in the last column; the other sides come from the
// neighbouring cells. The bottom of the last row is left to PrintPageFooter, which is given that
// height.
void GridReport::cell(PageSurface &s, int col, double x, const QString &text, int firstSlot, int lastSlot) const
{
    const double w = widths_[col];
    const double left = tableLeft_ + x;
    const double top = bodyTop_ + rowHeight_ * (firstSlot - 1);
    const double bottom = bodyTop_ + rowHeight_ * lastSlot;
    s.line(left, top, left + w, top);
    s.line(left, top, left, bottom);
    if (col == int(widths_.size()) - 1)
        s.line(left + w, top, left + w, bottom);
    s.setCurrentY(top + (bottom - top - centringHeight_) / 2);
    s.setCurrentX(grid_.colAlignment(col) == FlexGrid::RightCenter ? left + w - s.textWidth(text) - TextInset
                                                                     : left + TextInset);
    s.printLine(text);
}

bool GridReport::render(PageSurface &s)
{
    const int cols = int(widths_.size());
    const int rows = std::max(grid_.rows() - 1, 0);
    std::vector<Run> runs(cols);
    int slot = 0;
    int page = 0;
    auto startPage = [&] {
        bodyTop_ = PrintPageHeader(s, company_, title_, subtitle_, fontName_, fontSize_, grid_, skipLastCols_,
                                   tableLeft_);
        slot = 1;
        ++page;
        std::fill(runs.begin(), runs.end(), Run());
    };
    auto endPage = [&] {
        // slot has already moved past the last drawn row, hence slot - 1 rows above the footer.
        PrintPageFooter(s, tableWidth_, tableLeft_, withSignatures_, page, pageCount_,
                        bodyTop_ + rowHeight_ * (slot - 1), printDate_);
    };

    if (rows == 0)
        startPage(); // an empty grid still gets its frame: page 1 of 1
    for (int i = 1; i <= rows && !s.failed(); ++i) {
        if (i == 1 || slot == rowsPerPage_)
            startPage();
        const bool lastRow = i == rows;
        const bool lastSlot = slot + 1 >= rowsPerPage_;
        double x = 0;
        for (int c = 0; c < cols; ++c) {
            const QString &t = grid_.text(i, c);
            Run &run = runs[c];
            // The test for lastRow must precede the look at row i + 1, which would not exist. For
            // A, A, A, B in slots 1 to 4, slot 1 opens a run, slot 2 draws nothing, slot 3 draws A
            // over slots 1 to 3, and B is drawn alone.
            const bool sameBelow = grid_.mergeCol(c) && !lastRow && !t.isEmpty() && grid_.text(i + 1, c) == t;
            if (!grid_.mergeCol(c) || (!sameBelow && !run.open)) {
                cell(s, c, x, t, slot, slot);
            } else if (!sameBelow || (run.open && lastSlot)) {
                cell(s, c, x, t, run.start, slot); // the run ends here
                run.open = false;
            } else if (!run.open) {
                run = {true, slot};
                if (lastSlot) { // a run never crosses a page
                    cell(s, c, x, t, slot, slot);
                    run.open = false;
                }
            }
            x += widths_[c];
        }
        ++slot;
        // The page is full. A new one is started only if rows remain, so the document does not end
        // in a blank page.
        if (slot == rowsPerPage_) {
            endPage();
            if (!lastRow)
                s.newPage();
        }
    }
    // A last page that was exactly filled already has its footer.
    if (slot != rowsPerPage_)
        endPage();
    s.endDoc();
    if (cols > 0)
        grid_.setCurrentCell(rows, cols - 1);
    return !s.failed();
}

bool PrintGridReport(Prompt &prompt, GridReport &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!prompt.choosePrinter(printer))
        return false;
    // Declared after the printer so that it is destroyed first: it keeps a reference to the
    // printer and may still use it in its destructor.
    PrinterSurface surface(printer);
    if (!report.prepare(surface, prompt))
        return false;
    bool printed = false;
    {
        const WaitCursor wait; // the arrow is back before any message
        printed = report.render(surface);
    }
    if (!printed)
        showPrintFailure(prompt, surface.errorText());
    return printed;
}
