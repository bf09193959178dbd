/*
 * Checks the database side of a voucher upload: reading the host setting, turning entries into the
 * fields to send, and marking vouchers once the interface program has saved them. Tests that need
 * tables build their own TestDatabase from UploadCompany, so no rows pass from one test to the
 * next. The marking tests first take a claim on a list of entries, then hand that claim and an
 * equal list to markUploaded. The marking covers the whole list and ends the claim, or it leaves
 * the vouchers unmarked and the failure is reported.
 */
#include "FailingStatements.h"
#include "QueryRows.h"
#include "Refusal.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "UploadEntries.h"
#include "UploadFixture.h"
#include "InterfaceUpload.h"
#include "VoucherUploadClaim.h"

#include <QTest>

class InterfaceUploadTest : public QObject {
    Q_OBJECT
private slots:
    void hostSettingIsReadAsStored_data();
    void hostSettingIsReadAsStored();
    void markingTouchesExactlyTheListedVouchers();
    void aFailingStatementMarksNone();
    void voucherTakenOverSinceTheClaimMarksNone();
    void failureNamesTheSavedVouchers();
    void entriesBecomeTheirDataFields();
};

namespace {

// An entry of the conversion: a debit line of the voucher's total or a credit line.
VoucherEntry entry(int voucher, bool debit, const char *account, const char *summary, const char *amount,
                   const char *method)
{
    VoucherEntry e;
    // The two dates differ, so the 2026-12-05 expected among the fields shows that the second one
    // is sent, without its time.
    e.setSource({incomeVoucherKind(), voucher, QStringLiteral("SR-%1").arg(voucher), QDate(2026, 12, 1),
                 QDateTime(QDate(2026, 12, 5), QTime(10, 30)), QString::fromUtf8(method), QStringLiteral("02"),
                 QStringLiteral("江南花园管理处")});
    e.setValue(VoucherImportLayout::Account, QString::fromUtf8(account));
    e.setValue(VoucherImportLayout::Summary, QString::fromUtf8(summary));
    e.setValue(VoucherImportLayout::Item1Code, QStringLiteral("B02"));
    e.setValue(VoucherImportLayout::VoucherNumber, QStringLiteral("0001")); // the external number, not sent
    e.debitLine = debit;
    // The parsed amount is dereferenced unchecked, so callers must pass text that Money::parse
    // accepts.
    e.amount = *Money::parse(QString::fromUtf8(amount));
    return e;
}

} // namespace

void InterfaceUploadTest::hostSettingIsReadAsStored_data()
{
    QTest::addColumn<QString>("change");
    // The optional says whether a setting was found, the string inside it what is stored: a NULL
    // value gives a present but empty string, a missing row gives nullopt.
    QTest::addColumn<std::optional<QString>>("host");
    QTest::newRow("set") << QString() << std::optional<QString>(QStringLiteral("127.0.0.1"));
    QTest::newRow("null") << R"(UPDATE "SystemSetup" SET "Value" = NULL)" << std::optional<QString>(QString());
    QTest::newRow("local") << R"(UPDATE "SystemSetup" SET "Value" = '本地')" << std::optional<QString>(QStringLiteral("本地"));
    QTest::newRow("missing") << R"(DELETE FROM "SystemSetup")" << std::optional<QString>();
    // The row keeps its value under another code, so the lookup has to go by code and not take
    // whatever row it meets.
    QTest::newRow("another code only") << R"(UPDATE "SystemSetup" SET "Code" = '财务凭证起始年月')" << std::optional<QString>();
}

void InterfaceUploadTest::hostSettingIsReadAsStored()
{
    QFETCH(QString, change);
    QFETCH(std::optional<QString>, host);
    TestDatabase t(QString::fromUtf8(UploadCompany));
    if (!change.isEmpty())
        t.run(change);
    QCOMPARE(InterfaceUpload(t.db()).interfaceHostSetting(), host);
}

void InterfaceUploadTest::markingTouchesExactlyTheListedVouchers()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    // Five entries: vouchers 101 and 102 with two each, 103 with one; 104 is not listed.
    const auto claim = VoucherUploadClaim::take(t.db(), uploadEntries(5));
    InterfaceUpload(t.db()).markUploaded(*claim, uploadEntries(5), QDate(2026, 12, 28), QStringLiteral("超级用户"));
    // Two entries of one voucher lead to a single marked row, and 104, which has no entry in the
    // list, keeps both columns NULL.
    QCOMPARE(queryRows(t.db(), QStringLiteral(R"(SELECT "ID", "上传日期", "上传人" FROM "收入凭证" ORDER BY "ID")"), 3),
             (QStringList{"101|2026-12-28|超级用户", "102|2026-12-28|超级用户", "103|2026-12-28|超级用户",
                          "104|NULL|NULL"}));
    QCOMPARE(t.count(QStringLiteral("凭证上传占用")), 0); // the claim ends with the marking
}

void InterfaceUploadTest::aFailingStatementMarksNone()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    const auto claim = VoucherUploadClaim::take(t.db(), uploadEntries(6));
    // The second lambda states what must hold after a failure at any of the statements: the
    // marking is undone as a whole and the claim is still there.
    const int statements = forEachFailingStatement(
        t.db(),
        [&] { InterfaceUpload(t.db()).markUploaded(*claim, uploadEntries(6), QDate(2026, 12, 28), QStringLiteral("1003")); },
        [&] {
            // The OR also catches a voucher with just one of its two columns filled.
            QCOMPARE(t.db().scalar(R"(SELECT COUNT(*) FROM "收入凭证" WHERE "上传日期" IS NOT NULL OR "上传人" IS NOT NULL)").toInt(), 0);
            // Six entries belong to three vouchers, 101 to 103, hence three claim rows.
            QCOMPARE(t.count(QStringLiteral("凭证上传占用")), 3);
        });
    QCOMPARE(statements, 4);
}

