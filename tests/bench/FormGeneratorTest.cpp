/*
 * Generates 120 reimbursement forms once and checks how they spread over payment methods and
 * states. The tests share that one database and only read it, so their order does not matter.
 * Payable forms are counted with the condition ReimbursementForm itself supplies, which ties the
 * generated states to that rule. The remaining tests compare voucher serials and contract payment
 * records with the forms they belong to.
 */
#include "Database.h"
#include "FormGenerator.h"
#include "Money.h"
#include "ReimbursementForm.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

#include <optional>

namespace {

// 120 forms of 3 lines in 7 departments; three payment methods share them, 40 each.
const FormGenerator::Size Small{120, 3, 7};

} // namespace

class FormGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formsPerMethodAndState_data();
    void formsPerMethodAndState();
    void voucherNumbersAreOneSequence();
    void contractFormsHaveTheirRecord();

private:
    // The condition is pasted into the statement as it stands; its question marks take params in
    // order.
    int count(const QString &where, const QVariantList &params = {})
    {
        return t_->db()
            .scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销单表" WHERE )") + where, params)
            .toInt();
    }

    std::optional<TestDatabase> t_;
    FormGenerator::Generated generated_;
};

void FormGeneratorTest::initTestCase()
{
    t_.emplace();
    generated_ = FormGenerator::generate(t_->db(), Small);
    // When a check fails in initTestCase, Qt Test skips the test functions, so they can rely on
    // these totals.
    QCOMPARE(generated_.forms, 120);
    QCOMPARE(generated_.lines, 360);
    QCOMPARE(t_->count(QStringLiteral("报销单明细")), 360);
    QCOMPARE(t_->count(QStringLiteral("职能部门new")), 7);
}

void FormGeneratorTest::formsPerMethodAndState_data()
{
    QTest::addColumn<QString>("method");
    // Payable leaves out the paid and the returned: 40 - 10 - 1 = 29. Without the 10 unnumbered
    // ones, 19 remain.
    QTest::addColumn<int>("payable");
    QTest::addColumn<int>("numbered");
    // 40 forms a method: 10 paid, one returned, 10 unnumbered, the rest numbered.
    QTest::newRow("cash") << "现金" << 29 << 19;
    QTest::newRow("cheque") << "银行--支票" << 29 << 19;
    QTest::newRow("online") << "银行-网上银行" << 29 << 19;
}

void FormGeneratorTest::formsPerMethodAndState()
{
    QFETCH(QString, method);
    const SqlFragment payable = ReimbursementForm::payableCondition();
    // The method's question mark comes first, so the method must precede payable.params in the
    // lists below. The fragment is joined by AND on both sides and so has to hold together as one
    // condition.
    const QString ofMethod = QStringLiteral(R"("付款方式" = ? AND )") + payable.sql;
    QTEST(count(ofMethod, QVariantList{method} + payable.params), "payable");
    QTEST(count(ofMethod + QStringLiteral(R"( AND "凭证编号" IS NOT NULL)"), QVariantList{method} + payable.params),
          "numbered");
    QCOMPARE(count(QStringLiteral(R"("付款方式" = ?)"), {method}), 40);
}

void FormGeneratorTest::voucherNumbersAreOneSequence()
{
    const int numbered = count(QStringLiteral(R"("凭证编号" IS NOT NULL)"));
    // Count, greatest serial and number of distinct voucher numbers must agree. Serials 1, 2, 4
    // would give a count of 3 but a maximum of 4; a number used twice would lower the distinct
    // count. COUNT(DISTINCT) passes over the forms without a number.
    QCOMPARE(generated_.greatestVoucherSerial, numbered);
    QCOMPARE(t_->db().scalar(QStringLiteral(R"(SELECT MAX("凭证流水号") FROM "报销单表")")).toLongLong(), numbered);
    QCOMPARE(t_->db().scalar(QStringLiteral(R"(SELECT COUNT(DISTINCT "凭证编号") FROM "报销单表")")).toInt(), numbered);
}

void FormGeneratorTest::contractFormsHaveTheirRecord()
{
    // The record holds the form's number and its total.
    QSqlQuery q = t_->db().exec(QStringLiteral(
        R"(SELECT c."付款金额", (SELECT SUM(l."金额") + SUM(l."税额") FROM "报销单明细" l WHERE l."报销单ID" = f."报销单ID"))"
        R"( FROM "合同付款记录" c INNER JOIN "报销单表" f ON f."报销单编号" = c."凭证编号" WHERE f."报销单类型" = '合同付款')"));
    int records = 0;
    while (q.next()) {
        QCOMPARE(Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1)));
        ++records;
    }
    // The inner join drops a record whose number matches no form, and an empty result would skip
    // the loop; the count catches both.
    QCOMPARE(records, 5);
}

NORVANE_TEST_CLASS(FormGeneratorTest)

#include "FormGeneratorTest.moc"
