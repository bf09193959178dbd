/*
 * Runs the queries of a records window for one kind of record, with the table and column names
 * taken from the GroupRecordColumns given at construction. The filter supplies the WHERE clause
 * and its values, and each row is turned into a GroupRecord with fallbacks for a missing employee
 * name or count. A derived reader calls readLines for the lines of one record.
 */
#include "GroupRecords.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "ManagerGroups.h"
#include "ReceiptTypes.h"
#include "SqlDialect.h"

GroupRecordReader::GroupRecordReader(Database &db, GroupRecordColumns columns) : db_(db), columns_(std::move(columns)) {}

QList<GroupRecord> GroupRecordReader::records(const Filter &filter) const
{
    const auto column = [](const QString &name) { return QStringLiteral("r.") + SqlDialect::quoted(name); };
    // The inner join on the department means that a record whose department is not in the register
    // is not listed. The result columns are read below by position, so their order here is fixed.
    QString sql = QStringLiteral("SELECT %1, %2, %3, d.\"职能部门名称\", e.\"姓名\", %4, %5 FROM %6 r"
                                 " LEFT JOIN \"员工档案\" e ON %3 = e.\"工号\""
                                 " INNER JOIN \"职能部门new\" d ON %7 = d.\"职能部门编号\"")
                      .arg(column(columns_.number), column(columns_.day), column(columns_.person),
                           column(columns_.books), column(columns_.faceValue), SqlDialect::quoted(columns_.table),
                           column(columns_.department));
    QVariantList params;
    // The filter names the record table `r`, the alias given above. No question mark comes before
    // its clause, so its values start the list.
    sql += filter.where(db_.dialect(), columns_.day, columns_.department, params);
    sql += QStringLiteral(" ORDER BY ") + column(columns_.number);

    QSqlQuery q = db_.exec(sql, params);
    QList<GroupRecord> out;
    while (q.next()) {
        GroupRecord r;
        r.number = q.value(0).toString();
        r.at = db_.dialect().storedDateTime(q.value(1));
        r.departmentName = q.value(3).toString();
        const QString name = q.value(4).toString();
        // Covers both an employee row that is absent, whose joined name is Null, and one with an
        // empty name.
        r.person = name.isEmpty() ? unpadded(q.value(2)) : name;
        // A Null count stays none, so it can be told from a stored 0.
        if (!q.value(5).isNull())
            r.books = q.value(5).toInt();
        r.faceValue = moneyColumn(q, columns_.faceValue);
        out.append(std::move(r));
    }
    return out;
}

QList<DepartmentTree::Picked> GroupRecordReader::departments(int managerId) const
{
    return ManagerGroups::managedDepartments(db_, managerId);
}

// `select` and `orderBy` go into the SQL as written, while the table and record column are quoted
// here; the first two must therefore be valid SQL using the aliases l, b and t.
QSqlQuery GroupRecordReader::readLines(const QString &select, const QString &lineTable, const QString &recordColumn,
                                       const QString &recordNumber, const QString &orderBy) const
{
    const SqlFragment types =
        ReceiptTypes::ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")});
    // The plain comparison of the record's number finds the lines on both databases and
    // keeps to the lines' index.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 l"
                                       " INNER JOIN \"票据入库单\" b ON l.\"入库单编号\" = b.\"入库单编号\""
                                       " INNER JOIN (%3) t ON b.\"票据类型编号\" = t.\"票据类型代号\""
                                       " WHERE l.%4 = ? ORDER BY %5")
                            .arg(select, SqlDialect::quoted(lineTable), types.sql, SqlDialect::quoted(recordColumn),
                                 orderBy);
    // The type list stands before the WHERE clause, so its values must come before the record
    // number.
    return db_.exec(sql, types.params + QVariantList{recordNumber});
}
