/*
 * Reads the payable forms of one payment method and turns them into the rows, texts and totals of
 * a payment list. load() runs the statement that listQuery() builds from a filter and adds up the
 * forms' totals; cells() then turns one loaded form into a grid row. formatString(),
 * columnCount(), detailColumn() and cells() each describe the same columns, so a change to one has
 * to be made in the others. Only TickedTotal keeps a changing value between calls.
 */
#include "PaymentLists.h"

#include "ColumnText.h"
#include "DateText.h"
#include "Database.h"

namespace PaymentLists {

namespace {

// A form's lines, through the index on (报销单ID, ID).
const QString OwnLines = QStringLiteral(R"("报销单明细" %1 WHERE %1."报销单ID" = "报销单表"."报销单ID")");

QString linesOf(const QString &alias)
{
    // arg() replaces both %1 marks, so the alias m names the table and also qualifies the
    // condition. The text refers to the outer 报销单表 and works only inside a statement that selects
    // from it.
    return OwnLines.arg(alias);
}

} // namespace

SqlFragment listQuery(const Filter &filter)
{
    const SqlFragment payable = ReimbursementForm::payableCondition();
    // The summary is that of the line with the lowest ID; a form without lines gets NULL there and
    // in both sums. The inner join leaves out forms whose department code is not in 职能部门new.
    QString sql = QStringLiteral(R"(SELECT "报销单表"."报销单ID", "报销单表"."报销单编号", "报销单表"."报销单类型",)"
                                 R"( "报销单表"."凭证编号",)"
                                 R"( (SELECT f."摘要" FROM "报销单明细" f WHERE f."ID" =)"
                                 R"( (SELECT MIN(m."ID") FROM )")
        + linesOf(QStringLiteral("m"))
        + QStringLiteral(R"()), "报销单表"."报销日期", "报销单表"."审批日期",)"
                         R"( (SELECT SUM(a."金额") FROM )")
        + linesOf(QStringLiteral("a")) + QStringLiteral(R"(), (SELECT SUM(t."税额") FROM )")
        + linesOf(QStringLiteral("t"))
        + QStringLiteral(R"(), "职能部门new"."职能部门名称", "报销单表"."报销人", "报销单表"."发卡银行",)"
                         R"( "报销单表"."银行卡种类", "报销单表"."银行卡号", "报销单表"."对方单位名称",)"
                         R"( "报销单表"."对方银行", "报销单表"."对方帐号", "职能部门new"."帐号")"
                         R"( FROM "报销单表" INNER JOIN "职能部门new")"
                         R"( ON "报销单表"."部门代号" = "职能部门new"."职能部门编号")"
                         R"( WHERE "报销单表"."付款方式" = ? AND )")
        + payable.sql;
    // Values are bound by position, so params has to grow in the order in which the ? marks join
    // the text: method, payable condition, cut-off, department.
    QVariantList params{ReimbursementForm::methodValue(filter.method)};
    params += payable.params;
    // Cheque and online forms are listed only with lines; cash forms also without.
    if (filter.method != PaymentMethod::Cash)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + linesOf(QStringLiteral("e")) + QStringLiteral(")");
    // Cheques are listed whatever their date; the others up to the end of the cut-off day.
    if (filter.method != PaymentMethod::Cheque) {
        // The bound is midnight after the cut-off day: a cut-off on the 5th binds the 6th at 0:00,
        // so a form claimed on the 5th at 16:30 still passes.
        sql += QStringLiteral(R"( AND "报销单表"."报销日期" < ?)");
        params << QDateTime(filter.cutOff.addDays(1), QTime(0, 0));
    }
    if (filter.departmentCode) {
        sql += QStringLiteral(R"( AND "报销单表"."部门代号" = ?)");
        params << *filter.departmentCode;
    }
    sql += QStringLiteral(R"( ORDER BY "报销单表"."报销日期", "报销单表"."报销单ID")");
    return {sql, params};
}

Loaded load(Database &db, const Filter &filter)
{
    const SqlFragment query = listQuery(filter);
    Database::Rows q = db.read(query.sql, query.params);
    Loaded out;
    while (q.next()) {
        PayableForm f;
        // The column numbers follow the SELECT list of listQuery(), from 0 for the form's ID to 17
        // for the department's account; a column inserted there shifts the later ones here.
        f.id = q.value(0).toLongLong();
        f.number = unpadded(q.value(1));
        f.type = unpadded(q.value(2));
        f.voucherNumber = unpadded(q.value(3));
        f.summary = q.value(4).toString();
        f.claimed = db.dialect().storedDateTime(q.value(5));
        f.approved = db.dialect().storedDateTime(q.value(6));
        f.amount = q.money(7);
        f.tax = q.money(8);
        f.department = q.value(9).toString();
        f.claimant = q.value(10).toString();
        f.cardBank = q.value(11).toString();
        f.cardKind = q.value(12).toString();
        f.cardNumber = q.value(13).toString();
        f.payee = q.value(14).toString();
        f.payeeBank = q.value(15).toString();
        f.payeeAccount = q.value(16).toString();
        f.departmentAccount = q.value(17).toString();
        out.unpaid += f.total();
        out.forms << f;
    }
    return out;
}

QString formatString(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("序  |选择|打印|<凭证编号     |<摘要                    |<报销日期    |<批准日期    "
                              "|>报销金额    |>税额          |>合计金额    |<报销部门          |<报销人  |<开户银行  "
                              "|<银行卡类别|<银行卡帐号      |^查看 |||");
    case PaymentMethod::Cheque:
        return QStringLiteral("序  |选择|打印|<凭证编号     |<摘要                    |<报销日期    |<批准日期    "
                              "|>报销金额     |>税额        |>合计金额    |<报销部门          "
                              "|<对方单位                         |^查看 |||");
    case PaymentMethod::Online:
        return QStringLiteral("序  |选择|打印|<凭证编号     |<摘要                    |<报销日期     |<批准日期     "
                              "|>报销金额      |>税额        |>合计金额      |<报销部门          "
                              "|<对方单位名称         |<开户银行  |<银行帐号  |^查看 |||");
    }
    Q_UNREACHABLE();
}

