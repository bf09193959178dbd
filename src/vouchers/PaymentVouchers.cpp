/*
 * Turns a page number into a filled layout by reading that form of the job afresh.
 */
#include "PaymentVouchers.h"

#include "VoucherLayout.h"

PaymentVouchers::PaymentVouchers(Database &db, const TextMeasure &measure, VoucherPrintJob job)
    : forms_(db), filler_(measure), job_(std::move(job))
{
}

PaymentVoucherPage::Filled PaymentVouchers::fill(VoucherLayout &page, int number) const
{
    // Cleared before the read, so a throw or a form not found shows nothing of the previous form.
    PaymentVoucherPage::clear(page);
    const qint64 formId = job_.formIds.at(number - 1);
    const std::optional<PaymentVoucherForm> form = forms_.read(formId);
    if (!form)
        return {PaymentVoucherPage::notFoundMessage(formId), std::nullopt};
    return filler_.FillVoucherPage(page, *form);
}
