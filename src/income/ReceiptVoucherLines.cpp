#include "ReceiptVoucherLines.h"

#include "Database.h"

QList<VoucherLine> readReceiptVoucherLines(Database &db, int voucherId)
{
    // A voucher may have thousands of lines: read on the plain forward read.
    Database::Rows q = db.read(QStringLiteral("SELECT l.\"摘要\", l.\"科目代号\", l.\"科目名称\", l.\"借方金额\", l.\"贷方金额\""
                                              " FROM \"收入凭证明细\" l"
                                              " INNER JOIN \"收入凭证\" v ON l.\"凭证ID\" = v.\"ID\""
                                              " WHERE l.\"凭证ID\" = ? ORDER BY l.\"ID\""),
                               {voucherId});
    // The lines of a voucher mostly share a few accounts: their code and name are kept
    // shared instead of converted row by row.
    Database::Rows::SharedTexts code, name;
    QList<VoucherLine> lines;
    while (q.next())
        lines.append({q.text(0), q.text(1, code), q.text(2, name), q.money(3), q.money(4)});
    return lines;
}
