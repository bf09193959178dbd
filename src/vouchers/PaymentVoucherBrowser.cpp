/*
 * Steps through the forms of a print job and fills one page with the form on view. The moves
 * change only the current number; after one that returns true, fillCurrent() must run, as it alone
 * renews the page, refusal, icon and printable flag.
 */
#include "PaymentVoucherBrowser.h"

// The first form is current from the start, but the page stays unfilled until fillCurrent().
PaymentVoucherBrowser::PaymentVoucherBrowser(Database &db, VoucherLayout layout, const TextMeasure &measure,
                                             VoucherPrintJob job)
    : forms_(db), filler_(measure), page_(std::move(layout)), job_(std::move(job)), current_(job_.formIds.isEmpty() ? 0 : 1)
{
}

bool PaymentVoucherBrowser::previous()
{
    if (current_ <= 1)
        return false;
    --current_;
    return true;
}

bool PaymentVoucherBrowser::next()
{
    if (count() <= current_)
        return false;
    ++current_;
    return true;
}

bool PaymentVoucherBrowser::first()
{
    current_ = count() > 0 ? 1 : 0;
    return count() > 0;
}

bool PaymentVoucherBrowser::last()
{
    current_ = count();
    return count() > 0;
}

QString PaymentVoucherBrowser::counterText() const
{
    return QStringLiteral("第 %1 张 共 %2 张").arg(current_).arg(count());
}

void PaymentVoucherBrowser::fillCurrent()
{
    // Cleared before the read, so that a DbError leaves nothing of the former form printable.
    printable_ = false;
    refusal_.clear();
    icon_.reset();
    PaymentVoucherPage::clear(page_);
    if (current_ == 0)
        return;
    const qint64 formId = job_.formIds.at(current_ - 1);
    const std::optional<PaymentVoucherForm> form = forms_.read(formId);
    if (!form) {
        refusal_ = PaymentVoucherPage::notFoundMessage(formId);
        return;
    }
    if (const std::optional<QString> refused = filler_.refusal(page_, *form)) {
        refusal_ = *refused;
        return;
    }
    icon_ = filler_.FillVoucherPage(page_, *form);
    printable_ = true;
}
