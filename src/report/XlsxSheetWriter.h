#pragma once

#include "WorkbookFormat.h"

#include <QByteArray>

#include <vector>

class WorkbookSheet;

// A worksheet part and the distinct cell styles it refers to: styles[i] is cell format
// firstCellFormat + i of the workbook.
struct XlsxSheetXml {
    QByteArray xml;
    std::vector<WorkbookFormat> styles;
};

// Writes a sheet as worksheet XML, streamed by hand into one buffer: text as inline
// strings, numbers as their shortest exact decimal, formats resolved per cell.
class XlsxSheetWriter {
public:
    static XlsxSheetXml write(const WorkbookSheet &sheet, int firstCellFormat);
};
