/*
 * Maps attachment rows to records and validates and writes what the editors hold. A save passes
 * checkSave first, then turns the typed texts into bound values, writes them inside a transaction
 * and reads the row back, so the caller gets the record as the database holds it. Refusals leave
 * add and change as Refused exceptions. Two column lists drive the SQL, and the code that reads or
 * binds by position has to stay in step with them.
 */
#include "AttachmentRecords.h"

#include "ColumnSizes.h"
#include "ColumnValues.h"
#include "Database.h"
#include "LoginContext.h"
#include "Transaction.h"
#include "VbRules.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// recordOf reads these columns by position, so a column added or moved here needs its index
// changed there: "金额", for example, is index 8.
const QString RecordColumns = QStringLiteral(
    "\"ID\", \"附件类型\", \"项目\", \"品名\", \"型号\", \"签报号\", \"数量\", \"单价\", \"金额\", \"附件数量\","
    " \"票据编号\", \"合同编号\", \"备注\", \"出票单位\", \"采购单编号\", \"采购清单ID\"");

// The columns the editors write, in the order of editableValues.
const QStringList EditableColumns = {QStringLiteral("附件类型"), QStringLiteral("签报号"), QStringLiteral("金额"),
                                     QStringLiteral("附件数量"), QStringLiteral("票据编号"), QStringLiteral("合同编号"),
                                     QStringLiteral("备注"), QStringLiteral("CzyDH"), QStringLiteral("updatedate")};

AttachmentRecord recordOf(const QSqlQuery &q)
{
    const auto text = [&q](int i) { return q.value(i).toString(); };
    AttachmentRecord r;
    r.id = q.value(0).toLongLong();
    r.type = text(1);
    r.item = text(2);
    r.product = text(3);
    r.model = text(4);
    r.fileNumber = text(5);
    r.quantity = text(6);
    r.unitPrice = text(7);
    r.amount = moneyOrNoneAt(q, 8);
    r.sheets = text(9);
    r.billNumber = text(10);
    r.contractNumber = text(11);
    r.remark = text(12);
    r.issuer = text(13);
    r.purchaseOrder = text(14);
    r.purchaseListId = text(15);
    return r;
}

// NULL for an empty text, else the text without surrounding blanks (a text of blanks
// only is written as an empty text, not as NULL).
QVariant textOrNull(const QString &typed)
{
    if (typed.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    // A null QString would bind as NULL, so a null result of trimming is swapped for an empty,
    // non-null text.
    const QString t = typed.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

std::optional<Money> amountOf(const QString &typed)
{
    return Money::parse(typed.trimmed());
}

// The sheet count as written: 0 when nothing is typed.
std::optional<qint64> sheetsOf(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return 0;
    const auto value = Money::parse(typed.trimmed());
    // Money counts in units of 1/Scale, so a whole number leaves no remainder: "3" gives 3, while
    // "2.5" leaves one and is refused.
    if (!value || value->units() % Money::Scale != 0)
        return std::nullopt;
    return value->units() / Money::Scale;
}

} // namespace

AttachmentRecords::AttachmentRecords(Database &db, const LoginContext &ctx) : db_(db), ctx_(ctx) {}

QList<AttachmentRecord> AttachmentRecords::records(qint64 lineId) const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT ") + RecordColumns
                               + QStringLiteral(" FROM \"报销附件\" WHERE \"报销单明细ID\" = ?"),
                           {lineId});
    QList<AttachmentRecord> out;
    while (q.next())
        out.append(recordOf(q));
    return out;
}

std::optional<AttachmentRecord> AttachmentRecords::record(qint64 id) const
{
    QSqlQuery q =
        db_.exec(QStringLiteral("SELECT ") + RecordColumns + QStringLiteral(" FROM \"报销附件\" WHERE \"ID\" = ?"), {id});
    if (!q.next())
        return std::nullopt;
    AttachmentRecord r = recordOf(q);
    q.finish();
    return r;
}

