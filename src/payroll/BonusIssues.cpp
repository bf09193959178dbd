/*
 * Reads paid bonus issues, the sheets in them and the employee lines of those sheets, and turns
 * the records into grid rows. The caller goes down one level at a time: two typed days give
 * issues, an issue's number gives sheets, and one or several sheet numbers give lines. The
 * database is used by the const reads alone; the static functions build labels, messages and cells
 * from their arguments. Records are filled by column position, so a SELECT list and the q.value
 * indexes that read it must change together.
 */
#include "BonusIssues.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "DateText.h"
#include "Database.h"
#include "SqlFragment.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace {

// Throws instead of returning an invalid date, so issues() runs no query on a range it could not
// read.
QDate typedDate(const QString &text)
{
    const std::optional<QDate> d = DateText::typedDay(text);
    if (!d)
        throw Refused({.message = BonusIssues::notADateMessage(text), .icon = Prompt::Icon::Warning});
    return *d;
}

// Text that is no number converts to 0 and so counts as not set.
bool isSet(const QVariant &flag)
{
    return !flag.isNull() && flag.toLongLong() != 0;
}

// NULL reads as empty text but the blank stays: code "03" with a NULL name gives "03 ".
QString joined(const QVariant &code, const QVariant &name)
{
    return code.toString() + u' ' + name.toString();
}

// Indexes 0 to 6 follow LineColumns. Indexes 7 and 8 are selected by linesWithEmployees alone, so
// withEmployees must be false for the rows of lines().
BonusEmployeeLine lineAt(const QSqlQuery &q, bool withEmployees)
{
    BonusEmployeeLine l;
    l.employeeNo = q.value(0).toString();
    l.name = q.value(1).toString();
    l.post = joined(q.value(2), q.value(3));
    l.department = joined(q.value(4), q.value(5));
    l.amount = moneyAt(q, 6);
    if (withEmployees) {
        l.category = q.value(7).toString();
        l.identity = q.value(8).toString();
    }
    return l;
}

// Shared by both line queries, which must therefore give "奖金单详细" the alias d. A column added here
// shifts the indexes after it in linesWithEmployees.
const QString LineColumns = QStringLiteral(R"(d."员工编号", d."姓名", d."岗位编号", d."岗位名称", d."部门编号", d."部门名称", d."金额")");

} // namespace

QList<PaidBonusIssue> BonusIssues::issues(const QString &fromText, const QString &toText) const
{
    // The first box is read first, so of two bad texts the first is the one reported.
    const QDate from = typedDate(fromText);
    const QDate to = typedDate(toText);
    // The upper bound is midnight after the last day: with the 5th typed it is the 6th at 00:00,
    // so a payment at 18:00 on the 5th is found and one at 00:00 on the 6th is not.
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT "发放编号", "发放日期", "经办人", "支付方式" FROM "奖金出纳记录")"
                                          R"( WHERE "发放日期" >= ? AND "发放日期" < ? ORDER BY "ID")"),
                           {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    QList<PaidBonusIssue> out;
    while (q.next())
        out << PaidBonusIssue{q.value(0).toString(), db_.dialect().storedDate(q.value(1)), q.value(2).toString(),
                              q.value(3).toString()};
    return out;
}

QList<PaidBonusSheet> BonusIssues::sheets(const QString &issue) const
{
    // The outer joins keep a sheet that has no account or item, whose names then read as blank.
    // The order is that of the issue's own entries, not of the sheet numbers.
    QSqlQuery q = db_.exec(
        QStringLiteral(R"(SELECT s."编号", s."标题", s."日期", s."总金额", s."总人数", s."计税方式", s."额度", s."基数",)"
                       R"( dep."职能部门名称", s."所在部门预算", s."预算部门", s."预算", s."审批日期", a."科目名称", i."项目名称")"
                       R"( FROM "奖金出纳记录详细" x INNER JOIN "奖金单" s ON x."奖金单编号" = s."编号")"
                       R"( INNER JOIN "职能部门new" dep ON s."制单部门" = dep."职能部门编号")"
                       R"( LEFT OUTER JOIN "财务科目" a ON s."预算科目" = a."科目代号")"
                       R"( LEFT OUTER JOIN "工资项目" i ON s."奖金项目" = i."项目编号")"
                       R"( WHERE x."发放编号" = ? ORDER BY x."ID")"),
        {issue});
    QList<PaidBonusSheet> out;
    while (q.next()) {
        PaidBonusSheet s;
        s.number = q.value(0).toString();
        s.title = q.value(1).toString();
        s.date = db_.dialect().storedDate(q.value(2));
        s.total = moneyAt(q, 3);
        s.people = q.value(4).toInt();
        s.taxMethod = q.value(5).toString();
        s.limit = moneyAt(q, 6);
        s.base = moneyAt(q, 7);
        // Department names may hold line breaks, which the grid does not show.
        s.department = q.value(8).toString().remove(QStringLiteral("\r\n"));
        // The arguments run against the column order: 11 is "预算", 10 "预算部门" and 9 "所在部门预算".
        s.funding = fundingLabel(q.value(11), q.value(10), q.value(9));
        s.approved = db_.dialect().storedDate(q.value(12));
        s.account = q.value(13).toString();
        s.item = q.value(14).toString();
        out << s;
    }
    return out;
}

