/*
 * Turns stored write-off data into the texts of two grids, one for records and one for a record's
 * lines. lines() hands its column list to the base class's readLines and builds one Line per row;
 * recordCells and lineCells later format these for display. Format strings and cell lists are
 * matched by position alone, so a column added to one must be added at the same place in the
 * other.
 */
#include "WriteOffRecords.h"

#include "ColumnValues.h"
#include "Database.h"
#include "DateText.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace {

// Keeps Null apart from a stored 0, which toInt() alone would merge: Null ends as an empty cell, 0
// as "0".
std::optional<int> optionalInt(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QString optionalNumber(const std::optional<int> &n)
{
    return n ? QString::number(*n) : QString();
}

// A line's amount: "0" when it has none, else with two decimals.
QString lineAmount(const std::optional<Money> &amount)
{
    return amount ? amount->toString(2) : QStringLiteral("0");
}

} // namespace

// The names are told apart by their order alone. All are strings, so swapping two would still
// compile and read the wrong column.
WriteOffRecords::WriteOffRecords(Database &db)
    : GroupRecordReader(db, {QStringLiteral("票据核销记录"), QStringLiteral("核销记录编号"), QStringLiteral("核销日期"),
                             QStringLiteral("核销人"), QStringLiteral("核销部门代号"), QStringLiteral("核销数量"),
                             QStringLiteral("开票金额")})
{
}

QList<WriteOffRecords::Line> WriteOffRecords::lines(const QString &recordNumber) const
{
    // The value(n) calls below count through this list from 0, so a column inserted here shifts
    // the later indexes. The two amounts are tested for Null by index but read by name, so both
    // have to stay in step.
    QSqlQuery q = readLines(QStringLiteral("t.\"票据类型\", l.\"入库单编号\", b.\"入库时间\", b.\"起始编号\", b.\"终止编号\","
                                           " l.\"核销份数\", l.\"开票份数\", l.\"作废份数\", l.\"未用份数\", l.\"预开份数\","
                                           " l.\"预开金额合计\", l.\"开票金额合计\""),
                            QStringLiteral("票据核销"), QStringLiteral("核销记录编号"), recordNumber,
                            QStringLiteral("b.\"入库单编号\""));
    QList<Line> out;
    while (q.next()) {
        // A new Line for each row, so an amount skipped for Null stays unset instead of keeping
        // the previous row's.
        Line l;
        l.typeName = q.value(0).toString();
        l.bookNumber = q.value(1).toString();
        l.stockInTime = db_.dialect().storedDateTime(q.value(2));
        l.first = q.value(3).toString();
        l.last = q.value(4).toString();
        l.writtenOff = optionalInt(q.value(5));
        l.issued = optionalInt(q.value(6));
        l.voided = optionalInt(q.value(7));
        l.unused = optionalInt(q.value(8));
        l.preIssued = optionalInt(q.value(9));
        if (!q.value(10).isNull())
            l.preIssuedAmount = moneyColumn(q, QStringLiteral("预开金额合计"));
        if (!q.value(11).isNull())
            l.issuedAmount = moneyColumn(q, QStringLiteral("开票金额合计"));
        out.append(std::move(l));
    }
    return out;
}

QStringList WriteOffRecords::defaultRange(const QDate &today)
{
    const QString year = QString::number(today.year());
    return {year + QStringLiteral("/01/01"), year + QStringLiteral("/12/31")};
}

QString WriteOffRecords::recordFormat()
{
    return QStringLiteral("序  |<编号      |<核销日期|<核销部门|<核销人|>核销数量|>核销票面金额");
}

QString WriteOffRecords::lineFormat()
{
    // Thirteen columns, in the order of lineCells. The "…" column has to stay last, because the
    // window opens a book on a click in column cols() - 1.
    return QStringLiteral("^序  |<票据类型   |<票据本编号      |<入库时间   |^票据号码范围          |>核销份数  "
                          "|>开票份数  |>作废份数  |>未用份数  |>预开份数  |>预开金额合计  |>开票金额合计|查看");
}

QStringList WriteOffRecords::recordCells(const Record &record, int index)
{
    return {QString::number(index), record.number, DateText::slashedDay(record.at.date()),
            record.departmentName, record.person, optionalNumber(record.books), record.faceValue.toString(2)};
}

QStringList WriteOffRecords::lineCells(const Line &line, int index)
{
    return {QString::number(index),        line.typeName,
            line.bookNumber,               DateText::moment(line.stockInTime),
            line.first + u'-' + line.last, optionalNumber(line.writtenOff),
            optionalNumber(line.issued),   optionalNumber(line.voided),
            optionalNumber(line.unused),   optionalNumber(line.preIssued),
            lineAmount(line.preIssuedAmount), lineAmount(line.issuedAmount),
            QStringLiteral("…")};
}

QString WriteOffRecords::chooseDepartmentMessage()
{
    return QStringLiteral("请选择部门");
}

QString WriteOffRecords::invalidDateMessage()
{
    return QStringLiteral("请输入正确的日期，例如 2025/01/31");
}
