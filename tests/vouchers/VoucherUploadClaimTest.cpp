/*
 * Checks that an upload reserves its vouchers in 凭证上传占用 before sending, so that two clients cannot
 * upload the same one. A claim takes all its vouchers or none, carries its own mark, runs out
 * after a time and is renewed while it lives. A second connection plays the other client. Claims
 * end when released or destroyed, so the tests keep them in variables for as long as the vouchers
 * should stay held.
 */
#include "FailingStatements.h"
#include "QueryRows.h"
#include "Refusal.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Transaction.h"
#include "UploadEntries.h"
#include "UploadFixture.h"
#include "VoucherUploadClaim.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The message of the refusal the claim throws, empty when it claims.
QString refusalOf(Database &db, const QList<VoucherInterfaceLine> &lines)
{
    try {
        // A claim that succeeds is not kept, so it ends with this statement and leaves nothing
        // held.
        VoucherUploadClaim::take(db, lines);
    } catch (const Refused &refused) {
        return refused.message();
    }
    return {};
}

int held(Database &db, const QString &mark)
{
    // Counts by mark, so rows held by another client do not count.
    return db.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "凭证上传占用" WHERE "占用标记" = ?)"), {mark}).toInt();
}

} // namespace

class VoucherUploadClaimTest : public QObject {
    Q_OBJECT
private slots:
    void voucherNoLongerFreeRefusesTheClaim_data();
    void voucherNoLongerFreeRefusesTheClaim();
    void secondClientWaitsForTheFirstToEnd();
    void aFailingStatementClaimsNothing();
    void renewalKeepsARunOutClaimUntilTakenOver();
    void takeOverIsReportedByTheRenewal();
    void longListsAreClaimedInBatches();
};

// Vouchers 101 to 103 listed; since then another client changed 102.
void VoucherUploadClaimTest::voucherNoLongerFreeRefusesTheClaim_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("refused");
    QTest::newRow("uploaded") << R"(UPDATE "收入凭证" SET "上传日期" = '2026-12-27', "上传人" = '1001' WHERE "ID" = 102)" << true;
    // Held until 2999, so this claim is still running whenever the test is run.
    QTest::newRow("held by a running upload")
        << R"(INSERT INTO "凭证上传占用" ("凭证ID", "占用标记", "占用至") VALUES (102, 'other', '2999-01-01 00:00:00'))" << true;
    QTest::newRow("voided") << R"(UPDATE "收入凭证" SET "作废日期" = '2026-12-27' WHERE "ID" = 102)" << true;
    QTest::newRow("rejected") << R"(UPDATE "收入凭证" SET "审批同意" = 0 WHERE "ID" = 102)" << true;
    // The hold lies in the past and no longer protects voucher 102, so the new claim may take it
    // over.
    QTest::newRow("held by a claim run out")
        << R"(INSERT INTO "凭证上传占用" ("凭证ID", "占用标记", "占用至") VALUES (102, 'other', '2026-01-01 10:00:00'))" << false;
}

void VoucherUploadClaimTest::voucherNoLongerFreeRefusesTheClaim()
{
    QFETCH(QString, change);
    QFETCH(bool, refused);
    TestDatabase t(QString::fromUtf8(UploadCompany));
    // Changed over a second connection, after the listing and before the claim.
    t.secondClient()->exec(change);
    if (refused) {
        // Five entries cover the three vouchers 101, 102 and 103, as entry i belongs to voucher
        // 100 + (i + 1) / 2. The refusal names just the one that is not free.
        QCOMPARE(refusalOf(t.db(), uploadEntries(5)),
                 QStringLiteral("凭证SR-102已被他人上传或正在上传，本次上传未发送任何凭证，请重新列出凭证。"));
        // 101 and 103 were free but must not stay claimed. At most the row put in by the change
        // itself is left.
        QCOMPARE(queryRows(t.db(), QStringLiteral(R"(SELECT "凭证ID", "占用标记" FROM "凭证上传占用")"), 2),
                 change.startsWith(QStringLiteral("INSERT")) ? QStringList{"102|other"} : QStringList());
    } else {
        const auto claim = VoucherUploadClaim::take(t.db(), uploadEntries(5));
        QCOMPARE(held(t.db(), claim->mark()), 3);
        // Three rows and not four: the expired row for 102 was replaced, not joined by another.
        QCOMPARE(t.count(QStringLiteral("凭证上传占用")), 3);
    }
}

