/*
 * Reads issue records and their lines from the database. The base class gets the table and column
 * names of the records; lines() runs its own column list through the base's readLines and turns
 * each row into a Line, keeping NULL numbers as absent values.
 */
#include "IssueRecords.h"

#include "ColumnValues.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QSqlQuery>

IssueRecords::IssueRecords(Database &db)
    : GroupRecordReader(db, {QStringLiteral("票据领用记录"), QStringLiteral("票据领用记录编号"), QStringLiteral("领用日期"),
                             QStringLiteral("领用人代号"), QStringLiteral("领用部门代号"), QStringLiteral("领用数量"),
                             QStringLiteral("领用票面金额合计")})
{
}

QList<IssueRecords::Line> IssueRecords::lines(const QString &recordNumber) const
{
    // The values below are read by place, so this order must match the indices. Two of the columns
    // are called 起始编号, the line's at 4 and the book's at 7, and the place tells them apart.
    QSqlQuery q = readLines(QStringLiteral("l.\"入库单编号\", l.\"核销日期\", l.\"归还日期\", l.\"领用份数\", l.\"起始编号\","
                                           " l.\"金额\", t.\"票据类型\", b.\"起始编号\", b.\"终止编号\", b.\"入库时间\""),
                            QStringLiteral("票据领用清单"), QStringLiteral("领用记录编号"), recordNumber,
                            QStringLiteral("l.\"入库单编号\""));
    QList<Line> out;
    while (q.next()) {
        Line l;
        l.bookNumber = q.value(0).toString();
        l.returned = !q.value(1).isNull() || !q.value(2).isNull();
        // toInt would turn NULL into 0, so the test leaves receipts unset instead.
        if (!q.value(3).isNull())
            l.receipts = q.value(3).toInt();
        l.firstIssued = q.value(4).toString();
        if (!q.value(5).isNull())
            l.amount = moneyColumn(q, QStringLiteral("金额"));
        l.typeName = q.value(6).toString();
        l.first = q.value(7).toString();
        l.last = q.value(8).toString();
        l.stockInTime = db_.dialect().storedDateTime(q.value(9));
        out.append(std::move(l));
    }
    return out;
}

QString IssueRecords::chooseDepartmentMessage()
{
    return QStringLiteral("请选择部门");
}

QString IssueRecords::exportTitle()
{
    return QStringLiteral("票据领用记录列表");
}
