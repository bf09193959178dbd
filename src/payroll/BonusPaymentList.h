#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the bonus payment list: an employee's sum over the ticked sheets and the
// card he is paid on. `saved` holds while the bank and card are the stored card's as
// proposed; typing into either cell clears it.
struct BonusListRow {
    QString employeeNo;
    QString name;
    Money amount;
    QString bank;
    QString card;
    std::optional<qint64> storedCardId; // the 银行卡设置 row proposed, none without a stored card
    bool saved = false;
};

// The payment list as the cashier corrects it, and the card checks run before a
// payment by bank card.
class BonusPaymentList {
public:
    // Grid columns: 序, 员工编号, 姓名, 金额, 银行, 卡号, and the hidden stored card ID.
    enum Column { Number = 0, EmployeeNo, Name, Amount, Bank, Card, StoredCardId, Columns };

    void setRows(QList<BonusListRow> rows) { rows_ = std::move(rows); }
    const QList<BonusListRow> &rows() const { return rows_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    void clear() { rows_.clear(); }

    // A bank or card typed into row i (0 = the first data row) makes it unsaved; the card
    // is kept as cardNumber makes it.
    void setBank(int i, const QString &bank);
    void setCard(int i, const QString &card);
    // A typed card number as it is paid and stored: its digits, full-width ones as the
    // plain digits they are, without the blanks typed or pasted between them.
    static QString cardNumber(const QString &typed);

    Money total() const;
    // "支付合计：" and the total, blank for an empty list.
    QString totalText() const;
    // The grid rows, row number first.
    QList<QStringList> gridRows() const;

    bool hasBlankCard() const;
    bool hasUnsavedCard() const;

    static QString blankCardMessage();
    static QString unsavedCardsQuestion();

private:
    QList<BonusListRow> rows_;
};
