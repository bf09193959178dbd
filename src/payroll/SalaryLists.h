#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>

// One employee's pay on one salary sheet (工资单明细), as the lists read it.
struct SalaryLine {
    QString employee; // 员工编号
    QString name;     // 员工档案.姓名; empty when the employee has no record
    Money net;        // 实发金额
    Money toCard;     // 入卡金额
    QString card;     // 卡号
    bool wholeToCard = false; // 全部入卡
};

struct CardRow {
    QString employee;
    QString name;
    QString card;
    Money amount;
    qint64 id = 0; // the stored 工资支付入卡表 line, 0 until stored
};

struct CashRow {
    QString employee;
    QString name;
    Money amount;
    qint64 id = 0; // the stored 工资支付现金表 line, 0 until stored
};

// The bank-card list and the cash list of a payment, built from salary lines or read
// back from a stored payment table.
struct SalaryLists {
    QList<CardRow> card;
    QList<CashRow> cash;

    Money cardTotal() const;
    Money cashTotal() const;
};

// Splits salary lines, added in employee order as they are read, into the two lists.
// A line goes to the card when it has a card amount or pays wholly to the card: all
// its net pay then, else its card amount, and the rest (negative when the card took
// more) in cash. Consecutive card lines of one employee to one card make one row, and
// one employee's consecutive cash parts one row; a line with nothing to pay adds
// nothing.
class SalaryListBuilder {
public:
    void add(const SalaryLine &line);
    SalaryLists take() { return std::move(lists_); }

private:
    SalaryLists lists_;
};

// The grids' columns and cells.
namespace SalaryListCells {

enum CardColumn { CardIndex, CardEmployee, CardName, CardNumber, CardAmount, CardKey, CardColumns };
enum CashColumn { CashIndex, CashEmployee, CashName, CashAmount, CashKey, CashColumns };

QString cardFormat();
QString cashFormat();

// The data rows then the totals row "合计". Stored rows show their amounts as the
// database gives them (`plain`), built ones with two decimals; the key column holds
// the stored line's ID, empty before.
QList<QStringList> cardRows(const SalaryLists &lists, bool plain);
QList<QStringList> cashRows(const SalaryLists &lists, bool plain);

} // namespace SalaryListCells
