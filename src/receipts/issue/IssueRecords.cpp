#include "IssueRecords.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "ManagerGroups.h"
#include "ReceiptTypes.h"
#include "SqlDialect.h"

#include <QSqlQuery>

IssueRecords::IssueRecords(Database &db) : db_(db) {}

QList<IssueRecords::Record> IssueRecords::records(const Filter &filter) const
{
    // The employee is joined on the left, so that a record whose recipient has no
    // employee row (the direct issue's "电脑自动") is still listed, under its code.
    QString sql = QStringLiteral(
        "SELECT r.\"票据领用记录编号\", r.\"领用日期\", r.\"领用人代号\", d.\"职能部门名称\", e.\"姓名\","
        " r.\"领用数量\", r.\"领用票面金额合计\""
        " FROM \"票据领用记录\" r"
        " LEFT JOIN \"员工档案\" e ON r.\"领用人代号\" = e.\"工号\""
        " INNER JOIN \"职能部门new\" d ON r.\"领用部门代号\" = d.\"职能部门编号\"");
    QVariantList params;
    sql += filter.where(db_.dialect(), QStringLiteral("领用日期"), QStringLiteral("领用部门代号"), params);
    sql += QStringLiteral(" ORDER BY r.\"票据领用记录编号\"");

    QSqlQuery q = db_.exec(sql, params);
    QList<Record> out;
    while (q.next()) {
        Record r;
        r.number = q.value(0).toString();
        r.issuedAt = db_.dialect().storedDateTime(q.value(1));
        r.departmentName = q.value(3).toString();
        const QString name = q.value(4).toString();
        r.recipient = name.isEmpty() ? unpadded(q.value(2)) : name;
        if (!q.value(5).isNull())
            r.books = q.value(5).toInt();
        r.faceValue = moneyColumn(q, QStringLiteral("领用票面金额合计"));
        out.append(std::move(r));
    }
    return out;
}

QList<IssueRecords::Line> IssueRecords::lines(const QString &recordNumber) const
{
    const SqlFragment types =
        ReceiptTypes::ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")});
    // The lines carry their record's number as the confirmation wrote it, so the plain
    // comparison finds them on both databases and keeps to the lines' index.
    const QString sql = QStringLiteral(
        "SELECT l.\"入库单编号\", l.\"核销日期\", l.\"归还日期\", l.\"领用份数\", l.\"起始编号\", l.\"金额\","
        " t.\"票据类型\", b.\"起始编号\", b.\"终止编号\", b.\"入库时间\""
        " FROM \"票据领用清单\" l"
        " INNER JOIN \"票据入库单\" b ON l.\"入库单编号\" = b.\"入库单编号\""
        " INNER JOIN (%1) t ON b.\"票据类型编号\" = t.\"票据类型代号\""
        " WHERE l.\"领用记录编号\" = ?"
        " ORDER BY l.\"入库单编号\"").arg(types.sql);
    QSqlQuery q = db_.exec(sql, types.params + QVariantList{recordNumber});
    QList<Line> out;
    while (q.next()) {
        Line l;
        l.bookNumber = q.value(0).toString();
        l.returned = !q.value(1).isNull() || !q.value(2).isNull();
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

QList<DepartmentTree::Picked> IssueRecords::departments(int managerId) const
{
    return ManagerGroups::managedDepartments(db_, managerId);
}

QString IssueRecords::chooseDepartmentMessage()
{
    return QStringLiteral("请选择部门");
}

QString IssueRecords::exportTitle()
{
    return QStringLiteral("票据领用记录列表");
}
