/*
 * Stores a payment as one head row with its card and cash lines, then marks the source sheets with
 * the new table's number. The steps share one transaction and depend on their order: the number
 * comes first because the head, the lines and the sheets carry it, and the commit comes last.
 * Sheets are marked by a conditional update whose row count shows whether each was still payable;
 * a shortfall throws before the commit.
 */
#include "SalaryConfirmation.h"

#include "Database.h"
#include "NumberAllocator.h"
#include "SalarySheets.h"
#include "SqlFragment.h"
#include "Transaction.h"

#include <QSet>
#include <QSqlQuery>

namespace SalaryConfirmation {

namespace {

// The first free number under the month's prefix; the serial runs on over the whole
// table, whatever the month.
NumberAllocator::Number tableNumber(Database &db, const QDate &today)
{
    // A day in December 2026 gives the prefix 202612-, and serial 12 padded to SerialWidth makes
    // 202612-00000012.
    const NumberAllocator allocator(db, {QStringLiteral("工资支付表"), QStringLiteral("编号"), QStringLiteral("流水号")});
    return allocator.next(today.toString(QStringLiteral("yyyyMM")) + u'-', SerialWidth);
}

// The creation date and the payment date both take in.today. The total is the one confirm summed
// from the same lists that supply the lines.
void writeHead(Database &db, const Input &in, const Result &r)
{
    db.exec(QStringLiteral(R"(INSERT INTO "工资支付表" ("编号", "流水号", "生成日期", "支付日期", "总金额", "支付人"))"
                           R"( VALUES (?, ?, ?, ?, ?, ?))"),
            {r.number, r.serial, in.today, in.today, r.total.toSqlText(), in.operatorName});
}

// Prepares the insert once and runs it per row, writing each new ID back into the caller's list;
// the values must keep the order of the column names.
void writeCardLines(Database &db, const QString &table, QList<CardRow> &rows)
{
    if (rows.isEmpty())
        return;
    Database::Statement insert = db.prepare(db.dialect().insertReturningId(
        QStringLiteral("工资支付入卡表"),
        {QStringLiteral("支付表编号"), QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("卡号"),
         QStringLiteral("入卡金额")},
        QStringLiteral("ID")));
    for (CardRow &r : rows)
        r.id = insert.insertReturningId({table, r.employee, r.name, r.card, r.amount.toSqlText()});
}

void writeCashLines(Database &db, const QString &table, QList<CashRow> &rows)
{
    if (rows.isEmpty())
        return;
    Database::Statement insert = db.prepare(db.dialect().insertReturningId(
        QStringLiteral("工资支付现金表"),
        {QStringLiteral("支付表编号"), QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("金额")},
        QStringLiteral("ID")));
    for (CashRow &r : rows)
        r.id = insert.insertReturningId({table, r.employee, r.name, r.amount.toSqlText()});
}

// The first sheet of the batch that the update left without the table's number.
QString firstUnpaid(Database &db, const QStringList &batch, const SqlFragment &ofSheets, const QString &table)
{
    // Runs after the update in the same transaction, so sheets just marked already show this
    // table's number. For a batch A, B, C where B was not updated, the query finds A and C and B
    // is returned.
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "工资单编号" FROM "工资单" WHERE "支付表编号" = ? AND )") + ofSheets.sql,
                          QVariantList{table} + ofSheets.params);
    QSet<QString> paid;
    while (q.next())
        paid.insert(q.value(0).toString());
    for (const QString &sheet : batch)
        if (!paid.contains(sheet))
            return sheet;
    return {};
}

// Marks the sheets paid, each only while it is still payable: one that another client
// paid meanwhile refuses the whole table.
void markPaid(Database &db, const QStringList &batch, const QString &table, const QDate &today)
{
    // The IN list updates a repeated number only once, so the count is compared with distinct
    // numbers: A, A, B must change 2 rows, not 3.
    const QSet<QString> keys(batch.begin(), batch.end());
    const SqlFragment ofSheets = SqlFragment::in(QStringLiteral(R"("工资单编号")"), QVariantList(batch.begin(), batch.end()));
    const int changed = db.prepare(QStringLiteral(R"(UPDATE "工资单" SET "财务处理" = 1, "财务处理日期" = ?, "支付表编号" = ?)"
                                                  R"( WHERE )")
                                   + SalarySheets::payableCondition() + QStringLiteral(" AND ") + ofSheets.sql)
                            .exec(QVariantList{today, table} + ofSheets.params);
    // Throwing leaves confirm before its commit, so the head, the lines and the batches already
    // marked are dropped too.
    if (changed != keys.size())
        throw Refused({.message = notPayableMessage(firstUnpaid(db, batch, ofSheets, table)), .icon = Prompt::Icon::Warning});
}

} // namespace

Result confirm(Database &db, const Input &in)
{
    Transaction tx(db);
    if (!SalarySheets::hasRight(db, in.departmentCode, in.postCode))
        throw Refused({.message = SalarySheets::noRightMessage(), .icon = Prompt::Icon::Warning});
    const NumberAllocator::Number number = tableNumber(db, in.today);
    // The lists are copied because the input is const and the line writers fill in the stored IDs
    // on the copy.
    Result r{number.text, number.serial, in.lists.cardTotal() + in.lists.cashTotal(), in.lists};
    writeHead(db, in, r);
    writeCardLines(db, r.number, r.lists.card);
    writeCashLines(db, r.number, r.lists.cash);
    // 2500 sheets go in batches of 1000, 1000 and 500, as mid stops at the end of the list.
    for (qsizetype from = 0; from < in.sheets.size(); from += BatchSize)
        markPaid(db, in.sheets.mid(from, BatchSize), r.number, in.today);
    tx.commit();
    return r;
}

QString notPayableMessage(const QString &sheet)
{
    return QStringLiteral("工资单%1已不是待支付的工资单（可能已由他人支付），本次支付未保存").arg(sheet);
}

} // namespace SalaryConfirmation
