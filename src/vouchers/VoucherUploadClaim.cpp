#include "VoucherUploadClaim.h"

#include "Database.h"
#include "IncomeVoucherConversion.h"
#include "Refusal.h"
#include "SqlFragment.h"
#include "Transaction.h"
#include "VoucherUpload.h"

#include <QSet>
#include <QTimer>
#include <QUuid>

namespace {

// The number of the first voucher, in list order, that the mark does not hold.
QString firstNotHeld(Database &db, const EntryVouchers &vouchers, const QString &mark)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "凭证ID" FROM "凭证上传占用" WHERE "占用标记" = ?)"), {mark});
    QSet<int> held;
    while (q.next())
        held.insert(q.value(0).toInt());
    for (qsizetype i = 0; i < vouchers.ids.size(); ++i)
        if (!held.contains(vouchers.ids.at(i)))
            return vouchers.numbers.at(i);
    return {};
}

} // namespace

std::unique_ptr<VoucherUploadClaim> VoucherUploadClaim::take(Database &db, const QList<VoucherInterfaceLine> &lines,
                                                             Lease lease)
{
    const EntryVouchers vouchers = vouchersOf(lines);
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString clock = db.dialect().utcNowPlusSeconds();
    Transaction tx(db);
    // Rows past their moment belong to no running upload.
    db.exec(QStringLiteral(R"(DELETE FROM "凭证上传占用" WHERE "占用至" < )") + clock, {0});
    // Each voucher still as the list showed it and held by no one; on the server the
    // look-up of its row keeps a second claim of it waiting until this one is decided.
    const SqlFragment pending = IncomeVoucherConversion::pendingCondition(QStringLiteral("v"));
    int claimed = 0;
    for (const SqlFragment &batch : SqlFragment::inBatches(QStringLiteral(R"(v."ID")"), QVariantList(vouchers.ids.begin(), vouchers.ids.end()))) {
        claimed += db.prepare(QStringLiteral(R"(INSERT INTO "凭证上传占用" ("凭证ID", "占用标记", "占用至") SELECT v."ID", ?, )")
                              + clock + QStringLiteral(R"( FROM "收入凭证" v WHERE )") + pending.sql
                              + QStringLiteral(" AND ") + batch.sql
                              + QStringLiteral(R"( AND NOT EXISTS (SELECT 1 FROM "凭证上传占用" c)")
                              + db.dialect().updateLockHint() + QStringLiteral(R"( WHERE c."凭证ID" = v."ID"))"))
                       .exec(QVariantList{mark, lease.seconds} + pending.params + batch.params);
    }
    if (claimed != vouchers.ids.size())
        throw Refused({.message = refusalText(firstNotHeld(db, vouchers, mark)),
                       .title = VoucherUpload::title(),
                       .icon = Prompt::Icon::Warning});
    tx.commit();
    return std::unique_ptr<VoucherUploadClaim>(new VoucherUploadClaim(db, mark, int(vouchers.ids.size()), lease));
}

VoucherUploadClaim::VoucherUploadClaim(Database &db, QString mark, int vouchers, Lease lease)
    : db_(db), mark_(std::move(mark)), vouchers_(vouchers), lease_(lease), renewal_(new QTimer(this))
{
    sinceRenewed_.start();
    connect(renewal_, &QTimer::timeout, this, &VoucherUploadClaim::onRenewal);
    renewal_->start(lease_.renewMs);
}

VoucherUploadClaim::~VoucherUploadClaim()
{
    if (ended_)
        return;
    try {
        release();
    } catch (const DbError &) {
        // The rows run out by themselves.
    }
}

int VoucherUploadClaim::holdFor(int seconds)
{
    return db_.prepare(QStringLiteral(R"(UPDATE "凭证上传占用" SET "占用至" = )") + db_.dialect().utcNowPlusSeconds()
                       + QStringLiteral(R"( WHERE "占用标记" = ?)"))
        .exec({seconds, mark_});
}

bool VoucherUploadClaim::renew()
{
    if (holdFor(lease_.seconds) != vouchers_)
        return false;
    sinceRenewed_.restart();
    return true;
}

void VoucherUploadClaim::release()
{
    db_.exec(QStringLiteral(R"(DELETE FROM "凭证上传占用" WHERE "占用标记" = ?)"), {mark_});
    ended_ = true;
    renewal_->stop();
}

void VoucherUploadClaim::keepUnmarked()
{
    renewal_->stop();
    ended_ = true;
    constexpr int TenYears = 10 * 366 * 24 * 3600;
    holdFor(TenYears);
}

void VoucherUploadClaim::onRenewal()
{
    bool held = false;
    try {
        held = renew();
    } catch (const DbError &) {
        // Out of reach of the database the rows still hold, unless the next renewal
        // would come after they ran out.
        held = sinceRenewed_.elapsed() + lease_.renewMs < qint64(lease_.seconds) * 1000;
    }
    if (!held) {
        renewal_->stop();
        emit lost();
    }
}

QString VoucherUploadClaim::refusalText(const QString &voucherNumber)
{
    return QStringLiteral("凭证%1已被他人上传或正在上传，本次上传未发送任何凭证，请重新列出凭证。").arg(voucherNumber);
}

QString VoucherUploadClaim::lostText()
{
    return QStringLiteral("凭证的上传占用已失效,不能保证凭证不被重复上传,本次上传已停止!");
}
