/*
 * Lists vouchers by department for the audit, reads one with its lines and bills, and writes the
 * audit result. The trees give voucher IDs; an ID leads to voucher() and bills(), and a bill's
 * book and receipt numbers to invoiceLines(). The header that voucher() reads is also what
 * approve() and reject() take: they write only while the row still matches it, so it must be
 * handed on as it was read. The methods work through the database and carry nothing from one call
 * to the next.
 */
#include "IncomeVoucherAudit.h"

#include "ColumnSizes.h"
#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "DateText.h"
#include "ManagerGroups.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {

// Keeps three states apart: Null gives no value, 0 gives false, and any other number, 1 or -1
// alike, gives true.
std::optional<bool> flag(const Database::Rows &q, int col)
{
    const std::optional<double> v = q.number(col);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

} // namespace

QString IncomeVoucherAudit::pendingText(const QString &number, const Money &amount)
{
    return number + QStringLiteral(" 【") + amount.toString(2) + QStringLiteral("】");
}

QString IncomeVoucherAudit::dateRangeText(const QString &number, const QDate &audited, std::optional<bool> approved)
{
    if (!audited.isValid())
        return number + QStringLiteral(" 【已交审未审批】");
    // An empty result is not equal to true, so a voucher with an audit day but no result reads as
    // not approved.
    return number + QStringLiteral(" 【审批日期：") + DateText::day(audited)
        + (approved == true ? QStringLiteral(" 审批通过】") : QStringLiteral(" 审批未通过】"));
}

// The condition becomes part of the join's ON clause, not of a WHERE: a department whose vouchers
// all fail it still gives its one row and stays in the tree. The condition is pasted in as SQL
// text, so values belong in params, in the order of its question marks. It must name voucher
// columns through the alias v.
QList<AuditTreeDepartment> IncomeVoucherAudit::tree(const QString &voucherCondition, const QVariantList &params,
                                                     bool pending) const
{
    // One read for the whole tree: every department that has a voucher, each joined
    // with the vouchers of the condition (none: one row of Nulls).
    Database::Rows q = db_.read(
        QStringLiteral("SELECT d.\"职能部门编号\", d.\"职能部门名称\", v.\"ID\", v.\"凭证编号\", v.\"金额\","
                       " v.\"审批日期\", v.\"审批同意\""
                       " FROM (SELECT DISTINCT \"收款部门编号\" AS \"部门\" FROM \"收入凭证\") k"
                       " INNER JOIN \"职能部门new\" d ON d.\"职能部门编号\" = k.\"部门\""
                       " LEFT JOIN \"收入凭证\" v ON v.\"收款部门编号\" = k.\"部门\" AND ")
            + voucherCondition + QStringLiteral(" ORDER BY d.\"职能部门编号\", v.\"交审日期\" DESC, v.\"ID\" DESC"),
        params);
    const SqlDialect &dialect = db_.dialect();
    QList<AuditTreeDepartment> out;
    Database::Rows::SharedTexts codes; // a department's rows follow one another
    while (q.next()) {
        // Codes are compared without trailing blanks, so a padded and an unpadded form of one code
        // fall under the same department.
        const QString code = withoutTrailingBlanks(q.text(0, codes));
        // Looking at the last department alone is enough because the query sorts by department
        // code first. Without that order a department could appear twice.
        if (out.isEmpty() || out.last().code != code)
            out.append({code, q.text(1), {}});
        // A Null voucher ID is the join's empty row: the department has been added above and keeps
        // an empty list.
        if (q.isNull(2))
            continue;
        const QString number = q.text(3);
        const QString text = pending ? pendingText(number, q.money(4))
                                     : dateRangeText(number, dialect.storedDate(q.value(5)), flag(q, 6));
        out.last().vouchers.append({int(q.number(2).value_or(0)), text});
    }
    return out;
}

QList<AuditTreeDepartment> IncomeVoucherAudit::pendingTree() const
{
    return tree(QStringLiteral("v.\"审批日期\" IS NULL AND v.\"交审日期\" IS NOT NULL"), {}, true);
}

QList<AuditTreeDepartment> IncomeVoucherAudit::dateRangeTree(const QDate &from, const QDate &to) const
{
    // The upper bound is the day after the last one, and excluded, so the whole last day counts:
    // from 5 to 7 January reads from the 5th at 00:00 up to, but not including, the 8th at 00:00.
    return tree(QStringLiteral("v.\"交审日期\" >= ? AND v.\"交审日期\" < ? AND v.\"预算转账\" = 0"),
                {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))}, false);
}

