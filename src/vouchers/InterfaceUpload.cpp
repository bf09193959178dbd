/*
 * Turns listed voucher entries into numbered lines for the interface program and, once that
 * program has saved them, marks their income vouchers as uploaded. The voucher ID ties the two
 * halves together: lines() puts it into sourceId, and mark() updates by it. Marking relies on the
 * claim still standing in 凭证上传占用, so the claim is released only after the last voucher is updated.
 */
#include "InterfaceUpload.h"

#include "Database.h"
#include "Refusal.h"
#include "SqlFragment.h"
#include "SystemSetup.h"
#include "ThirdPartyAccounts.h"
#include "Transaction.h"
#include "VoucherUpload.h"
#include "VoucherUploadClaim.h"

#include <QHash>
#include <QSet>

namespace {

// Enough "?" in one IN list for both engines (SQL Server takes at most 2,100).
constexpr int IdsPerRead = 500;

// The rows each voucher has in 收入凭证附件清单.
QHash<int, int> attachmentCounts(Database &db, const QList<int> &ids)
{
    QHash<int, int> counts;
    // 1,200 vouchers are read in batches of 500, 500 and 200; an empty list sends no statement. A
    // voucher without attachment rows gets no entry, which lines() reads as 0.
    for (qsizetype from = 0; from < ids.size(); from += IdsPerRead) {
        QVariantList batch;
        for (int id : ids.mid(from, IdsPerRead))
            batch << id;
        const SqlFragment of = SqlFragment::in(QStringLiteral(R"("凭证ID")"), batch);
        QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "凭证ID", COUNT(*) FROM "收入凭证附件清单" WHERE )") + of.sql
                                  + QStringLiteral(R"( GROUP BY "凭证ID")"),
                              of.params);
        while (q.next())
            counts.insert(q.value(0).toInt(), q.value(1).toInt());
    }
    return counts;
}


// Why a saved voucher is not marked: another client took it over while it was sent.
QString takenOverText(const QString &voucherNumber)
{
    return QStringLiteral("凭证%1在上传期间已被他人占用或标记").arg(voucherNumber);
}

} // namespace

InterfaceUpload::InterfaceUpload(Database &db) : db_(db) {}

std::optional<QString> InterfaceUpload::interfaceHostSetting() const
{
    const std::optional<QVariant> host = SystemSetup::value(db_, QStringLiteral("财务凭证接口IP"));
    if (!host)
        return std::nullopt;
    return host->toString();
}

QList<VoucherInterfaceLine> InterfaceUpload::lines(const QList<VoucherEntry> &entries) const
{
    using Column = VoucherImportLayout::Column;
    const ThirdPartyAccounts accounts = ThirdPartyAccounts::load(db_);
    QList<int> ids;
    QHash<int, QString> settlement; // each voucher's debit account, as mapped
    // A pass of its own, because every line of a voucher carries the debit account, wherever the
    // debit line stands in the list.
    for (const VoucherEntry &e : entries) {
        const VoucherSource &source = e.source();
        // The keys of settlement also record which vouchers were seen, so each ID is asked for
        // once.
        if (!settlement.contains(source.id))
            ids << source.id;
        if (e.debitLine) {
            const auto a = accounts.of(e.value(Column::Account), source.departmentCode);
            settlement.insert(source.id, a.name.isEmpty() ? a.code : a.code + u' ' + a.name);
        } else if (!settlement.contains(source.id)) {
            // Holds the place until a debit line overwrites it; a voucher without one keeps an
            // empty settlement account.
            settlement.insert(source.id, QString());
        }
    }
    const QHash<int, int> attachments = attachmentCounts(db_, ids);

    QList<VoucherInterfaceLine> out;
    out.reserve(entries.size());
    for (const VoucherEntry &e : entries) {
        const VoucherSource &source = e.source();
        VoucherInterfaceLine l;
        l.lineNumber = int(out.size()) + 1;
        l.kind = source.kind;
        l.voucherNumber = source.number;
        l.date = source.submitted.date();
        l.summary = e.value(Column::Summary);
        const auto account = accounts.of(e.value(Column::Account), source.departmentCode);
        l.accountCode = account.code;
        l.accountName = account.name;
        (e.debitLine ? l.debit : l.credit) = e.amount;
        l.departmentCode = source.departmentCode;
        l.departmentName = source.departmentName;
        l.attachments = attachments.value(source.id);
        l.externalDepartment = e.value(Column::Item1Code);
        l.settlementMethod = source.receiptMethod;
        l.settlementAccount = settlement.value(source.id);
        l.sourceId = source.id;
        out << l;
    }
    return out;
}

void InterfaceUpload::markUploaded(VoucherUploadClaim &claim, const QList<VoucherInterfaceLine> &lines,
                                   const QDate &day, const QString &userNo)
{
    // A Refused from mark() already carries the full message, so only database errors are worded
    // anew here.
    try {
        mark(claim, lines, day, userNo);
    } catch (const DbError &error) {
        throw DbError(notMarkedText(lines, error.message()), error.nativeCode());
    }
}

void InterfaceUpload::mark(VoucherUploadClaim &claim, const QList<VoucherInterfaceLine> &lines, const QDate &day,
                           const QString &userNo)
{
    Transaction tx(db_);
    // Updates one row only while the voucher is unmarked and still held under this claim's mark; a
    // count of 0 means that one of the two no longer holds.
    Database::Statement mark = db_.prepare(QStringLiteral(
        R"(UPDATE "收入凭证" SET "上传日期" = ?, "上传人" = ? WHERE "ID" = ? AND "上传日期" IS NULL AND EXISTS)"
        R"( (SELECT 1 FROM "凭证上传占用" c WHERE c."凭证ID" = "收入凭证"."ID" AND c."占用标记" = ?))"));
    QSet<int> marked;
    for (const VoucherInterfaceLine &line : lines) {
        // A second update for the same voucher would find 上传日期 already set, count 0 rows and
        // refuse the whole upload.
        if (marked.contains(line.sourceId))
            continue;
        marked.insert(line.sourceId);
        if (mark.exec({day, userNo, line.sourceId, claim.mark()}) != 1)
            throw Refused({.message = notMarkedText(lines, takenOverText(line.voucherNumber)),
                           .title = VoucherUpload::title(),
                           .icon = Prompt::Icon::Critical});
    }
    // After the updates, whose EXISTS needs the claim's rows, and before the commit, so that marks
    // and release take effect together.
    claim.release();
    tx.commit();
}

// Names the vouchers of all the lines, not just the one that failed, since a failure leaves none
// of them marked.
QString InterfaceUpload::notMarkedText(const QList<VoucherInterfaceLine> &lines, const QString &reason)
{
    return QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\n")
        + vouchersOf(lines).numbers.join(QStringLiteral("、")) + QStringLiteral("\n错误描述: ") + reason;
}
