/*
 * Lists, adds and deletes the rows of 封帐, each of which closes one department on one date. Closing
 * several departments is one transaction that skips those already closed on that date, and
 * reopening deletes a single row by the ID that the list supplies.
 */
#include "PeriodClosing.h"

#include "CodeAndName.h"
#include "ColumnText.h"
#include "Database.h"
#include "Refusal.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QSqlQuery>

PeriodClosing::PeriodClosing(Database &db) : db_(db) {}

// The code is bound twice, for the department's own closings and for those of the departments
// 上级部门new puts under it. The inner join leaves out a closing whose department has no row in
// 职能部门new. The latest date comes first, and within a date the higher ID.
QList<PeriodClosing::Closing> PeriodClosing::list(const QString &departmentCode) const
{
    // A closer without an employee row (the built-in super-user) is shown by number,
    // so that closing can still be reopened.
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT c.\"ID\", c.\"职能部门代号\", d.\"职能部门名称\", c.\"封帐日期\","
                       " COALESCE(e.\"姓名\", c.\"封帐人\")"
                       " FROM \"封帐\" c"
                       " INNER JOIN \"职能部门new\" d ON c.\"职能部门代号\" = d.\"职能部门编号\""
                       " LEFT JOIN \"员工档案\" e ON c.\"封帐人\" = e.\"工号\""
                       " WHERE c.\"职能部门代号\" = ?"
                       " OR c.\"职能部门代号\" IN (SELECT \"职能部门编号\" FROM \"上级部门new\" WHERE \"上级部门编号\" = ?)"
                       " ORDER BY c.\"封帐日期\" DESC, c.\"ID\" DESC"),
        {departmentCode, departmentCode});
    QList<Closing> out;
    while (q.next()) {
        Closing c;
        c.id = q.value(0).toLongLong();
        c.departmentCode = unpadded(q.value(1));
        c.departmentName = q.value(2).toString().remove(QStringLiteral("\r\n"));
        c.date = db_.dialect().storedDate(q.value(3));
        c.closedBy = unpadded(q.value(4));
        out << c;
    }
    return out;
}

// Returns the number of rows added: for three codes of which one is already closed on the date, 2.
// A code given twice is skipped the second time, as its row is there by then.
int PeriodClosing::close(const QStringList &departmentCodes, const QDate &date, const QString &userNo)
{
    refuseUnstorableDay(date, QStringLiteral("封帐日期"));
    Transaction tx(db_);
    int added = 0;
    for (const QString &code : departmentCodes) {
        // Read under the write lock, so a second client closing the same department
        // and date waits for this one and then finds its row.
        const bool closed = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM \"封帐\"") + db_.dialect().updateLockHint()
                                           + QStringLiteral(" WHERE \"职能部门代号\" = ? AND \"封帐日期\" = ?"),
                                       {code, date})
                                .toInt()
            > 0;
        if (closed)
            continue;
        db_.exec(QStringLiteral("INSERT INTO \"封帐\" (\"职能部门代号\", \"封帐年月\", \"封帐日期\", \"封帐人\")"
                                " VALUES (?, ?, ?, ?)"),
                 {code, yearMonth(date), date, userNo});
        ++added;
    }
    // The single commit comes after the loop, so an insert that throws keeps it from being reached
    // for any of the departments.
    tx.commit();
    return added;
}

void PeriodClosing::reopen(qint64 id)
{
    // An ID that no longer exists deletes nothing and is not reported.
    db_.exec(QStringLiteral("DELETE FROM \"封帐\" WHERE \"ID\" = ?"), {id});
}

QString PeriodClosing::yearMonth(const QDate &date)
{
    // 5 March 2024 gives 202403.
    return date.toString(QStringLiteral("yyyyMM"));
}

QString PeriodClosing::reopenQuestion(const Closing &closing)
{
    return QStringLiteral("确定[") + codeAndName(closing.departmentCode, closing.departmentName)
        + QStringLiteral("]解帐吗？");
}