QList<BonusEmployeeLine> BonusIssues::lines(const QString &sheet) const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT ") + LineColumns
                               + QStringLiteral(R"( FROM "奖金单详细" d WHERE d."奖金单编号" = ? ORDER BY d."ID")"),
                           {sheet});
    QList<BonusEmployeeLine> out;
    while (q.next())
        out << lineAt(q, false);
    return out;
}

QList<BonusEmployeeLine> BonusIssues::linesWithEmployees(const QStringList &sheets) const
{
    // The sheets are read in runs within the server's limit on a statement's values,
    // each run's lines in ID order; those of several runs are merged into that order.
    const QList<SqlFragment> runs =
        SqlFragment::inBatches(QStringLiteral(R"(d."奖金单编号")"), QVariantList(sheets.begin(), sheets.end()));
    // Each line is held with its ID (index 9), which the merge needs and BonusEmployeeLine does
    // not carry.
    QList<std::pair<qint64, BonusEmployeeLine>> found;
    for (const SqlFragment &ofSheets : runs) {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT ") + LineColumns
                                   + QStringLiteral(R"(, e."员工类别", e."身份证号码", d."ID" FROM "奖金单详细" d)"
                                                    R"( LEFT JOIN "员工档案" e ON d."员工编号" = e."工号" WHERE )")
                                   + ofSheets.sql + QStringLiteral(R"( ORDER BY d."ID")"),
                               ofSheets.params);
        while (q.next())
            found.emplace_back(q.value(9).toLongLong(), lineAt(q, true));
    }
    // Runs with IDs 1, 4 and 2, 3 arrive as 1, 4, 2, 3 and leave as 1, 2, 3, 4. A single run is
    // already in order from the query.
    if (runs.size() > 1)
        std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<BonusEmployeeLine> out;
    out.reserve(found.size());
    for (auto &line : found)
        out << std::move(line.second);
    return out;
}

// The first test that holds decides: a sheet outside the budget ignores both other values, and a
// named department wins over the employees' own.
QString BonusIssues::fundingLabel(const QVariant &budget, const QVariant &namedDepartment, const QVariant &ownDepartment)
{
    if (!isSet(budget))
        return QStringLiteral("非预算");
    if (!namedDepartment.isNull())
        return QStringLiteral("指定部门预算");
    if (isSet(ownDepartment))
        return QStringLiteral("员工所在部门预算");
    return QStringLiteral("制单部门预算");
}

QString BonusIssues::notADateMessage(const QString &text)
{
    return QStringLiteral("“%1”不是有效的日期，请输入正确的支付日期").arg(text);
}

QList<QStringList> BonusIssues::issueCells(const QList<PaidBonusIssue> &issues)
{
    QList<QStringList> out;
    for (qsizetype i = 0; i < issues.size(); ++i) {
        const PaidBonusIssue &x = issues[i];
        out << QStringList{QString::number(i + 1), x.number, DateText::day(x.date), x.handler, x.method};
    }
    return out;
}

QList<QStringList> BonusIssues::sheetCells(const QList<PaidBonusSheet> &sheets)
{
    QList<QStringList> out;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const PaidBonusSheet &s = sheets[i];
        // The order must match the headings of BonusGrids::sheets(). "查看" stands at index 14,
        // where the window looks for clicks that open the sheet's employees.
        out << QStringList{QString::number(i + 1), s.number, s.title, s.department, DateText::day(s.date),
                           s.total.toString(2), QString::number(s.people), s.item, s.funding, s.limit.toString(2),
                           s.base.toString(2), s.taxMethod, DateText::day(s.approved), s.account,
                           QStringLiteral("查看")};
    }
    return out;
}

// Gives eight cells with employees and six without. The flag must match the read the lines came
// from, since lines() leaves category and identity blank.
QList<QStringList> BonusIssues::lineCells(const QList<BonusEmployeeLine> &lines, bool withEmployees)
{
    QList<QStringList> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BonusEmployeeLine &l = lines[i];
        if (withEmployees)
            out << QStringList{QString::number(i + 1), l.department, l.post, l.category, l.employeeNo, l.name,
                               l.amount.toString(2), l.identity};
        else
            out << QStringList{QString::number(i + 1), l.department, l.post, l.employeeNo, l.name, l.amount.toString(2)};
    }
    return out;
}