QStringList IncomeVoucherAudit::findDepartments(const QString &keyword) const
{
    if (!ColumnSizes::canMatch(QStringLiteral("职能部门new"), QStringLiteral("职能部门名称"), keyword))
        return {};
    // The keyword is matched as plain text anywhere in the name: "5%" is bound as "%5!%%", where
    // the escaped sign stands for itself and the outer two are wildcards.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"职能部门名称\" FROM \"职能部门new\""
                                          " WHERE \"职能部门名称\" LIKE ? ESCAPE '!' ORDER BY \"职能部门编号\""),
                           {u'%' + SqlDialect::likeLiteral(keyword) + u'%'});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// One joined read brings header and lines together, so the header columns repeat on every line's
// row. No row at all means that no voucher has this ID, and the result is empty.
std::optional<ShownVoucher> IncomeVoucherAudit::voucher(int id) const
{
    Database::Rows q = db_.read(
        QStringLiteral("SELECT v.\"凭证编号\", v.\"凭证日期\", d.\"职能部门名称\", v.\"收款方式\", v.\"交审日期\","
                       " v.\"制单人\", v.\"审批日期\", v.\"审批同意\", v.\"转帐\", v.\"作废日期\", v.\"上传日期\","
                       " l.\"ID\", l.\"摘要\", l.\"科目代号\", l.\"科目名称\", l.\"借方金额\", l.\"贷方金额\""
                       " FROM \"收入凭证\" v"
                       " LEFT JOIN \"职能部门new\" d ON d.\"职能部门编号\" = v.\"收款部门编号\""
                       " LEFT JOIN \"收入凭证明细\" l ON l.\"凭证ID\" = v.\"ID\""
                       " WHERE v.\"ID\" = ? ORDER BY l.\"ID\""),
        {id});
    const SqlDialect &dialect = db_.dialect();
    std::optional<ShownVoucher> out;
    QList<VoucherLine> lines;
    while (q.next()) {
        // The header is taken from the first row only; later rows add nothing but their line.
        if (!out) {
            VoucherHeader h;
            h.id = id;
            h.number = q.text(0);
            h.date = dialect.storedDateTime(q.value(1));
            h.departmentName = q.text(2);
            h.method = q.text(3);
            h.submitted = dialect.storedDateTime(q.value(4));
            h.maker = q.text(5);
            h.audited = dialect.storedDateTime(q.value(6));
            // The result stays empty when Null, since writeResultAsShown() must tell "no result
            // yet" from "refused". The transfer flag below has no such third state and reads Null
            // as false.
            h.approved = flag(q, 7);
            h.transfer = flag(q, 8).value_or(false);
            h.voided = dialect.storedDateTime(q.value(9));
            h.uploaded = dialect.storedDateTime(q.value(10));
            out = ShownVoucher{h, VoucherPages()};
        }
        if (q.isNull(11))
            continue; // a voucher without lines
        lines.append({q.text(12), q.text(13), q.text(14), q.money(15), q.money(16)});
    }
    if (out)
        out->pages = VoucherPages(std::move(lines));
    return out;
}

