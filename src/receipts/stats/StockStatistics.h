#pragma once

#include "CountTable.h"
#include "ReceiptTypes.h"

#include <QList>
#include <QStringList>

class Database;

// The stock statistics: receipt books counted by status ("在库", "领用", "核销") and
// standard receipt type, books cancelled for tax left out. Books of custom formats or
// of a type no longer in 票据类型 are counted nowhere.
class StockStatistics {
public:
    explicit StockStatistics(Database &db);

    // The statuses, one row each, in this order.
    static const QStringList &statuses();
    // The types the columns are made of, shortest codes first.
    QList<ReceiptTypes::ReceiptType> types() const;

    // One row per status, one column per type code, in the given order; a status without
    // books shows 0 everywhere.
    CountTable::Table count(const QStringList &typeCodes) const;
    // The one grouped query count() reads: status, type code and number of books.
    static CountTable::GroupedQuery query();

private:
    Database &db_;
};
