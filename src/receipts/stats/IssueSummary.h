#pragma once

#include "CountTable.h"
#include "DepartmentTree.h"
#include "ReceiptTypes.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The department issue summary: for each chosen department the books it holds at
// present, by chosen receipt type. A book counts for a department once for each issue
// line of it that is in use (neither written off nor returned) under an issue record
// of that department, while the book's status is "领用". Sub-departments count in their
// own rows only.
class IssueSummary {
public:
    explicit IssueSummary(Database &db);

    // The receipt types offered, in code order, with their tax-control flag.
    QList<ReceiptTypes::ReceiptType> types() const;

    // Why a run cannot start.
    static std::optional<Refusal> check(int departments, int types);

    // One row per department, in the given order, named by its name; one column per
    // type code. A department holding no book in use at all, of whatever type, has no
    // counts ("-"); one holding books of other types only has 0s.
    CountTable::Table count(const QList<DepartmentTree::Picked> &departments, const QStringList &typeCodes) const;
    // The one grouped query count() reads: department code, type code and number of
    // books, over every department and type.
    static CountTable::GroupedQuery query();

    // The status panel's texts while a run goes on and once it is done.
    static QString runningText();
    static QString doneText();

private:
    Database &db_;
};