// The rows come from a union of two queries, single bills and ranges, each with its own bound
// voucher ID. layout() in AttachedBills expects what they deliver: line amounts for a single bill,
// and the bill's whole amount repeated on each row of a range.
QList<BillRecord> IncomeVoucherAudit::bills(int voucherId) const
{
    const SqlDialect &dialect = db_.dialect();
    // The aliases are needed by the ORDER BY at the end, which sorts the union as a whole and so
    // can name only its result columns.
    const QString billColumns = QStringLiteral(
        "b.\"票据本编号\" AS \"票据本编号\", b.\"ID\", b.\"票据编号\" AS \"票据编号\", b.\"付款人\","
        " b.\"开票日期\" AS \"开票日期\", b.\"开票人\", b.\"收款人\", b.\"收款日期\", i.\"项目\" AS \"项目\"");
    // The receipt number has to occur in the bill's number rather than equal it. That way "0012换票"
    // finds receipt 0012, and "0012-0015" finds the receipts 0012 and 0015 at its ends.
    const QString join = QStringLiteral(" FROM \"收入凭证附件清单\" b INNER JOIN \"票据开票数据\" i"
                                        " ON i.\"入库单编号\" = b.\"票据本编号\" AND ")
        + dialect.contains(QStringLiteral("b.\"票据编号\""), QStringLiteral("i.\"票据编号\""))
        + QStringLiteral(" WHERE b.\"凭证ID\" = ? AND ");
    // The same test as BillRecord::isRange(), so the query and the layout agree on which bills are
    // ranges.
    const QString isRange = dialect.contains(QStringLiteral("b.\"票据编号\""), QStringLiteral("'-'"));
    // A single bill: one row per invoice line of its receipt, in the lines' order. A
    // range: one row per charge item of the lines its text names, with the bill's own
    // amount.
    Database::Rows q = db_.read(QStringLiteral("SELECT ") + billColumns
                               + QStringLiteral(", i.\"金额\", i.\"税额\", i.\"摘要\", b.\"金额\", b.\"税额\", i.\"ID\" AS \"行\"")
                               + join + QStringLiteral("NOT ") + isRange
                               + QStringLiteral(" UNION ALL SELECT DISTINCT ") + billColumns
                               + QStringLiteral(", b.\"金额\", b.\"税额\", NULL, 0, 0, 0") + join + isRange
                               + QStringLiteral(" ORDER BY \"开票日期\", \"票据本编号\", \"票据编号\", \"行\","
                                                " \"项目\""),
                           {voucherId, voucherId});
    QList<BillRecord> out;
    while (q.next()) {
        // Both halves of the union fill these positions, so a column added to one must be added to
        // the other at the same place.
        BillRecord r;
        r.book = q.text(0);
        r.id = qint64(q.number(1).value_or(0));
        r.number = q.text(2);
        r.payer = q.text(3);
        r.issued = dialect.storedDate(q.value(4));
        r.issuer = q.text(5);
        r.payee = q.text(6);
        r.received = dialect.storedDate(q.value(7));
        r.item = q.text(8);
        r.amount = q.money(9);
        r.tax = q.money(10);
        r.summary = q.text(11);
        r.listedAmount = q.money(12);
        r.listedTax = q.money(13);
        out.append(r);
    }
    return out;
}

// A range is summed up by equal lines: three receipts with the same item, summary, unit, subject
// code and amount of 50.00 become one line with quantity 3, price 50.00 and amount 150.00. Range
// numbers are compared as numbers, so leading zeros do not matter, while a single receipt is
// matched by its exact text.
QList<InvoiceLine> IncomeVoucherAudit::invoiceLines(const QString &book, const InvoiceLines::Receipts &receipts) const
{
    // On the plain forward read: a bill's lines are read at every click, and the
    // generic driver's bookkeeping would cost more than the seek itself.
    Database::Rows q = receipts.isRange()
        ? db_.read(QStringLiteral("SELECT \"项目\", \"摘要\", \"单位\", COUNT(\"ID\"), \"金额\", SUM(\"金额\"), SUM(\"税额\"),"
                                  " \"科目代号\" FROM \"票据开票数据\" WHERE \"入库单编号\" = ? AND ")
                       + db_.dialect().digitsAsNumber(QStringLiteral("\"票据编号\""))
                       + QStringLiteral(" BETWEEN ? AND ?"
                                        " GROUP BY \"项目\", \"摘要\", \"单位\", \"金额\", \"科目代号\""
                                        " ORDER BY MIN(\"ID\")"),
                   {book, receipts.first.toLongLong(), receipts.last.toLongLong()})
        : db_.read(QStringLiteral("SELECT \"项目\", \"摘要\", \"单位\", \"数量\", \"单价\", \"金额\", \"税额\", \"科目代号\""
                                  " FROM \"票据开票数据\" WHERE \"入库单编号\" = ? AND \"票据编号\" = ? ORDER BY \"ID\""),
                   {book, receipts.first});
    QList<InvoiceLine> out;
    // One loop serves both queries because they return the same eight values in the same order.
    while (q.next()) {
        out.append({q.text(0), q.text(1), q.text(2), quantityText(q.value(3)), q.money(4), q.money(5), q.money(6),
                    q.text(7)});
    }
    return out;
}

bool IncomeVoucherAudit::mayAudit(const QString &postCode) const
{
    return ManagerGroups::holds(db_, postCode, ManagerGroups::Right::VoucherAudit);
}

