#pragma once

#include "BonusPaymentList.h"
#include "WorkbookSheet.h"

#include <QList>
#include <QStringList>

// The two sheets the bonus window writes into a workbook: 清单, the payment list's
// names, cards and amounts for the bank, and 详细清单, the employees of a paid issue.
namespace BonusWorkbooks {

QString listSheetName();   // "清单"
QString detailSheetName(); // "详细清单"

WorkbookSheet listSheet(const QList<BonusListRow> &rows);
// The grid's rows as they stand, its heading row first.
WorkbookSheet detailSheet(const QList<QStringList> &gridRows);

// The save dialog's filter.
QString fileFilter();
// What the user reads when a workbook could not be written.
QString failedMessage(const QString &reason);

} // namespace BonusWorkbooks
