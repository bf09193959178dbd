#pragma once

#include "VoucherLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class PageSurface;

// Which of a filler's cells a voucher window prints, in the order they print; the
// order matters, since texts that set no font print in the one the text before left.
struct VoucherPrintCells {
    // Cell arrays printed right after the keyword fields, each element in its own font
    // and only while it shows (approval lines).
    QStringList ownFontArrays;
    // The text cell arrays of columns 1, 2 and 3: a text wider than its column, in the
    // font in force, prints at 9 points on two lines.
    std::array<QString, 3> textColumns;
    // Arrays of amount cells, printed in the font in force, shown or not.
    QStringList amountArrays;
    // Single labels printed after the ruled lines, in the font in force, shown or not.
    QList<VoucherLayout::CellKey> closingLabels;
};

// Prints the voucher page as its fill left it, as one document of one page, in
// millimetres from the printable area's top left corner and with the page's font
// metrics: the fixed texts, the shown
// keyword fields, the cells as `cells` lists them, the ruled lines. Each text and field
// brings its own font; what sets none prints in the font in force. True when the
// document reached the device; otherwise the surface says why.
bool PrintVoucherPage(PageSurface &surface, const VoucherLayout &page, const VoucherPrintCells &cells);
