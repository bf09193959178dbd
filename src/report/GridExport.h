#pragma once

#include "WorkbookSheet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A grid as the export reads it: every row, fixed rows first, and each column's width.
struct ExportGrid {
    QList<QStringList> rows;
    int fixedRows = 1;
    QList<int> widthsTwips; // one per column: the column count
};

// What heads the sheet (title, subtitle, print date) and its name.
struct ExportTexts {
    QString title;
    QString subtitle;
    QString sheetName;
    QDate printDate;
};

// The grid export sheet and the checks before it is written: the chosen columns of a
// grid under a title, a subtitle and the print date, the grid's rows as a ruled table,
// a heading of two fixed rows merged where its cells are equal.
class GridExport {
public:
    // Called now and then while the rows are laid out: rows done, rows in all.
    using Progress = std::function<void(int done, int total)>;

    // The mark of a column that is exported.
    static QString mark();
    // What the column chooser shows for a column whose headings are `top` (row 0) and
    // `second` (row 1, read only when the grid has two fixed rows): a heading over both
    // rows once, else "top(second)".
    static QString chooserHeading(const QString &top, const QString &second, int fixedRows);

    // The messages of the window's own checks, or empty when the texts will do.
    static QString textsError(const QString &title, const QString &sheetName);
    static QString pathError(const QString &path);
    // The path the file dialog's choice stands for: a name without extension is a workbook.
    static QString workbookPath(const QString &chosen);

    // A cell text that a spreadsheet takes as a number: a plain decimal (an optional
    // minus, digits without a leading zero unless the whole part is "0", optional
    // decimals) that a spreadsheet holds exactly (15 significant digits). Codes and
    // numbers with leading zeros, longer numbers (card numbers), dates and everything
    // else stay text.
    struct PlainNumber {
        double value;
        int decimals; // as the text shows them
    };
    static std::optional<PlainNumber> plainNumber(const QString &text);

    // The sheet of the marked columns (marks: one per column, by index). Below the
    // fixed rows, a cell holding a plain number is written as a number shown with the
    // decimals of its text.
    static WorkbookSheet sheet(const ExportGrid &grid, const QList<bool> &marks, const ExportTexts &texts,
                               const Progress &progress = {});
    // Checks the marks against the grid and writes the sheet into the workbook at path
    // (added, or replacing the sheet of that name); the reason when nothing was written.
    static QString write(const QString &path, const ExportGrid &grid, const QList<bool> &marks,
                         const ExportTexts &texts, const Progress &progress = {});

private:
    static void mergeTwoRowHeading(WorkbookSheet &sheet, const QStringList &top, const QStringList &second);
};
