/*
 * These tests feed VoucherPages a list of debit and credit lines and check how it splits them into
 * pages of seven, pads a short page, and totals and captions each page. Page numbers count from 1,
 * and most cases build their lines with numbered(), whose uneven amounts let a wrong page or a
 * swapped column show up in the result. The later tests need no lines: they check the static
 * number and counter texts, and a VoucherHeader whose captions follow from its audit, void and
 * transfer fields.
 */
#include "TestRegistry.h"
#include "VoucherPages.h"

#include <QTest>

namespace {

// n lines, line i (from 1) crediting i yuan and debiting nothing but the last, which
// debits the whole.
VoucherPages numbered(int n)
{
    QList<VoucherLine> lines;
    for (int i = 1; i <= n; ++i)
        lines.append({QStringLiteral("摘要%1").arg(i), QStringLiteral("51%1").arg(i), QStringLiteral("科目%1").arg(i),
                      i == n ? Money::fromYuan(n * (n + 1) / 2) : Money(), Money::fromYuan(i)});
    return VoucherPages(lines);
}

} // namespace

class VoucherPagesTest : public QObject {
    Q_OBJECT
private slots:
    void pagesOfSeven_data();
    void pagesOfSeven();
    void shortPageShowsEmptySlots();
    void totalsAndCapitals();
    void numberSuffixAndCounter_data();
    void numberSuffixAndCounter();
    void headerCaptions_data();
    void headerCaptions();
};

void VoucherPagesTest::pagesOfSeven_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("onLast");
    // The page count is the number of lines divided by seven, rounded up. The cases sit on both
    // sides of each full page: 7 lines fill one page, while 8 lines need a second that holds a
    // single line.
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one") << 1 << 1 << 1;
    QTest::newRow("seven") << 7 << 1 << 7;
    QTest::newRow("eight") << 8 << 2 << 1;
    QTest::newRow("fourteen") << 14 << 2 << 7;
    QTest::newRow("fifteen") << 15 << 3 << 1;
    QTest::newRow("seven hundred") << 700 << 100 << 7;
}

void VoucherPagesTest::pagesOfSeven()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(int, onLast);
    const VoucherPages p = numbered(lines);
    QCOMPARE(p.pageCount(), pages);
    // Pages count from 1, so page(pages) is the last one. Without lines this asks for page 0,
    // which must give an empty list, as must the page after the last.
    QCOMPARE(p.page(pages).size(), onLast);
    QVERIFY(p.page(pages + 1).isEmpty());
    // last() may not be called on an empty list, so the case without lines stops before it.
    if (lines > 0)
        QCOMPARE(p.page(pages).last().summary, QStringLiteral("摘要%1").arg(lines));
}

void VoucherPagesTest::shortPageShowsEmptySlots()
{
    const QList<QStringList> rows = numbered(8).pageRows(2);
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows[0], (QStringList{"摘要8", "518", "科目8", "36.00", "8.00"}));
    for (int r = 1; r < 7; ++r)
        QCOMPARE(rows[r], (QStringList{"", "", "", "", ""}));
}

void VoucherPagesTest::totalsAndCapitals()
{
    const VoucherPages p = numbered(8);
    QCOMPARE(p.pageCredit(1), Money::fromYuan(28));
    QCOMPARE(p.pageDebit(1), Money());
    QCOMPARE(p.pageCredit(2), Money::fromYuan(8));
    QCOMPARE(p.pageDebit(2), Money::fromYuan(36));
    // The capitals spell the credit total of the page, never its debit or the whole.
    QCOMPARE(p.capitalsText(1), QStringLiteral("合计：贰拾捌圆整"));
    QCOMPARE(p.capitalsText(2), QStringLiteral("合计：捌圆整"));
    QCOMPARE(p.creditTotalText(), QStringLiteral("贷方总计：36.00元"));
    QCOMPARE(p.debitTotalText(), QStringLiteral("借方总计：36.00元"));

    // An amount ending in 角 shows how the two texts differ: the capitals stop at 伍角 without a
    // closing 整, while the figures are filled up to two decimals.
    const VoucherPages odd({{QStringLiteral("收款"), {}, {}, Money(), *Money::parse(QStringLiteral("1234.5"))},
                            {QStringLiteral("空额"), {}, {}, Money(), Money()}});
    QCOMPARE(odd.capitalsText(1), QStringLiteral("合计：壹仟贰佰叁拾肆圆伍角"));
    QCOMPARE(odd.creditTotalText(), QStringLiteral("贷方总计：1234.50元"));
    QCOMPARE(odd.debitTotalText(), QStringLiteral("借方总计：0.00元"));
    // A real line without amounts shows 0.00 in both columns, unlike the blank cells of an empty
    // slot.
    QCOMPARE(odd.pageRows(1)[1], (QStringList{"空额", "", "", "0.00", "0.00"}));
    // With a credit of zero only the label is left in the capitals, even though the line debits 5
    // yuan.
    const VoucherPages zero({{QStringLiteral("冲销"), {}, {}, Money::fromYuan(5), Money()}});
    QCOMPARE(zero.capitalsText(1), QStringLiteral("合计："));
}

