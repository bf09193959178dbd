#include "WriteOffBooks.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "PrefixedSerials.h"
#include "ReceiptTypes.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace WriteOffBooks {

namespace {

// Receipt states, over the receipts r of a book.
const QString Issued = QStringLiteral("r.\"开票日期\" IS NOT NULL AND r.\"作废日期\" IS NULL");
const QString Blank = QStringLiteral("r.\"开票日期\" IS NULL AND r.\"作废日期\" IS NULL");
const QString Unpaid = Issued + QStringLiteral(" AND r.\"预开\" = 1 AND r.\"收款日期\" IS NULL");

QString countOf(const QString &condition)
{
    return QStringLiteral("SUM(CASE WHEN ") + condition + QStringLiteral(" THEN 1 ELSE 0 END)");
}

QString amountOf(const QString &condition)
{
    return QStringLiteral("SUM(CASE WHEN ") + condition + QStringLiteral(" THEN r.\"金额\" END)");
}

} // namespace

SqlFragment heldCondition()
{
    return {QStringLiteral("b.\"状态\" = ? AND l.\"归还日期\" IS NULL"), {QStringLiteral("领用")}};
}

QString writeOffLinesOf(const QString &lockHint)
{
    return QStringLiteral("(SELECT COUNT(*) FROM \"票据核销\" w") + lockHint
        + QStringLiteral(" WHERE w.\"入库单编号\" = b.\"入库单编号\")");
}

ListQuery listQuery(const Filter &filter)
{
    const SqlFragment types =
        ReceiptTypes::ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")});
    const SqlFragment held = heldCondition();
    // The open issue lines of the department's books (h); then each of those books'
    // receipts counted book by book through their book index (c), so that the work
    // follows the department's books and no receipt row is grouped with the listed
    // columns. Derived tables, not WITH: SQL Server 2000 has no common table expressions.
    // The join is a CROSS JOIN with its condition in WHERE, the same inner join to the
    // server; the embedded file keeps the lines as the outer loop then, instead of
    // finding the lines again for every book counted.
    QString lines = QStringLiteral(" FROM \"票据领用记录\" i"
                                   " INNER JOIN \"票据领用清单\" l ON i.\"票据领用记录编号\" = l.\"领用记录编号\""
                                   " INNER JOIN \"票据入库单\" b ON l.\"入库单编号\" = b.\"入库单编号\""
                                   " INNER JOIN (")
        + types.sql + QStringLiteral(") t ON b.\"票据类型编号\" = t.\"票据类型代号\" WHERE ") + held.sql
        + QStringLiteral(" AND b.\"管理人ID\" = ? AND i.\"领用部门代号\" = ?");
    QVariantList lineParams = types.params + held.params;
    lineParams << filter.managerId << filter.departmentCode;
    if (filter.typeCode) {
        lines += QStringLiteral(" AND t.\"票据类型代号\" = ?");
        lineParams << *filter.typeCode;
    }
    const QString heldLines =
        QStringLiteral("SELECT l.\"ID\", b.\"入库单编号\", t.\"票据类型代号\", t.\"票据类型\", i.\"领用日期\","
                       " b.\"起始编号\", b.\"终止编号\", b.\"份数\", ")
        + writeOffLinesOf() + QStringLiteral(" AS \"核销行数\"") + lines;
    const QString counts =
        QStringLiteral("SELECT r.\"入库单编号\", ") + countOf(Issued) + QStringLiteral(" AS \"开票数\", ")
        + countOf(QStringLiteral("r.\"作废日期\" IS NOT NULL")) + QStringLiteral(" AS \"作废数\", ") + countOf(Blank)
        + QStringLiteral(" AS \"未开数\", ") + amountOf(Issued) + QStringLiteral(" AS \"开票金额\", ") + countOf(Unpaid)
        + QStringLiteral(" AS \"预开数\", ") + amountOf(Unpaid) + QStringLiteral(" AS \"预开金额\", ")
        + countOf(QStringLiteral("r.\"核销日期\" IS NOT NULL"))
        + QStringLiteral(" AS \"核销数\" FROM \"票据\" r WHERE r.\"入库单编号\" IN (SELECT b.\"入库单编号\"") + lines
        + QStringLiteral(") GROUP BY r.\"入库单编号\"");
    // Grouped once more on the listed columns: a line the joins give twice over (a type
    // code or an issue record stored twice) is one row that counts its receipts twice.
    QString sql = QStringLiteral("SELECT h.\"ID\", h.\"入库单编号\", h.\"票据类型代号\", h.\"票据类型\", h.\"领用日期\","
                                 " h.\"起始编号\", h.\"终止编号\", h.\"份数\", SUM(c.\"开票数\"), SUM(c.\"作废数\"),"
                                 " SUM(c.\"未开数\"), SUM(c.\"开票金额\"), SUM(c.\"预开数\"), SUM(c.\"预开金额\"),"
                                 " SUM(c.\"核销数\"), MAX(h.\"核销行数\") FROM (")
        + heldLines + QStringLiteral(") h CROSS JOIN (") + counts
        + QStringLiteral(") c WHERE c.\"入库单编号\" = h.\"入库单编号\""
                         " GROUP BY h.\"ID\", h.\"入库单编号\", h.\"票据类型代号\", h.\"票据类型\", h.\"领用日期\","
                         " h.\"起始编号\", h.\"终止编号\", h.\"份数\"");
    const QVariantList params = lineParams + lineParams;
    if (filter.usedUpOnly)
        sql += QStringLiteral(" HAVING SUM(c.\"未开数\") = 0");
    sql += QStringLiteral(" ORDER BY h.\"票据类型代号\", h.\"入库单编号\"");
    return {sql, params};
}

