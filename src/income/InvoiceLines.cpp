/*
 * Turns a bill's number text into the receipts it names, and the invoice lines read for a bill
 * into display rows with a totals row. The two halves share no state: receipts() parses and may
 * refuse, while layout() only formats and sums what it is given.
 */
#include "InvoiceLines.h"

#include "MonthRanges.h"
#include "SqlDialect.h"

namespace InvoiceLines {

namespace {

// Accepts ASCII digits only. Empty text fails, so a range with an open end such as "0012-" is
// refused.
bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

std::optional<Receipts> receipts(const QString &billNumber)
{
    // Without a parenthesis indexOf gives -1, and left(-1) keeps the whole text. Cutting here
    // first also keeps a dash inside the parentheses from being read as a range.
    const QString numbers = billNumber.left(billNumber.indexOf(u'(')).trimmed();
    const qsizetype dash = numbers.indexOf(u'-');
    Receipts out;
    if (dash < 0) {
        out.first = numbers;
    } else {
        out.first = numbers.left(dash).trimmed();
        out.last = numbers.mid(dash + 1).trimmed();
        // A range's ends are compared as numbers, which hold at most so many digits.
        if (!isDigits(out.last) || out.first.size() > SqlDialect::MaxNumberDigits
            || out.last.size() > SqlDialect::MaxNumberDigits)
            return std::nullopt;
    }
    if (!isDigits(out.first))
        return std::nullopt;
    return out;
}

QString notNumbersMessage(const QString &billNumber)
{
    return QStringLiteral("票据编号“%1”不是数字，无法列出开票明细。").arg(billNumber);
}

QString format()
{
    return QStringLiteral("项  目        |摘  要          |单位|数量 |单价   |金额     |税额     ||对应科目         ");
}

LineList layout(const QList<InvoiceLine> &lines)
{
    LineList out;
    Money sumAmount, sumTax;
    for (const InvoiceLine &l : lines) {
        sumAmount = sumAmount + l.amount;
        sumTax = sumTax + l.tax;
        out.rows << QStringList{l.item,
                                groupedSummary(l.summary),
                                l.unit,
                                l.quantity.isEmpty() ? QStringLiteral("0") : l.quantity,
                                l.unitPrice.toString(2),
                                l.amount.toString(2),
                                l.tax.toString(2),
                                QString(),
                                l.account};
    }
    // Starts as nine empty texts, so the columns without a sum stay blank.
    out.totals = QStringList(AccountColumn + 1);
    out.totals[ItemColumn] = QStringLiteral("合计");
    out.totals[5] = sumAmount.toString(2);
    out.totals[6] = sumTax.toString(2);
    return out;
}

} // namespace InvoiceLines
