/*
 * Reads the departments flagged for receipts and the books one of them holds, and turns a book
 * into display text. The codes from departments() are what books() filters on, and a Book then
 * goes through cells(), whose order must match the columns of format(). Nothing is cached, so
 * every call queries the database again.
 */
#include "DepartmentBooks.h"

#include "DateText.h"
#include "Database.h"

#include <QSqlQuery>

DepartmentBooks::DepartmentBooks(Database &db) : db_(db) {}

QList<DepartmentTree::Picked> DepartmentBooks::departments() const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"职能部门编号\", \"职能部门名称\" FROM \"职能部门new\""
                                          " WHERE \"发票领用\" = ? ORDER BY \"职能部门编号\""),
                           {1});
    QList<DepartmentTree::Picked> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

QList<DepartmentBooks::Book> DepartmentBooks::books(const QString &departmentCode) const
{
    // A line counts only while both its write-off and return dates are null. The joins are inner,
    // so a book whose type code has no row in the type table is left out.
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT t.\"票据类型\", l.\"入库单编号\", b.\"入库时间\", r.\"领用日期\", b.\"起始编号\","
                       " b.\"终止编号\", b.\"份数\""
                       " FROM \"票据领用记录\" r"
                       " INNER JOIN \"票据领用清单\" l ON r.\"票据领用记录编号\" = l.\"领用记录编号\""
                       " INNER JOIN \"票据入库单\" b ON l.\"入库单编号\" = b.\"入库单编号\""
                       " INNER JOIN \"票据类型\" t ON b.\"票据类型编号\" = t.\"票据类型代号\""
                       " WHERE l.\"核销日期\" IS NULL AND l.\"归还日期\" IS NULL"
                       " AND r.\"领用部门代号\" = ? AND b.\"状态\" = ?"
                       " ORDER BY b.\"票据类型编号\", l.\"入库单编号\""),
        {departmentCode, QStringLiteral("领用")});
    QList<Book> out;
    while (q.next()) {
        const SqlDialect &dialect = db_.dialect();
        out.append({q.value(0).toString(), q.value(1).toString(), dialect.storedDateTime(q.value(2)).date(),
                    dialect.storedDateTime(q.value(3)).date(), q.value(4).toString(), q.value(5).toString(),
                    q.value(6).toInt()});
    }
    return out;
}

QString DepartmentBooks::format()
{
    // The trailing bar opens an eighth, empty column at index 7, which is HiddenColumn; cells()
    // fills only 0 to 6.
    return QStringLiteral("序  |票据类型          |票据本编号      |<入库时间    |<领用时间    |^票据号码范围          "
                          "|>份数  |");
}

QStringList DepartmentBooks::cells(const Book &book, int index)
{
    // The number range is plain text: first "001" and last "050" give "001-050".
    return {QString::number(index), book.type, book.number, DateText::day(book.stockedIn),
            DateText::day(book.issued), book.first + u'-' + book.last, QString::number(book.size)};
}
