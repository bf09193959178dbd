#pragma once

#include "WorkbookFormat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class WorkbookSheet;

// The workbook's cell format index for a cell style.
using XlsxCellFormatOf = std::function<int(const WorkbookFormat &)>;

// What a replaced sheet keeps of its old XML: the settings of the sheet rather than of
// its cells (page setup, print options, header and footer, the page properties of
// <sheetPr>), its drawings and their relationships, and the column settings beyond the
// columns an export writes. Comments, tables, hyperlinks and the like belong to the old
// cells and are dropped, and so is a legacy drawing when the sheet has comments, as it
// then draws them. The elements are written again in the namespaces of the new sheet;
// a sheet that cannot be read keeps nothing.
class XlsxKeptSheet {
public:
    XlsxKeptSheet() = default;
    // The old sheet and its relationships part (empty when it has none).
    XlsxKeptSheet(const QByteArray &sheetXml, const QByteArray &relationshipsXml);

    // <sheetPr> with only its <pageSetUpPr>, or empty: goes first in the sheet.
    const QByteArray &properties() const { return properties_; }
    // The <col> elements that start right of lastColumn, in order.
    QByteArray columnsAfter(int lastColumn) const;
    // The elements after the cells, in the order the sheet has them.
    const QByteArray &trailing() const { return trailing_; }
    // The old relationships part with the kept relationships only; nullopt when none.
    const std::optional<QByteArray> &relationships() const { return relationships_; }

private:
    QByteArray properties_;
    std::vector<std::pair<int, QByteArray>> columns_; // by first column
    QByteArray trailing_;
    std::optional<QByteArray> relationships_;
};

// Writes a sheet as worksheet XML, streamed by hand into one buffer: text as inline
// strings, numbers as their shortest exact decimal, formats resolved per cell. Each
// distinct style of the sheet is asked of cellFormatOf once. What the sheet replaces
// keeps is written in its places.
class XlsxSheetWriter {
public:
    static QByteArray write(const WorkbookSheet &sheet, const XlsxCellFormatOf &cellFormatOf,
                            const XlsxKeptSheet &kept = {});
};
