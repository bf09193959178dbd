#pragma once

#include "WorkbookSheet.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>

// The voucher workbook the external accounting program imports: the sheet 凭证 with the
// listed entries and the sheet 现金流量 with the cash-flow headings alone.
namespace VoucherWorkbook {

// A grid as it stands: its heading row, its data rows and its column widths in twips.
struct GridCopy {
    QStringList headings;
    QList<QStringList> rows;
    QList<int> widthsTwips;
};

QString voucherSheetName();  // "凭证"
QString cashFlowSheetName(); // "现金流量"

// Columns 1 to 67 of the voucher grid (序 and the two hidden columns left out); the
// progress callback hears each data row's number as it is written.
WorkbookSheet voucherSheet(const GridCopy &grid, const std::function<void(int)> &progress = {});
// Every column's heading; data rows are never written.
WorkbookSheet cashFlowSheet(const GridCopy &grid);

// 凭证数据_yyyyMMdd_yyyyMMdd.xlsx for the submission days.
QString proposedFileName(const QDate &from, const QDate &to);
QString fileFilter();
// The chosen path with the extension of its file name (if any) made .xlsx.
QString workbookPath(const QString &chosen);

QString cancelledText();
QString writtenText();

} // namespace VoucherWorkbook
