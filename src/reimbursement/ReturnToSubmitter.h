#pragma once

#include "ReimbursementForm.h"

#include <QDate>
#include <QString>

class Database;
struct LoginContext;

// The cashier sends a form back to whoever submitted it instead of paying it, with a
// reason: 出纳退回 = 1, the reason, the cashier's name and the day, on 报销单表.
class ReturnToSubmitter {
public:
    ReturnToSubmitter(Database &db, const LoginContext &context);

    using Refused = ReimbursementForm::Refused;

    // Returns the form with the reason exactly as typed, only while it is still payable.
    // Throws Refused, with nothing written, for a blank reason, a reason longer than its
    // column, or a form paid, returned or voided meanwhile, and DbError when the update
    // fails.
    void returnForm(qint64 formId, const QString &reason, const QDate &today);

    // A reason of blanks only is none.
    static bool hasReason(const QString &reason);
    static QString blankReasonMessage();
    static QString notPayableMessage();

private:
    Database &db_;
    const LoginContext &context_;
};