// Guards against a change made since the voucher was read: the expected state is part of the WHERE
// clause, so check and write are one statement. Returns false, with nothing written, when the row
// no longer matches.
bool IncomeVoucherAudit::writeResultAsShown(const VoucherHeader &shown, bool approved)
{
    // The result is written only where the row still holds what was shown: its
    // number, no void or upload date, and the audit state (a day and a result, since
    // a second audit writes the day it was done).
    QString sql = QStringLiteral("UPDATE \"收入凭证\" SET \"审批日期\" = ?, \"审批同意\" = ? WHERE \"ID\" = ?"
                                 " AND \"凭证编号\" = ? AND \"作废日期\" IS NULL AND \"上传日期\" IS NULL AND ");
    // The values follow the order of the question marks; each condition added below appends its
    // text and its value together.
    QVariantList params{QDate::currentDate(), approved ? 1 : 0, shown.id, shown.number};
    // Null needs its own IS NULL test, because a comparison with "=" is never true for it.
    if (!shown.audited.isValid()) {
        sql += QStringLiteral("\"审批日期\" IS NULL");
    } else {
        // The day is matched as a range, so a stored time of day does not matter: an audit shown
        // for 5 January matches from the 5th at 00:00 until before the 6th.
        const QDate day = shown.audited.date();
        sql += QStringLiteral("\"审批日期\" >= ? AND \"审批日期\" < ?");
        params << QDateTime(day, QTime(0, 0)) << QDateTime(day.addDays(1), QTime(0, 0));
    }
    // Asks whether a result was shown at all, not whether it was an approval; the value itself is
    // compared inside.
    if (shown.approved) {
        sql += QStringLiteral(" AND \"审批同意\" = ?");
        params << (*shown.approved ? 1 : 0);
    } else {
        sql += QStringLiteral(" AND \"审批同意\" IS NULL");
    }
    return db_.change(sql, params) == 1;
}

// An empty return means the approval was written; a text is the reason to show, and nothing was
// changed.
std::optional<QString> IncomeVoucherAudit::approve(const VoucherHeader &shown)
{
    // Answers from the shown header without opening a transaction. The UPDATE tests the same two
    // dates again in the row itself, for changes made since.
    if (shown.isVoid() || shown.uploaded.isValid())
        return changedMessage();
    // A result the count does not confirm is undone.
    Transaction t(db_);
    if (!writeResultAsShown(shown, true))
        return changedMessage();
    t.commit();
    return std::nullopt;
}

// Writes the refusal and frees the voucher's receipts in one transaction, so leaving before the
// commit undoes both. Returns as approve() does.
std::optional<QString> IncomeVoucherAudit::reject(const VoucherHeader &shown)
{
    if (shown.isVoid() || shown.uploaded.isValid())
        return changedMessage();
    Transaction t(db_);
    // The voucher first: when it has changed, no receipt is touched.
    if (!writeResultAsShown(shown, false))
        return changedMessage();
    // A receipt is booked to a voucher through one of four link columns.
    static const char16_t *const releases[] = {
        u"UPDATE \"票据\" SET \"收款凭证编号\" = NULL WHERE \"收款凭证编号\" = ?",
        u"UPDATE \"票据\" SET \"退票凭证编号\" = NULL WHERE \"退票凭证编号\" = ?",
        u"UPDATE \"票据\" SET \"内换凭证编号\" = NULL WHERE \"内换凭证编号\" = ?",
        u"UPDATE \"票据\" SET \"税额凭证编号\" = NULL WHERE \"税额凭证编号\" = ?",
    };
    // All four run, since the voucher does not say which links were used; one that finds no
    // receipt changes nothing. The shown number can be relied on here because the update above
    // matched it in the row.
    for (const char16_t *release : releases)
        db_.exec(QString::fromUtf16(release), {shown.number});
    t.commit();
    return std::nullopt;
}

// One text covers every refusal, because an update that matches no row does not tell which
// condition failed.
QString IncomeVoucherAudit::changedMessage()
{
    return QStringLiteral("该凭证已被他人审核、作废或已上传，本次操作未执行，请重新选择凭证。");
}

QString IncomeVoucherAudit::approveQuestion()
{
    return QStringLiteral("是否确认同意？");
}

QString IncomeVoucherAudit::rejectQuestion()
{
    return QStringLiteral("是否确认不同意？");
}
