/*
 * Reads one receipt book, its receipts and the issue data of a single receipt, each with its own
 * query, and turns the rows into plain values for display. A typed number goes through book(),
 * whose stored number is what receipts() compares against exactly; a receipt's id from there leads
 * to invoice(). Filter dates are to be checked by checkFilter() before readFilter() converts them.
 * The states of receipts and vouchers are not read from a column but derived from which dates are
 * set, so the order of those tests decides the result.
 */
#include "BookDetail.h"

#include "ColumnSizes.h"
#include "ColumnText.h"
#include "ColumnValues.h"
#include "DateText.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace {

// The receipt-type columns the window works with. A custom format's class reads 'Z收据'
// here, not '收据': only a fixed-amount type shows its class, and a custom format never is one.
const QStringList TypeColumns = {QStringLiteral("票据类型代号"), QStringLiteral("类别"), QStringLiteral("定额"),
                                 QStringLiteral("面值"),       QStringLiteral("品名"), QStringLiteral("规格"),
                                 QStringLiteral("项目"),       QStringLiteral("摘要"), QStringLiteral("单位"),
                                 QStringLiteral("数量"),       QStringLiteral("单价"), QStringLiteral("金额")};

// The voucher of the joined columns with that prefix ("" for the collection voucher,
// "H" for the exchange voucher).
BookedVoucher voucherAt(const QSqlQuery &q, const QString &prefix)
{
    using State = BookedVoucher::State;
    // The prefix is put before the column name, so "H" and 交审日期 read the alias H交审日期 that
    // receipts() selects.
    auto value = [&](const char *column) { return columnValue(q, prefix + QString::fromUtf8(column)); };
    // Each test presumes that the ones before it failed. A Null number means the left join found
    // no voucher, then the submission and audit dates are looked at in turn. Once there is an
    // audit date, only the value 1 counts as approval; a Null there converts to 0 and reads as
    // rejected.
    BookedVoucher v;
    if (value("凭证编号").isNull())
        v.state = State::Missing;
    else if (value("交审日期").isNull())
        v.state = State::NotSubmitted;
    else if (value("审批日期").isNull())
        v.state = State::InAudit;
    else
        v.state = value("审批同意").toInt() == 1 ? State::Approved : State::Rejected;
    return v;
}

QString filterCondition(BookDetail::Filter filter)
{
    using Filter = BookDetail::Filter;
    // The text is appended to an existing WHERE clause, hence the leading AND. None of the
    // conditions looks at 核销日期, so a written-off receipt can pass the filter for paid ones and
    // still be labelled 已核销.
    switch (filter) {
    case Filter::All: return {};
    case Filter::Paid:
        return QStringLiteral(" AND r.\"开票日期\" IS NOT NULL AND r.\"作废日期\" IS NULL AND r.\"收款日期\" IS NOT NULL");
    case Filter::Blank: return QStringLiteral(" AND r.\"开票日期\" IS NULL AND r.\"作废日期\" IS NULL");
    case Filter::Voided: return QStringLiteral(" AND r.\"作废日期\" IS NOT NULL");
    case Filter::PreIssued:
        return QStringLiteral(" AND r.\"开票日期\" IS NOT NULL AND r.\"作废日期\" IS NULL AND r.\"收款日期\" IS NULL");
    // The two placeholders are filled by receipts(), after the book number. The upper bound is
    // exclusive.
    case Filter::IssuedBetween:
        return QStringLiteral(" AND r.\"开票日期\" >= ? AND r.\"开票日期\" < ? AND r.\"作废日期\" IS NULL");
    }
    return {};
}

// A line's value as the lines grid shows it: the quantity as a plain number, the unit
// price and the amount as plain amounts, blank for Null.
QString fieldText(const QSqlQuery &q, int at, const QString &field)
{
    // The value is read by position but amounts by the alias "B" plus the field name, so both must
    // point to the same column of invoice()'s query.
    const QVariant v = q.value(at);
    if (v.isNull())
        return {};
    if (field == QStringLiteral("数量"))
        return quantityText(v);
    if (field == QStringLiteral("单价") || field == QStringLiteral("金额"))
        return moneyColumn(q, QStringLiteral("B") + field).plainText();
    return v.toString();
}

} // namespace

QString BookedVoucher::label() const
{
    switch (state) {
    case State::Missing: return QStringLiteral("未获取凭证");
    case State::NotSubmitted: return QStringLiteral("收款凭证未提交");
    case State::InAudit: return QStringLiteral("审批中");
    case State::Approved: return QStringLiteral("审批通过");
    case State::Rejected: return QStringLiteral("审批未通过");
    }
    return {};
}

