/*
 * Tries the SQL condition from ReimbursementForm::payableCondition() on one inserted form at a
 * time. A data row gives the columns, one tuple of SQL literals and whether that form counts as
 * payable. The test inserts the tuple, counts the rows that the condition lets through and expects
 * 1 for a payable form and 0 otherwise.
 */
#include "Database.h"
#include "ReimbursementForm.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

class ReimbursementFormTest : public QObject {
    Q_OBJECT
private slots:
    void payableConditionHoldsOnlyForPayableForms_data();
    void payableConditionHoldsOnlyForPayableForms();
};

void ReimbursementFormTest::payableConditionHoldsOnlyForPayableForms_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("payable");

    // The tuples below follow this column order. Each refused row differs from "approved, unpaid"
    // in exactly one value, so a failing row points at one part of the condition.
    const QString c = QStringLiteral(R"("报销单类型", "审批通过", "审批日期", "出纳退回", "财务支付确认日期", "作废日期")");
    QTest::newRow("approved, unpaid") << c << QStringLiteral("'日常报销', 1, '2026-12-01', 0, NULL, NULL") << true;
    QTest::newRow("contract payment") << c << QStringLiteral("'合同付款', 1, '2026-12-01', 0, NULL, NULL") << true;
    QTest::newRow("not approved") << c << QStringLiteral("'日常报销', 0, '2026-12-01', 0, NULL, NULL") << false;
    QTest::newRow("no approval date") << c << QStringLiteral("'日常报销', 1, NULL, 0, NULL, NULL") << false;
    QTest::newRow("paid") << c << QStringLiteral("'日常报销', 1, '2026-12-01', 0, '2026-12-05', NULL") << false;
    QTest::newRow("returned") << c << QStringLiteral("'日常报销', 1, '2026-12-01', 1, NULL, NULL") << false;
    // An unset return flag does not count as "not returned": the form needs an explicit 0 to be
    // payable.
    QTest::newRow("return flag NULL") << c << QStringLiteral("'日常报销', 1, '2026-12-01', NULL, NULL, NULL") << false;
    QTest::newRow("voided") << c << QStringLiteral("'日常报销', 1, '2026-12-01', 0, NULL, '2026-12-02'") << false;
    QTest::newRow("allocation-generated") << c << QStringLiteral("'分摊自动生成', 1, '2026-12-01', 0, NULL, NULL")
                                          << false;
    QTest::newRow("type NULL") << c << QStringLiteral("NULL, 1, '2026-12-01', 0, NULL, NULL") << false;
}

void ReimbursementFormTest::payableConditionHoldsOnlyForPayableForms()
{
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(bool, payable);

    // Both parts are pasted in as SQL text, not bound, so the literals bring their own quotes and
    // NULL arrives as a real NULL.
    TestDatabase t(QStringLiteral(R"(INSERT INTO "报销单表" (%1) VALUES (%2))").arg(columns, values));
    const SqlFragment condition = ReimbursementForm::payableCondition();
    const int listed =
        t.db().scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销单表" WHERE )") + condition.sql, condition.params)
            .toInt();
    // The count is compared exactly, so the table must hold no payable form besides the inserted
    // one.
    QCOMPARE(listed, payable ? 1 : 0);
}

NORVANE_TEST_CLASS(ReimbursementFormTest)

#include "ReimbursementFormTest.moc"