void VoucherUploadClaimTest::secondClientWaitsForTheFirstToEnd()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    const std::unique_ptr<Database> other = t.secondClient();
    auto first = VoucherUploadClaim::take(t.db(), uploadEntries(5)); // 101 to 103
    // Entries 5 and 6, both of voucher 103, which the first claim holds.
    QCOMPARE(refusalOf(*other, uploadEntries(6).mid(4)), QStringLiteral("凭证SR-103已被他人上传或正在上传，本次上传未发送任何凭证，请重新列出凭证。"));
    // Entry 8 belongs to voucher 104.
    const auto fourth = VoucherUploadClaim::take(*other, {uploadEntries(8).last()}); // 104 is free
    QCOMPARE(held(*other, fourth->mark()), 1);
    // Destroying the claim frees its vouchers, which lets the next claim succeed.
    first.reset(); // the first upload ended without marking
    const auto second = VoucherUploadClaim::take(*other, uploadEntries(5));
    QCOMPARE(held(*other, second->mark()), 3);
}

void VoucherUploadClaimTest::aFailingStatementClaimsNothing()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    // After each injected failure the table must be empty, even when the failing statement is the
    // release itself.
    const int statements = forEachFailingStatement(
        t.db(), [&] { VoucherUploadClaim::take(t.db(), uploadEntries(6))->release(); },
        [&] { QCOMPARE(t.count(QStringLiteral("凭证上传占用")), 0); });
    QCOMPARE(statements, 3); // the claim's two, the release
}

// A claim whose time ran out while no one took it over is still the upload's.
void VoucherUploadClaimTest::renewalKeepsARunOutClaimUntilTakenOver()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    const std::unique_ptr<Database> other = t.secondClient();
    const auto claim = VoucherUploadClaim::take(t.db(), uploadEntries(5));
    // Sets the end of the hold back into the past, as if no renewal had come in time.
    t.run(QStringLiteral(R"(UPDATE "凭证上传占用" SET "占用至" = '2026-01-01 10:00:00')"));
    QVERIFY(claim->renew());
    // The renewal has moved the end forward again, so the other client is turned away.
    QVERIFY(!refusalOf(*other, uploadEntries(5)).isEmpty());
    t.run(QStringLiteral(R"(UPDATE "凭证上传占用" SET "占用至" = '2026-01-01 10:00:00')"));
    const auto takenOver = VoucherUploadClaim::take(*other, uploadEntries(2)); // voucher 101
    // Only 101 of the three vouchers was taken over, and that is enough for the renewal to fail.
    QVERIFY(!claim->renew());
}

void VoucherUploadClaimTest::takeOverIsReportedByTheRenewal()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    // Renewing each 20 ms leaves room for several renewals in each 100 ms wait below.
    const auto claim = VoucherUploadClaim::take(t.db(), uploadEntries(5), {.seconds = 90, .renewMs = 20});
    QSignalSpy lost(claim.get(), &VoucherUploadClaim::lost);
    QTest::qWait(100);
    QCOMPARE(lost.size(), 0);
    // Giving one row another mark looks to the claim like a takeover by another client.
    t.run(QStringLiteral(R"(UPDATE "凭证上传占用" SET "占用标记" = 'other' WHERE "凭证ID" = 103)"));
    QVERIFY(QTest::qWaitFor([&] { return lost.size() == 1; }, 2000));
    // Waits on past the signal to show that the loss is reported once and not at each later
    // renewal.
    QTest::qWait(100);
    QCOMPARE(lost.size(), 1);
}

// 1,200 vouchers, more than one statement takes; the 1,150th was uploaded since listed.
void VoucherUploadClaimTest::longListsAreClaimedInBatches()
{
    TestDatabase t;
    QList<VoucherInterfaceLine> lines;
    {
        // The block ends the transaction before the claim is taken, so the claim finds the
        // vouchers committed.
        Transaction tx(t.db());
        Database::Statement add = t.db().prepare(QStringLiteral(
            R"(INSERT INTO "收入凭证" ("ID", "凭证编号", "交审日期", "审批同意", "转帐") VALUES (?, ?, '2026-12-05', 1, 0))"));
        for (int id = 1; id <= 1200; ++id) {
            VoucherInterfaceLine l;
            l.sourceId = id;
            l.voucherNumber = QStringLiteral("SR-%1").arg(id);
            add.exec({id, l.voucherNumber});
            lines << l;
        }
        tx.commit();
    }
    const auto claim = VoucherUploadClaim::take(t.db(), lines);
    QCOMPARE(held(t.db(), claim->mark()), 1200);
    // Without this the test's own claim would still hold the vouchers, and the refusal would not
    // be about 1150.
    claim->release();
    t.run(QStringLiteral(R"(UPDATE "收入凭证" SET "上传日期" = '2026-12-27' WHERE "ID" = 1150)"));
    QCOMPARE(refusalOf(t.db(), lines), QStringLiteral("凭证SR-1150已被他人上传或正在上传，本次上传未发送任何凭证，请重新列出凭证。"));
    // The vouchers before 1150 were free, yet none stays claimed: the batches stand or fall
    // together.
    QCOMPARE(t.count(QStringLiteral("凭证上传占用")), 0);
}

NORVANE_TEST_CLASS(VoucherUploadClaimTest)
#include "VoucherUploadClaimTest.moc"
