#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One row of the attached-bill read: a bill of 收入凭证附件清单 with one invoice line of
// its receipt (single bill) or one charge item of its range (range bill).
struct BillRecord {
    QString book;     // 票据本编号
    qint64 id = 0;    // the bill's ID: its receipt's, 0 for a range
    QString number;   // 票据编号: a number, maybe with a marker, or first "-" last
    QString payer;    // 付款人
    QDate issued;     // 开票日期
    QString issuer;   // 开票人
    QString payee;    // 收款人
    QDate received;   // 收款日期
    QString item;     // the invoice line's 项目
    Money amount;     // the invoice line's 金额 (a range: the bill's)
    Money tax;        // the invoice line's 税额 (a range: the bill's)
    QString summary;  // the invoice line's 摘要 (a range: none)
    Money listedAmount; // the bill's own 金额 (a range: 0)
    Money listedTax;    // the bill's own 税额 (a range: 0)

    bool isRange() const { return number.contains(u'-'); }
};

// The bill grid of the audit window: its columns, its rows and the sheet count.
namespace AttachedBills {

// 14 columns, the last the hidden bill key.
QString format();
constexpr int KeyColumn = 13;
constexpr int AmountColumn = 7;

struct BillList {
    QList<QStringList> rows;
    QStringList totals; // empty when there is no row
    int sheets = 0;     // 附件数量
};

// The grid rows of the records in their order: 序 from 1, the 摘要's months grouped,
// the amount and tax by the number's marker (换票 and 退票: the listed amount and tax
// when the listed amount is 0, else the line's negated; 预开: 0 and no receipt day). A
// range bill gives its amount to its first row only, so that each bill counts once in
// the totals; the sheet count takes each bill once, a range (ID 0) by its size.
BillList layout(const QList<BillRecord> &records);

// The title of the printed bill list.
QString printTitle(const QString &voucherNumber);
// Title and sheet name of the exported list.
QString exportTitle();

} // namespace AttachedBills
