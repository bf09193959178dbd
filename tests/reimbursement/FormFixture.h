#pragma once

#include <QString>
#include <QTest>

// Fixture rows of reimbursement forms for the payment tests.
namespace FormFixture {

// A payable form (approved, not returned, unpaid, not voided) paid in cash unless a
// method is given; the voucher is a quoted SQL literal or NULL, as is its serial.
inline QString payable(int id, const QString &number, const QString &voucher = QStringLiteral("NULL"),
                       const QString &serial = QStringLiteral("NULL"), const QString &type = QStringLiteral("日常报销"),
                       const QString &method = QStringLiteral("现金"))
{
    return QStringLiteral(R"(INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "付款方式", "报销日期",)"
                          R"( "审批日期", "审批通过", "出纳退回", "凭证编号", "凭证流水号"))"
                          R"( VALUES (%1, '%2', '%3', '%4', '2026-12-01', '2026-12-02', 1, 0, %5, %6);)")
        .arg(id)
        .arg(number, type, method, voucher, serial);
}

// A form already paid on another sheet, holding a voucher number and its serial.
inline QString paid(int id, const QString &number, const QString &voucher, int serial)
{
    return QStringLiteral(R"(INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "付款方式", "审批日期",)"
                          R"( "审批通过", "出纳退回", "凭证编号", "凭证流水号", "报销支付单编号", "财务支付确认日期"))"
                          R"( VALUES (%1, '%2', '日常报销', '现金', '2026-11-02', 1, 0, '%3', %4, '现金-2026-00001',)"
                          R"( '2026-11-05');)")
        .arg(id)
        .arg(number, voucher)
        .arg(serial);
}

// What another cashier does to a form between the list and the write, as a statement
// on the form whose key is bound.
inline QString takenAway(const QString &how)
{
    if (how == u"paid")
        return QStringLiteral(R"(UPDATE "报销单表" SET "报销支付单编号" = '现金-2026-00099', "财务支付确认日期" = '2026-12-27')"
                              R"( WHERE "报销单ID" = ?)");
    if (how == u"returned")
        return QStringLiteral(R"(UPDATE "报销单表" SET "出纳退回" = 1, "出纳退回原因" = '附件不全' WHERE "报销单ID" = ?)");
    return QStringLiteral(R"(UPDATE "报销单表" SET "作废日期" = '2026-12-27' WHERE "报销单ID" = ?)");
}

// The rows of a data-driven test over each way of taking a form away, in column "how".
inline void takenAwayCases()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"paid", "returned", "voided"})
        QTest::newRow(how) << QString::fromUtf8(how);
}

} // namespace FormFixture
