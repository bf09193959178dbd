/*
 * Reads the paid forms and prepares the texts a grid shows for them. The cash and online lists
 * each pair a condition with its bound values and hand both to forms, which runs one shared
 * SELECT; the online list then has addContracts run a second query under the same condition. Rows,
 * totals and titles are made by static functions that need no database. Column positions are
 * repeated in format, amountColumn, cells and totalsRow, so these have to change together.
 */
#include "PaidReimbursements.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "DateText.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// A paid form of a department and a method, claimed in a range of whole days; the
// caller binds the department, the method, the first day and the day after the last,
// then whatever it adds.
const QString PaidCondition = QStringLiteral(
    R"("报销单表"."部门代号" = ? AND "报销单表"."付款方式" = ?)"
    R"( AND "报销单表"."报销日期" >= ? AND "报销单表"."报销日期" < ?)"
    R"( AND "报销单表"."作废日期" IS NULL AND "报销单表"."审批日期" IS NOT NULL AND "报销单表"."审批通过" = 1)"
    R"( AND "报销单表"."财务支付确认日期" IS NOT NULL)");

// Values for the four placeholders of PaidCondition, in their order there. The upper bound is the
// midnight after the last day and is compared with "<", so a claim at 23:59 on the last day still
// counts: 1 to 3 March binds 1 March 00:00 and 4 March 00:00.
QVariantList paidParams(const QString &departmentCode, PaymentMethod method, const QDate &from, const QDate &to)
{
    return {departmentCode, ReimbursementForm::methodValue(method), QDateTime(from, QTime(0, 0)),
            QDateTime(to.addDays(1), QTime(0, 0))};
}

// The lines' sum and the first line's 摘要 come with the form, not one read per row.
const QString FormColumns = QStringLiteral(
    R"(SELECT "报销单表"."报销单ID", "报销单表"."凭证编号", "报销单表"."金额", "报销单表"."制单人",)"
    R"( "报销单表"."报销日期", "报销单表"."财务支付确认日期", "报销单表"."报销人", "报销单表"."银行卡号",)"
    R"( "报销单表"."对方单位名称",)"
    R"( (SELECT COUNT(*) FROM "报销单明细" d WHERE d."报销单ID" = "报销单表"."报销单ID"),)"
    R"( (SELECT SUM(d."金额") FROM "报销单明细" d WHERE d."报销单ID" = "报销单表"."报销单ID"),)"
    R"( (SELECT f."摘要" FROM "报销单明细" f WHERE f."ID" =)"
    R"( (SELECT MIN(d."ID") FROM "报销单明细" d WHERE d."报销单ID" = "报销单表"."报销单ID")))"
    R"( FROM "报销单表" WHERE )");

QString day(const QDateTime &t)
{
    return DateText::day(t.date());
}

} // namespace

QList<StaffPost> PaidReimbursements::staff(const QString &departmentCode) const
{
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT e."工号", e."姓名" FROM "岗位信息new" p)"
                                          R"( INNER JOIN "员工档案" e ON p."工号" = e."工号")"
                                          R"( WHERE p."职能部门代号" = ? ORDER BY p."岗位代号")"),
                           {departmentCode});
    // The name is kept as stored, because it later serves as the claimant that cashForms compares
    // with 报销人.
    QList<StaffPost> out;
    while (q.next())
        out.append({unpadded(q.value(0)), q.value(1).toString()});
    return out;
}

QList<PaidForm> PaidReimbursements::cashForms(const QString &departmentCode, const QString &claimant,
                                              const QDate &from, const QDate &to) const
{
    QVariantList params = paidParams(departmentCode, PaymentMethod::Cash, from, to);
    // Values are bound by position, so the claimant must follow those of PaidCondition, just as
    // its test is appended after that text.
    params << claimant;
    return forms(PaidCondition + QStringLiteral(R"( AND "报销单表"."报销人" = ?)"), params);
}

QList<PaidForm> PaidReimbursements::onlineForms(const QString &departmentCode, const QDate &from,
                                                const QDate &to) const
{
    QList<PaidForm> out =
        forms(PaidCondition, paidParams(departmentCode, PaymentMethod::Online, from, to));
    addContracts(out, PaidCondition, paidParams(departmentCode, PaymentMethod::Online, from, to));
    return out;
}

QList<PaidForm> PaidReimbursements::forms(const QString &condition, const QVariantList &params) const
{
    // The form ID settles the order of forms with the same claim date. The loop below reads by
    // position in FormColumns, so a column inserted there shifts every index after it.
    QSqlQuery q = db_.exec(FormColumns + condition
                               + QStringLiteral(R"( ORDER BY "报销单表"."报销日期", "报销单表"."报销单ID")"),
                           params);
    const SqlDialect &dialect = db_.dialect();
    QList<PaidForm> out;
    while (q.next()) {
        PaidForm f;
        f.id = q.value(0).toLongLong();
        f.voucherNumber = q.value(1).toString();
        f.formAmount = moneyAt(q, 2);
        f.maker = q.value(3).toString();
        f.claimed = dialect.storedDateTime(q.value(4));
        f.paid = dialect.storedDateTime(q.value(5));
        f.claimant = q.value(6).toString();
        f.cardNumber = q.value(7).toString();
        f.payee = q.value(8).toString();
        // The count tells a form without lines from one whose lines add up to zero; cells leaves
        // the amount blank only for the first.
        f.hasLines = q.value(9).toLongLong() > 0;
        f.amount = moneyAt(q, 10);
        f.summary = q.value(11).toString();
        out << f;
    }
    return out;
}

