#pragma once

#include <QList>
#include <QString>

class QWidget;

// The voucher print window belongs to the financial-voucher subsystem, which builds on
// this one. The application hands it to the payment windows through this interface, so
// they can ask for it without depending on it; without one they say so.
class VoucherPrintRequest {
public:
    virtual ~VoucherPrintRequest() = default;
    // Shows the vouchers of the forms in the order given, modally over the parent.
    virtual void showVouchers(QWidget *parent, const QList<qint64> &formIds) = 0;

    // What a payment window says when no voucher print window is plugged in.
    static QString notAvailable() { return QStringLiteral("财务凭证打印窗口尚未提供，凭证不能打印。"); }
};
