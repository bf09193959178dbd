#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The lines of one reimbursement form as the payment window's detail panel shows them:
// only lines whose account is in the chart of accounts.
namespace FormLines {

struct Line {
    qint64 id = 0; // 报销单明细.ID
    QString summary;
    std::optional<Money> amount; // none when NULL
    std::optional<Money> tax;
    Money total() const { return amount.value_or(Money()) + tax.value_or(Money()); }
};

struct Totals {
    Money amount, tax, total;
};

// In order of the line key.
QList<Line> load(Database &db, qint64 formId);
Totals totalsOf(const QList<Line> &lines);

// What every line row repeats from the list row the panel was opened for.
struct Heading {
    QString department, person, claimed;
};

// The detail grid's layout string; its columns.
QString formatString();
enum Column { Index = 0, Department = 1, Person = 2, Claimed = 3, Summary = 4, Amount = 5, Tax = 6, Total = 7,
              Attachment = 8, LineKey = 9 };

// The cells of a line row (the attachment column empty: it shows a picture) and of the
// totals row under the lines.
QStringList cells(const Line &line, int index, const Heading &heading);
QStringList totalsCells(const Totals &totals);

} // namespace FormLines
