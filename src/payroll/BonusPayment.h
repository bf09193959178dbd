#pragma once

#include "BonusPaymentList.h"
#include "SqlFragment.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// A bonus sheet that may be paid: approved, not returned, not paid yet.
struct PayableBonusSheet {
    QString number;
    QString title;
    // The tree node's text: the number, then the title in brackets.
    QString nodeText() const { return number + QStringLiteral(" [") + title + u']'; }
};

// The reads of the payment road: the payable sheets, and the ticked sheets summed per
// employee with each employee's stored card proposed.
class BonusPayment {
public:
    explicit BonusPayment(Database &db) : db_(db) {}

    // Ordered by number.
    QList<PayableBonusSheet> payableSheets() const;
    // One row per employee number and name over the sheets' lines, ordered by employee
    // number; each employee's first stored card (the lowest ID) proposed and saved. The
    // cards of the whole list come in one query.
    QList<BonusListRow> paymentList(const QStringList &sheets) const;

    // The ticked sheets' lines summed per employee number and name (number, name, sum),
    // ordered as the list is: the list's query without its cards, one statement per run
    // of sheets (SqlFragment::inBatches).
    static QList<SqlFragment> listQueries(const QStringList &sheets);
    // The condition a 奖金单 row must meet to be paid.
    static SqlFragment payableCondition();
    static QString nothingTickedMessage();

private:
    void proposeCards(QList<BonusListRow> &rows) const;

    Database &db_;
};
