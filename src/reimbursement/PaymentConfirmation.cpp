#include "PaymentConfirmation.h"

#include "BankFiles.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "Refusal.h"
#include "Transaction.h"

#include <QSet>

namespace PaymentConfirmation {

namespace {

QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The first free sheet number of the method in the payment date's year, the serial
// counted among that method's sheets of that year.
NumberAllocator::Number sheetNumber(Database &db, const Input &in)
{
    const int year = in.paymentDate.date().year();
    const QString method = ReimbursementForm::sheetMethod(in.method);
    const SqlFragment scope{QStringLiteral(R"("支付方式" = ? AND "支付日期" >= ? AND "支付日期" < ?)"),
                            {method, QDateTime(QDate(year, 1, 1), QTime(0, 0)),
                             QDateTime(QDate(year + 1, 1, 1), QTime(0, 0))}};
    const NumberAllocator allocator(
        db, {QStringLiteral("报销支付确认单"), QStringLiteral("报销支付单编号"), QStringLiteral("流水号")}, scope);
    return allocator.next(method + u'-' + QString::number(year) + u'-', SerialWidth);
}

void writeHead(Database &db, const Input &in, const Result &r)
{
    // A cheque is paid when it is written out; the picker only chose the year.
    const QDateTime paid = in.method == PaymentMethod::Cheque ? in.now : in.paymentDate;
    db.exec(QStringLiteral(R"(INSERT INTO "报销支付确认单" ("报销支付单编号", "流水号", "支付日期", "确认人", "支付方式", "金额"))"
                           R"( VALUES (?, ?, ?, ?, ?, ?))"),
            {r.sheetNumber, r.serial, paid, in.operatorName, ReimbursementForm::sheetMethod(in.method),
             r.amount.toSqlText()});
}

// One line's 银行, 卡号, 姓名 and 单位: the payee of the list's method, the others NULL.
QVariantList payeeOf(PaymentMethod method, const PayableForm &f)
{
    const QVariant none{QMetaType(QMetaType::QString)};
    switch (method) {
    case PaymentMethod::Cash:
        return {nullWhenEmpty(f.cardBank), nullWhenEmpty(f.cardNumber), f.claimant, none};
    case PaymentMethod::Cheque:
        return {none, none, none, nullWhenEmpty(f.payee)};
    case PaymentMethod::Online:
        return {nullWhenEmpty(f.payeeBank), nullWhenEmpty(f.payeeAccount), none, f.payee};
    }
    Q_UNREACHABLE();
}

void writeLines(Database &db, const Input &in, const QString &sheet)
{
    Database::Statement line = db.prepare(
        QStringLiteral(R"(INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "单位", "金额"))"
                       R"( VALUES (?, ?, ?, ?, ?, ?, ?))"));
    for (const PayableForm &f : in.forms)
        line.exec(QVariantList{sheet, nullWhenEmpty(f.voucherNumber)} + payeeOf(in.method, f)
                  + QVariantList{f.total().toSqlText()});
}

// Runs one statement of a batch and returns the rows it changed. A batch binds a
// thousand values, which SQLite's own prepared statement takes far faster than the
// generic driver, whose cost per value grows with the number of values.
int runBatch(Database &db, const QString &sql, const QVariantList &params)
{
    return db.prepare(sql).exec(params);
}

void linkContracts(Database &db, const QList<PayableForm> &forms, const QString &sheet)
{
    QVariantList numbers;
    for (const PayableForm &f : forms)
        if (f.type == QString::fromUtf16(ReimbursementForm::ContractPayment))
            numbers << f.number;
    if (numbers.isEmpty())
        return;
    const SqlFragment ofForms = SqlFragment::in(QStringLiteral(R"("凭证编号")"), numbers);
    runBatch(db, QStringLiteral(R"(UPDATE "合同付款记录" SET "支付确认单编号" = ? WHERE )") + ofForms.sql,
             QVariantList{sheet} + ofForms.params);
}

// The first of the forms that does not carry the sheet's number after the update.
QString firstUnpaid(Database &db, const QList<PayableForm> &forms, const SqlFragment &ofForms, const QString &sheet)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "报销单ID" FROM "报销单表" WHERE "报销支付单编号" = ? AND )") + ofForms.sql,
                          QVariantList{sheet} + ofForms.params);
    QSet<qint64> paid;
    while (q.next())
        paid.insert(q.value(0).toLongLong());
    for (const PayableForm &f : forms)
        if (!paid.contains(f.id))
            return f.number;
    return {};
}

