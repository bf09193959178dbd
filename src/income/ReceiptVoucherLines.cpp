#include "ReceiptVoucherLines.h"

#include "Database.h"

#include <QSqlQuery>

QList<VoucherLine> readReceiptVoucherLines(Database &db, int voucherId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.\"摘要\", l.\"科目代号\", l.\"科目名称\", l.\"借方金额\", l.\"贷方金额\""
                                         " FROM \"收入凭证明细\" l"
                                         " INNER JOIN \"收入凭证\" v ON l.\"凭证ID\" = v.\"ID\""
                                         " WHERE l.\"凭证ID\" = ? ORDER BY l.\"ID\""),
                          {voucherId});
    QList<VoucherLine> lines;
    while (q.next())
        lines.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))});
    return lines;
}
