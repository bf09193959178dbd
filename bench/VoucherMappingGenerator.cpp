/*
 * Fills the accounting program's mapping tables of a generated company, so that its income
 * vouchers find partners in the joins of the voucher list. The departments are read from the
 * database, so they must have been generated before, and are spread over four company codes. Each
 * department gets one row in 财务部门第三方软件对照表 and one in 设置管理处; the values of the auxiliary items are
 * then written for each company code.
 */
#include "CompanyGenerator.h"

#include "Database.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace CompanyGenerator {

void generateVoucherMappings(Database &db)
{
    QStringList departments;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"职能部门编号\" FROM \"职能部门new\" ORDER BY \"职能部门编号\""));
        while (q.next())
            departments << q.value(0).toString();
    }
    constexpr int Companies = 4;
    // Goes round the four codes: index 0 gives C1, 3 gives C4 and 4 gives C1 again.
    const auto company = [](int i) { return QStringLiteral("C%1").arg(i % Companies + 1); };

    Transaction tx(db);
    auto mapping = db.prepare(QStringLiteral(
        "INSERT INTO \"财务部门第三方软件对照表\" (\"MIS部门代号\", \"对应部门代号\", \"对应部门名称\", \"对应公司代码\","
        " \"对应公司\") VALUES (?, ?, ?, ?, ?)"));
    auto office = db.prepare(QStringLiteral("INSERT INTO \"设置管理处\" (\"对应部门代号\", \"gyd_dh\") VALUES (?, ?)"));
    for (int i = 0; i < departments.size(); ++i) {
        const QString &code = departments[i];
        mapping.exec({code, QStringLiteral("BM") + code, QStringLiteral("部门") + code, company(i),
                      QStringLiteral("公司%1").arg(i % Companies + 1)});
        office.exec({code, QString::number(10 + i)});
    }
    db.exec(QStringLiteral("INSERT INTO \"财务部门对应第三方收款类型\" (\"收款方式\", \"对应凭证类型\", \"借方科目\")"
                           " VALUES ('现金', '现收', '1001')"));
    db.exec(QStringLiteral("INSERT INTO \"财务部门对应第三方核算项目\" (\"核算项目2\") VALUES ('收费年度'), ('款项性质')"));
    auto value = db.prepare(QStringLiteral(
        "INSERT INTO \"财务部门对应第三方核算项目2详细\" (\"核算项目2\", \"编码2\", \"名称2\", \"对应公司代码\", \"方向\")"
        " VALUES (?, ?, ?, ?, ?)"));
    // Ten rounds of two values and two single ones make 22 rows a company, 88 in all.
    for (int c = 0; c < Companies; ++c) {
        for (int v = 0; v < 10; ++v) {
            value.exec({QStringLiteral("收费年度"), QStringLiteral("ND%1").arg(v), QStringLiteral("年度%1").arg(v),
                        company(c), QVariant()});
            value.exec({QStringLiteral("款项性质"), QStringLiteral("KX%1").arg(v), QStringLiteral("性质%1").arg(v),
                        company(c), QVariant()});
        }
        // The generated lines are "收物业服务费".
        value.exec({QStringLiteral("款项性质"), QStringLiteral("KXWY"), QStringLiteral("物业服务"), company(c), QVariant()});
        // This value alone is given a direction; the others pass an empty QVariant.
        value.exec({QStringLiteral("结算方式"), QStringLiteral("JS01"), QStringLiteral("现金"), company(c),
                    QStringLiteral("借方")});
    }
    tx.commit();
}

} // namespace CompanyGenerator
