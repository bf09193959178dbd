#pragma once

#include <QDate>
#include <QString>

#include <vector>

class FlexGrid;
class PageSurface;
class Prompt;

// A grid printed as a paged, ruled table centred across the paper: every page inside
// the frame of ReportPage.h, as many rows as fit, one row height (the heading row's)
// for all; in mergeable columns, equal non-empty texts one under the other print once
// over their rows, a run never crossing a page. Lengths are the grid's twips.
class GridReport {
public:
    GridReport(FlexGrid &grid, QString companyText, QString title, QString subtitle, bool withSignatures,
               int skipLastCols);

    void setPrintDate(const QDate &date) { printDate_ = date; }

    // Measures the pages on the surface. False when there is nothing to draw: the
    // table is wider than the paper and the user chose to change the paper settings,
    // or the paper is too short for two rows of the table (said through the prompt).
    bool prepare(PageSurface &surface, Prompt &prompt);
    // Draws every page and ends the document; false when the surface failed, with the
    // reason in surface.errorText(). Moves the grid's current cell to the last printed
    // cell.
    bool render(PageSurface &surface);

    // After prepare: page slots plus one (the classic rows-per-page figure), pages.
    int rowsPerPage() const { return rowsPerPage_; }
    int pageCount() const { return pageCount_; }

    static QString paperTooNarrowQuestion();
    static QString paperTooShortMessage();

private:
    void cell(PageSurface &s, int col, double x, const QString &text, int firstSlot, int lastSlot) const;

    FlexGrid &grid_;
    QString company_;
    QString title_;
    QString subtitle_;
    bool withSignatures_;
    int skipLastCols_;
    QDate printDate_ = QDate::currentDate();

    QString fontName_;
    double fontSize_ = 9;
    std::vector<double> widths_; // of the printed columns
    double tableWidth_ = 0;
    double tableLeft_ = 0;
    double rowHeight_ = 0;
    double centringHeight_ = 0; // one line of the surface's font before the report set any
    int rowsPerPage_ = 0;
    int pageCount_ = 0;
    double bodyTop_ = 0; // of the current page
};

// Asks for a printer (or a PDF file) and prints the report; a printer failure is said
// through the prompt.
bool PrintGridReport(Prompt &prompt, GridReport &report);
