#pragma once

#include "PaymentSheets.h"

#include <QString>
#include <QStringList>

// The layout of the payment-sheet query window's three lines grids, one per payment
// method: cash sheets, online sheets and cheque sheets.
namespace PaymentSheetGrids {

// Column 1 of every grid holds the voucher number.
inline constexpr int VoucherColumn = 1;

QString format(PaymentMethod method);
// A line's cells as the index-th row (1 for the first under the heading); amounts
// with two decimals, empty where a value is missing.
QStringList cells(PaymentMethod method, const PaymentSheets::Line &line, int index);

// The grid that lies in front for a sheet's method text: the cash grid for cash, the
// online grid for online transfers, the cheque grid for anything else.
PaymentMethod shownFor(const PaymentSheets::Head &head);

} // namespace PaymentSheetGrids
