#pragma once

#include "PaymentVoucherForms.h"
#include "PaymentVoucherPage.h"
#include "VoucherPrintRequest.h"

#include <QString>

#include <optional>

class Database;
class TextMeasure;
struct VoucherLayout;

// The vouchers of one voucher print request: its forms in the order asked, and the
// page of one of them filled on the layout. Only the form on view is read, each time
// it comes into view.
class PaymentVouchers {
public:
    PaymentVouchers(Database &db, const TextMeasure &measure, VoucherPrintJob job);

    VoucherPrintJob::Mode mode() const { return job_.mode; }
    int count() const { return int(job_.formIds.size()); }

    // Fills the page for form `number` (from 1), after clearing what an earlier fill
    // left; a form that is not found or does not fit leaves the bare layout and says
    // why. Throws DbError, and the page then shows the bare layout.
    PaymentVoucherPage::Filled fill(VoucherLayout &page, int number) const;

private:
    PaymentVoucherForms forms_;
    PaymentVoucherPage filler_;
    VoucherPrintJob job_;
};
