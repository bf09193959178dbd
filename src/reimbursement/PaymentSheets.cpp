/*
 * Reads payment sheets, their lines and the department list from the database for the query
 * window, without writing anything. A caller passes a filter to sheets(), then one item's ID to
 * head() and that head's number to lines(), since lines are linked to a sheet by its number and
 * not by its ID. The object keeps only a reference to the database, so each call queries it anew.
 */
#include "PaymentSheets.h"

#include "BankFiles.h"
#include "ColumnSizes.h"
#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "DateText.h"
#include "SqlDialect.h"

#include <QSqlQuery>

PaymentSheets::PaymentSheets(Database &db) : db_(db) {}

QString PaymentSheets::Item::text() const
{
    return number + QStringLiteral(" [") + DateText::slashedDay(paidAt.date()) + u']';
}

std::optional<PaymentMethod> PaymentSheets::Head::paymentMethod() const
{
    return BankFiles::methodOfSheet(method);
}

QStringList PaymentSheets::Head::labels() const
{
    // A missing amount becomes an empty text and keeps its place, so there are five labels, in the
    // order of the window's five head values.
    return {number, DateText::moment(paidAt), method, confirmer, amount ? amount->plainText() : QString()};
}

QList<PaymentSheets::Item> PaymentSheets::sheets(const Filter &filter) const
{
    // A number that canMatch() rejects gives an empty list without a query. It is tested in the
    // same trimmed form in which it is bound below.
    if (filter.number
        && !ColumnSizes::canMatch(QStringLiteral("报销支付确认单"), QStringLiteral("报销支付单编号"),
                                  filter.number->trimmed()))
        return {};
    // WHERE 1 = 1 lets each optional condition start with AND. The ? marks are filled by position,
    // so the text and params grow in the same order.
    QString sql = QStringLiteral("SELECT s.\"ID\", s.\"报销支付单编号\", s.\"支付日期\" FROM \"报销支付确认单\" s"
                                 " WHERE 1 = 1");
    QVariantList params;
    if (filter.method) {
        sql += QStringLiteral(" AND s.\"支付方式\" = ?");
        params << ReimbursementForm::sheetMethod(*filter.method);
    }
    if (filter.days) {
        // The end is midnight after the last day: a range from the 5th to the 5th runs from the
        // 5th at 0:00 up to, but not including, the 6th at 0:00.
        sql += QStringLiteral(" AND s.\"支付日期\" >= ? AND s.\"支付日期\" < ?");
        params << QDateTime(filter.days->from, QTime(0, 0)) << QDateTime(filter.days->to.addDays(1), QTime(0, 0));
    }
    if (filter.departmentCode) {
        // The forms a sheet paid are named by its lines' voucher numbers and carry its
        // number themselves (a cheque form paid before it was numbered only the latter);
        // the forms generated from an allocation carry it too but were not paid out. An
        // empty voucher number names no form.
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM \"报销单表\" f WHERE f.\"部门代号\" = ? AND ("
            "f.\"凭证编号\" IN (SELECT l.\"凭证编号\" FROM \"报销支付确认清单\" l"
            " WHERE l.\"报销支付单编号\" = s.\"报销支付单编号\" AND l.\"凭证编号\" <> '')"
            " OR (f.\"报销支付单编号\" = s.\"报销支付单编号\" AND f.\"报销单类型\" <> ?)))");
        params << *filter.departmentCode << QString::fromUtf16(ReimbursementForm::AllocationGenerated);
    }
    if (filter.number) {
        sql += QStringLiteral(" AND s.\"报销支付单编号\" = ?");
        params << filter.number->trimmed();
    }
    sql += QStringLiteral(" ORDER BY s.\"支付日期\" DESC, s.\"ID\" DESC");

    QSqlQuery q = db_.exec(sql, params);
    QList<Item> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), db_.dialect().storedDateTime(q.value(2))});
    return out;
}

std::optional<PaymentSheets::Head> PaymentSheets::head(qint64 sheetId) const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"报销支付单编号\", \"支付日期\", \"支付方式\", \"确认人\", \"金额\""
                                          " FROM \"报销支付确认单\" WHERE \"ID\" = ?"),
                           {sheetId});
    if (!q.next())
        return std::nullopt;
    Head h;
    h.id = sheetId;
    h.number = q.value(0).toString();
    h.paidAt = db_.dialect().storedDateTime(q.value(1));
    h.method = unpadded(q.value(2));
    h.confirmer = q.value(3).toString();
    h.amount = moneyOrNoneAt(q, 4);
    return h;
}

// The join gives one row per line and matching form, so a line appears once only as long as its
// voucher number names at most one form.
QList<PaymentSheets::Line> PaymentSheets::lines(const QString &sheetNumber) const
{
    // Joined on the left, so that a line whose voucher number names no form (a cheque
    // form paid unnumbered) is still shown. An empty voucher number names no form.
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT l.\"凭证编号\", l.\"银行\", l.\"卡号\", l.\"姓名\", l.\"单位\", l.\"用途\", l.\"金额\","
                       " f.\"报销单ID\", d.\"职能部门名称\""
                       " FROM \"报销支付确认清单\" l"
                       " LEFT JOIN \"报销单表\" f ON f.\"凭证编号\" = l.\"凭证编号\" AND l.\"凭证编号\" <> ''"
                       " LEFT JOIN \"职能部门new\" d ON d.\"职能部门编号\" = f.\"部门代号\""
                       " WHERE l.\"报销支付单编号\" = ?"
                       " ORDER BY l.\"ID\""),
        {sheetNumber});
    QList<Line> out;
    while (q.next()) {
        Line l;
        l.voucherNumber = q.value(0).toString();
        l.bank = q.value(1).toString();
        l.card = q.value(2).toString();
        l.name = q.value(3).toString();
        l.payee = q.value(4).toString();
        l.purpose = q.value(5).toString();
        l.amount = moneyOrNoneAt(q, 6);
        // NULL means the join found no form; formId then stays empty and the window stores 0 for
        // the row. The department is an empty text in that case.
        if (!q.value(7).isNull())
            l.formId = q.value(7).toLongLong();
        l.department = q.value(8).toString();
        out.append(std::move(l));
    }
    return out;
}

QList<DepartmentTree::Picked> PaymentSheets::departments() const
{
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT \"职能部门编号\", \"职能部门名称\" FROM \"职能部门new\" ORDER BY \"职能部门编号\""));
    QList<DepartmentTree::Picked> out;
    // The unpadded code becomes the item data of the window's department box and comes back as
    // departmentCode in sheets().
    while (q.next())
        out.append({unpadded(q.value(0)), q.value(1).toString()});
    return out;
}

QString PaymentSheets::exportTitle()
{
    return QStringLiteral("支付凭证列表");
}
