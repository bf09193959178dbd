#pragma once

#include "WorkbookSheet.h"

#include <QString>

#include <vector>

// What a write came to: an empty error when the workbook was written.
struct WorkbookResult {
    QString error;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// Writes sheets into an .xlsx workbook file. Into an existing workbook, whichever
// program made it, a sheet replaces the sheet of the same name (compared exactly: its
// old cells and what belongs to them gone, its charts, pictures, page setup and the
// widths right of the new columns kept) or is added after the last sheet; every other
// sheet, style and part stays as it was. A missing file becomes a new workbook holding just these sheets.
//
// Nothing the user had is lost: the file is written to a temporary file beside it and
// renamed over the old one only when complete, and a file that is not a readable
// workbook, or that is read-only, is reported and left alone. Only .xlsx is written; a
// path ending in .xls is reported, not renamed, so the user chooses the new name.
class Workbook {
public:
    // Why a spreadsheet refuses the name, or empty when it is acceptable.
    static QString sheetNameError(const QString &name);

    static WorkbookResult write(const QString &path, const WorkbookSheet &sheet);
    // All sheets or none: a failure on any of them writes nothing.
    static WorkbookResult write(const QString &path, const std::vector<const WorkbookSheet *> &sheets);
};