// One read for the whole list. Numbers compare as the server does (trailing blanks
// ignored), and a line without a contract number adds none.
void PaidReimbursements::addContracts(QList<PaidForm> &forms, const QString &condition,
                                      const QVariantList &params) const
{
    if (forms.isEmpty())
        return;
    // From form ID to index in the list, so that each contract row finds its form without a
    // search. The indexes hold only while the list is neither reordered nor shortened.
    QHash<qint64, qsizetype> position;
    for (qsizetype i = 0; i < forms.size(); ++i)
        position.insert(forms[i].id, i);
    QSqlQuery q = db_.exec(
        QStringLiteral(R"(SELECT DISTINCT d."报销单ID", a."合同编号" FROM "报销单明细" d)"
                       R"( INNER JOIN "报销附件" a ON a."报销单明细ID" = d."ID")"
                       R"( WHERE a."合同编号" IS NOT NULL AND d."报销单ID" IN)"
                       R"( (SELECT "报销单表"."报销单ID" FROM "报销单表" WHERE )")
            + condition + QStringLiteral(R"() ORDER BY d."报销单ID", a."合同编号")"),
        params);
    while (q.next()) {
        // A row whose form is not in the list, as may happen when data changes between the two
        // reads, is skipped, and so is a number that is empty once unpadded.
        const auto at = position.constFind(q.value(0).toLongLong());
        const QString number = unpadded(q.value(1));
        if (at == position.cend() || number.isEmpty())
            continue;
        // Numbers that DISTINCT keeps apart can still match after unpadding or in another case.
        // "HT-01" followed by "ht-01" gives one entry, in the spelling read first.
        QStringList &contracts = forms[*at].contracts;
        if (!contracts.contains(number, Qt::CaseInsensitive))
            contracts << number;
    }
}

QString PaidReimbursements::format(List list)
{
    // Each heading's trailing blanks set its column's starting width.
    if (list == List::Cash)
        return QStringLiteral("序  |<凭证编号|>金额       |<制单人   |<报销日期     |<摘要             |<财务支付日期"
                              "|<受款人     |<卡号                    ");
    return QStringLiteral("序  |<凭证编号     |<对方单位名称          |>金额         |<制单人   |<合同编号   |<财务支付日期");
}

int PaidReimbursements::amountColumn(List list)
{
    // Counted from 0. The online list has 对方单位名称 ahead of the amount, which moves it from 2 to 3.
    return list == List::Cash ? 2 : 3;
}

QStringList PaidReimbursements::cells(List list, const PaidForm &form, int index)
{
    // This is the sum of the lines in both lists, while the cash total adds the forms' own
    // amounts, so the cash total need not equal the sum of the cells above it.
    const QString amount = form.hasLines ? form.amount.toString(2) : QString();
    if (list == List::Cash)
        return {QString::number(index), form.voucherNumber, amount, form.maker, day(form.claimed),
                form.summary, day(form.paid), form.claimant, form.cardNumber};
    return {QString::number(index), form.voucherNumber, form.payee, amount, form.maker,
            form.contracts.join(u','), day(form.paid)};
}

Money PaidReimbursements::total(List list, const QList<PaidForm> &forms)
{
    // A form stating 500 whose lines add up to 480 adds 500 to the cash total but would add 480 to
    // the online one.
    Money sum;
    for (const PaidForm &f : forms)
        sum += list == List::Cash ? f.formAmount : f.amount;
    return sum;
}

QStringList PaidReimbursements::totalsRow(List list, const Money &total)
{
    // The row ends at the amount column: three cells for cash, four for online. The label at 1
    // needs the amount column to stay above 1.
    QStringList row(amountColumn(list) + 1);
    row[1] = QStringLiteral("总计");
    row[amountColumn(list)] = total.toString(2);
    return row;
}

QString PaidReimbursements::title(List list)
{
    return list == List::Cash ? QStringLiteral("现金报销清单") : QStringLiteral("银行报销清单");
}

QString PaidReimbursements::subtitle(const QDate &from, const QDate &to)
{
    return QStringLiteral("日期范围：") + DateText::shortDay(from) + u'-' + DateText::shortDay(to);
}

QString PaidReimbursements::noDepartmentMessage()
{
    return QStringLiteral("请选择部门！");
}

QString PaidReimbursements::noClaimantMessage()
{
    return QStringLiteral("请选择报销人！");
}
