/*
 * Holds the payment rows while the cashier corrects banks and cards, and answers the checks made
 * before a card payment. An edit through setBank or setCard marks its row unsaved, which
 * hasUnsavedCard later reports.
 */
#include "BonusPaymentList.h"

#include <algorithm>

// The index is not checked here; the caller must pass one within rows().
void BonusPaymentList::setBank(int i, const QString &bank)
{
    rows_[i].bank = bank;
    rows_[i].saved = false;
}

void BonusPaymentList::setCard(int i, const QString &card)
{
    rows_[i].card = cardNumber(card);
    rows_[i].saved = false;
}

QString BonusPaymentList::cardNumber(const QString &typed)
{
    // Compatibility decomposition turns full-width digits and blanks into plain ones.
    QString card = typed.normalized(QString::NormalizationForm_KC);
    card.removeIf([](QChar c) { return c.isSpace(); });
    return card;
}

Money BonusPaymentList::total() const
{
    Money sum;
    for (const BonusListRow &r : rows_)
        sum += r.amount;
    return sum;
}

QString BonusPaymentList::totalText() const
{
    return rows_.isEmpty() ? QString() : QStringLiteral("支付合计：") + total().toString(2);
}

QList<QStringList> BonusPaymentList::gridRows() const
{
    QList<QStringList> out;
    out.reserve(rows_.size());
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const BonusListRow &r = rows_[i];
        // The cells follow the Column enum, the stored card ID last.
        out << QStringList{QString::number(i + 1), r.employeeNo, r.name, r.amount.toString(2), r.bank, r.card,
                           r.storedCardId ? QString::number(*r.storedCardId) : QString()};
    }
    return out;
}

bool BonusPaymentList::hasBlankCard() const
{
    // Blanks alone typed as a card become empty in setCard, so they count as missing. The bank is
    // not looked at.
    return std::any_of(rows_.begin(), rows_.end(), [](const BonusListRow &r) { return r.card.isEmpty(); });
}

bool BonusPaymentList::hasUnsavedCard() const
{
    // A row without a stored card starts unsaved and counts too.
    return std::any_of(rows_.begin(), rows_.end(), [](const BonusListRow &r) { return !r.saved; });
}

QString BonusPaymentList::blankCardMessage()
{
    return QStringLiteral("存在未设置银行卡的员工，请输入银行卡信息");
}

QString BonusPaymentList::unsavedCardsQuestion()
{
    return QStringLiteral("有员工的银行卡信息未保存，是否要保存这些银行卡信息，以便今后不必再输入？");
}
