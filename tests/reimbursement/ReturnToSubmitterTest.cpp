/*
 * Returns form 7 through ReturnToSubmitter and reads the row back to see what was stored. The
 * tests start from the same two forms and go through refusalOf(), which turns a Refused exception
 * into its message, and returnedColumns(), which fetches the columns written by a return. A return
 * that goes through stores flag, reason, cashier and day. A refused one must leave the row as it
 * was, whether for a blank or overlong reason, a form taken away meanwhile or a changed-row count
 * other than one.
 */
#include "Database.h"
#include "FormFixture.h"
#include "LoginContext.h"
#include "ReturnToSubmitter.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Form 7 is payable; form 8 beside it must never change.
const QString Forms = QStringLiteral(R"(
INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "审批通过", "审批日期", "出纳退回", "付款方式") VALUES
    (7, 'BX07', '日常报销', 1, '2026-12-20', 0, '现金'),
    (8, 'BX08', '日常报销', 1, '2026-12-20', 0, '现金');
)");

// A fixed day handed to returnForm(), so the stored date can be compared without depending on the
// clock.
const QDate Today(2026, 12, 27);

LoginContext cashier()
{
    LoginContext c;
    c.gUserNo = QStringLiteral("1003");
    c.gUserName = QStringLiteral("刘芳");
    return c;
}

struct Returned {
    QVariant flag, reason, cashier;
    QDate day;
};

// Reads by position, so the SELECT order must match the order of the fields. The date goes through
// the dialect, which knows how its database stores one. An id without a row gives null values and
// an invalid day.
Returned returnedColumns(Database &db, qint64 id)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "出纳退回", "出纳退回原因", "出纳", "出纳退回日期" FROM "报销单表")"
                                         R"( WHERE "报销单ID" = ?)"),
                          {id});
    if (!q.next())
        return {};
    return {q.value(0), q.value(1), q.value(2), db.dialect().storedDate(q.value(3))};
}

// The message of the refused return of form 7; empty when it went through.
QString refusalOf(ReturnToSubmitter &&giveBack, const QString &reason)
{
    // Only Refused becomes a message; any other exception passes through and fails the test.
    try {
        giveBack.returnForm(7, reason, Today);
    } catch (const Refused &refused) {
        return refused.message();
    }
    return QString();
}

} // namespace

class ReturnToSubmitterTest : public QObject {
    Q_OBJECT
private slots:
    void returnStoresReasonAsTyped_data();
    void returnStoresReasonAsTyped();
    void blankReasonIsRefused_data();
    void blankReasonIsRefused();
    void reasonLongerThanItsColumnIsRefused_data();
    void reasonLongerThanItsColumnIsRefused();
    void superUserReturnsUnderTheSuperUsersName();
    void formPaidOrReturnedMeanwhileIsRefused_data();
    void formPaidOrReturnedMeanwhileIsRefused();
    void returnNotCountedAsOneRowIsUndone_data();
    void returnNotCountedAsOneRowIsUndone();
};

void ReturnToSubmitterTest::returnStoresReasonAsTyped_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("plain") << QStringLiteral("发票抬头有误");
    QTest::newRow("blanks kept") << QStringLiteral("  缺少附件 ");
    // Quotes and a semicolon would end an SQL literal if the reason were pasted into the
    // statement; it must come back unchanged.
    QTest::newRow("quotes") << QStringLiteral("金额与'附件'不符\"); DROP TABLE \"报销单表\"; --");
    // The longest reason accepted; one character more is refused in the test of the column's
    // length.
    QTest::newRow("as long as its column") << QStringLiteral("退").repeated(500);
}

void ReturnToSubmitterTest::returnStoresReasonAsTyped()
{
    QFETCH(QString, reason);
    TestDatabase t(Forms);
    const LoginContext ctx = cashier();
    QCOMPARE(refusalOf(ReturnToSubmitter(t.db(), ctx), reason), QString());

    const Returned r = returnedColumns(t.db(), 7);
    QCOMPARE(r.flag.toInt(), 1);
    QCOMPARE(r.reason.toString(), reason);
    QCOMPARE(r.cashier.toString(), QStringLiteral("刘芳"));
    QCOMPARE(r.day, Today);
    // Form 8 differs from form 7 only in its ID and number, so an update that missed its ID filter
    // would show here.
    QCOMPARE(returnedColumns(t.db(), 8).flag.toInt(), 0);
    QVERIFY(returnedColumns(t.db(), 8).reason.isNull());
}

