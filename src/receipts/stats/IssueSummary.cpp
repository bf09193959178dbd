/*
 * Counts the books in use by department and receipt type for a summary grid. A caller offers
 * types(), passes the numbers chosen to check(), and when that gives no refusal calls count(),
 * which reads all groups in one query and lets CountTable::pivot pick the chosen rows and columns.
 * Only the database reference is kept, so each count reads the figures afresh.
 */
#include "IssueSummary.h"

IssueSummary::IssueSummary(Database &db) : db_(db) {}

QList<ReceiptTypes::ReceiptType> IssueSummary::types() const
{
    return ReceiptTypes::standardTypes(db_, ReceiptTypes::CodeOrder::Text);
}

std::optional<Refusal> IssueSummary::check(int departments, int types)
{
    // Departments come first: with nothing chosen on either side, only their message is given.
    if (departments == 0)
        return Refusal{.message = QStringLiteral("请选择要统计的部门！"), .title = QStringLiteral("提示"),
                       .icon = Prompt::Icon::Information};
    if (types == 0)
        return Refusal{.message = QStringLiteral("请选择收费项目!"), .title = QStringLiteral("提示！"),
                       .icon = Prompt::Icon::Information};
    return std::nullopt;
}

CountTable::GroupedQuery IssueSummary::query()
{
    // Neither the departments nor the types are restricted here: whether a department
    // holds any book at all decides between "-" and 0, and one pass over the lines in use
    // serves every department ticked.
    return {QStringLiteral("SELECT r.\"领用部门代号\", b.\"票据类型编号\", COUNT(*) FROM \"票据入库单\" b"
                           " INNER JOIN \"票据领用清单\" l ON b.\"入库单编号\" = l.\"入库单编号\""
                           " INNER JOIN \"票据领用记录\" r ON l.\"领用记录编号\" = r.\"票据领用记录编号\""
                           " WHERE l.\"核销日期\" IS NULL AND l.\"归还日期\" IS NULL AND b.\"状态\" = ?"
                           " GROUP BY r.\"领用部门代号\", b.\"票据类型编号\""),
            {QStringLiteral("领用")}};
}

CountTable::Table IssueSummary::count(const QList<DepartmentTree::Picked> &departments,
                                      const QStringList &typeCodes) const
{
    QList<CountTable::RowKey> rows;
    for (const DepartmentTree::Picked &d : departments)
        rows.append({d.code, d.name});
    // NoCounts keeps two cases apart: with types 01 and 02 ticked, a department holding only type
    // 03 shows 0 and 0, one with no book in use shows "-" twice.
    return CountTable::pivot(rows, typeCodes, CountTable::read(db_, query()), CountTable::EmptyRow::NoCounts);
}

QString IssueSummary::runningText()
{
    return QStringLiteral("正在进行统计，请稍候... ");
}

QString IssueSummary::doneText()
{
    return QStringLiteral("统计完成！ ");
}
