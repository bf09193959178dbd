/*
 * Turns the header and lines of one voucher into the captions, sums and rows a panel shows. The
 * line list is kept whole; page() cuts one page out of it on each call, and the page sums, the
 * capitals and the row texts all build on that cut, so they agree on what a page holds. Nothing is
 * cached.
 */
#include "VoucherPages.h"

#include "AmountInWords.h"

QString VoucherHeader::auditState() const
{
    // The date decides first, then the flag. An audited voucher whose approval is unset reads as
    // 通过审核, since an empty optional does not equal false.
    if (!audited.isValid())
        return {};
    return approved == false ? QStringLiteral("未通过审核") : QStringLiteral("通过审核");
}

QString VoucherHeader::kindText() const
{
    return transfer ? QStringLiteral("该凭证为：转帐凭证") : QStringLiteral("该凭证为：收入凭证");
}

QString VoucherHeader::methodText() const
{
    return transfer ? QString() : method;
}

QString VoucherHeader::makerText() const
{
    return QStringLiteral("制单人：") + maker;
}

VoucherPages::VoucherPages(QList<VoucherLine> lines) : lines_(std::move(lines)) {}

QList<VoucherLine> VoucherPages::page(int page) const
{
    // A page out of range is empty rather than an error: its sums come to zero and pageRows()
    // gives seven blank rows.
    if (page < 1 || page > pageCount())
        return {};
    // Ten lines make two pages: page 2 starts at index 7, and mid() stops at the end of the list,
    // giving three lines.
    return lines_.mid(qsizetype(page - 1) * LinesPerPage, LinesPerPage);
}

Money VoucherPages::pageDebit(int p) const
{
    Money sum;
    for (const VoucherLine &l : page(p))
        sum = sum + l.debit;
    return sum;
}

Money VoucherPages::pageCredit(int p) const
{
    Money sum;
    for (const VoucherLine &l : page(p))
        sum = sum + l.credit;
    return sum;
}

Money VoucherPages::totalDebit() const
{
    Money sum;
    for (const VoucherLine &l : lines_)
        sum = sum + l.debit;
    return sum;
}

Money VoucherPages::totalCredit() const
{
    Money sum;
    for (const VoucherLine &l : lines_)
        sum = sum + l.credit;
    return sum;
}

QString VoucherPages::numberText(const QString &number, int page)
{
    // Only the page goes through arg(), so a percent sign in the voucher number stays as it is.
    // Page 3 ends in "-03".
    return number + u'-' + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0'));
}

QString VoucherPages::counterText(int page, int pages)
{
    return QStringLiteral("第 %1 张 共 %2 张").arg(page).arg(pages);
}

QString VoucherPages::creditTotalText() const
{
    return QStringLiteral("贷方总计：") + totalCredit().toString(2) + QStringLiteral("元");
}

QString VoucherPages::debitTotalText() const
{
    return QStringLiteral("借方总计：") + totalDebit().toString(2) + QStringLiteral("元");
}

QString VoucherPages::capitalsText(int page) const
{
    // The capitals spell the credit of this page alone, while creditTotalText() covers the whole
    // voucher.
    return clearedCapitalsText() + AmountInWords(pageCredit(page).toString(2));
}

QList<QStringList> VoucherPages::pageRows(int p) const
{
    const QList<VoucherLine> lines = page(p);
    QList<QStringList> rows;
    // Runs over slots, not lines, so the result has seven rows even for a short last page: three
    // lines fill slots 0 to 2 and leave 3 to 6 blank.
    for (int slot = 0; slot < LinesPerPage; ++slot) {
        if (slot < lines.size()) {
            const VoucherLine &l = lines[slot];
            rows << QStringList{l.summary, l.accountCode, l.accountName, l.debit.toString(2), l.credit.toString(2)};
        } else {
            rows << QStringList{QString(), QString(), QString(), QString(), QString()};
        }
    }
    return rows;
}

QString VoucherPages::clearedCounterText()
{
    return QStringLiteral("第 0 张 共 0 张");
}

QString VoucherPages::clearedTotalText()
{
    return QStringLiteral("总计：0.00");
}

QString VoucherPages::clearedMakerText()
{
    return QStringLiteral("制单人");
}

QString VoucherPages::clearedCapitalsText()
{
    return QStringLiteral("合计：");
}
