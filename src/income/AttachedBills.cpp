/*
 * Turns a voucher's bill records into grid rows of text, with a totals row and a sheet count. One
 * pass over the records does it all: the first row of each bill adds to the sheet count, the
 * marker in the number decides amount and tax, and the running sums follow the figures shown. The
 * grid's column format and the titles are fixed texts beside it.
 */
#include "AttachedBills.h"

#include "DateText.h"
#include "MonthRanges.h"
#include "VbRules.h"

#include <QSet>

namespace AttachedBills {

namespace {

// A range bill counts its numbers, first to last; any other bill one sheet.
int sheetsOf(const BillRecord &r)
{
    if (r.id != 0)
        return 1;
    const qsizetype dash = r.number.indexOf(u'-');
    if (dash < 0)
        return 1;
    // Both ends count: "0012-0015" gives 15 - 12 + 1 = 4 sheets.
    return int(vbVal(r.number.mid(dash + 1)) - vbVal(r.number.left(dash)) + 1);
}

} // namespace

QString format()
{
    return QStringLiteral("<序|<票据簿  |<票据       |<付款人|<收费项目|<摘要|<开票日期   |>金额       |>税额      "
                          "|>收入       |<开票人|<收款人|<收款日期   |");
}

BillList layout(const QList<BillRecord> &records)
{
    BillList out;
    QSet<QString> seen;
    Money sumAmount, sumTax, sumIncome;
    for (const BillRecord &r : records) {
        // Ranges share the ID 0, so book and number must be in the key to tell them apart.
        const QString key = QString::number(r.id) + u'|' + r.book + u'|' + r.number;
        const bool firstOfBill = !seen.contains(key);
        if (firstOfBill) {
            seen.insert(key);
            out.sheets += sheetsOf(r);
        }

        Money amount = r.amount;
        Money tax = r.tax;
        const bool preIssued = r.number.contains(QStringLiteral("预开"));
        if (r.number.contains(QStringLiteral("换票")) || r.number.contains(QStringLiteral("退票"))) {
            if (r.listedAmount.isZero()) {
                amount = r.listedAmount;
                tax = r.listedTax;
            } else {
                // A line of 100.00 with tax 6.00 becomes -100.00 and -6.00, which lowers the
                // income by 94.00.
                amount = -r.amount;
                tax = -r.tax;
            }
        } else if (preIssued) {
            amount = tax = Money();
        }
        // Comes after the marker cases, so a repeated range row is zero whatever they chose. A
        // single bill keeps the amount of each row, since each is another invoice line.
        if (r.isRange() && !firstOfBill)
            amount = tax = Money();
        const Money income = amount - tax;
        sumAmount = sumAmount + amount;
        sumTax = sumTax + tax;
        sumIncome = sumIncome + income;

        out.rows << QStringList{QString::number(out.rows.size() + 1),
                                r.book,
                                r.number,
                                r.payer,
                                r.item,
                                r.isRange() ? QString() : groupedSummary(r.summary),
                                DateText::day(r.issued),
                                amount.toString(2),
                                tax.toString(2),
                                income.toString(2),
                                r.issuer,
                                r.payee,
                                preIssued ? QString() : DateText::day(r.received),
                                QString::number(r.id)};
    }
    if (!out.rows.isEmpty()) {
        // Reaches to the key column, whose cell stays empty here.
        QStringList totals(KeyColumn + 1);
        totals[1] = QStringLiteral("合计");
        totals[7] = sumAmount.toString(2);
        totals[8] = sumTax.toString(2);
        totals[9] = sumIncome.toString(2);
        out.totals = totals;
    }
    return out;
}

QString printTitle(const QString &voucherNumber)
{
    return voucherNumber + QStringLiteral("凭证附件清单");
}

QString exportTitle()
{
    return QStringLiteral("收入凭证附件列表");
}

} // namespace AttachedBills
