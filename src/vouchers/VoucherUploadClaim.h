#pragma once

#include "VoucherInterfaceLine.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Database;
class QTimer;

// How long an upload's claim holds without renewal, and how often a living one renews.
struct VoucherUploadLease {
    int seconds = 90;
    int renewMs = 30'000;
};

// The income vouchers one upload holds against every other client, from before its
// first message is sent until it ends, so that no voucher goes to the interface program
// twice. The claim is a row a voucher in this program's table 凭证上传占用, with the
// upload's own mark and a moment of the database's clock until which it is held; while
// the claim lives it moves that moment on. A row past its moment belongs to no running
// upload (its program was killed or lost the database) and the next claim takes it over;
// one that ends otherwise deletes its rows (the marking of the saved vouchers deletes
// them with it), so an upload that stopped leaves its vouchers to be uploaded again; the
// rows of saved vouchers that could not be marked are kept.
class VoucherUploadClaim : public QObject {
    Q_OBJECT
public:
    using Lease = VoucherUploadLease;

    // Claims the income vouchers of the lines in one transaction. Throws Refused naming
    // the first voucher, in list order, that is uploaded, held by a running upload or no
    // longer to be uploaded (voided, say) since the list was read, and DbError on a
    // failed statement; nothing is claimed then.
    static std::unique_ptr<VoucherUploadClaim> take(Database &db, const QList<VoucherInterfaceLine> &lines,
                                                    Lease lease = {});
    // Releases what is still held; a release that fails leaves rows whose time runs out.
    ~VoucherUploadClaim() override;

    // The upload's own mark on its rows.
    const QString &mark() const { return mark_; }
    // Moves the claim's moment on: false when another client took a voucher over.
    // Throws DbError.
    bool renew();
    // Deletes the claim's rows, inside the caller's transaction if one runs. Throws DbError.
    void release();
    // For vouchers the interface program saved but this program could not mark: their
    // rows are held for years instead of released, so that no upload sends them again
    // before somebody marks them; the claim stops renewing. Throws DbError (the rows then
    // run out as a stopped upload's would).
    void keepUnmarked();

    static QString refusalText(const QString &voucherNumber);
    // The result of an upload stopped because its claim was lost.
    static QString lostText();

signals:
    // A renewal found a voucher taken over, or could not reach the database before the
    // claim would run out: from now on another client may upload the vouchers.
    void lost();

private:
    VoucherUploadClaim(Database &db, QString mark, int vouchers, Lease lease);
    // Moves the rows' moment to `seconds` from now; the rows changed.
    int holdFor(int seconds);
    void onRenewal();

    Database &db_;
    const QString mark_;
    const int vouchers_;
    const Lease lease_;
    QTimer *renewal_;
    QElapsedTimer sinceRenewed_;
    bool ended_ = false; // released or kept: the rows are no longer this claim's to delete
};