// The first match wins, from the latest stage backwards. A receipt issued and then voided without
// payment is Voided, not PreIssued, because the voided date is tested before the paid one. Refund
// and exchange dates have no influence on the state.
DetailReceipt::State DetailReceipt::state() const
{
    if (writtenOff.isValid())
        return State::WrittenOff;
    if (voided.isValid())
        return State::Voided;
    if (!issued.isValid())
        return State::Blank;
    if (!paid.isValid())
        return State::PreIssued;
    return State::Paid;
}

QString DetailReceipt::label(State state)
{
    switch (state) {
    case State::WrittenOff: return QStringLiteral("已核销");
    case State::Voided: return QStringLiteral("已作废");
    case State::Blank: return QStringLiteral("未使用");
    case State::PreIssued: return QStringLiteral("预开");
    case State::Paid: return QStringLiteral("已使用");
    }
    return {};
}

BookDetail::BookDetail(Database &db) : db_(db) {}

std::optional<BookDetail::Book> BookDetail::book(const QString &typed) const
{
    const QString number = UniqueKey::typed(typed);
    // A number the column could not hold is answered as not found, without asking the database.
    if (!ColumnSizes::canMatch(QStringLiteral("票据入库单"), QStringLiteral("入库单编号"), number))
        return std::nullopt;
    const SqlFragment types = ReceiptTypes::ReceiptTypeSql(TypeColumns);
    QStringList typeColumns;
    for (const QString &c : TypeColumns)
        typeColumns << QStringLiteral("t.") + SqlDialect::quoted(c);
    // The type query is a derived table ahead of the WHERE clause, so its parameters are bound
    // before the number. The inner join also means that a book whose type is not among the types
    // selected there counts as not found.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT b.\"入库单编号\", ") + typeColumns.join(QStringLiteral(", "))
                               + QStringLiteral(" FROM \"票据入库单\" b INNER JOIN (") + types.sql
                               + QStringLiteral(") t ON b.\"票据类型编号\" = t.\"票据类型代号\" WHERE ")
                               + db_.dialect().sameKey(QStringLiteral("b.\"入库单编号\"")),
                           types.params + QVariantList{number});
    if (!q.next())
        return std::nullopt;
    // The number is taken from the row, not from the typed text, so later queries use it as it is
    // stored.
    Book b{q.value(0).toString(), ReceiptTypes::typeAt(q)};
    // Ends the result set once the row has been copied; nothing may be read from the query after
    // this.
    q.finish();
    return b;
}

std::optional<Refusal> BookDetail::checkFilter(Filter filter, const QString &from, const QString &to)
{
    // The dates matter to the date filter alone, so unreadable text in them is ignored under the
    // others. Their order is not checked: a range from the 5th to the 3rd is accepted and matches
    // no receipt.
    if (filter == Filter::IssuedBetween && (!DateText::typedDay(from) || !DateText::typedDay(to)))
        return Refusal{.message = invalidDateMessage()};
    return std::nullopt;
}

BookDetail::ReceiptFilter BookDetail::readFilter(Filter filter, const QString &from, const QString &to)
{
    if (filter != Filter::IssuedBetween)
        return ReceiptFilter{filter, {}, {}};
    // Relies on checkFilter() having passed. A day that can't be read becomes an invalid QDate
    // here, without any error.
    return ReceiptFilter{filter, DateText::typedDay(from).value_or(QDate()), DateText::typedDay(to).value_or(QDate())};
}

