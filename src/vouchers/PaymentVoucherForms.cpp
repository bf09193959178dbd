#include "PaymentVoucherForms.h"

#include "Database.h"

#include <QHash>
#include <QStringList>

#include <map>

namespace {

// The attachment sheets per line of the form, and the form's header with its
// department: one row per line that has attachment records, the first line first, or
// one row without them.
const QString HeaderSql = QStringLiteral(
    R"(SELECT f."报销日期", f."凭证编号", f."付款方式", d."职能部门名称", f."银行卡号", f."对方单位名称",)"
    R"( f."对方帐号", f."对方银行", f."制单人", f."报销人", a."附件数量", a."报销单明细ID")"
    R"( FROM "报销单表" f)"
    R"( INNER JOIN "职能部门new" d ON f."部门代号" = d."职能部门编号")"
    R"( LEFT JOIN (SELECT SUM(x."附件数量") AS "附件数量", l."报销单ID", l."ID" AS "报销单明细ID")"
    R"(   FROM "报销附件" x INNER JOIN "报销单明细" l ON x."报销单明细ID" = l."ID")"
    R"(   WHERE l."报销单ID" = ? GROUP BY l."报销单ID", l."ID") a ON f."报销单ID" = a."报销单ID")"
    R"( WHERE f."报销单ID" = ? ORDER BY a."报销单明细ID")");

// A line whose account the chart lacks still counts towards the form's totals.
const QString LinesSql = QStringLiteral(
    R"(SELECT l."摘要", l."科目代号", a."科目名称", l."金额", l."税额" FROM "报销单明细" l)"
    R"( LEFT JOIN "财务科目" a ON l."科目代号" = a."科目代号")"
    R"( WHERE l."报销单ID" = ? ORDER BY l."ID")");

const QString ApprovalsSql = QStringLiteral(
    R"(SELECT "部门代号", "岗位代号", "审批日期" FROM "报销单审批")"
    R"( WHERE "报销单ID" = ? AND "审批日期" IS NOT NULL ORDER BY "审批环节序号" DESC)");

const QString DepartmentSql =
    QStringLiteral(R"(SELECT "职能部门名称" FROM "职能部门new" WHERE "职能部门编号" = ?)");

const QString HolderOnDaySql = QStringLiteral(
    R"(SELECT e."姓名" FROM "岗位员工new" p INNER JOIN "员工档案" e ON p."员工代号" = e."工号")"
    R"( WHERE p."岗位代号" = ? AND p."入岗日期" < ? AND (p."离岗日期" IS NULL OR p."离岗日期" >= ?))"
    R"( ORDER BY p."入岗日期")");

const QString CurrentHolderSql = QStringLiteral(
    R"(SELECT e."姓名" FROM "岗位员工new" p INNER JOIN "员工档案" e ON p."员工代号" = e."工号")"
    R"( WHERE p."岗位代号" = ? AND p."离岗日期" IS NULL)");

// The name look-ups of one read: each statement is prepared on its first use and sent
// again for every further code, as a route looks up a name per step.
class NameLookups {
public:
    explicit NameLookups(Database &db) : db_(db) {}

    QString name(const QString &code, NameKind kind, const std::optional<QDate> &day)
    {
        switch (kind) {
        case NameKind::Department:
            return PaymentVoucherForms::oneLine(firstText(DepartmentSql, {code}));
        case NameKind::PostHolder:
            if (!day)
                return firstText(CurrentHolderSql, {code});
            return firstText(HolderOnDaySql,
                             {code, QDateTime(day->addDays(1), QTime(0, 0)), QDateTime(*day, QTime(0, 0))});
        }
        return {};
    }

private:
    // The first row's first column as text, empty when there is no row.
    QString firstText(const QString &sql, const QVariantList &params)
    {
        auto found = statements_.find(&sql);
        if (found == statements_.end())
            found = statements_.try_emplace(&sql, db_.read(sql, params)).first;
        else
            found->second.rerun(params);
        Database::Rows &rows = found->second;
        const QString text = rows.next() ? rows.text(0) : QString();
        rows.done();
        return text;
    }

    Database &db_;
    std::map<const QString *, Database::Rows> statements_; // by the SQL constant
};

} // namespace

PaymentVoucherForms::PaymentVoucherForms(Database &db) : db_(db) {}

std::optional<PaymentVoucherForm> PaymentVoucherForms::read(qint64 formId) const
{
    std::optional<PaymentVoucherHeader> h = header(formId);
    if (!h)
        return std::nullopt;
    return PaymentVoucherForm{std::move(*h), lines(formId), approvals(formId)};
}

std::optional<PaymentVoucherHeader> PaymentVoucherForms::header(qint64 formId) const
{
    Database::Rows rows = db_.read(HeaderSql, {formId, formId});
    if (!rows.next())
        return std::nullopt;
    PaymentVoucherHeader h;
    h.formId = formId;
    h.claimed = db_.dialect().storedDateTime(rows.value(0));
    h.voucherNumber = rows.text(1);
    h.method = rows.text(2);
    h.departmentName = oneLine(rows.text(3));
    h.cardNumber = rows.text(4);
    h.counterparty = rows.text(5);
    h.account = rows.text(6);
    h.bank = rows.text(7);
    h.maker = rows.text(8);
    h.claimant = rows.text(9);
    const QVariant line = rows.value(11);
    if (!line.isNull()) {
        const QVariant sheets = rows.value(10);
        h.attachments = PaymentVoucherHeader::Attachments{
            sheets.isNull() ? std::nullopt : std::optional<qint64>(sheets.toLongLong()), line.toLongLong()};
    }
    return h;
}

QList<PaymentVoucherLine> PaymentVoucherForms::lines(qint64 formId) const
{
    QList<PaymentVoucherLine> out;
    // A form's lines mostly share a few accounts: their code and name are kept shared
    // instead of converted row by row.
    Database::Rows::SharedTexts code, name;
    for (Database::Rows rows = db_.read(LinesSql, {formId}); rows.next();)
        out << PaymentVoucherLine{rows.text(0), rows.text(1, code), rows.text(2, name), rows.money(3), rows.money(4)};
    return out;
}

QStringList PaymentVoucherForms::approvals(qint64 formId) const
{
    struct Step {
        QString department, post;
        QDate day;
    };
    QList<Step> steps;
    for (Database::Rows rows = db_.read(ApprovalsSql, {formId}); rows.next();)
        steps << Step{rows.text(0), rows.text(1), db_.dialect().storedDateTime(rows.value(2)).date()};
    // The names are looked up once the steps' read is finished; a route passes through
    // the same departments again and again, each looked up once.
    QHash<QString, QString> departments;
    NameLookups lookups(db_);
    QStringList out;
    for (const Step &s : steps) {
        auto department = departments.constFind(s.department);
        if (department == departments.constEnd())
            department = departments.insert(s.department, lookups.name(s.department, NameKind::Department, {}));
        out << *department + u' ' + lookups.name(s.post, NameKind::PostHolder, s.day);
    }
    return out;
}

QString PaymentVoucherForms::LookupName(const QString &code, NameKind kind, const std::optional<QDate> &day) const
{
    return NameLookups(db_).name(code, kind, day);
}

PaymentVoucherForms::Statements PaymentVoucherForms::statements()
{
    return {HeaderSql, LinesSql, ApprovalsSql, DepartmentSql, HolderOnDaySql};
}

QString PaymentVoucherForms::oneLine(const QString &name)
{
    QString out = name;
    return out.remove(QStringLiteral("\r\n"));
}
