#pragma once

#include <QByteArray>

class XlsxPackage;

// The smallest package a spreadsheet opens as a workbook, less its sheets: content
// types, the package and workbook relationships, the workbook part with an empty list
// of sheets, and a styles part with the default font (Calibri 11). A new workbook
// starts from it and gets its sheets as any existing workbook does.
namespace XlsxMinimalWorkbook {

void putInto(XlsxPackage &package);
// The styles part alone, for a workbook that has none.
QByteArray styles();

} // namespace XlsxMinimalWorkbook
