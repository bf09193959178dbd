#include "QueryRows.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "UploadEntries.h"
#include "UploadFixture.h"
#include "VoucherUpload.h"

#include <QTest>

class VoucherUploadTest : public QObject {
    Q_OBJECT
private slots:
    void hostSettingIsReadAsStored_data();
    void hostSettingIsReadAsStored();
    void markingTouchesExactlyTheListedVouchers();
    void aFailingStatementMarksNone();
    void failureNamesTheSavedVouchers();
};

void VoucherUploadTest::hostSettingIsReadAsStored_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<std::optional<QString>>("host");
    QTest::newRow("set") << QString() << std::optional<QString>(QStringLiteral("127.0.0.1"));
    QTest::newRow("null") << R"(UPDATE "SystemSetup" SET "Value" = NULL)" << std::optional<QString>(QString());
    QTest::newRow("local") << R"(UPDATE "SystemSetup" SET "Value" = '本地')" << std::optional<QString>(QStringLiteral("本地"));
    QTest::newRow("missing") << R"(DELETE FROM "SystemSetup")" << std::optional<QString>();
    QTest::newRow("another code only") << R"(UPDATE "SystemSetup" SET "Code" = '财务凭证起始年月')" << std::optional<QString>();
}

void VoucherUploadTest::hostSettingIsReadAsStored()
{
    QFETCH(QString, change);
    QFETCH(std::optional<QString>, host);
    TestDatabase t(QString::fromUtf8(UploadCompany));
    if (!change.isEmpty())
        t.run(change);
    QCOMPARE(VoucherUpload(t.db()).interfaceHostSetting(), host);
}

void VoucherUploadTest::markingTouchesExactlyTheListedVouchers()
{
    TestDatabase t(QString::fromUtf8(UploadCompany));
    // Five entries: vouchers 101 and 102 with two each, 103 with one; 104 is not listed.
    VoucherUpload(t.db()).markUploaded(uploadEntries(5), QDate(2026, 12, 28), QStringLiteral("超级用户"));
    QCOMPARE(queryRows(t.db(), QStringLiteral(R"(SELECT "ID", "上传日期", "上传人" FROM "收入凭证" ORDER BY "ID")"), 3),
             (QStringList{"101|2026-12-28|超级用户", "102|2026-12-28|超级用户", "103|2026-12-28|超级用户",
                          "104|NULL|NULL"}));
}

void VoucherUploadTest::aFailingStatementMarksNone()
{
    for (int failing = 1; failing <= 3; ++failing) {
        TestDatabase t(QString::fromUtf8(UploadCompany));
        t.db().failStatementForTest(failing);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 VoucherUpload(t.db()).markUploaded(uploadEntries(6), QDate(2026, 12, 28), QStringLiteral("1003")));
        t.db().failStatementForTest(0);
        QCOMPARE(t.db().scalar(R"(SELECT COUNT(*) FROM "收入凭证" WHERE "上传日期" IS NOT NULL OR "上传人" IS NOT NULL)").toInt(), 0);
    }
}

void VoucherUploadTest::failureNamesTheSavedVouchers()
{
    QCOMPARE(VoucherUpload::notMarkedText(uploadEntries(5), DbError(QStringLiteral("disk I/O error"))),
             QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\n"
                            "SR-101、SR-102、SR-103\n错误描述: disk I/O error"));
}

NORVANE_TEST_CLASS(VoucherUploadTest)
#include "VoucherUploadTest.moc"
