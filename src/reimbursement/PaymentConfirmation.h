#pragma once

#include "Money.h"
#include "ReimbursementForm.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// The payment of the ticked forms of one list: one payment sheet (报销支付确认单) with
// one line (报销支付确认清单) per form, the forms and the forms generated from their
// allocation sheets marked as paid with the sheet's number, and the contract payment
// records of contract forms linked to it.
namespace PaymentConfirmation {

// The sheets' serials are counted within one method and one year of 支付日期.
inline constexpr int SerialWidth = 5;
// The forms are marked paid in batches of this many, one statement of each kind a batch.
inline constexpr int BatchSize = 1000;

struct Input {
    PaymentMethod method = PaymentMethod::Cash;
    QDateTime paymentDate; // the list's payment date picker
    QDateTime now;
    QString operatorName;     // 确认人: the logged-in user's name
    QList<PayableForm> forms; // the ticked forms, in grid order, as listed
};

struct Result {
    QString sheetNumber;
    qint64 serial = 0;
    Money amount; // the sum of the lines' amounts
    int lines = 0;
};

using Refused = ReimbursementForm::Refused;

// Writes the sheet, its lines and the forms' payment in one transaction, the number
// taken under the write lock. Throws Refused when nothing is ticked or a form holds a
// text that the method's bank file cannot take (BankFileText; nothing written, no
// number used), or when a form is no longer payable (another cashier paid, returned
// or voided it since the list was read: everything rolled back), and DbError on a
// failed statement, a number stored twice included (rolled back as well).
Result confirm(Database &db, const Input &in);

QString nothingTickedMessage();

} // namespace PaymentConfirmation
