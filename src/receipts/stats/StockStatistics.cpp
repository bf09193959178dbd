/*
 * Counts receipt books by status and type for the stock grid. statuses() is the one source for
 * both the query's filter and the rows of count(), so a status added there reaches both without
 * further change.
 */
#include "StockStatistics.h"

StockStatistics::StockStatistics(Database &db) : db_(db) {}

const QStringList &StockStatistics::statuses()
{
    static const QStringList all{QStringLiteral("在库"), QStringLiteral("领用"), QStringLiteral("核销")};
    return all;
}

QList<ReceiptTypes::ReceiptType> StockStatistics::types() const
{
    return ReceiptTypes::standardTypes(db_);
}

CountTable::GroupedQuery StockStatistics::query()
{
    // Grouped by the type table's code, so a book counts under the code of the type it
    // joined, as the server compares them.
    CountTable::GroupedQuery q;
    QStringList marks;
    for (const QString &s : statuses()) {
        // One placeholder and one value are added together, which keeps the two in step: three
        // statuses give IN (?, ?, ?) with three parameters in the same order.
        marks << QStringLiteral("?");
        q.params << s;
    }
    q.sql = QStringLiteral("SELECT b.\"状态\", t.\"票据类型代号\", COUNT(*) FROM \"票据入库单\" b"
                           " INNER JOIN \"票据类型\" t ON b.\"票据类型编号\" = t.\"票据类型代号\""
                           " WHERE b.\"税务注销日期\" IS NULL AND b.\"状态\" IN (")
        + marks.join(QStringLiteral(", ")) + QStringLiteral(") GROUP BY b.\"状态\", t.\"票据类型代号\"");
    return q;
}

CountTable::Table StockStatistics::count(const QStringList &typeCodes) const
{
    QList<CountTable::RowKey> rows;
    for (const QString &s : statuses())
        rows.append({s, s});
    return CountTable::pivot(rows, typeCodes, CountTable::read(db_, query()), CountTable::EmptyRow::Zeros);
}
