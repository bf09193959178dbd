/*
 * Records one bonus payment. confirm() makes its length and date checks before it opens the
 * transaction, then stores cards, takes the issue number, writes the issue and hangs its sheets
 * and lines on that number. The helpers neither commit nor roll back: they throw, and leaving
 * confirm() before its commit undoes what all of them wrote.
 */
#include "BonusConfirmation.h"

#include "BonusPayment.h"
#include "ColumnSizes.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "Refusal.h"
#include "Transaction.h"

namespace BonusConfirmation {

namespace {

// Empty text goes in as SQL NULL, bound as a null of string type, not as a zero-length string.
QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

void storeCards(Database &db, const QList<BonusListRow> &rows)
{
    // Each statement is prepared when the first row needs it and then reused, so a list whose
    // cards are all saved prepares neither.
    std::optional<Database::Statement> insert;
    std::optional<Database::Statement> update;
    for (const BonusListRow &r : rows) {
        if (r.saved)
            continue;
        // A row that knows its stored card changes that record by ID; one without adds a record
        // for the employee.
        if (r.storedCardId) {
            if (!update)
                update.emplace(db.prepare(QStringLiteral(R"(UPDATE "银行卡设置" SET "银行" = ?, "卡号" = ? WHERE "ID" = ?)")));
            update->exec({r.bank, r.card, *r.storedCardId});
        } else {
            if (!insert)
                insert.emplace(db.prepare(
                    QStringLiteral(R"(INSERT INTO "银行卡设置" ("员工编号", "银行", "卡号") VALUES (?, ?, ?))")));
            insert->exec({r.employeeNo, r.bank, r.card});
        }
    }
}

// Each sheet is marked paid only while it is still payable; one that is not refuses
// the whole issue.
void paySheets(Database &db, const Input &in, const QString &number)
{
    Database::Statement detail =
        db.prepare(QStringLiteral(R"(INSERT INTO "奖金出纳记录详细" ("发放编号", "奖金单编号") VALUES (?, ?))"));
    // The condition's SQL is appended after the two placeholders of the update, so its parameters
    // must be bound last: today, the sheet, then payable.params.
    const SqlFragment payable = BonusPayment::payableCondition();
    Database::Statement paid = db.prepare(QStringLiteral(R"(UPDATE "奖金单" SET "财务发放日期" = ? WHERE "编号" = ? AND )")
                                          + payable.sql);
    for (const QString &sheet : in.sheets) {
        detail.exec({number, sheet});
        // The check and the marking are one statement, leaving no gap for another client in
        // between. A count of 0 means the sheet no longer met the condition; the throw also undoes
        // the detail row just inserted and the sheets marked before it.
        if (paid.exec(QVariantList{in.today, sheet} + payable.params) != 1)
            throw Refused({.message = sheetNotPayableMessage(sheet), .icon = Prompt::Icon::Warning});
    }
}

void writeLines(Database &db, const Input &in, const QString &number)
{
    Database::Statement line = db.prepare(QStringLiteral(
        R"(INSERT INTO "奖金出纳记录清单" ("发放编号", "员工编号", "姓名", "金额", "银行", "卡号") VALUES (?, ?, ?, ?, ?, ?))"));
    for (const BonusListRow &r : in.rows)
        // The amount as the list shows it, two decimals.
        line.exec({number, r.employeeNo, r.name, Money::parse(r.amount.toString(2))->toSqlText(), nullWhenEmpty(r.bank),
                   nullWhenEmpty(r.card)});
}

// The refusal of a bank or card text longer than the columns it is written to, naming
// the employee whose row holds it.
std::optional<QString> tooLongCard(const Input &in)
{
    // The same test as in confirm(); the two must change together, or cards would be stored
    // unchecked.
    const bool storing = in.storeCards && in.method == cardMethod();
    for (const BonusListRow &r : in.rows) {
        // A row without a name is called by its number: 0012 gives "0012的银行".
        const QString whose = (r.name.isEmpty() ? r.employeeNo : r.name) + QStringLiteral("的");
        const QList<ColumnSizes::Typed> texts = {{QStringLiteral("银行"), r.bank, whose + QStringLiteral("银行")},
                                                 {QStringLiteral("卡号"), r.card, whose + QStringLiteral("卡号")}};
        if (auto refusal = ColumnSizes::firstTooLong(QStringLiteral("奖金出纳记录清单"), texts))
            return refusal;
        // 银行卡设置 is checked only for rows that storeCards() will write; a saved row never reaches
        // that table.
        if (storing && !r.saved)
            if (auto refusal = ColumnSizes::firstTooLong(QStringLiteral("银行卡设置"), texts))
                return refusal;
    }
    return std::nullopt;
}

} // namespace

QString cardMethod()
{
    return QStringLiteral("银行卡");
}

QString cashMethod()
{
    return QStringLiteral("现金");
}

QString prefix(int year)
{
    return QStringLiteral("JF-") + QString::number(year) + u'-';
}

Result confirm(Database &db, const Input &in)
{
    // Both checks stand ahead of the transaction, so a refusal here has nothing to roll back.
    refuseUnstorableDay(in.paymentDate, QStringLiteral("支付日期"));
    if (auto refusal = tooLongCard(in))
        throw Refused({.message = *refusal, .icon = Prompt::Icon::Warning});
    Transaction tx(db);
    // With cash the flag has no effect, and no card is stored.
    if (in.storeCards && in.method == cardMethod())
        storeCards(db, in.rows);
    // The serial runs on over all years; only the year in the number changes.
    const NumberAllocator allocator(
        db, {QStringLiteral("奖金出纳记录"), QStringLiteral("发放编号"), QStringLiteral("流水号")});
    // The year comes from today, not from the payment date: a payment dated in December but
    // confirmed in January carries the new year. Serial 123 in 2025 gives "JF-2025-00000123".
    const NumberAllocator::Number n = allocator.next(prefix(in.today.year()), SerialWidth);
    db.exec(QStringLiteral(R"(INSERT INTO "奖金出纳记录" ("发放编号", "发放日期", "经办人", "支付方式", "流水号"))"
                           R"( VALUES (?, ?, ?, ?, ?))"),
            {n.text, in.paymentDate, in.handler, in.method, n.serial});
    // The issue row is written first, since sheets and lines refer to its number.
    paySheets(db, in, n.text);
    writeLines(db, in, n.text);
    tx.commit();
    return {n.text, n.serial};
}

QString sheetNotPayableMessage(const QString &sheet)
{
    return QStringLiteral("奖金单%1已不是待支付状态（可能已由他人支付），本次支付未保存，请重新选择").arg(sheet);
}

} // namespace BonusConfirmation
