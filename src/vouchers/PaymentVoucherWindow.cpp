/*
 * Drives a print window that shows one voucher at a time. Once the layout has loaded, page 1 is
 * filled, and each fill is turned into shared state: the refusal text and flag, the printable
 * flag, the attachment line and the cells to print. The widgets are then shown or enabled from
 * that state, so it has to be complete before updateControls runs. The request object at the end
 * opens the window modally for a job.
 */
#include "PaymentVoucherWindow.h"

#include "AttachmentWindow.h"
#include "Controls.h"
#include "Database.h"
#include "DbErrorBox.h"
#include "PaperView.h"
#include "Session.h"
#include "VoucherPages.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// vouchers_ is built on measure_, so measure_ has to stay declared before it in the class.
PaymentVoucherWindow::PaymentVoucherWindow(Session &session, VoucherPrintJob job, QWidget *parent)
    : VoucherPrintFrame(session, Buttons::AtBottom, QString(), parent),
      vouchers_(session.db(), measure_, std::move(job))
{
    setObjectName(QStringLiteral("frm财务凭证打印"));
    setWindowTitle(QStringLiteral("财务凭证打印"));
    QWidget *paper = paperView()->paper();
    attachments_ = named<QToolButton>(paper, QStringLiteral("Image1"));
    attachments_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    attachments_->setAutoRaise(true);
    attachments_->setToolTip(QStringLiteral("附件"));
    refusal_ = named<QLabel>(paper, QStringLiteral("lblRefusal"));
    refusal_->setStyleSheet(QStringLiteral("color: red"));
    refusal_->move(8, 8);
    attachments_->hide();
    refusal_->hide();
    connect(attachments_, &QToolButton::clicked, this, &PaymentVoucherWindow::openAttachments);
}

void PaymentVoucherWindow::prepare()
{
    if (!loadLayout())
        return;
    // The bare layout shows while the first form is read.
    paperView()->repaint();
    startPages(vouchers_.count());
    if (vouchers_.mode() == VoucherPrintJob::Mode::List)
        counter()->setText(VoucherPages::counterText(turner().current(), turner().count()));
    // An empty job has no form for page 1, and fill would index past the end of its list; only the
    // controls are updated then, with printable_ still false.
    if (vouchers_.count() > 0)
        showPage(1);
    else
        updateControls();
}

void PaymentVoucherWindow::showPage(int page)
{
    PaymentVoucherPage::Filled shown;
    const bool filled = attempt(session().prompt(), [&] { shown = vouchers_.fill(this->page(), page); },
                                DbErrorForm::Numbered);
    refusal_->setText(shown.refusal);
    refusal_->adjustSize();
    refusal_->raise();
    refused_ = !shown.refusal.isEmpty();
    // If the read throws, shown keeps its defaults, and its empty refusal alone would pass as
    // printable; filled rules that out.
    printable_ = filled && shown.printable();
    showIcon(filled ? shown.icon : std::nullopt);
    // Taken after the fill, because the choice between payee and counterparty labels depends on
    // which cells are visible.
    cells_ = PaymentVoucherPage::printCells(this->page());
    updateControls();
    refreshPaper();
}

// Single mode shows the one form without its counter or page turning.
void PaymentVoucherWindow::updateControls()
{
    const bool single = vouchers_.mode() == VoucherPrintJob::Mode::Single;
    counter()->setVisible(!single);
    for (int i = 0; i < 4; ++i)
        pageButton(i)->setEnabled(!single && turner().mayTurn());
    printButton()->setEnabled(printable_);
    refusal_->setVisible(refused_);
    attachments_->setVisible(attachmentLine_.has_value());
}

VoucherPrintCells PaymentVoucherWindow::printCells() const
{
    return cells_;
}

void PaymentVoucherWindow::showPrintFailure(const QString &reason)
{
    showErrorParts(session().prompt(), QString(), reason, DbErrorForm::Numbered);
}

void PaymentVoucherWindow::showIcon(const std::optional<AttachmentIcon> &icon)
{
    // Reset first, so a page without an icon does not keep the previous page's line;
    // updateControls hides the button by it.
    attachmentLine_.reset();
    if (!icon)
        return;
    attachmentLine_ = icon->lineId;
    const QPointF scale = paperView()->pixelsPerMillimetre();
    // Millimetres to whole pixels, the fraction dropped: 50.6 mm at 4 pixels per millimetre gives
    // 202.
    attachments_->move(int(icon->topLeft.x() * scale.x()), int(icon->topLeft.y() * scale.y()));
    attachments_->raise();
}

void PaymentVoucherWindow::openAttachments()
{
    // The dereference relies on the button being visible only while attachmentLine_ holds a value.
    AttachmentWindow window(session(), *attachmentLine_, AttachmentWindow::Mode::Review, this);
    window.exec();
}

namespace {

class PaymentVoucherPrinting final : public VoucherPrintRequest {
public:
    void showVouchers(Session &session, QWidget *parent, const VoucherPrintJob &job) override
    {
        PaymentVoucherWindow window(session, job, parent);
        window.exec();
    }
};

} // namespace

VoucherPrintRequest &paymentVoucherPrinting()
{
    static PaymentVoucherPrinting printing;
    return printing;
}
