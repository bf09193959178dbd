#include "BookIssue.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "ManagerGroups.h"
#include "SqlDialect.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QStringList TypeColumns = {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("税控"),
                                 QStringLiteral("面值")};

} // namespace

BookIssue::BookIssue(Database &db) : db_(db) {}

void BookIssue::chooseGroup(int managerId)
{
    managerId_ = managerId;
    types_ = ReceiptTypes::LoadReceiptTypes(db_, TypeColumns, managerId);
    stock_.clear();
    issueList_.clear();
}

void BookIssue::listStock(const Filter &filter)
{
    // The window may have stood idle for long: make sure the connection still answers.
    if (!db_.reconnect())
        throw DbError(db_.lastError());
    QSet<QString> chosen;
    for (const StockBook &b : issueList_)
        chosen.insert(b.number);
    stock_.clear();
    for (StockBook &b : readStock(filter))
        if (!chosen.contains(b.number))
            stock_.append(std::move(b));
}

BookIssue::StockQuery BookIssue::stockQuery(const Filter &filter) const
{
    // The blank receipts of the group's books in stock, book by book: the cost follows
    // the group's own books, not the whole receipt table. The books come out of the
    // group's index in type, status and ID order and are grouped in that order, so the
    // receipts are summed as they come, unsorted. The status is compared as a range of
    // one value because SQLite takes a column compared with = for a constant and then
    // no longer sees that order: it would sort every blank receipt of the group first.
    // The lowest blank number is taken over the numbers of digits only: another program's
    // receipt with any other number is passed over.
    QString sql = QStringLiteral("SELECT b.\"入库单编号\", b.\"票据类型编号\", b.\"入库时间\", b.\"起始编号\","
                                 " b.\"终止编号\", t.\"定额\", COUNT(*) AS \"剩余份数\", ")
        + db_.dialect().exactInteger(
            QStringLiteral("MIN(") + db_.dialect().digitsAsNumber(QStringLiteral("r.\"票据编号\"")) + u')')
        + QStringLiteral(" AS \"最小编号\", SUM(r.\"金额\") AS \"票面值\""
                         " FROM \"票据入库单\" b"
                         " INNER JOIN \"票据类型\" t ON b.\"票据类型编号\" = t.\"票据类型代号\""
                         " INNER JOIN \"票据\" r ON r.\"入库单编号\" = b.\"入库单编号\""
                         " WHERE b.\"管理人ID\" = ? AND b.\"状态\" >= ? AND b.\"状态\" <= ?"
                         " AND r.\"开票部门编号\" IS NULL AND r.\"开票日期\" IS NULL AND r.\"作废日期\" IS NULL");
    const QString inStock = QStringLiteral("在库");
    QVariantList params{managerId_, inStock, inStock};
    if (!filter.typeCode) {
        sql += QStringLiteral(" AND t.\"税控\" = 0");
    } else {
        sql += QStringLiteral(" AND b.\"票据类型编号\" = ?");
        params << *filter.typeCode;
        if (!filter.machine.isEmpty()) {
            // Compared as the machine register compares its keys: a book stored with
            // the number in another letter case or with trailing blanks is still bound.
            sql += QStringLiteral(" AND ") + db_.dialect().sameKey(QStringLiteral("b.\"税控机编号\""));
            params << filter.machine;
        }
    }
    sql += QStringLiteral(" GROUP BY b.\"票据类型编号\", b.\"状态\", b.\"ID\", b.\"入库单编号\", b.\"入库时间\","
                          " b.\"起始编号\", b.\"终止编号\", t.\"定额\" ORDER BY ");
    if (filter.typeCode)
        sql += db_.dialect().textLength(QStringLiteral("b.\"入库单编号\"")) + QStringLiteral(", ");
    sql += QStringLiteral("b.\"入库单编号\"");

    return {sql, params};
}

QList<StockBook> BookIssue::readStock(const Filter &filter) const
{
    const StockQuery stock = stockQuery(filter);
    QSqlQuery q = db_.exec(stock.sql, stock.params);
    QList<StockBook> out;
    while (q.next()) {
        StockBook b;
        b.number = q.value(0).toString();
        b.typeCode = unpadded(q.value(1));
        b.typeName = typeName(b.typeCode);
        b.stockInTime = db_.dialect().storedDateTime(q.value(2));
        b.first = q.value(3).toString();
        b.last = q.value(4).toString();
        b.fixedAmount = q.value(5).toInt() != 0;
        b.blankReceipts = columnValue(q, QStringLiteral("剩余份数")).toInt();
        const QVariant lowest = columnValue(q, QStringLiteral("最小编号"));
        if (!lowest.isNull())
            b.lowestBlank = lowest.toLongLong();
        b.faceValue = moneyColumn(q, QStringLiteral("票面值"));
        out.append(std::move(b));
    }
    return out;
}

QString BookIssue::typeName(const QString &code) const
{
    const auto found = std::find_if(types_.cbegin(), types_.cend(),
                                    [&code](const ReceiptTypes::ReceiptType &t) { return t.code == code; });
    return found == types_.cend() ? QString() : found->name;
}

void BookIssue::moveIn(QList<int> stockPositions)
{
    std::sort(stockPositions.begin(), stockPositions.end());
    stockPositions.erase(std::unique(stockPositions.begin(), stockPositions.end()), stockPositions.end());
    for (int p : stockPositions)
        issueList_.append(stock_[p]);
    for (auto p = stockPositions.crbegin(); p != stockPositions.crend(); ++p)
        stock_.removeAt(*p);
}

void BookIssue::moveBack(int issuePosition)
{
    stock_.append(issueList_.takeAt(issuePosition));
}

Money BookIssue::stockFaceValue(const QList<int> &stockPositions) const
{
    Money sum;
    for (int p : stockPositions)
        sum += stock_[p].faceValue;
    return sum;
}

Money BookIssue::issueFaceValue() const
{
    Money sum;
    for (const StockBook &b : issueList_)
        sum += b.faceValue;
    return sum;
}

QList<DepartmentTree::Picked> BookIssue::departments() const
{
    return ManagerGroups::managedDepartments(db_, managerId_);
}

QList<Recipient> BookIssue::recipients(const QString &departmentCode) const
{
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT e.\"工号\", e.\"姓名\" FROM \"岗位员工new\" a"
                       " INNER JOIN \"员工档案\" e ON a.\"员工代号\" = e.\"工号\""
                       " INNER JOIN \"岗位信息new\" p ON a.\"岗位代号\" = p.\"岗位代号\""
                       " WHERE a.\"入岗日期\" IS NOT NULL AND a.\"离岗日期\" IS NULL AND e.\"离职日期\" IS NULL"
                       " AND p.\"终止日期\" IS NULL AND ")
            + db_.dialect().sameKey(QStringLiteral("p.\"职能部门代号\"")),
        {departmentCode});
    QList<Recipient> out;
    while (q.next()) {
        const QString name = q.value(1).toString();
        out.append({unpadded(q.value(0)), name.isEmpty() ? QStringLiteral("None") : name});
    }
    return out;
}
