/*
 * Reads the machines in service on a day in two directions: from a manager group to its machines,
 * and from a machine to its using department. Both queries share the InService condition, which
 * takes the start of the day twice, so each list of values must follow the order of the question
 * marks in its SQL text.
 */
#include "GroupMachines.h"

#include "CodeAndName.h"
#include "ColumnText.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace GroupMachines {

namespace {

// In service at the start of the bound day (bound twice).
const QString InService = QStringLiteral("m.\"启用日期\" IS NOT NULL AND m.\"启用日期\" <= ?"
                                         " AND (m.\"终止日期\" IS NULL OR m.\"终止日期\" > ?)");

} // namespace

QString Machine::text() const
{
    return codeAndName(number, departmentName.isEmpty() ? QStringLiteral("无使用单位") : departmentName);
}

QList<Machine> inService(Database &db, int managerId, const QDate &day)
{
    // A machine whose 终止日期 is exactly this midnight is already out, since the stop must be later;
    // one whose 启用日期 is this midnight is in.
    const QDateTime start(day, QTime(0, 0));
    // The group's departments are tested with IN rather than joined, so a department the group
    // lists twice does not double its machines.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT m.\"税控机编号\", d.\"职能部门名称\" FROM \"票据税控机\" m"
                       " INNER JOIN \"职能部门new\" d ON m.\"使用单位\" = d.\"职能部门编号\""
                       " WHERE ")
            + InService
            + QStringLiteral(" AND d.\"职能部门编号\" IN (SELECT \"部门\" FROM \"票据管理人管理部门\" WHERE \"管理人ID\" = ?)"),
        {start, start, managerId});
    QList<Machine> out;
    while (q.next())
        out.append({unpadded(q.value(0)), q.value(1).toString()});
    return out;
}

std::optional<QString> usingDepartment(Database &db, const QString &machineNumber, const QDate &day)
{
    const QDateTime start(day, QTime(0, 0));
    QSqlQuery q = db.exec(QStringLiteral("SELECT m.\"使用单位\" FROM \"票据税控机\" m WHERE ")
                              + db.dialect().sameKey(QStringLiteral("m.\"税控机编号\""))
                              + QStringLiteral(" AND m.\"使用单位\" IS NOT NULL AND ") + InService,
                          {machineNumber, start, start});
    while (q.next()) {
        // A code that is empty once unpadded counts as no department, and the next row is tried.
        if (const QString code = unpadded(q.value(0)); !code.isEmpty())
            return code;
    }
    return std::nullopt;
}

} // namespace GroupMachines
