/*
 * Two read-only queries: one finds the cancellation records of a date range, the other takes the
 * number of one such record and finds the books it cancelled.
 */
#include "TaxCancellationRecords.h"

#include "ColumnText.h"
#include "Database.h"
#include "ReceiptTypes.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace TaxCancellationRecords {

// The upper bound is the day after the last one, exclusive, so a record that carries a time of day
// on the last day still counts: with to = 2024-12-31 the query asks for dates before 2025-01-01.
QList<Record> list(Database &db, const QDate &from, const QDate &to)
{
    // A record saved under the built-in super-user has no employee behind it.
    QSqlQuery q = db.exec(QStringLiteral("SELECT r.\"注销记录编号\", r.\"注销日期\", COALESCE(e.\"姓名\", r.\"注销人\"),"
                                         " r.\"注销数量\" FROM \"票据税务注销记录\" r"
                                         " LEFT JOIN \"员工档案\" e ON e.\"工号\" = r.\"注销人\""
                                         " WHERE r.\"注销日期\" >= ? AND r.\"注销日期\" < ?"
                                         " ORDER BY r.\"注销记录编号\""),
                          {from, to.addDays(1)});
    QList<Record> out;
    while (q.next())
        out << Record{unpadded(q.value(0)), db.dialect().storedDate(q.value(1)), unpadded(q.value(2)),
                      q.value(3).toInt()};
    return out;
}

QList<Line> lines(Database &db, const QString &recordNumber)
{
    const ReceiptTypes::SqlFragment types =
        ReceiptTypes::ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")});
    // The placeholders of the type subquery stand before the one in the WHERE clause, so its
    // parameters go first and the record number last. The inner joins leave out a line whose book
    // or type is not found.
    QSqlQuery q = db.exec(QStringLiteral("SELECT t.\"票据类型\", l.\"入库单编号\", b.\"入库时间\", b.\"起始编号\","
                                         " b.\"终止编号\", l.\"注销份数\" FROM \"票据税务注销清单\" l"
                                         " INNER JOIN \"票据入库单\" b ON b.\"入库单编号\" = l.\"入库单编号\""
                                         " INNER JOIN (")
                              + types.sql
                              + QStringLiteral(") t ON b.\"票据类型编号\" = t.\"票据类型代号\""
                                               " WHERE l.\"注销记录编号\" = ? ORDER BY b.\"入库单编号\""),
                          types.params + QVariantList{recordNumber});
    QList<Line> out;
    while (q.next())
        out << Line{q.value(0).toString(), unpadded(q.value(1)), db.dialect().storedDateTime(q.value(2)),
                    unpadded(q.value(3)) + u'-' + unpadded(q.value(4)), q.value(5).toInt()};
    return out;
}

} // namespace TaxCancellationRecords
