/*
 * Issues one newly stocked book without asking for a receiver or a number. issue() finds the
 * department from the book's machine, takes the book from stock, draws a record number and writes
 * the record with its single line. Stock and numbering go through IssueConfirmation, so both ways
 * of issuing follow the same rules.
 */
#include "DirectIssue.h"

#include "Database.h"
#include "GroupMachines.h"
#include "IssueConfirmation.h"
#include "Refusal.h"
#include "Transaction.h"

DirectIssue::DirectIssue(Database &db) : db_(db) {}

DirectIssue::Issued DirectIssue::issue(const Book &book, const QDate &today)
{
    Transaction tx(db_);
    const std::optional<QString> department = GroupMachines::usingDepartment(db_, book.machine, today);
    if (!department)
        throw Refused({.message = noDepartmentMessage()});
    // The status change is also the check: a book no longer in stock changes no row, and the throw
    // leaves before the commit.
    if (!IssueConfirmation::takeFromStock(db_, book.number))
        throw Refused({.message = IssueConfirmation::notInStockMessage(book.number)});
    const Issued issued{IssueConfirmation::allocateRecordNumber(db_), *department};
    // The issue date is the stock-in date; `today` serves only the department lookup. The quantity
    // is a fixed 1 because it counts books, not receipts.
    db_.exec(QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"管理人ID\", \"领用日期\","
                            " \"领用部门代号\", \"领用人代号\", \"领用数量\") VALUES (?, ?, ?, ?, ?, ?, 1)"),
             {issued.number.text, issued.number.serial, book.managerId, book.stockInDate, issued.departmentCode,
              receiver()});
    db_.exec(QStringLiteral("INSERT INTO \"票据领用清单\" (\"领用记录编号\", \"入库单编号\", \"领用份数\", \"起始编号\")"
                            " VALUES (?, ?, ?, ?)"),
             {issued.number.text, book.number, book.copies, book.first});
    tx.commit();
    return issued;
}

QString DirectIssue::question()
{
    return QStringLiteral("税控发票是否要立即做领用处理");
}

QString DirectIssue::doneMessage()
{
    return QStringLiteral("直接领用处理完成");
}

QString DirectIssue::noDepartmentMessage()
{
    return QStringLiteral("没有设置使用单位，不能作领用处理？");
}

QString DirectIssue::receiver()
{
    return QStringLiteral("电脑自动");
}
