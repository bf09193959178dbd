/*
 * Pins the rules of VoucherUpload that need no window: which settings refuse the upload, which
 * start date is proposed and which date ranges are turned down. The settings cases seed a fresh
 * database and read back the refusal and the start month. The date cases call static functions
 * with fixed dates, so they give the same result on any day.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "VoucherUpload.h"

#include <QTest>

class VoucherUploadTest : public QObject {
    Q_OBJECT
private slots:
    void settings_data();
    void settings();
    void proposedStart_data();
    void proposedStart();
    void rangeRefusal();
};
NORVANE_TEST_CLASS(VoucherUploadTest)

void VoucherUploadTest::settings_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("startMonth");
    const QString noStart = QStringLiteral("上传接口的财务凭证起始年月没有设置,请先设置凭证起始年月!");
    const QString noApproval =
        QStringLiteral("上传接口的财务凭证报销单报批起始年月没有设置,请先设置报销单报批起始年月!");
    QTest::newRow("both") << "('财务凭证起始年月', '201907'), ('报销单报批起始年月', '201901')" << QString()
                          << "201907";
    QTest::newRow("none") << "" << noStart << "";
    // Both settings are unusable here, so this row fixes the order of the checks: the start month
    // is reported first.
    QTest::newRow("start month null, approval missing too") << "('财务凭证起始年月', NULL)" << noStart << "";
    QTest::newRow("start month blank") << "('财务凭证起始年月', '  '), ('报销单报批起始年月', '201901')" << noStart
                                       << "";
    // A valid start month is stored, yet the expected value is empty: a refusal over the approval
    // month leaves no start month either.
    QTest::newRow("approval month missing") << "('财务凭证起始年月', '201907')" << noApproval << "";
    QTest::newRow("approval month empty") << "('财务凭证起始年月', '201907'), ('报销单报批起始年月', '')"
                                          << noApproval << "";
    QTest::newRow("other codes only") << "('财务凭证接口IP', '本地')" << noStart << "";
}

void VoucherUploadTest::settings()
{
    QFETCH(QString, rows);
    QFETCH(QString, refusal);
    QFETCH(QString, startMonth);
    // VALUES with nothing after it is not valid SQL, so the case without rows seeds nothing at
    // all.
    TestDatabase t(rows.isEmpty() ? QString()
                                  : QStringLiteral("INSERT INTO \"SystemSetup\" (\"Code\", \"Value\") VALUES ") + rows);
    VoucherUpload upload(t.db());
    QCOMPARE(upload.checkSettings(), refusal);
    QCOMPARE(upload.startMonth(), startMonth);
}

void VoucherUploadTest::proposedStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::newRow("mid-month") << QDate(2019, 7, 16) << QDate(2019, 6, 16);
    // There is no 31 February, so going back one month stops at that month's last day.
    QTest::newRow("31 March") << QDate(2019, 3, 31) << QDate(2019, 2, 28);
    QTest::newRow("31 March of a leap year") << QDate(2020, 3, 31) << QDate(2020, 2, 29);
    QTest::newRow("31 July") << QDate(2019, 7, 31) << QDate(2019, 6, 30);
    QTest::newRow("January") << QDate(2019, 1, 15) << QDate(2018, 12, 15);
}

void VoucherUploadTest::proposedStart()
{
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QCOMPARE(VoucherUpload::proposedStart(today), start);
}

void VoucherUploadTest::rangeRefusal()
{
    const QDate d(2019, 7, 16);
    QCOMPARE(VoucherUpload::rangeRefusal(d, d.addDays(-1)),
             QStringLiteral("截至日期不能小于开始日期，请重新设定日期范围！"));
    QCOMPARE(VoucherUpload::rangeRefusal(d, d), QString());
    QCOMPARE(VoucherUpload::rangeRefusal(d, d.addDays(1)), QString());
    // One day before the limit is refused; the limit itself passes below.
    QCOMPARE(VoucherUpload::rangeRefusal(QDate(1752, 12, 31), d), QStringLiteral("开始日期不能早于1753-01-01"));
    QCOMPARE(VoucherUpload::rangeRefusal(QDate(1753, 1, 1), d), QString());
}

#include "VoucherUploadTest.moc"