// A client whose claim ran out while it sent finds another's claim at the marking.
void InterfaceUploadTest::voucherTakenOverSinceTheClaimMarksNone()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    const auto claim = VoucherUploadClaim::take(t.db(), uploadEntries(6));
    // Must run after the take: the claim object keeps its own mark while the row of 102 now
    // carries a different one.
    t.run(QStringLiteral(R"(UPDATE "凭证上传占用" SET "占用标记" = 'another' WHERE "凭证ID" = 102)"));
    try {
        InterfaceUpload(t.db()).markUploaded(*claim, uploadEntries(6), QDate(2026, 12, 28), QStringLiteral("1003"));
        QFAIL("marked");
    } catch (const Refused &refused) {
        // All three vouchers are listed although only 102 was taken over, because one lost claim
        // stops the marking of the whole list; the last line names the one at fault.
        QCOMPARE(refused.message(), QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\n"
                                                   "SR-101、SR-102、SR-103\n错误描述: 凭证SR-102在上传期间已被他人占用或标记"));
        QCOMPARE(refused.refusal().icon, Prompt::Icon::Critical);
    }
    QCOMPARE(t.db().scalar(R"(SELECT COUNT(*) FROM "收入凭证" WHERE "上传日期" IS NOT NULL)").toInt(), 0);
}

void InterfaceUploadTest::failureNamesTheSavedVouchers()
{
    // Five entries give three numbers: a voucher with several entries is named once.
    QCOMPARE(InterfaceUpload::notMarkedText(uploadEntries(5), QStringLiteral("no such column: x")),
             QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\n"
                            "SR-101、SR-102、SR-103\n错误描述: no such column: x"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(InterfaceUploadTest)
#include "InterfaceUploadTest.moc"

void InterfaceUploadTest::entriesBecomeTheirDataFields()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    // Account 5101 has a general row and one for department 02, 5105 has none. Voucher 101 has two
    // attachments, 102 has none.
    t.run(QStringLiteral(R"(
INSERT INTO "财务科目第三方软件对照表" ("科目代号", "MIS部门代号", "第三方科目代号", "第三方科目名称") VALUES
    ('1001', NULL, '1001', '库存现金'), ('1002', NULL, '1002.01', '银行存款-工行'),
    ('5101', NULL, '6001.01', '物业服务费'), ('5101', '02', '6001.02', '江南物业服务费');
INSERT INTO "收入凭证附件清单" ("ID", "凭证ID", "票据编号") VALUES (1, 101, '0001'), (2, 101, '0002'), (3, 103, '0003'))"));
    const QList<VoucherEntry> entries{
        entry(101, true, "1001", "江南花园管理处收费", "1200.00", "现金"),
        entry(101, false, "5101", "物业费", "1235.50", "现金"),
        entry(101, false, "5105", "装修管理费", "-35.50", "现金"),
        entry(102, true, "1002", "江南花园管理处收费", "80.00", "银行"),
        entry(102, false, "5105", "停车费", "80.00", "银行"),
    };
    QList<QStringList> fields;
    for (const VoucherInterfaceLine &l : InterfaceUpload(t.db()).lines(entries))
        fields << l.fields();
    const QStringList empty2{QString(), QString()};
    QCOMPARE(fields.size(), 5);
    // Amounts lose trailing zeros, so 1200.00 becomes 1200, and the side that does not apply is 0.
    // The 2 is the attachment count of voucher 101.
    QCOMPARE(fields.at(0), (QStringList{"1", "收入凭证", "SR-101", "2026-12-05", "江南花园管理处收费", "1001", "库存现金",
                                        "1200", "0", "02", "江南花园管理处", "2", "B02", "现金", "1001 库存现金", ""}
                            + empty2));
    // Positions 4 to 8 are summary, account code, account name, debit and credit. The entry is of
    // department 02, so its own row 6001.02 wins over the general 6001.01.
    QCOMPARE(fields.at(1).mid(4, 5), (QStringList{"物业费", "6001.02", "江南物业服务费", "0", "1235.5"}));
    // An unmapped account keeps its own code with an empty name, and a negative credit stays
    // negative on the credit side instead of moving to the debit.
    QCOMPARE(fields.at(2).mid(4, 5), (QStringList{"装修管理费", "5105", "", "0", "-35.5"}));
    // Credit lines repeat the debit account of their voucher: at position 14 for cash, at 15 for
    // bank.
    QCOMPARE(fields.at(2).at(14), QStringLiteral("1001 库存现金"));
    // The leading number runs on across vouchers, so the first entry of 102 is 4.
    QCOMPARE(fields.at(3), (QStringList{"4", "收入凭证", "SR-102", "2026-12-05", "江南花园管理处收费", "1002.01", "银行存款-工行",
                                        "80", "0", "02", "江南花园管理处", "0", "B02", "银行", "", "1002.01 银行存款-工行"}
                            + empty2));
    QCOMPARE(fields.at(4).at(15), QStringLiteral("1002.01 银行存款-工行"));
}
