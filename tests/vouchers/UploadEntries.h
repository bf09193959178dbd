#pragma once

#include "VoucherImportLayout.h"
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

// The same entries as the conversion lists them: voucher 101's debit line, its credit
// line, voucher 102's debit line, …
inline QList<VoucherEntry> conversionEntries(int n)
{
    QList<VoucherEntry> entries;
    for (const VoucherInterfaceLine &l : uploadEntries(n)) {
        VoucherEntry e;
        VoucherSource source;
        source.kind = incomeVoucherKind();
        source.id = l.sourceId;
        source.number = l.voucherNumber;
        source.submitted = QDateTime(l.date, QTime(10, 0));
        source.departmentCode = l.departmentCode;
        source.departmentName = l.departmentName;
        e.setSource(source);
        e.setValue(VoucherImportLayout::Summary, l.summary);
        e.setValue(VoucherImportLayout::Account, l.accountCode);
        e.debitLine = !l.debit.isZero();
        e.amount = e.debitLine ? l.debit : l.credit;
        entries << e;
    }
    return entries;
}