void ReturnToSubmitterTest::blankReasonIsRefused_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QString();
    // Blanks alone count as no reason, although blanks around a text are kept.
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void ReturnToSubmitterTest::blankReasonIsRefused()
{
    QFETCH(QString, reason);
    TestDatabase t(Forms);
    const LoginContext ctx = cashier();
    QCOMPARE(refusalOf(ReturnToSubmitter(t.db(), ctx), reason), QStringLiteral("请输入退回原因"));
    // The refusal must come without any write: the flag is still 0 and no cashier is entered.
    QCOMPARE(returnedColumns(t.db(), 7).flag.toInt(), 0);
    QVERIFY(returnedColumns(t.db(), 7).cashier.isNull());
}

void ReturnToSubmitterTest::reasonLongerThanItsColumnIsRefused_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("501 characters") << QStringLiteral("退").repeated(501);
    // Stored as typed, so its blanks count.
    QTest::newRow("500 and a blank") << QStringLiteral("退").repeated(500) + QStringLiteral(" ");
}

void ReturnToSubmitterTest::reasonLongerThanItsColumnIsRefused()
{
    QFETCH(QString, reason);
    TestDatabase t(Forms);
    const LoginContext ctx = cashier();
    // Both rows come to 501 characters, 501 + 0 and 500 + 1, so one message with the same count
    // serves both.
    QCOMPARE(refusalOf(ReturnToSubmitter(t.db(), ctx), reason), QStringLiteral("退回原因不能超过500个字符（现有501个）"));
    QCOMPARE(returnedColumns(t.db(), 7).flag.toInt(), 0);
    QVERIFY(returnedColumns(t.db(), 7).reason.isNull());
}

void ReturnToSubmitterTest::superUserReturnsUnderTheSuperUsersName()
{
    TestDatabase t(Forms);
    // The login that went before left no name behind.
    LoginContext ctx = cashier();
    ctx.clearLogin();
    // Only the number is set after the login was cleared, so the stored name must follow from the
    // number, not from gUserName.
    ctx.gUserNo = LoginContext::superUserNo();
    QCOMPARE(refusalOf(ReturnToSubmitter(t.db(), ctx), QStringLiteral("重复报销")), QString());
    QCOMPARE(returnedColumns(t.db(), 7).cashier.toString(), QStringLiteral("超级用户"));
}

void ReturnToSubmitterTest::formPaidOrReturnedMeanwhileIsRefused_data()
{
    FormFixture::takenAwayCases();
}

void ReturnToSubmitterTest::formPaidOrReturnedMeanwhileIsRefused()
{
    QFETCH(QString, how);
    TestDatabase t(Forms);
    // The form is changed before the return is tried, through the second client, as if another
    // workplace had been faster.
    t.secondClient()->exec(FormFixture::takenAway(how), {7});
    // Taken after that change, because the change may itself have set some of these columns. Equal
    // values afterwards show that the refused return overwrote nothing.
    const QVariantList before = {returnedColumns(t.db(), 7).flag, returnedColumns(t.db(), 7).reason,
                                 returnedColumns(t.db(), 7).cashier};

    const LoginContext ctx = cashier();
    QCOMPARE(refusalOf(ReturnToSubmitter(t.db(), ctx), QStringLiteral("发票抬头有误")),
             QStringLiteral("该报销单已被支付、退回或作废，不能退回"));
    const Returned after = returnedColumns(t.db(), 7);
    QCOMPARE((QVariantList{after.flag, after.reason, after.cashier}), before);
    QVERIFY(!after.day.isValid());
}

void ReturnToSubmitterTest::returnNotCountedAsOneRowIsUndone_data()
{
    QTest::addColumn<int>("count");
    // With NOCOUNT on, SQL Server sends no row counts and Qt reports -1, so there is no proof that
    // the form was changed.
    QTest::newRow("no count (NOCOUNT on the server)") << -1;
    QTest::newRow("two rows") << 2;
}

void ReturnToSubmitterTest::returnNotCountedAsOneRowIsUndone()
{
    QFETCH(int, count);
    TestDatabase t(Forms);
    // From here the database reports this count for changed rows. Anything but 1 must be refused,
    // even though form 7 is payable.
    t.db().reportChangedRowsForTest(count);
    const LoginContext ctx = cashier();
    QCOMPARE(refusalOf(ReturnToSubmitter(t.db(), ctx), QStringLiteral("发票抬头有误")),
             QStringLiteral("该报销单已被支付、退回或作废，不能退回"));
    t.db().reportChangedRowsForTest(std::nullopt);
    // Flag and reason are back at their starting values, so the uncounted update was not left in
    // the table.
    QCOMPARE(returnedColumns(t.db(), 7).flag.toInt(), 0);
    QVERIFY(returnedColumns(t.db(), 7).reason.isNull());
}

NORVANE_TEST_CLASS(ReturnToSubmitterTest)

#include "ReturnToSubmitterTest.moc"
