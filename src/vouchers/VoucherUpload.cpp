#include "VoucherUpload.h"

#include "Database.h"
#include "Transaction.h"

#include <QSet>

VoucherUpload::VoucherUpload(Database &db) : db_(db) {}

std::optional<QString> VoucherUpload::interfaceHostSetting() const
{
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT "Value" FROM "SystemSetup" WHERE "Code" = ?)"),
                           {QStringLiteral("财务凭证接口IP")});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void VoucherUpload::markUploaded(const QList<VoucherInterfaceLine> &lines, const QDate &day, const QString &userNo)
{
    Transaction tx(db_);
    Database::Statement mark =
        db_.prepare(QStringLiteral(R"(UPDATE "收入凭证" SET "上传日期" = ?, "上传人" = ? WHERE "ID" = ?)"));
    QSet<int> marked;
    for (const VoucherInterfaceLine &line : lines) {
        if (!marked.contains(line.sourceId)) {
            marked.insert(line.sourceId);
            mark.exec({day, userNo, line.sourceId});
        }
    }
    tx.commit();
}

QStringList VoucherUpload::voucherNumbers(const QList<VoucherInterfaceLine> &lines)
{
    QStringList numbers;
    QSet<int> seen;
    for (const VoucherInterfaceLine &line : lines) {
        if (!seen.contains(line.sourceId)) {
            seen.insert(line.sourceId);
            numbers << line.voucherNumber;
        }
    }
    return numbers;
}

QString VoucherUpload::notMarkedText(const QList<VoucherInterfaceLine> &lines, const DbError &error)
{
    return QStringLiteral("接口程序已保存以下凭证,但本系统未能将其标记为已上传,请勿重新上传:\n")
        + voucherNumbers(lines).join(QStringLiteral("、")) + QStringLiteral("\n错误描述: ") + error.message();
}
