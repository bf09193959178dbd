#pragma once

#include "WorkbookFormat.h"

#include <QByteArray>

#include <functional>

class WorkbookSheet;

// The workbook's cell format index for a cell style.
using XlsxCellFormatOf = std::function<int(const WorkbookFormat &)>;

// Writes a sheet as worksheet XML, streamed by hand into one buffer: text as inline
// strings, numbers as their shortest exact decimal, formats resolved per cell. Each
// distinct style of the sheet is asked of cellFormatOf once.
class XlsxSheetWriter {
public:
    static QByteArray write(const WorkbookSheet &sheet, const XlsxCellFormatOf &cellFormatOf);
};