void VoucherPagesTest::numberSuffixAndCounter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("number");
    // The page number is padded to at least two digits, and 100 keeps all three of its digits.
    QTest::newRow("first") << 1 << "SR-1-01";
    QTest::newRow("99") << 99 << "SR-1-99";
    QTest::newRow("100") << 100 << "SR-1-100";
}

void VoucherPagesTest::numberSuffixAndCounter()
{
    QFETCH(int, page);
    QFETCH(QString, number);
    QCOMPARE(VoucherPages::numberText(QStringLiteral("SR-1"), page), number);
    QCOMPARE(VoucherPages::counterText(page, 100), QStringLiteral("第 %1 张 共 100 张").arg(page));
}

void VoucherPagesTest::headerCaptions_data()
{
    QTest::addColumn<bool>("audited");
    QTest::addColumn<int>("approved"); // -1 Null
    QTest::addColumn<bool>("voided");
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("auditable");
    QTest::newRow("pending") << false << -1 << false << false << "" << "该凭证为：收入凭证" << "现金" << true;
    QTest::newRow("approved") << true << 1 << false << false << "通过审核" << "该凭证为：收入凭证" << "现金" << true;
    QTest::newRow("rejected") << true << 0 << false << false << "未通过审核" << "该凭证为：收入凭证" << "现金"
                              << false;
    // An audit date without a result counts as passed, so this case expects the same captions as
    // an approved voucher.
    QTest::newRow("audited, result Null") << true << -1 << false << false << "通过审核" << "该凭证为：收入凭证"
                                          << "现金" << true;
    QTest::newRow("void pending") << false << -1 << true << false << "" << "该凭证为：收入凭证" << "现金" << false;
    // The header still holds 现金 here, so the blank method shows that a transfer hides the stored
    // method.
    QTest::newRow("transfer") << false << -1 << false << true << "" << "该凭证为：转帐凭证" << "" << true;
}

void VoucherPagesTest::headerCaptions()
{
    QFETCH(bool, audited);
    QFETCH(int, approved);
    QFETCH(bool, voided);
    QFETCH(bool, transfer);
    QFETCH(QString, state);
    QFETCH(QString, kind);
    QFETCH(QString, method);
    QFETCH(bool, auditable);
    VoucherHeader h;
    h.method = QStringLiteral("现金");
    h.maker = QStringLiteral("吴磊");
    if (audited)
        h.audited = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    // The value -1 leaves h.approved unset, which must stay distinct from false: false means
    // rejected and bars a further audit.
    if (approved >= 0)
        h.approved = approved == 1;
    if (voided)
        h.voided = QDateTime(QDate(2026, 12, 2), QTime(0, 0));
    h.transfer = transfer;
    QCOMPARE(h.auditState(), state);
    QCOMPARE(h.kindText(), kind);
    QCOMPARE(h.methodText(), method);
    QCOMPARE(h.mayBeAudited(), auditable);
    QCOMPARE(h.makerText(), QStringLiteral("制单人：吴磊"));
}

NORVANE_TEST_CLASS(VoucherPagesTest)
#include "VoucherPagesTest.moc"
