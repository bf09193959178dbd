/*
 * Splits salary lines into a card list and a cash list, totals them, and turns them into text rows
 * for a grid. The builder merges a line only into the last row of a list, so one employee's lines
 * must arrive together to end up in one row. The formats and the row functions have to agree on
 * column order.
 */
#include "SalaryLists.h"

namespace {

template <typename Row>
Money totalOf(const QList<Row> &rows)
{
    Money sum;
    for (const Row &r : rows)
        sum += r.amount;
    return sum;
}

QString amountText(Money m, bool plain)
{
    return plain ? m.plainText() : m.toString(2);
}

// An ID of 0 marks a row that is not stored yet and shows as blank.
QString keyText(qint64 id)
{
    return id ? QString::number(id) : QString();
}

} // namespace

Money SalaryLists::cardTotal() const
{
    return totalOf(card);
}

Money SalaryLists::cashTotal() const
{
    return totalOf(cash);
}

// A net of 5000 with 3000 to card gives a card row of 3000 and a cash row of 2000; with
// wholeToCard the card takes 5000 and no cash row arises.
void SalaryListBuilder::add(const SalaryLine &line)
{
    Money cashPart = line.net;
    if (!line.toCard.isZero() || line.wholeToCard) {
        const Money toCard = line.wholeToCard ? line.net : line.toCard;
        cashPart = line.wholeToCard ? Money() : line.net - line.toCard;
        // The card must match as well, so an employee paid on two cards keeps a row for each.
        if (!lists_.card.isEmpty() && lists_.card.last().employee == line.employee
            && lists_.card.last().card == line.card)
            lists_.card.last().amount += toCard;
        else
            lists_.card << CardRow{line.employee, line.name, line.card, toCard};
    }
    // Only an exact zero is skipped; a negative remainder still goes to the cash list.
    if (cashPart.isZero())
        return;
    if (!lists_.cash.isEmpty() && lists_.cash.last().employee == line.employee)
        lists_.cash.last().amount += cashPart;
    else
        lists_.cash << CashRow{line.employee, line.name, cashPart};
}

namespace SalaryListCells {

namespace {

// A heading padded with blanks to its column's width in characters, after its
// alignment mark.
QString column(const char *align, const char *heading, int width)
{
    // Pads but does not cut: the four characters of 员工编号 get eight blanks at width 12.
    return QString::fromUtf8(align) + QString::fromUtf8(heading).leftJustified(width);
}

} // namespace

QString cardFormat()
{
    // The key column's heading is blank, so it is never exported.
    return QStringList{column("<", "序", 4), column("<", "员工编号", 12), column("<", "姓名", 11),
                       column("<", "卡号", 41), column(">", "金额", 14), QStringLiteral(" ")}
        .join(u'|');
}

QString cashFormat()
{
    return QStringList{column("<", "序", 4), column("<", "员工编号", 12), column("<", "姓名", 11),
                       column(">", "金额", 16), QStringLiteral(" ")}
        .join(u'|');
}

QList<QStringList> cardRows(const SalaryLists &lists, bool plain)
{
    QList<QStringList> rows;
    rows.reserve(lists.card.size() + 1);
    int index = 0;
    for (const CardRow &r : lists.card)
        rows << QStringList{QString::number(++index), r.employee, r.name, r.card, amountText(r.amount, plain),
                            keyText(r.id)};
    // The total stands under the amount column, with two decimals even when plain is set, and the
    // row has no key cell.
    rows << QStringList{QString(), QString(), QString(), QStringLiteral("合计"), lists.cardTotal().toString(2)};
    return rows;
}

QList<QStringList> cashRows(const SalaryLists &lists, bool plain)
{
    QList<QStringList> rows;
    rows.reserve(lists.cash.size() + 1);
    int index = 0;
    for (const CashRow &r : lists.cash)
        rows << QStringList{QString::number(++index), r.employee, r.name, amountText(r.amount, plain), keyText(r.id)};
    rows << QStringList{QString(), QString(), QStringLiteral("合计"), lists.cashTotal().toString(2)};
    return rows;
}

} // namespace SalaryListCells