// Marks the forms paid, each only while it is still payable; a form paid, returned or
// voided since the list was read refuses the whole confirmation. Then the forms their
// allocation sheets generated are paid with them.
void markPaid(Database &db, const QList<PayableForm> &forms, const QString &sheet, const QDate &today)
{
    QVariantList ids;
    QSet<qint64> distinct;
    for (const PayableForm &f : forms) {
        ids << f.id;
        distinct.insert(f.id);
    }
    const SqlFragment ofForms = SqlFragment::in(QStringLiteral(R"("报销单ID")"), ids);
    const SqlFragment payable = ReimbursementForm::payableCondition();
    const QString set = QStringLiteral(R"(UPDATE "报销单表" SET "报销支付单编号" = ?, "财务支付确认日期" = ? WHERE )");
    const int changed = runBatch(db, set + payable.sql + QStringLiteral(" AND ") + ofForms.sql,
                                 QVariantList{sheet, today} + payable.params + ofForms.params);
    if (changed != distinct.size())
        throw Refused({.message = ReimbursementForm::notPayableMessage(firstUnpaid(db, forms, ofForms, sheet)),
                       .icon = Prompt::Icon::Warning});

    const SqlFragment sources = SqlFragment::in(QStringLiteral(R"(a."报销单ID")"), ids);
    runBatch(db,
             set
                 + QStringLiteral(R"("报销单编号" IN (SELECT d."报销单编号" FROM "分摊单表" a INNER JOIN "分摊单明细表" d)"
                                  R"( ON a."分摊单编号" = d."分摊单编号" WHERE )")
                 + sources.sql + u')',
             QVariantList{sheet, today} + sources.params);
}

// The texts of a form that the method's bank file takes, as its line and its
// department will give them.
BankFiles::PaidTexts bankTexts(PaymentMethod method, const PayableForm &f)
{
    switch (method) {
    case PaymentMethod::Cash:
        return {.bank = f.cardBank, .card = f.cardNumber, .name = f.claimant, .account = f.departmentAccount,
                .department = f.department};
    case PaymentMethod::Cheque:
        return {.payee = f.payee};
    case PaymentMethod::Online:
        return {.bank = f.payeeBank, .card = f.payeeAccount, .payee = f.payee, .account = f.departmentAccount,
                .department = f.department};
    }
    Q_UNREACHABLE();
}

// A form whose bank-file texts cannot all be written refuses the payment before any
// statement runs.
void checkBankTexts(const Input &in)
{
    for (const PayableForm &f : in.forms) {
        if (const auto caption = BankFileText::firstUnwritable(BankFiles::fieldsOf(in.method, bankTexts(in.method, f))))
            throw Refused({.message = BankFileText::formRefusal(f.number, *caption), .icon = Prompt::Icon::Warning});
    }
}

} // namespace

Result confirm(Database &db, const Input &in)
{
    if (in.forms.isEmpty())
        throw Refused({.message = nothingTickedMessage(), .icon = Prompt::Icon::Warning});
    refuseUnstorableDay(in.paymentDate.date(), QStringLiteral("支付日期"));
    checkBankTexts(in);
    Transaction tx(db);
    const NumberAllocator::Number number = sheetNumber(db, in);
    Result r{number.text, number.serial, Money(), int(in.forms.size())};
    for (const PayableForm &f : in.forms)
        r.amount += f.total();
    writeHead(db, in, r);
    writeLines(db, in, r.sheetNumber);
    for (qsizetype from = 0; from < in.forms.size(); from += BatchSize) {
        const QList<PayableForm> batch = in.forms.mid(from, BatchSize);
        linkContracts(db, batch, r.sheetNumber);
        markPaid(db, batch, r.sheetNumber, in.now.date());
    }
    tx.commit();
    return r;
}

QString nothingTickedMessage()
{
    return QStringLiteral("请先选择要支付的凭证");
}

} // namespace PaymentConfirmation
