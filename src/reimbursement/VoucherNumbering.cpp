#include "VoucherNumbering.h"

#include "Database.h"
#include "NumberAllocator.h"
#include "Transaction.h"

namespace VoucherNumbering {

namespace {

constexpr int SerialWidth = 6;

struct Stored {
    QString formNumber; // 报销单编号
    Numbered voucher;   // the number empty when the form has none
};

// The form's voucher number as stored, read under the lock hint so that no other
// cashier numbers it between this read and the update.
Stored stored(Database &db, qint64 formId)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "报销单编号", "凭证编号", "凭证流水号" FROM "报销单表"%1)"
                                         R"( WHERE "报销单ID" = ?)")
                              .arg(db.dialect().updateLockHint()),
                          {formId});
    if (!q.next())
        throw Refused({.message = ReimbursementForm::notPayableMessage(QString::number(formId)), .icon = Prompt::Icon::Warning});
    return {q.value(0).toString(), {formId, q.value(1).toString(), q.value(2).toLongLong()}};
}

} // namespace

QList<Numbered> number(Database &db, const QList<qint64> &formIdsInGridOrder, const QDateTime &now)
{
    Transaction tx(db);
    const NumberAllocator allocator(
        db, {QStringLiteral("报销单表"), QStringLiteral("凭证编号"), QStringLiteral("凭证流水号")});
    const QString prefix = u'o' + now.toString(QStringLiteral("yyyyMM"));
    const SqlFragment payable = ReimbursementForm::payableCondition();
    QList<Numbered> out;
    for (qint64 id : formIdsInGridOrder) {
        Stored form = stored(db, id);
        if (form.voucher.number.isEmpty()) {
            const NumberAllocator::Number n = allocator.next(prefix, SerialWidth);
            const int changed = db.change(
                QStringLiteral(R"(UPDATE "报销单表" SET "凭证编号" = ?, "凭证流水号" = ? WHERE "报销单ID" = ?)"
                               R"( AND ("凭证编号" IS NULL OR "凭证编号" = '') AND )")
                    + payable.sql,
                QVariantList{n.text, n.serial, id} + payable.params);
            // The number was empty under the lock, so only the form's state can stop it.
            if (changed != 1)
                throw Refused({.message = ReimbursementForm::notPayableMessage(form.formNumber), .icon = Prompt::Icon::Warning});
            form.voucher.number = n.text;
            form.voucher.serial = n.serial;
        }
        out << form.voucher;
    }
    tx.commit();
    return out;
}

} // namespace VoucherNumbering
