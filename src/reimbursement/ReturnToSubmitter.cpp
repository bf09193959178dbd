#include "ReturnToSubmitter.h"

#include "ColumnSizes.h"
#include "Database.h"
#include "LoginContext.h"
#include "Transaction.h"


ReturnToSubmitter::ReturnToSubmitter(Database &db, const LoginContext &context) : db_(db), context_(context) {}

void ReturnToSubmitter::returnForm(qint64 formId, const QString &reason, const QDate &today)
{
    if (!hasReason(reason))
        throw Refused({blankReasonMessage()});
    if (auto tooLong = ColumnSizes::tooLong(QStringLiteral("报销单表"), QStringLiteral("出纳退回原因"), reason,
                                            QStringLiteral("退回原因")))
        throw Refused({*tooLong});
    // One statement, guarded by the payable state: a form another cashier paid or
    // returned since the list was loaded matches no row. A count that is not the one row
    // (a server that reports none) is not taken as done, and undone.
    Transaction tx(db_);
    const SqlFragment payable = ReimbursementForm::payableCondition();
    QVariantList params = {1, reason, context_.operatorName(), today, formId};
    params += payable.params;
    const int changed = db_.change(QStringLiteral(R"(UPDATE "报销单表" SET "出纳退回" = ?, "出纳退回原因" = ?, "出纳" = ?,)"
                                                  R"( "出纳退回日期" = ? WHERE "报销单ID" = ? AND )")
                                       + payable.sql,
                                   params);
    if (changed != 1)
        throw Refused({notPayableMessage()});
    tx.commit();
}

bool ReturnToSubmitter::hasReason(const QString &reason)
{
    return !reason.trimmed().isEmpty();
}

QString ReturnToSubmitter::blankReasonMessage()
{
    return QStringLiteral("请输入退回原因");
}

QString ReturnToSubmitter::notPayableMessage()
{
    return QStringLiteral("该报销单已被支付、退回或作废，不能退回");
}
