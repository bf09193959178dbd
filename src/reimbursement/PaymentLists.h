#pragma once

#include "Money.h"
#include "ReimbursementForm.h"
#include "SqlFragment.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The three lists of the payment window: the payable forms of one payment method, with
// the summary of their lines, as the grids show them.
namespace PaymentLists {

struct Filter {
    PaymentMethod method = PaymentMethod::Cash;
    std::optional<QString> departmentCode; // none: every department
    QDate cutOff;                          // cash and online: claimed not after this day
};

struct Loaded {
    QList<PayableForm> forms; // in order of 报销日期
    Money unpaid;             // the forms' totals added
};

// The list's statement with its bound values. Each form's line summary is read through
// sub-selects on the form's own lines, so only the listed forms' lines are touched.
SqlFragment listQuery(const Filter &filter);
Loaded load(Database &db, const Filter &filter);

// The grid's layout string and its columns. Every list ends with the hidden number,
// type and key columns; the "查看" column is the last one in view.
QString formatString(PaymentMethod method);
int columnCount(PaymentMethod method);
int detailColumn(PaymentMethod method);
enum Column { Index = 0, Selection = 1, PrintMark = 2, Voucher = 3, Summary = 4, Claimed = 5, Approved = 6,
              Amount = 7, Tax = 8, Total = 9, Department = 10, Person = 11 };

// The cell texts of one data row; `index` is its number in column 0. The mark columns
// are empty: the marks are pictures, except the cheque list's "√".
QStringList cells(PaymentMethod method, const PayableForm &form, int index);

// The heading strip's unpaid total.
QString unpaidLabel(Money unpaid);

// The tab caption and heading of a list, and the title of its export.
QString caption(PaymentMethod method);
QString exportTitle(PaymentMethod method);

// Why a row may not be ticked for payment; none when it may. Cash and online forms
// are paid only once their voucher is numbered.
std::optional<Refusal> tickRefusal(PaymentMethod method, const QString &voucherNumber);
QString voucherMissingMessage();

// Asked once before the vouchers of rows marked for printing are numbered.
QString numberingQuestion();

// The total of the forms ticked for payment, as its box shows it: "0.00" as a list is
// loaded, and as a plain number once a tick (or, on the cash list, a payment) changed it.
class TickedTotal {
public:
    // Nothing ticked; `plain` shows the zero as a plain number.
    void reset(bool plain = false);
    void add(Money rowTotal);
    void remove(Money rowTotal);
    QString text() const;

private:
    Money total_;
    bool plain_ = false;
};

} // namespace PaymentLists
