#pragma once

#include "VoucherInterfaceLine.h"

#include <QList>

// n entries of vouchers 101, 102, … two entries each (a debit and a credit line).
inline QList<VoucherInterfaceLine> uploadEntries(int n)
{
    QList<VoucherInterfaceLine> lines;
    for (int i = 1; i <= n; ++i) {
        VoucherInterfaceLine l;
        l.lineNumber = i;
        l.kind = QStringLiteral("收入凭证");
        l.sourceId = 100 + (i + 1) / 2;
        l.voucherNumber = QStringLiteral("SR-%1").arg(l.sourceId);
        l.date = QDate(2026, 12, 5);
        l.summary = QStringLiteral("第%1条").arg(i);
        l.accountCode = QStringLiteral("5101");
        (i % 2 ? l.debit : l.credit) = Money::fromYuan(i * 10);
        l.departmentCode = QStringLiteral("02");
        l.departmentName = QStringLiteral("江南花园管理处");
        lines << l;
    }
    return lines;
}
