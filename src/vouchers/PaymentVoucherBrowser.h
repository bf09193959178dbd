#pragma once

#include "PaymentVoucherForms.h"
#include "PaymentVoucherPage.h"
#include "VoucherLayout.h"
#include "VoucherPrintRequest.h"

#include <QString>

#include <optional>

class Database;
class TextMeasure;

// The forms of one voucher print request and the page of the one on view: the current
// form number from 1, the moves between forms, and the fill of the page. Only the form
// on view is read, each time it comes into view.
class PaymentVoucherBrowser {
public:
    PaymentVoucherBrowser(Database &db, VoucherLayout layout, const TextMeasure &measure, VoucherPrintJob job);

    VoucherPrintJob::Mode mode() const { return job_.mode; }
    int count() const { return int(job_.formIds.size()); }
    // 0 while there is no form.
    int current() const { return current_; }

    // The moves of the navigation buttons; each says whether the page is to be filled
    // again: "<" on the first form and ">" on the last do nothing, "|<" and ">|" always
    // fill again while there is a form.
    bool previous();
    bool next();
    bool first();
    bool last();

    // "第 k 张 共 m 张".
    QString counterText() const;

    // Fills the page for the current form. Throws DbError; the page then shows what was
    // filled up to the failure, and no form is printable.
    void fillCurrent();

    const VoucherLayout &page() const { return page_; }
    // Why the form on view is not shown; empty when it is, or when there is none.
    const QString &refusal() const { return refusal_; }
    // The icon of the form on view when it has attachment sheets.
    const std::optional<AttachmentIcon> &attachmentIcon() const { return icon_; }
    // The form on view is filled in full and fits its layout.
    bool printable() const { return printable_; }

private:
    PaymentVoucherForms forms_;
    PaymentVoucherPage filler_;
    VoucherLayout page_;
    VoucherPrintJob job_;
    int current_ = 0;
    QString refusal_;
    std::optional<AttachmentIcon> icon_;
    bool printable_ = false;
};