QList<HeldBook> list(Database &db, const Filter &filter)
{
    const ListQuery query = listQuery(filter);
    QSqlQuery q = db.exec(query.sql, query.params);
    QList<HeldBook> out;
    while (q.next()) {
        HeldBook b;
        b.issueLineId = q.value(0).toLongLong();
        b.number = unpadded(q.value(1));
        b.typeCode = unpadded(q.value(2));
        b.typeName = q.value(3).toString();
        b.issuedOn = db.dialect().storedDate(q.value(4));
        b.firstNumber = unpadded(q.value(5));
        b.lastNumber = unpadded(q.value(6));
        b.receipts = q.value(7).toInt();
        b.issued = q.value(8).toInt();
        b.voided = q.value(9).toInt();
        b.blank = q.value(10).toInt();
        b.issuedAmount = moneyAt(q, 11);
        b.unpaid = q.value(12).toInt();
        b.unpaidAmount = moneyAt(q, 13);
        b.writtenOff = q.value(14).toInt();
        b.writeOffLines = q.value(15).toInt();
        out << b;
    }
    return out;
}

Totals totalsOf(const QList<HeldBook> &books)
{
    Totals t;
    t.books = int(books.size());
    for (const HeldBook &b : books) {
        t.issued += b.issued;
        t.voided += b.voided;
        t.blank += b.blank;
        t.unpaid += b.unpaid;
        t.issuedAmount += b.issuedAmount;
        t.unpaidAmount += b.unpaidAmount;
    }
    return t;
}

QString numberText(const QString &prefix, qint64 serial)
{
    return prefix + NumberAllocator::serialText(serial, 5);
}

QString Proposal::text() const
{
    return numberText(prefix, serial);
}

Proposal propose(Database &db, const QString &typedPrefix)
{
    const std::optional<PrefixedSerials::Next> next = PrefixedSerials::next(
        db, {QStringLiteral("票据核销记录"), QStringLiteral("字"), QStringLiteral("流水号"), QStringLiteral("核销日期")});
    if (!next)
        return {typedPrefix, 1};
    return {next->prefix, next->serial};
}

} // namespace WriteOffBooks
