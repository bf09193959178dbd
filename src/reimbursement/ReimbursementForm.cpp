/*
 * Holds the stored texts for each payment method and the shared test for whether a form may still
 * be paid.
 */
#include "ReimbursementForm.h"

namespace ReimbursementForm {

QString methodValue(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("现金");
    case PaymentMethod::Cheque:
        return QStringLiteral("银行--支票");
    case PaymentMethod::Online:
        return QStringLiteral("银行-网上银行");
    }
    // The switch has no default, so compilers can warn when a new method lacks a text; a value
    // outside the enum is undefined behaviour here.
    Q_UNREACHABLE();
}

QString sheetMethod(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("现金");
    case PaymentMethod::Cheque:
        return QStringLiteral("支票");
    case PaymentMethod::Online:
        return QStringLiteral("网上银行");
    }
    Q_UNREACHABLE();
}

SqlFragment payableCondition()
{
    // The single placeholder takes the type. Callers append these params after their own, matching
    // the SQL order.
    return {QStringLiteral(R"("报销单表"."审批通过" = 1 AND "报销单表"."审批日期" IS NOT NULL)"
                           R"( AND "报销单表"."财务支付确认日期" IS NULL AND "报销单表"."出纳退回" = 0)"
                           R"( AND "报销单表"."作废日期" IS NULL AND "报销单表"."报销单类型" <> ?)"),
            {QString::fromUtf16(AllocationGenerated)}};
}

QString notPayableMessage(const QString &formNumber)
{
    return QStringLiteral("报销单%1已被支付、退回或作废，请刷新后重试").arg(formNumber);
}

} // namespace ReimbursementForm
