#include "ReceiptUse.h"

#include "AppInfo.h"
#include "CodeAndName.h"
#include "ColumnSizes.h"
#include "ColumnValues.h"
#include "DateText.h"
#include "Database.h"

#include <QSqlQuery>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

} // namespace

ReceiptUse::ReceiptUse(Database &db) : db_(db) {}

std::optional<Refusal> ReceiptUse::check(const QString &book, const QString &receipt)
{
    if (book.trimmed().isEmpty())
        return Refusal{.message = QStringLiteral("请输入入库单编号！"), .field = BookField,
                       .title = AppInfo::fileName(), .icon = Prompt::Icon::Information};
    if (receipt.trimmed().isEmpty())
        return Refusal{.message = QStringLiteral("请输入票据编号！"), .field = ReceiptField,
                       .title = AppInfo::fileName(), .icon = Prompt::Icon::Information};
    return std::nullopt;
}

namespace {

// Whether the book and the receipt, as looked up, can name a stored receipt.
bool canMatch(const QString &book, const QString &receipt)
{
    return ColumnSizes::canMatch(QStringLiteral("票据"), QStringLiteral("入库单编号"), book.trimmed())
        && ColumnSizes::canMatch(QStringLiteral("票据"), QStringLiteral("票据编号"), receipt.trimmed());
}

} // namespace

QList<ReceiptUse::Issue> ReceiptUse::issues(const QString &book, const QString &receipt) const
{
    if (!canMatch(book, receipt))
        return {};
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT DISTINCT b.\"状态\", c.\"票据类型\", f.\"职能部门编号\", f.\"职能部门名称\""
                       " FROM \"票据\" a"
                       " INNER JOIN \"票据入库单\" b ON a.\"入库单编号\" = b.\"入库单编号\""
                       " INNER JOIN \"票据类型\" c ON b.\"票据类型编号\" = c.\"票据类型代号\""
                       " LEFT JOIN \"票据领用清单\" d ON b.\"入库单编号\" = d.\"入库单编号\""
                       " LEFT JOIN \"票据领用记录\" e ON d.\"领用记录编号\" = e.\"票据领用记录编号\""
                       " LEFT JOIN \"职能部门new\" f ON e.\"领用部门代号\" = f.\"职能部门编号\""
                       " WHERE a.\"票据编号\" = ? AND a.\"入库单编号\" = ?"
                       " ORDER BY f.\"职能部门编号\""),
        {receipt.trimmed(), book.trimmed()});
    QList<Issue> out;
    while (q.next()) {
        Issue issue{q.value(1).toString(), q.value(0).toString(), std::nullopt};
        if (!q.value(2).isNull())
            issue.department = DepartmentTree::Picked{q.value(2).toString(), q.value(3).toString()};
        out.append(issue);
    }
    return out;
}

std::optional<ReceiptUse::Invoicing> ReceiptUse::invoicing(const QString &book, const QString &receipt) const
{
    if (!canMatch(book, receipt))
        return std::nullopt;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT a.\"开票部门编号\", b.\"职能部门名称\", a.\"开票日期\", a.\"金额\","
                                          " a.\"开票人\" FROM \"票据\" a"
                                          " LEFT JOIN \"职能部门new\" b ON a.\"开票部门编号\" = b.\"职能部门编号\""
                                          " WHERE a.\"票据编号\" = ? AND a.\"入库单编号\" = ?"),
                           {receipt.trimmed(), book.trimmed()});
    if (!q.next())
        return std::nullopt;
    Invoicing out;
    if (!q.value(0).isNull())
        out.departmentCode = q.value(0).toString();
    out.departmentName = q.value(1).toString();
    out.date = db_.dialect().storedDateTime(q.value(2));
    if (!q.value(3).isNull())
        out.amount = moneyColumn(q, QStringLiteral("金额"));
    out.issuer = q.value(4).toString();
    return out;
}

QString ReceiptUse::heading()
{
    return QStringLiteral("票据信息：");
}

QString ReceiptUse::text(const Issue &issue)
{
    const QString department =
        issue.department ? codeAndName(issue.department->code, issue.department->name) : QStringLiteral("无");
    return LineBreak + QStringLiteral("票据类型：") + issue.type + LineBreak + QStringLiteral("状态：") + issue.status
           + LineBreak + QStringLiteral("领用部门：") + department + LineBreak + LineBreak;
}

QString ReceiptUse::text(const Invoicing &invoicing)
{
    QString out = QStringLiteral("开票信息：") + LineBreak;
    if (!invoicing.departmentCode && !invoicing.date.isValid())
        return out + QStringLiteral("未开票据");
    return out + QStringLiteral("开票部门：") + codeAndName(invoicing.departmentCode.value_or(QString()),
                                                          invoicing.departmentName)
           + LineBreak + QStringLiteral("开票日期：") + DateText::moment(invoicing.date) + LineBreak
           + QStringLiteral("开票金额：") + (invoicing.amount ? invoicing.amount->plainText() : QString())
           + LineBreak + QStringLiteral("开票人：") + invoicing.issuer;
}

QString ReceiptUse::notFoundMessage()
{
    return QStringLiteral("票据信息不存在！");
}