QList<DetailReceipt> BookDetail::receipts(const QString &book, const ReceiptFilter &filter) const
{
    QVariantList params{book};
    // The last day is included whole by taking the midnight after it as the limit: 1 to 31 March
    // asks for times from 1 March 00:00 up to but not including 1 April 00:00.
    if (filter.filter == Filter::IssuedBetween)
        params << QDateTime(filter.from, QTime(0, 0)) << QDateTime(filter.to.addDays(1), QTime(0, 0));
    // Left joins keep receipts that have no department or voucher yet. The voucher table is joined
    // twice, for collection and for exchange, and the second set gets the "H" aliases so that the
    // column names stay distinct.
    QSqlQuery q = db_.exec(
        QStringLiteral(
            "SELECT r.\"ID\", r.\"票据编号\", r.\"付款人\", r.\"金额\", r.\"开票日期\", r.\"收款日期\", d.\"职能部门名称\","
            " r.\"收款人\", r.\"退票日期\", r.\"作废日期\", r.\"核销日期\", r.\"内换日期\","
            " v.\"凭证编号\", v.\"交审日期\", v.\"审批日期\", v.\"审批同意\","
            " h.\"凭证编号\" AS \"H凭证编号\", h.\"交审日期\" AS \"H交审日期\", h.\"审批日期\" AS \"H审批日期\","
            " h.\"审批同意\" AS \"H审批同意\""
            " FROM \"票据\" r"
            " LEFT JOIN \"职能部门new\" d ON r.\"开票部门编号\" = d.\"职能部门编号\""
            " LEFT JOIN \"收入凭证\" v ON r.\"收款凭证编号\" = v.\"凭证编号\""
            " LEFT JOIN \"收入凭证\" h ON r.\"内换凭证编号\" = h.\"凭证编号\""
            " WHERE r.\"入库单编号\" = ?")
            + filterCondition(filter.filter) + QStringLiteral(" ORDER BY r.\"票据编号\""),
        params);
    const SqlDialect &dialect = db_.dialect();
    // The lambda holds the query by reference, so each call reads the row that next() last moved
    // to.
    auto moment = [&](const char *column) {
        return dialect.storedDateTime(columnValue(q, QString::fromUtf8(column)));
    };
    auto text = [&](const char *column) { return columnValue(q, QString::fromUtf8(column)).toString(); };
    QList<DetailReceipt> out;
    while (q.next()) {
        DetailReceipt r;
        r.id = columnValue(q, QStringLiteral("ID")).toLongLong();
        r.number = text("票据编号");
        r.payer = text("付款人");
        // A Null amount leaves the member as it was initialised instead of passing Null to the
        // money conversion.
        if (!columnValue(q, QStringLiteral("金额")).isNull())
            r.amount = moneyColumn(q, QStringLiteral("金额"));
        r.issued = moment("开票日期");
        r.paid = moment("收款日期");
        r.refunded = moment("退票日期");
        r.voided = moment("作废日期");
        r.writtenOff = moment("核销日期");
        r.exchanged = moment("内换日期");
        r.department = text("职能部门名称");
        r.collector = text("收款人");
        r.collection = voucherAt(q, QString());
        r.exchange = voucherAt(q, QStringLiteral("H"));
        out << r;
    }
    return out;
}

BookDetail::Invoice BookDetail::invoice(qint64 receiptId, const QStringList &fields) const
{
    QString selected;
    for (const QString &f : fields) {
        // Field names come from the receipt type's own list, never from input.
        Q_ASSERT(ReceiptTypes::allColumns().contains(f));
        // The "B" alias keeps a line's column apart from one of the same name in the header, and
        // fieldText() looks amounts up by it.
        selected += QStringLiteral(", b.") + SqlDialect::quoted(f) + QStringLiteral(" AS ")
            + SqlDialect::quoted(QStringLiteral("B") + f);
    }
    // Issue data is matched by receipt number and book number together, so data of another book
    // with the same receipt number isn't picked up. Without issue data or a matching department
    // there is no row, and the invoice comes back with blank header texts and no lines.
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT a.\"付款人\", a.\"开票日期\", c.\"职能部门名称\", a.\"开票人\", a.\"金额\" AS \"总计\"")
            + selected
            + QStringLiteral(" FROM \"票据\" a"
                             " INNER JOIN \"票据开票数据\" b ON a.\"票据编号\" = b.\"票据编号\""
                             " AND a.\"入库单编号\" = b.\"入库单编号\""
                             " INNER JOIN \"职能部门new\" c ON a.\"开票部门编号\" = c.\"职能部门编号\""
                             " WHERE a.\"ID\" = ?"),
        {receiptId});
    Invoice out;
    // Five header columns, positions 0 to 4, precede the fields, so with two fields these are read
    // at 5 and 6. A column added to the header must move this number too.
    constexpr int FirstField = 5;
    while (q.next()) {
        // The header values repeat on every joined row, so they are taken once, while no line has
        // been stored yet.
        if (out.lines.isEmpty()) {
            out.payer = q.value(0).toString();
            out.issued = DateText::moment(db_.dialect().storedDateTime(q.value(1)));
            out.department = q.value(2).toString();
            out.issuer = q.value(3).toString();
            out.total = q.value(4).isNull() ? QString() : moneyColumn(q, QStringLiteral("总计")).plainText();
        }
        QStringList line;
        for (int i = 0; i < fields.size(); ++i)
            line << fieldText(q, FirstField + i, fields[i]);
        out.lines << line;
    }
    return out;
}

QString BookDetail::notFoundMessage()
{
    return QStringLiteral("未找到对应票据入库单");
}

QString BookDetail::invalidDateMessage()
{
    return QStringLiteral("你输入了非法日期");
}
