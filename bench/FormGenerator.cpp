/*
 * Fills the reimbursement tables with rows computed from the loop index alone, so nothing random
 * or clock-based enters them. The lookup rows go in first, then one loop writes each form, its
 * lines and, for a contract payment, the contract record. The lines add up to the total that the
 * contract record needs, so they come before it. One running serial numbers the vouchers across
 * the whole run, and its last value is handed back with the row counts.
 */
#include "FormGenerator.h"

#include "Database.h"
#include "Money.h"
#include "VbRules.h"
#include "Transaction.h"

#include <QDate>
#include <QStringList>

namespace FormGenerator {

namespace {

// Claims run evenly over ClaimDays from this date: the offset stays below 710, so the last
// possible claim date is 2026-12-16.
const QDate FirstClaim(2025, 1, 6);
constexpr int ClaimDays = 710;

const QStringList Methods{QStringLiteral("现金"), QStringLiteral("银行--支票"), QStringLiteral("银行-网上银行")};
const QStringList Summaries{QStringLiteral("差旅费"), QStringLiteral("办公用品"), QStringLiteral("维修材料"),
                            QStringLiteral("业务招待费"), QStringLiteral("绿化养护"), QStringLiteral("电梯保养")};
constexpr int Accounts = 8;

QString accountCode(int a)
{
    return QStringLiteral("6602") + vbZeroPad(a + 1, 2);
}

QString departmentCode(int d)
{
    return QStringLiteral("D") + vbZeroPad(d + 1, 3);
}

// A null that still carries a type, so an empty date or serial is bound as a null of its column's
// kind and not as text.
QVariant none(QMetaType::Type type = QMetaType::QString)
{
    return QVariant(QMetaType(type));
}

void writeLookups(Database &db, const Size &size)
{
    Database::Statement department = db.prepare(
        QStringLiteral(R"(INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "序号") VALUES (?, ?, ?))"));
    for (int d = 0; d < size.departments; ++d)
        department.exec({departmentCode(d), QStringLiteral("管理处") + QString::number(d + 1), d + 1});
    Database::Statement account =
        db.prepare(QStringLiteral(R"(INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES (?, ?))"));
    // There are more accounts than summaries, so the names wrap round: the seventh account has the
    // first one's name under its own code.
    for (int a = 0; a < Accounts; ++a)
        account.exec({accountCode(a), Summaries[a % Summaries.size()]});
}

} // namespace

Generated generate(Database &db, const Size &size)
{
    Transaction tx(db);
    writeLookups(db, size);
    Database::Statement form = db.prepare(QStringLiteral(
        R"(INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "报销人", "制单人", "报销日期",)"
        R"( "审批日期", "审批通过", "付款方式", "发卡银行", "银行卡种类", "银行卡号", "对方单位名称", "对方帐号", "对方银行",)"
        R"( "出纳退回", "出纳退回原因", "凭证编号", "凭证流水号", "报销支付单编号", "财务支付确认日期"))"
        R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    Database::Statement line = db.prepare(QStringLiteral(
        R"(INSERT INTO "报销单明细" ("报销单ID", "科目代号", "摘要", "金额", "税额") VALUES (?, ?, ?, ?, ?))"));
    Database::Statement contract = db.prepare(
        QStringLiteral(R"(INSERT INTO "合同付款记录" ("合同编号", "凭证编号", "付款金额") VALUES (?, ?, ?))"));

    Generated g;
    for (int i = 0; i < size.forms; ++i) {
        // The cycles of 3 and 4 share no factor, so every payment method meets every paid or
        // unpaid state within 12 forms.
        const int method = i % 3;
        const bool paid = i % 4 == 3;
        // A returned form has i % 4 == 1. It is never a contract payment, since i % 40 == 1 leaves
        // 1 modulo 5 and a multiple of 25 leaves 0.
        const bool returned = !paid && i % 40 == 1;
        const bool numbered = paid || (!returned && i % 4 != 2);
        const bool isContract = i % 25 == 0;
        const QString number = QStringLiteral("BX") + vbZeroPad(i + 1, 7);
        const QDate claimed = FirstClaim.addDays(qint64(i) * ClaimDays / size.forms);
        const QString claimant = QStringLiteral("职员") + QString::number(i % 500 + 1);
        const QString payee = QStringLiteral("供应商") + QString::number(i % 900 + 1);
        QVariant voucher = none(), serial = none(QMetaType::LongLong);
        if (numbered) {
            // The serial does not restart with the month; claim dates never go back as i grows, so
            // serials rise with the dates.
            ++g.greatestVoucherSerial;
            voucher = QStringLiteral("o") + claimed.toString(QStringLiteral("yyyyMM"))
                + vbZeroPad(g.greatestVoucherSerial, 6);
            serial = g.greatestVoucherSerial;
        }
        // The 21 values follow the column list, skipping the approval flag, which is a literal 1
        // in the SQL. size.departments must be at least 1 here, as it is the divisor.
        form.exec({i + 1, number, isContract ? QStringLiteral("合同付款") : QStringLiteral("日常报销"),
                   departmentCode(i % size.departments), claimant, claimant, claimed, claimed.addDays(2),
                   Methods[method], method == 0 ? QVariant(QStringLiteral("工商银行")) : none(),
                   method == 0 ? QVariant(QStringLiteral("借记卡")) : none(),
                   method == 0 ? QVariant(QStringLiteral("62220202") + vbZeroPad(i, 8)) : none(),
                   method == 0 ? none() : QVariant(payee),
                   method == 2 ? QVariant(QStringLiteral("3100152") + vbZeroPad(i, 10)) : none(),
                   method == 2 ? QVariant(QStringLiteral("建设银行")) : none(), returned ? 1 : 0,
                   returned ? QVariant(QStringLiteral("附件不全")) : none(), voucher, serial,
                   paid ? QVariant(QStringLiteral("现金-2026-") + vbZeroPad(i / 4 + 1, 5)) : none(),
                   paid ? QVariant(claimed.addDays(5)) : none(QMetaType::QDate)});
        Money total;
        for (int j = 0; j < size.linesPerForm; ++j) {
            const Money amount = Money::fromUnits((qint64(i) * 7919 + j * 104729) % 50000000 + 10000);
            const Money tax = j % 2 ? Money::fromUnits(amount.units() / 100 * 6) : Money();
            line.exec({i + 1, accountCode((i + j) % Accounts), Summaries[(i + j) % Summaries.size()],
                       amount.toSqlText(), tax.toSqlText()});
            total += amount + tax;
            ++g.lines;
        }
        // The record holds the total with tax and points back to the form by its BX number.
        if (isContract)
            contract.exec({QStringLiteral("HT") + vbZeroPad(i + 1, 7), number, total.toSqlText()});
        ++g.forms;
    }
    tx.commit();
    return g;
}

} // namespace FormGenerator
