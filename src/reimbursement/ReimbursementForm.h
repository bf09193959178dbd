#pragma once

#include "Money.h"
#include "SqlFragment.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

// The three ways a reimbursement form is paid; the payment window keeps one list each.
enum class PaymentMethod { Cash, Cheque, Online };

namespace ReimbursementForm {

// 付款方式 as the company's other programs store it on a form: "现金", "银行--支票"
// (two hyphens) and "银行-网上银行" (one hyphen). Any other value is paid by no list.
QString methodValue(PaymentMethod method);
// 支付方式 of a payment sheet, also the start of its number: "现金", "支票", "网上银行".
QString sheetMethod(PaymentMethod method);

// 报销单类型 of the forms generated from an allocation sheet: never listed, paid with
// the form whose allocation sheet generated them.
inline constexpr char16_t AllocationGenerated[] = u"分摊自动生成";
// 报销单类型 of a contract payment, whose payment also stamps its contract record.
inline constexpr char16_t ContractPayment[] = u"合同付款";

// The condition, on the columns of 报销单表 (qualified with the table's name), that
// holds exactly while a form may be paid: approved with an approval date, not paid,
// not returned to its submitter (出纳退回 = 0; NULL is not 0), not voided, and of a
// type other than the allocation-generated one (a NULL type never is). Both the lists
// and every write that moves a form on test it, so a form another cashier paid or
// returned meanwhile is never paid twice.
SqlFragment payableCondition();

// A write refused as a whole, because of what the forms hold, with the message to show.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// The refusal of a form paid, returned or voided meanwhile by another cashier, named by
// its 报销单编号.
QString notPayableMessage(const QString &formNumber);

} // namespace ReimbursementForm

// One payable form as a payment list shows it. The key travels as a number; the texts
// are as stored, empty for NULL; the amounts are the sums of the form's lines.
struct PayableForm {
    qint64 id = 0;         // 报销单ID
    QString number;        // 报销单编号
    QString type;          // 报销单类型
    QString voucherNumber; // 凭证编号, empty until numbered
    QString summary;       // 摘要 of the form's first line
    QDateTime claimed;     // 报销日期, invalid when NULL
    QDateTime approved;    // 审批日期
    Money amount;          // the lines' 金额
    Money tax;             // the lines' 税额
    QString department;    // 职能部门名称
    QString departmentAccount; // its 帐号, which the cash and online bank files carry
    // Cash forms: the claimant and the card the money goes to.
    QString claimant;   // 报销人
    QString cardBank;   // 发卡银行
    QString cardKind;   // 银行卡种类
    QString cardNumber; // 银行卡号
    // Cheque and online forms: the payee; online forms also its account.
    QString payee;        // 对方单位名称
    QString payeeBank;    // 对方银行
    QString payeeAccount; // 对方帐号

    Money total() const { return amount + tax; }
};
