#pragma once

#include "PaperFontMeasure.h"
#include "PaymentVouchers.h"
#include "VoucherPrintFrame.h"
#include "VoucherPrintRequest.h"

class QLabel;
class QToolButton;
class Session;

// The reimbursement voucher print window (objectName "frm财务凭证打印", caption
// "财务凭证打印"): the payment vouchers of the forms a payment window asks for, one form
// a page on the user-defined layout. In list mode the navigation turns through the
// forms; in single mode it shows the one form, its counter hidden and its buttons
// disabled. The attachment icon (Image1) opens the attachment records of the line the
// page names, for review. A form that is not found or does not fit the layout shows
// the bare layout with the reason, and 打印 is disabled while it is on view.
class PaymentVoucherWindow final : public VoucherPrintFrame {
    Q_OBJECT
public:
    PaymentVoucherWindow(Session &session, VoucherPrintJob job, QWidget *parent = nullptr);

protected:
    void prepare() override;
    void showPage(int page) override;
    VoucherPrintCells printCells() const override;
    // In the window's error box, as its database errors.
    void showPrintFailure(const QString &reason) override;

private:
    void showIcon(const std::optional<AttachmentIcon> &icon);
    void openAttachments();
    void updateControls();

    PaperFontMeasure measure_;
    PaymentVouchers vouchers_;
    std::optional<qint64> attachmentLine_; // the line whose records the icon opens, if shown
    bool refused_ = false;   // the form on view is not shown, and says why
    bool printable_ = false; // the form on view may be printed
    VoucherPrintCells cells_;   // of the page on view

    QToolButton *attachments_; // Image1
    QLabel *refusal_;          // why the form on view is not shown
};

// The request the payment windows are given: it shows this window modally.
VoucherPrintRequest &paymentVoucherPrinting();
