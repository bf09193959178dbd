/*
 * Shows a receipt voucher page by page: prepare loads the layout, reads the lines and builds the
 * filler, and showPage has the filler write the requested page into that same layout before the
 * paper is refreshed.
 */
#include "ReceiptVoucherPrintWindow.h"

#include "DbErrorBox.h"
#include "ReceiptVoucherLines.h"
#include "Session.h"

#include <QLabel>

ReceiptVoucherPrintWindow::ReceiptVoucherPrintWindow(Session &session, ReceiptVoucherRequest request,
                                                     QWidget *parent)
    : VoucherPrintFrame(session, Buttons::AtTop, QStringLiteral("收款凭证打印"), parent), request_(std::move(request))
{
    setObjectName(QStringLiteral("frm收款凭证打印"));
    setWindowTitle(QStringLiteral("收款凭证打印"));
}

QString ReceiptVoucherPrintWindow::firstCounterText(int pages)
{
    return QStringLiteral("第 1 张 共 %1张").arg(pages);
}

// When the layout does not load, filler_ stays empty, so showPage must not be called after that.
void ReceiptVoucherPrintWindow::prepare()
{
    if (!loadLayout())
        return;
    // A voucher whose lines cannot be read shows its one empty page, and says why.
    QList<VoucherLine> lines;
    attempt(session().prompt(), [&] { lines = readReceiptVoucherLines(session().db(), request_.voucherId); });
    pages_ = VoucherPages(std::move(lines));
    // The filler keeps references to these three members; they are declared before it, so it is
    // destroyed first.
    filler_.emplace(request_, pages_, paperFont_);
    startPages(filler_->pageCount());
    counter()->setText(firstCounterText(filler_->pageCount()));
    ReceiptVoucherPage::prepare(page(), request_);
    showPage(1);
}

void ReceiptVoucherPrintWindow::showPage(int number)
{
    filler_->fill(page(), number);
    refreshPaper();
}

VoucherPrintCells ReceiptVoucherPrintWindow::printCells() const
{
    return ReceiptVoucherPage::printCells();
}
