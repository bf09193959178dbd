#pragma once

#include "ReimbursementForm.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// The payment voucher numbers of the forms marked for printing: "o", the year and month
// of the numbering, and a serial of at least six digits from one sequence over all
// forms, never restarted by a month or a year.
namespace VoucherNumbering {

struct Numbered {
    qint64 formId = 0;  // 报销单ID
    QString number;     // 凭证编号
    qint64 serial = 0;  // 凭证流水号, 0 when a number was stored without one
};

// Numbers, in the order given, every form that has no voucher number yet, in one
// transaction under the write lock: the serials follow the greatest one stored, and a
// number already stored is skipped. A form numbered meanwhile by another cashier keeps
// its number. Returns every given form with its number, new or kept. Throws Refused
// when a form to number is no longer payable, and DbError on a failed statement; either
// way nothing is written.
QList<Numbered> number(Database &db, const QList<qint64> &formIdsInGridOrder, const QDateTime &now);

} // namespace VoucherNumbering
