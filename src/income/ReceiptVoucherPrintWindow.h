#pragma once

#include "PaperFontMeasure.h"
#include "ReceiptVoucherPage.h"
#include "VoucherPages.h"
#include "VoucherPrintFrame.h"

#include <optional>

// The receipt voucher print (objectName "frm收款凭证打印"): an income voucher drawn as
// receipt voucher pages of seven lines on the user-defined layout, turned page by
// page; the page on view prints on the printer set up. It reads the voucher's lines
// once, when first shown, and writes nothing.
class ReceiptVoucherPrintWindow : public VoucherPrintFrame {
    Q_OBJECT
public:
    ReceiptVoucherPrintWindow(Session &session, ReceiptVoucherRequest request, QWidget *parent = nullptr);

    // The counter over the first page: no blank before the last 张, unlike the
    // counter a page button writes.
    static QString firstCounterText(int pages); // "第 1 张 共 3张"

protected:
    void prepare() override;
    void showPage(int page) override;
    VoucherPrintCells printCells() const override;

private:
    ReceiptVoucherRequest request_;
    VoucherPages pages_;
    PaperFontMeasure paperFont_;
    std::optional<ReceiptVoucherPage> filler_;
};
