#include "BookSharing.h"

#include "ColumnText.h"
#include "Database.h"
#include "DepartmentTree.h"
#include "Transaction.h"

#include <QSqlQuery>

using DepartmentTree::codeOf;

BookSharing::BookSharing(Database &db) : db_(db) {}

QStringList BookSharing::receivingDepartments() const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"职能部门编号\", \"职能部门名称\" FROM \"职能部门new\""
                                          " WHERE \"发票领用\" = 1 ORDER BY \"职能部门编号\""));
    QStringList out;
    while (q.next())
        out << unpadded(q.value(0)) + u' ' + q.value(1).toString();
    return out;
}

QStringList BookSharing::sharingDepartments(const QString &receivingCode) const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT s.\"共用部门编号\", d.\"职能部门名称\" FROM \"票据共用设置\" s"
                                          " INNER JOIN \"职能部门new\" d ON s.\"共用部门编号\" = d.\"职能部门编号\""
                                          " WHERE s.\"领用部门编号\" = ? ORDER BY s.\"共用部门编号\""),
                           {receivingCode});
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed() + u' ' + q.value(1).toString();
    return out;
}

bool BookSharing::canAdd(const QStringList &list, const QString &receivingText, const QString &candidate)
{
    const QString code = codeOf(candidate);
    if (code.isEmpty() || code == codeOf(receivingText))
        return false;
    for (const QString &entry : list)
        if (codeOf(entry) == code)
            return false;
    return true;
}

std::optional<BookSharing::Refusal> BookSharing::save(const QString &receivingText, const QStringList &list)
{
    // Without a blank the box holds no chosen department.
    if (!receivingText.contains(u' '))
        return QStringLiteral("请选择领用部门！");
    const QString receiving = codeOf(receivingText);
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM \"票据共用设置\" WHERE \"领用部门编号\" = ?"), {receiving});
    Database::Statement insert =
        db_.prepare(QStringLiteral("INSERT INTO \"票据共用设置\" (\"领用部门编号\", \"共用部门编号\") VALUES (?, ?)"));
    for (const QString &entry : list)
        insert.exec({receiving, codeOf(entry)});
    tx.commit();
    return std::nullopt;
}
