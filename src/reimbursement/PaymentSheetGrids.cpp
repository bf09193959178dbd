/*
 * Turns the lines of a payment sheet into grid headings and rows, with one column layout per
 * payment method; format() and cells() have to list the same columns in the same order.
 */
#include "PaymentSheetGrids.h"

namespace PaymentSheetGrids {

namespace {

QString amountText(const std::optional<Money> &amount)
{
    return amount ? amount->toString(2) : QString();
}

} // namespace

QString format(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("序 |凭证编号|银行              |卡号                  |姓名          |金额          |支付部门");
    case PaymentMethod::Online:
        return QStringLiteral("序 |凭证编号|对方单位            |账号            |银行       |金额        |支付部门");
    case PaymentMethod::Cheque:
        return QStringLiteral("序 |<凭证编号    |<单位              |<用途                  |>金额          |<支付部门");
    }
    Q_UNREACHABLE();
}

// Cheque rows have six cells, with a purpose in place of card and bank; the others have seven.
QStringList cells(PaymentMethod method, const PaymentSheets::Line &line, int index)
{
    const QString n = QString::number(index);
    switch (method) {
    case PaymentMethod::Cash:
        return {n, line.voucherNumber, line.bank, line.card, line.name, amountText(line.amount), line.department};
    case PaymentMethod::Online:
        return {n, line.voucherNumber, line.payee, line.card, line.bank, amountText(line.amount), line.department};
    case PaymentMethod::Cheque:
        return {n, line.voucherNumber, line.payee, line.purpose, amountText(line.amount), line.department};
    }
    Q_UNREACHABLE();
}

// An empty optional equals neither method, so an unknown method text falls to the cheque grid, and
// *method is read only when it holds a value.
PaymentMethod shownFor(const PaymentSheets::Head &head)
{
    const std::optional<PaymentMethod> method = head.paymentMethod();
    return method == PaymentMethod::Cash || method == PaymentMethod::Online ? *method : PaymentMethod::Cheque;
}

} // namespace PaymentSheetGrids