// Eleven shared columns, the method's own ones with 查看, and three hidden ones: 11 + 5 + 3 = 19 for
// cash, 11 + 2 + 3 = 16 for cheques, 11 + 4 + 3 = 18 for online.
int columnCount(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return 19;
    case PaymentMethod::Cheque:
        return 16;
    case PaymentMethod::Online:
        return 18;
    }
    Q_UNREACHABLE();
}

int detailColumn(PaymentMethod method)
{
    // Three hidden columns follow 查看 and columns count from 0, hence the four: 19 - 4 = 15 for
    // cash, 12 for cheques, 14 for online.
    return columnCount(method) - 4;
}

QStringList cells(PaymentMethod method, const PayableForm &form, int index)
{
    // The cash list shows its total with two decimals, the others as a plain number.
    const QString total = method == PaymentMethod::Cash ? form.total().toString(2) : form.total().plainText();
    // These eleven cells stand in the order of the Column enum, from Index to Department, so that
    // its values fit all three lists.
    QStringList c{QString::number(index),    QString(),         QString(),
                  form.voucherNumber,        form.summary,      DateText::moment(form.claimed),
                  DateText::slashedDay(form.approved.date()),   form.amount.toString(2), form.tax.toString(2),
                  total,                     form.department};
    const QString detail = QStringLiteral("…");
    switch (method) {
    case PaymentMethod::Cash:
        c << form.claimant << form.cardBank << form.cardKind << form.cardNumber << detail;
        break;
    case PaymentMethod::Cheque:
        c << form.payee << detail;
        break;
    case PaymentMethod::Online:
        c << form.payee << form.payeeBank << form.payeeAccount << detail;
        break;
    }
    // The hidden cells come last for every method, so they can be found from the end of the row:
    // columnCount() - 1 holds the form's ID.
    c << form.number << form.type << QString::number(form.id);
    return c;
}

QString unpaidLabel(Money unpaid)
{
    return QStringLiteral("合计未支付金额：") + unpaid.toString(2);
}

QString caption(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("现金支付");
    case PaymentMethod::Cheque:
        return QStringLiteral("支票支付");
    case PaymentMethod::Online:
        return QStringLiteral("网上银行");
    }
    Q_UNREACHABLE();
}

QString exportTitle(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("现金支付明细列表");
    case PaymentMethod::Cheque:
        return QStringLiteral("支票支付明细列表");
    case PaymentMethod::Online:
        return QStringLiteral("网上银行支付明细列表");
    }
    Q_UNREACHABLE();
}

QString voucherMissingMessage()
{
    return QStringLiteral("凭证未打印，不能做支付处理");
}

QString numberingQuestion()
{
    return QStringLiteral("打印凭证之前必须先获得凭证编号\r\n是否要生成凭证编号？\r\n\r\n*如果选择否，则退出打印*");
}

std::optional<Refusal> tickRefusal(PaymentMethod method, const QString &voucherNumber)
{
    if (method != PaymentMethod::Cheque && voucherNumber.isEmpty())
        return Refusal{.message = voucherMissingMessage()};
    return std::nullopt;
}

void TickedTotal::reset(bool plain)
{
    total_ = Money();
    plain_ = plain;
}

// The class does not know which rows are ticked. The caller has to pass remove() the same total it
// gave add(), or the sum drifts.
void TickedTotal::add(Money rowTotal)
{
    total_ = total_ + rowTotal;
    plain_ = true;
}

void TickedTotal::remove(Money rowTotal)
{
    total_ = total_ - rowTotal;
    // The flag stays set when the sum returns to zero: unticking the last row shows a plain zero,
    // and only reset() brings back "0.00".
    plain_ = true;
}

QString TickedTotal::text() const
{
    return plain_ ? total_.plainText() : total_.toString(2);
}

} // namespace PaymentLists
