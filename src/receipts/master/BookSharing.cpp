/*
 * Reads and rewrites the departments that share the receipt books of a receiving department. Both
 * reads go through one helper that turns rows of code and name into Department values. The save
 * deletes and reinserts the rows of one receiving department inside a single transaction. The
 * check on a candidate touches no database, so it can run against a list that is not stored yet.
 */
#include "BookSharing.h"

#include "AppInfo.h"
#include "ColumnText.h"
#include "Database.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {

// The departments a query selects as code and name.
QList<BookSharing::Department> departments(Database &db, const QString &sql, const QVariantList &params = {})
{
    // Columns are read by position: the statement must select the code first and the name second.
    QSqlQuery q = db.exec(sql, params);
    QList<BookSharing::Department> out;
    while (q.next())
        out.append({unpadded(q.value(0)), q.value(1).toString()});
    return out;
}

} // namespace

BookSharing::BookSharing(Database &db) : db_(db) {}

QList<BookSharing::Department> BookSharing::receivingDepartments() const
{
    return departments(db_, QStringLiteral("SELECT \"职能部门编号\", \"职能部门名称\" FROM \"职能部门new\""
                                           " WHERE \"发票领用\" = 1 ORDER BY \"职能部门编号\""));
}

QList<BookSharing::Department> BookSharing::sharingDepartments(const QString &receivingCode) const
{
    return departments(db_,
                       QStringLiteral("SELECT s.\"共用部门编号\", d.\"职能部门名称\" FROM \"票据共用设置\" s"
                                      " INNER JOIN \"职能部门new\" d ON s.\"共用部门编号\" = d.\"职能部门编号\""
                                      " WHERE s.\"领用部门编号\" = ? ORDER BY s.\"共用部门编号\""),
                       {receivingCode});
}

bool BookSharing::canAdd(const QStringList &listedCodes, const QString &receivingCode, const QString &candidateCode)
{
    // With B01 receiving and B02 listed, B03 may join; B01, B02 and an empty code may not.
    return !candidateCode.isEmpty() && candidateCode != receivingCode && !listedCodes.contains(candidateCode);
}

void BookSharing::save(const QString &receivingCode, const QStringList &sharingCodes)
{
    if (receivingCode.isEmpty())
        throw Refused({.message = noReceivingDepartmentMessage(), .title = AppInfo::fileName(),
                       .icon = Prompt::Icon::Information});
    Transaction tx(db_);
    // An empty list therefore ends with no sharing rows at all for this department.
    db_.exec(QStringLiteral("DELETE FROM \"票据共用设置\" WHERE \"领用部门编号\" = ?"), {receivingCode});
    Database::Statement insert =
        db_.prepare(QStringLiteral("INSERT INTO \"票据共用设置\" (\"领用部门编号\", \"共用部门编号\") VALUES (?, ?)"));
    for (const QString &code : sharingCodes)
        insert.exec({receivingCode, code});
    tx.commit();
}

QString BookSharing::noReceivingDepartmentMessage()
{
    return QStringLiteral("请选择领用部门！");
}
