#pragma once

#include "VoucherLayout.h"
#include "VoucherPagePrint.h"
#include "VoucherPages.h"

#include <QDate>
#include <QString>

class TextMeasure;

// What the audit hands over when it asks for a voucher's receipt voucher print: the
// voucher by its ID, and the header and total lines as the audit shows them.
struct ReceiptVoucherRequest {
    int voucherId = 0;         // 收入凭证.ID
    QString number;            // 凭证编号 as stored; the page number is added to it
    QDate date;                // 凭证日期; null when the voucher has none
    QString department;        // the receiving department's name
    QString method;            // the 收款方式 shown for the voucher
    QString attachedSheets;    // the number of bills attached
    QString makerLine;         // "制单人：" and the maker
    QString creditTotalLine;   // "贷方总计：…元", the whole voucher
    QString debitTotalLine;    // "借方总计：…元", the whole voucher
    bool transfer = false;     // 收入凭证.转帐
};

// Fills the pages of a receipt voucher into the voucher layout: the keyword fields
// get the voucher's values, the seven detail rows of a page are placed in the ruled
// grid, and the page's totals in figures and in capitals. Every page refills the same
// cells, so a cell a page does not use is hidden or emptied, never left from the page
// before.
class ReceiptVoucherPage {
public:
    ReceiptVoucherPage(const ReceiptVoucherRequest &request, const VoucherPages &pages, const TextMeasure &paper);

    // A voucher without lines still has one, empty page.
    int pageCount() const;

    // The labels the window has before any page is filled: the three page totals with
    // their captions, the two total lines of the voucher.
    static void prepare(VoucherLayout &layout, const ReceiptVoucherRequest &request);
    // Page `page` (from 1 to pageCount()) into the layout.
    void fill(VoucherLayout &layout, int page) const;

    // The cells as a receipt voucher prints them.
    static VoucherPrintCells printCells();

    // The cell names.
    static const QString SummaryCells, CodeCells, NameCells, DebitCells, CreditCells, TotalCells;
    static const QString DebitTotal, CreditTotal, PageTotal, TotalLines;
    static constexpr int CreditLine = 0, DebitLine = 1; // the two total lines by number

private:
    void fillHeader(VoucherLayout &layout, int page) const;
    void fillRows(VoucherLayout &layout, int page) const;
    void fillTotals(VoucherLayout &layout, int page) const;

    const ReceiptVoucherRequest &request_;
    const VoucherPages &pages_;
    const TextMeasure &paper_;
};
