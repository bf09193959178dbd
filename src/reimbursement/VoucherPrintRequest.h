#pragma once

#include <QList>

class QWidget;
class Session;

// What a payment window asks the voucher print window to show: the forms ticked for
// printing in one of its lists, in the list's order, to page through; or the one form
// whose voucher is printed again.
struct VoucherPrintJob {
    enum class Mode { List, Single };
    Mode mode = Mode::List;
    QList<qint64> formIds; // 报销单ID; one in Single mode
};

// The voucher print window belongs to the financial-voucher subsystem, which builds on
// this one. The application hands it to the payment windows through this interface, so
// they can ask for it without depending on it.
class VoucherPrintRequest {
public:
    virtual ~VoucherPrintRequest() = default;
    // Shows the vouchers from the session's database modally over the parent and
    // returns when the window is closed.
    virtual void showVouchers(Session &session, QWidget *parent, const VoucherPrintJob &job) = 0;
};
