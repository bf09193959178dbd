/*
 * Fills a generated database with income vouchers built on its existing departments and receipts,
 * so both must be there before generateIncome runs. Departments and paid receipts are read into
 * memory first; one transaction then writes each voucher with its entries, four bills and their
 * invoice lines, and links the four receipts back to the voucher's number. Every varying value
 * follows from the counter k and the rows read, so the same source rows give the same vouchers.
 */
#include "CompanyGenerator.h"

#include "Database.h"
#include "Money.h"
#include "Transaction.h"

#include <QSqlQuery>

#include <vector>

namespace CompanyGenerator {

namespace {

// Fixed rather than taken from the clock, and the first of a month, so that adding up to 24 days
// stays within the month.
const QDate LastMonth(2026, 12, 1);
// Each bill of a voucher fills its own link column, so this may not exceed the four entries of
// linkColumns.
constexpr int BillsPerVoucher = 4;

struct PaidReceipt {
    qint64 id;
    QString book, number, payer, issuer;
    QVariant amount, issued;
};

// The month and the two before it, oldest first: December 2026 gives 202610,202611,202612.
QString months(const QDate &month)
{
    return month.addMonths(-2).toString(QStringLiteral("yyyyMM")) + u',' + month.addMonths(-1).toString(QStringLiteral("yyyyMM"))
        + u',' + month.toString(QStringLiteral("yyyyMM"));
}

} // namespace

Income generateIncome(Database &db, const IncomeSize &size)
{
    const SqlDialect &dialect = db.dialect();
    QStringList departments;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"职能部门编号\" FROM \"职能部门new\" ORDER BY \"职能部门编号\""));
        while (q.next())
            departments << q.value(0).toString();
    }
    const int monthsOfVouchers = size.years * 12;
    const qint64 wanted = qint64(departments.size()) * monthsOfVouchers * size.vouchersPerDepartmentMonth;
    // Held in memory because the loop below updates the same receipt table that this query reads.
    std::vector<PaidReceipt> receipts;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"ID\", \"入库单编号\", \"票据编号\", \"付款人\", \"开票人\", \"金额\","
                                             " \"开票日期\" FROM \"票据\" WHERE \"收款日期\" IS NOT NULL AND \"作废日期\" IS NULL"
                                             " ORDER BY \"ID\" LIMIT ?"),
                              {wanted * BillsPerVoucher});
        while (q.next())
            receipts.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString(), q.value(5), q.value(6)});
    }
    // Whole vouchers only: 4,003 receipts allow at most 1,000, the last three going unused.
    // Without departments wanted is 0, so the loop that divides by perMonth never runs.
    const qint64 vouchers = std::min<qint64>(wanted, qint64(receipts.size()) / BillsPerVoucher);
    const qint64 perMonth = qint64(departments.size()) * size.vouchersPerDepartmentMonth;

    Transaction tx(db);
    auto voucher = db.prepare(QStringLiteral(
        "INSERT INTO \"收入凭证\" (\"ID\", \"凭证编号\", \"凭证日期\", \"收款部门编号\", \"收款方式\", \"摘要\", \"金额\", \"制单人\","
        " \"交审日期\", \"审批日期\", \"审批同意\", \"转帐\", \"预算转账\", \"作废日期\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    auto line = db.prepare(QStringLiteral("INSERT INTO \"收入凭证明细\" (\"凭证ID\", \"摘要\", \"科目代号\", \"科目名称\","
                                          " \"借方金额\", \"贷方金额\") VALUES (?, ?, ?, ?, ?, ?)"));
    auto bill = db.prepare(QStringLiteral("INSERT INTO \"收入凭证附件清单\" (\"ID\", \"凭证ID\", \"票据本编号\", \"票据编号\","
                                          " \"付款人\", \"开票日期\", \"开票人\", \"收款人\", \"收款日期\", \"金额\", \"税额\")"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    auto invoice = db.prepare(QStringLiteral("INSERT INTO \"票据开票数据\" (\"入库单编号\", \"票据编号\", \"项目\", \"摘要\","
                                             " \"金额\", \"税额\", \"科目代号\") VALUES (?, ?, ?, ?, ?, 0, ?)"));
    const QStringList linkColumns{QStringLiteral("收款凭证编号"), QStringLiteral("退票凭证编号"),
                                  QStringLiteral("内换凭证编号"), QStringLiteral("税额凭证编号")};
    std::vector<Database::Statement> links;
    for (const QString &column : linkColumns)
        links.push_back(db.prepare(QStringLiteral("UPDATE \"票据\" SET %1 = ? WHERE \"ID\" = ?").arg(SqlDialect::quoted(column))));

    const QVariant nullDate = QVariant(QMetaType::fromType<QDate>());
    Income out;
    out.lastMonth = LastMonth;
    for (qint64 k = 0; k < vouchers; ++k) {
        // From the last month back, so that a company short of receipts still has its
        // pending vouchers.
        const QDate month = LastMonth.addMonths(-int(k / perMonth));
        // With 3 departments and 2 vouchers each per month, perMonth is 6: k = 7 falls one month
        // back, in November, and 7 / 2 % 3 = 0 picks the first department.
        const QString department = departments[int(k / size.vouchersPerDepartmentMonth % departments.size())];
        const QDate made = month.addDays(int(k % 25));
        // Vouchers are made on day 1 to 25 and submitted by day 27 at the latest, so even in
        // February the submission stays in the voucher's month.
        const QDateTime submitted(made.addDays(2), QTime(15, int(k % 60)));
        const bool pending = month == LastMonth;
        const bool rejected = !pending && k % 20 == 0;
        // Never meets k % 20 == 0, so no voucher is both rejected and voided; a pending one can be
        // voided.
        const bool voided = k % 100 == 7;
        // Set here and not by the database, so the entries can name their voucher before its row
        // is inserted.
        const int id = int(k + 1);
        const QString number = QStringLiteral("SR-%1-%2").arg(month.year()).arg(k + 1, 7, 10, QLatin1Char('0'));

        const int lineCount = 3 + int(k % 7);
        Money total;
        // All entries but the last are credits and the last debits their sum, so the voucher
        // balances. k = 0 has three: credits of 100 and 110, then a debit of 210.
        for (int j = 0; j < lineCount - 1; ++j) {
            const Money credit = Money::fromYuan(100 + j * 10 + k % 50);
            total = total + credit;
            line.exec({id, QStringLiteral("收物业服务费"), QStringLiteral("5101"), QStringLiteral("物业服务收入"),
                       QVariant(), credit.toSqlText()});
        }
        line.exec({id, QStringLiteral("库存现金"), QStringLiteral("1001"), QStringLiteral("库存现金"), total.toSqlText(),
                   QVariant()});
        out.lines += lineCount;

        // Comes after the entries because its amount is the total they add up.
        voucher.exec({id, number, dialect.toStored(made), department, QStringLiteral("现金"), QStringLiteral("月度收费"),
                      total.toSqlText(), QStringLiteral("收费员"), dialect.toStored(submitted),
                      pending ? nullDate : dialect.toStored(submitted.addDays(3)), pending ? QVariant() : QVariant(rejected ? 0 : 1),
                      0, k % 50 == 3 ? 1 : 0, voided ? dialect.toStored(submitted.addDays(1)) : nullDate});

        for (int j = 0; j < BillsPerVoucher; ++j) {
            const PaidReceipt &r = receipts[size_t(k * BillsPerVoucher + j)];
            // The last bill is written as a range, number-number, though it covers a single
            // receipt; it stores ID 0 instead of the receipt's.
            const bool range = j == BillsPerVoucher - 1;
            bill.exec({range ? 0 : r.id, id, r.book, range ? r.number + u'-' + r.number : r.number, r.payer, r.issued,
                       r.issuer, r.issuer, r.issued, r.amount});
            const Money amount = Money::fromVariant(r.amount);
            // This line and the fixed 20 of the next add up to the receipt's amount: 300 gives 280
            // and 20.
            invoice.exec({r.book, r.number, QStringLiteral("物业服务费"), months(month), (amount - Money::fromYuan(20)).toSqlText(),
                          QStringLiteral("5101")});
            invoice.exec({r.book, r.number, QStringLiteral("垃圾清运费"), QStringLiteral("第一季度"), 20, QStringLiteral("5102")});
            // Receipt j gets the number in link column j, so each of the four columns leads to one
            // receipt of the voucher.
            links[size_t(j)].exec({number, r.id});
        }
        out.bills += BillsPerVoucher;
        out.invoiceLines += 2 * BillsPerVoucher;
        // Voided vouchers are passed over; k = 0 already qualifies, being in the last month and
        // not voided.
        if (pending && !voided && out.pendingVoucher == 0)
            out.pendingVoucher = id;
    }
    out.vouchers = vouchers;
    tx.commit();
    return out;
}

} // namespace CompanyGenerator