std::optional<Refusal> AttachmentRecords::checkSave(const AttachmentInput &in)
{
    // vbVal takes the leading number, so an empty box and "abc" both count as 0 and are reported
    // as missing. "12abc" gets past this test and is left to the stricter parse below.
    if (vbVal(in.amount) == 0)
        return Refusal{amountMissing(), AmountField};
    if (!amountOf(in.amount))
        return Refusal{amountNotNumber(), AmountField};
    if (!sheetsOf(in.sheets))
        return Refusal{sheetsNotWhole(), SheetsField};
    // Measured as written: without surrounding blanks.
    const std::optional<QString> tooLong = ColumnSizes::firstTooLong(QStringLiteral("报销附件"),
                                     {{QStringLiteral("附件类型"), in.type.trimmed(), QStringLiteral("附件类型")},
                                      {QStringLiteral("票据编号"), in.billNumber.trimmed(), QStringLiteral("票据编号")},
                                      {QStringLiteral("签报号"), in.fileNumber.trimmed(), QStringLiteral("文件号")},
                                      {QStringLiteral("合同编号"), in.contractNumber.trimmed(), QStringLiteral("合同编号")},
                                      {QStringLiteral("备注"), in.remark.trimmed(), QStringLiteral("备注")}});
    if (tooLong)
        return Refusal{*tooLong, AmountField};
    return std::nullopt;
}

std::optional<Refusal> AttachmentRecords::checkBeforeMove(const AttachmentInput &in)
{
    if (vbVal(in.amount) == 0)
        return Refusal{amountMissing(), AmountField};
    // checkSave alone would accept an empty or 0 sheet count and write 0; on leaving a record such
    // a count is refused.
    if (vbVal(in.sheets) == 0)
        return Refusal{sheetsMissing(), SheetsField};
    return checkSave(in);
}

// Dereferences the parsed amount and sheet count without a test, so it may run only on input that
// checkSave has accepted. The values follow the order of EditableColumns.
QVariantList AttachmentRecords::editableValues(const AttachmentInput &in) const
{
    // The time is written to the whole second: 10:15:30.250 is stored as 10:15:30.
    const QDateTime now = QDateTime::currentDateTime();
    return {textOrNull(in.type),
            textOrNull(in.fileNumber),
            amountOf(in.amount)->toSqlText(),
            *sheetsOf(in.sheets),
            textOrNull(in.billNumber),
            textOrNull(in.contractNumber),
            textOrNull(in.remark),
            ctx_.gUserNo,
            now.addMSecs(-now.time().msec())};
}

AttachmentRecord AttachmentRecords::add(qint64 lineId, const AttachmentInput &in, const QList<NewFile> &files)
{
    if (const auto refusal = checkSave(in))
        throw Refused(*refusal);
    Transaction tx(db_);
    const QString sql = db_.dialect().insertReturningId(
        QStringLiteral("报销附件"), QStringList{QStringLiteral("报销单明细ID")} + EditableColumns, QStringLiteral("ID"));
    // The line ID is bound first because its column was put in front of EditableColumns. The
    // returned ID is what ties the files below to the new record.
    const qint64 id = db_.scalar(sql, QVariantList{lineId} + editableValues(in)).toLongLong();
    AttachmentFiles stored(db_);
    for (const NewFile &file : files)
        stored.store(id, file);
    const auto saved = record(id);
    tx.commit();
    return *saved;
}

AttachmentRecord AttachmentRecords::change(qint64 id, const AttachmentInput &in)
{
    if (const auto refusal = checkSave(in))
        throw Refused(*refusal);
    // Gives one "column = ?" per editable column, in the order in which editableValues lists its
    // values; the record ID is bound last, for the WHERE.
    QStringList assignments;
    for (const QString &column : EditableColumns)
        assignments << SqlDialect::quoted(column) + QStringLiteral(" = ?");
    Transaction tx(db_);
    db_.exec(QStringLiteral("UPDATE \"报销附件\" SET ") + assignments.join(QStringLiteral(", "))
                 + QStringLiteral(" WHERE \"ID\" = ?"),
             editableValues(in) + QVariantList{id});
    // An UPDATE that matches no row is no SQL error, so reading the record back is what shows that
    // it was deleted meanwhile. The throw comes before the commit.
    const auto saved = record(id);
    if (!saved)
        throw Refused({recordGone(), AmountField});
    tx.commit();
    return *saved;
}

void AttachmentRecords::remove(qint64 id)
{
    Transaction tx(db_);
    // The files go before the record they refer to, so no step leaves a file row pointing at a
    // missing record.
    db_.exec(QStringLiteral("DELETE FROM \"报销附件图片\" WHERE \"附件ID\" = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM \"报销附件\" WHERE \"ID\" = ?"), {id});
    tx.commit();
}
