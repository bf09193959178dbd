#pragma once

#include <QList>
#include <QStringList>

class Database;

// The rules a receipt stock keeps when only the stock-in, the issue, the company's fee
// programs and the write-off wrote it: each a query for the rows that break it, giving
// one text a row that names the row. Shared by the tests of every data set that must
// tell a consistent story (the demo company, the benchmarks' generated company).
struct StockRule {
    const char *name;
    const char *offenders;
};

const QList<StockRule> &receiptStockRules();

// The first column of every row the query returns, as text.
QStringList offenders(Database &db, const QString &sql);
