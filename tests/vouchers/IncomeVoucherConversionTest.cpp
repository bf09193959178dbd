/*
 * Checks how approved income vouchers become the entries of an import table: one debit line with
 * the voucher's total, then a credit line for each of its detail lines. A test fills a fresh
 * TestDatabase with mapping scripts and addVoucher, changes single rows with SQL where the case
 * needs it, and then calls run. Results are compared column by column, or condensed by outline and
 * sourceIds where numbering, order or selection is the point. Data-driven tests build their
 * database inside the test function, so a change made for one row cannot reach the next.
 */
#include "Database.h"
#include "IncomeVoucherConversion.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "VoucherUploadFixture.h"

#include <QTest>

namespace {

namespace L = VoucherImportLayout;
using Department = IncomeVoucherConversion::Department;

// One detail line to insert. The account is text, so a leading zero as in "05101" survives; a
// negative credit is allowed and stands for money taken back.
struct Line {
    QString summary, account;
    double credit;
};

// An approved, submitted income voucher of the test's department, with its lines.
void addVoucher(TestDatabase &t, int id, const QString &department, const QString &method, const QString &submitted,
                const QList<Line> &lines, const QString &voucherDate = QStringLiteral("2019-07-04"))
{
    // 审批同意 is 1 and 转帐 is 0, while 作废日期 and 上传日期 are not set here; the selection test changes
    // these one at a time. The number is derived from the ID, 7 giving "SR-7". The voucher date
    // defaults to a day that differs from most submission days used below, so a mix-up of the two
    // dates shows.
    t.db().exec(QStringLiteral("INSERT INTO \"收入凭证\" (\"ID\", \"凭证编号\", \"凭证日期\", \"收款部门编号\", \"收款方式\","
                               " \"交审日期\", \"审批同意\", \"转帐\") VALUES (?, ?, ?, ?, ?, ?, 1, 0)"),
                {id, QStringLiteral("SR-%1").arg(id), voucherDate, department, method, submitted});
    // Lines go in one by one in list order, and the tests expect the credit entries in that same
    // order.
    for (const Line &l : lines)
        t.db().exec(QStringLiteral("INSERT INTO \"收入凭证明细\" (\"凭证ID\", \"摘要\", \"科目代号\", \"借方金额\", \"贷方金额\")"
                                   " VALUES (?, ?, ?, NULL, ?)"),
                    {id, l.summary, l.account, l.credit});
}

// Both end days count as inside. The third value is the start month as text, which can move the
// beginning of the range later; here it is the month of the first day and changes nothing.
const IncomeVoucherConversion::Range July{QDate(2019, 7, 1), QDate(2019, 7, 31), QStringLiteral("201907")};
const Department Jiangnan{QStringLiteral("02"), QStringLiteral("江南花园管理处")};
const Department Binjiang{QStringLiteral("03"), QStringLiteral("滨江大厦管理处")};

IncomeVoucherConversion::Result run(TestDatabase &t, const QList<Department> &departments,
                                    const IncomeVoucherConversion::Range &range = July)
{
    return IncomeVoucherConversion(t.db()).run(departments, range);
}

// Each entry as "凭证类型 凭证号 分录号 方向 借方 贷方 源ID".
QStringList outline(const QList<VoucherEntry> &entries)
{
    QStringList out;
    // An empty amount still takes its place in the join, which leaves two blanks in a row. A debit
    // entry of 10 reads "现收 0001 1 1 10.00  1" and its credit entry "现收 0001 2 0  10.00 1", so an
    // amount in the wrong column changes the text.
    for (const VoucherEntry &e : entries)
        out << QStringList{e.value(L::VoucherType), e.value(L::VoucherNumber), e.value(L::EntryNumber),
                           e.value(L::Direction), e.value(L::Debit), e.value(L::Credit), e.value(L::SourceId)}
                   .join(u' ');
    return out;
}

QList<int> sourceIds(const QList<VoucherEntry> &entries)
{
    QList<int> ids;
    // Merges neighbours only. Entries from vouchers 8, 8, 9, 9, 9 give 8 9, whereas 8, 9, 8 would
    // give 8 9 8, so vouchers whose entries got mixed do not pass as grouped.
    for (const VoucherEntry &e : entries)
        if (ids.isEmpty() || ids.last() != e.source().id)
            ids << e.source().id;
    return ids;
}

} // namespace

class IncomeVoucherConversionTest : public QObject {
    Q_OBJECT
private slots:
    void oneVoucherColumnByColumn();
    void selection_data();
    void selection();
    void summaries_data();
    void summaries();
    void numbersCountPerTypeAndStartAgainPerDepartment();
    void departmentsComeInTheOrderGiven();
    void anEntryChangedLeavesTheOthersOfItsVoucher();
    void zeroSumVoucherKeepsItsOneDebitLine();
    void equalSortKeysStayApartByVoucher();
    void item2MatchesTheLineSummaryWithinTheCompany_data();
    void item2MatchesTheLineSummaryWithinTheCompany();
    void emptyCategoryListLeavesItem2Empty();
    void quoteInASummaryIsJustText();
    void repeatedMappingsLeaveTheirVouchersOut();
    void startMonth_data();
    void startMonth();
};
NORVANE_TEST_CLASS_ON_BOTH_PATHS(IncomeVoucherConversionTest)

void IncomeVoucherConversionTest::oneVoucherColumnByColumn()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings) + QString::fromUtf8(VoucherAuxItems));
    // The three credits add up to the debit line: 100 + 23.45 - 12.5 = 110.95. One debit entry and
    // three credit entries make the four expected below.
    addVoucher(t, 7, "02", "现金", "2019-07-05 16:30:00",
               {{"当年物业费", "05101", 100}, {"收停车费", "5103", 23.45}, {"往年欠费", "5101", -12.5}});
    const QList<VoucherEntry> entries = run(t, {Jiangnan}).entries;
    QCOMPARE(entries.size(), 4);

    // Starts with every column empty. The whole row is compared later, so a column not named here
    // must come out empty as well.
    QStringList debit(L::ColumnCount);
    debit[L::RowNumber] = "1";
    debit[L::Company] = "C01";
    // Both dates are the day of submission, the 5th, not the voucher date, which addVoucher sets
    // to the 4th.
    debit[L::BusinessDate] = debit[L::AuxDate] = "2019-07-05";
    debit[L::Period] = "7";
    debit[L::VoucherType] = "现收";
    debit[L::VoucherNumber] = "0001";
    debit[L::EntryNumber] = "1";
    debit[L::Summary] = debit[L::AuxSummary] = "江南花园收费";
    debit[L::Account] = "1001";
    debit[L::Currency] = "BB01";
    debit[L::ExchangeRate] = "1";
    debit[L::Direction] = "1";
    debit[L::OriginalAmount] = debit[L::Debit] = "110.95";
    debit[L::Quantity] = debit[L::UnitPrice] = "0";
    debit[L::AttachmentCount] = "1";
    debit[L::PostedFlag] = "FALSE";
    // Built from the office's number, the submission day without hyphens, and the voucher type
    // joined with its number.
    debit[L::Reference] = "12-20190705-现收0001";
    debit[L::CashFlowMark] = "6";
    debit[L::Item1Category] = "项目核算";
    debit[L::Item1Code] = "BM02";
    debit[L::Item1Name] = "江南花园";
    debit[L::Item2Category] = "结算方式";
    debit[L::Item2Code] = "JS01";
    debit[L::Item2Name] = "现金";
    debit[L::SourceId] = "7";
    QCOMPARE(entries[0].values(), debit);
    QVERIFY(entries[0].debitLine);

    // Copied from the debit row on purpose: what is not reassigned below, such as company, dates,
    // reference, first item and source ID, must be the same on both sides of a voucher.
    QStringList credit = debit;
    credit[L::RowNumber] = "2";
    credit[L::EntryNumber] = "2";
    credit[L::Summary] = credit[L::AuxSummary] = "江南花园收当年物业费";
    credit[L::Account] = "05101";
    credit[L::Direction] = "0";
    credit[L::OriginalAmount] = credit[L::Credit] = "100.00";
    // An entry fills one side and leaves the other empty, not zero; the original amount repeats
    // the side that is filled.
    credit[L::Debit] = "";
    credit[L::Item2Category] = "收费年度";
    credit[L::Item2Code] = "ND01";
    credit[L::Item2Name] = "本年";
    QCOMPARE(entries[1].values(), credit);
    QCOMPARE(entries[3].value(L::EntryNumber), QStringLiteral("4"));
    // A negative line stays a credit with its minus sign; it is not turned into a debit.
    QCOMPARE(entries[3].value(L::OriginalAmount), QStringLiteral("-12.50"));
    QCOMPARE(entries[3].value(L::Credit), QStringLiteral("-12.50"));

    // The source belongs to the voucher, so the debit entry must carry it just as the credit
    // entries do. It keeps the full submission time and the voucher date, although the row shows
    // neither the time nor the voucher date.
    for (const VoucherEntry &e : entries) {
        QCOMPARE(e.source().kind, QStringLiteral("收入凭证"));
        QCOMPARE(e.source().id, 7);
        QCOMPARE(e.source().number, QStringLiteral("SR-7"));
        QCOMPARE(e.source().receiptMethod, QStringLiteral("现金"));
        QCOMPARE(e.source().departmentCode, QStringLiteral("02"));
        QCOMPARE(e.source().departmentName, QStringLiteral("江南花园管理处"));
        QCOMPARE(e.source().submitted, QDateTime(QDate(2019, 7, 5), QTime(16, 30)));
        QCOMPARE(e.source().voucherDate, QDate(2019, 7, 4));
    }
    // The amount held beside the text columns must agree with them, on the debit side as the total
    // and on the credit side as the line's own value.
    QCOMPARE(entries[0].amount, Money::parse("110.95").value());
    QCOMPARE(entries[2].amount, Money::parse("23.45").value());
}

void IncomeVoucherConversionTest::selection_data()
{
    // Each row spoils or shifts one condition of a voucher that would otherwise be listed. The
    // UPDATE statements need no WHERE for the voucher, since the test inserts just one.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("listed");
    QTest::newRow("as it stands") << QString() << true;
    QTest::newRow("transfer voucher") << "UPDATE \"收入凭证\" SET \"转帐\" = 1" << false;
    QTest::newRow("rejected") << "UPDATE \"收入凭证\" SET \"审批同意\" = 0" << false;
    QTest::newRow("not audited") << "UPDATE \"收入凭证\" SET \"审批同意\" = NULL" << false;
    QTest::newRow("void") << "UPDATE \"收入凭证\" SET \"作废日期\" = '2019-07-06'" << false;
    QTest::newRow("uploaded") << "UPDATE \"收入凭证\" SET \"上传日期\" = '2019-07-06'" << false;
    QTest::newRow("not submitted") << "UPDATE \"收入凭证\" SET \"交审日期\" = NULL" << false;
    // The next four rows pin the borders of the range to the second: 1 July 00:00:00 and 31 July
    // 23:59:59 are in, 30 June 23:59:59 and 1 August 00:00:00 are out. Comparing with midnight of
    // the last day would lose that whole day.
    QTest::newRow("first day at midnight") << "UPDATE \"收入凭证\" SET \"交审日期\" = '2019-07-01 00:00:00'"
                                                  << true;
    QTest::newRow("last day late in the evening") << "UPDATE \"收入凭证\" SET \"交审日期\" = '2019-07-31 23:59:59'"
                                                 << true;
    QTest::newRow("the day after") << "UPDATE \"收入凭证\" SET \"交审日期\" = '2019-08-01 00:00:00'" << false;
    QTest::newRow("the day before") << "UPDATE \"收入凭证\" SET \"交审日期\" = '2019-06-30 23:59:59'" << false;
    // Submission decides, so a voucher dated in May and submitted in July is listed.
    QTest::newRow("voucher date outside, submitted inside")
        << "UPDATE \"收入凭证\" SET \"凭证日期\" = '2019-05-01'" << true;
    QTest::newRow("another department") << "UPDATE \"收入凭证\" SET \"收款部门编号\" = '03'" << false;
    QTest::newRow("department without mapping") << "UPDATE \"收入凭证\" SET \"收款部门编号\" = '04'" << false;
    QTest::newRow("receipt method without mapping") << "UPDATE \"收入凭证\" SET \"收款方式\" = '刷卡'" << false;
    QTest::newRow("no office") << "DELETE FROM \"设置管理处\" WHERE \"对应部门代号\" = '02'" << false;
}

void IncomeVoucherConversionTest::selection()
{
    QFETCH(QString, change);
    QFETCH(bool, listed);
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    addVoucher(t, 1, "02", "现金", "2019-07-15 09:00:00", {{"物业费", "5101", 80}});
    if (!change.isEmpty())
        t.run(change);
    const IncomeVoucherConversion::Result r = run(t, {Jiangnan});
    // A listed voucher gives two entries, the debit line and its single credit line.
    QCOMPARE(r.entries.size(), listed ? 2 : 0);
    // A voucher that drops out here does so without a message, even when its mapping is missing.
    // Repeated mappings are what leftOut reports, as repeatedMappingsLeaveTheirVouchersOut shows.
    QVERIFY(r.leftOut.isEmpty());
}

void IncomeVoucherConversionTest::summaries_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("summary");
    // The credit summary is the office's short name, then 收 unless the line already contains it,
    // then the line. 物业费 gives 江南花园收物业费, while 代收水费 gives 江南花园代收水费.
    QTest::newRow("output VAT") << "增值税额" << "江南花园收增值税销项税额";
    QTest::newRow("without 收") << "物业费" << "江南花园收物业费";
    QTest::newRow("with 收 in front") << "收停车费" << "江南花园收停车费";
    QTest::newRow("with 收 inside") << "代收水费" << "江南花园代收水费";
    // The VAT wording replaces a line that is exactly 增值税额; a longer text beginning the same way
    // is kept as it is.
    QTest::newRow("VAT named otherwise") << "增值税额调整" << "江南花园收增值税额调整";
    QTest::newRow("empty") << "" << "江南花园收";
}

void IncomeVoucherConversionTest::summaries()
{
    QFETCH(QString, line);
    QFETCH(QString, summary);
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    addVoucher(t, 1, "02", "现金", "2019-07-15 09:00:00", {{line, "5101", 80}});
    const QList<VoucherEntry> entries = run(t, {Jiangnan}).entries;
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[1].value(L::Summary), summary);
    QCOMPARE(entries[1].value(L::AuxSummary), summary);
    // The debit summary does not depend on the line: it stays the same in all the rows.
    QCOMPARE(entries[0].value(L::Summary), QStringLiteral("江南花园收费"));
}

void IncomeVoucherConversionTest::numbersCountPerTypeAndStartAgainPerDepartment()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    // The receipt method picks the type: 现金 gives 现收, 银行转账 gives 银收, 支票 gives 记 and 内部转账 gives 转账.
    // Each type has its own counter, so voucher 6, the second 支票, gets 记 0002 although five
    // vouchers come before it.
    addVoucher(t, 1, "02", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 10}});
    addVoucher(t, 2, "02", "现金", "2019-07-03 09:00:00", {{"物业费", "5101", 20}});
    addVoucher(t, 3, "02", "银行转账", "2019-07-04 09:00:00", {{"物业费", "5101", 30}});
    addVoucher(t, 4, "02", "支票", "2019-07-05 09:00:00", {{"物业费", "5101", 40}});
    addVoucher(t, 5, "02", "内部转账", "2019-07-06 09:00:00", {{"物业费", "5101", 50}});
    addVoucher(t, 6, "02", "支票", "2019-07-07 09:00:00", {{"物业费", "5101", 60}});
    addVoucher(t, 7, "03", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 70}});
    const QList<VoucherEntry> entries = run(t, {Jiangnan, Binjiang}).entries;
    // The parentheses around the list keep QCOMPARE from taking the commas inside the braces for
    // separators of its arguments.
    QCOMPARE(outline(entries), (QStringList{
                                   "现收 0001 1 1 10.00  1", "现收 0001 2 0  10.00 1",
                                   "现收 0002 1 1 20.00  2", "现收 0002 2 0  20.00 2",
                                   "银收 0001 1 1 30.00  3", "银收 0001 2 0  30.00 3",
                                   "记 0001 1 1 40.00  4", "记 0001 2 0  40.00 4",
                                   "转账 0001 1 1 50.00  5", "转账 0001 2 0  50.00 5",
                                   "记 0002 1 1 60.00  6", "记 0002 2 0  60.00 6",
                                   "现收 0001 1 1 70.00  7", "现收 0001 2 0  70.00 7",
                               }));
    // Unlike voucher numbers, row numbers run on through the whole result: voucher 7 of the second
    // department starts again at 0001 but sits in rows 13 and 14.
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(entries[i].value(L::RowNumber), QString::number(i + 1));
    QCOMPARE(entries.last().value(L::Reference), QStringLiteral("14-20190702-现收0001"));
    QCOMPARE(entries.last().value(L::Company), QStringLiteral("C02"));
}

void IncomeVoucherConversionTest::departmentsComeInTheOrderGiven()
{
    // The lines come in the order of the codes; the entries follow the tree's order.
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    addVoucher(t, 1, "02", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 10}});
    addVoucher(t, 2, "03", "现金", "2019-07-03 09:00:00", {{"物业费", "5101", 20}, {"停车费", "5103", 5}});
    addVoucher(t, 3, "02", "现金", "2019-07-04 09:00:00", {{"物业费", "5101", 30}});
    // 03 is asked for first, so voucher 2 leads although voucher 1 was submitted a day earlier.
    // Within 02 the submission order still holds, giving 1 before 3.
    const QList<VoucherEntry> entries = run(t, {Binjiang, Jiangnan}).entries;
    QCOMPARE(outline(entries), (QStringList{
                                   "现收 0001 1 1 25.00  2", "现收 0001 2 0  20.00 2", "现收 0001 3 0  5.00 2",
                                   "现收 0001 1 1 10.00  1", "现收 0001 2 0  10.00 1",
                                   "现收 0002 1 1 30.00  3", "现收 0002 2 0  30.00 3",
                               }));
    // Row numbers must match the final order, not the order in which the lines were read.
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(entries[i].value(L::RowNumber), QString::number(i + 1));
    // Voucher 2 has two credit lines and so fills entries 0 to 2; entry 3 is the first one of 02.
    QCOMPARE(entries[0].source().departmentName, Binjiang.name);
    QCOMPARE(entries[3].source().departmentName, Jiangnan.name);
}

void IncomeVoucherConversionTest::anEntryChangedLeavesTheOthersOfItsVoucher()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    addVoucher(t, 1, "02", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 10}});
    QList<VoucherEntry> entries = run(t, {Jiangnan}).entries;
    QCOMPARE(entries.size(), 2);
    // The source is taken out as a copy, changed and put back, so the change reaches entry 1
    // through setSource alone. Whatever the two entries of a voucher may share has to part at that
    // moment, and likewise when setValue writes a column.
    VoucherSource moved = entries[1].source();
    moved.departmentCode = QStringLiteral("03");
    entries[1].setSource(moved);
    entries[1].setValue(L::Company, QStringLiteral("C09"));
    QCOMPARE(entries[0].source().departmentCode, QStringLiteral("02"));
    QCOMPARE(entries[0].value(L::Company), QStringLiteral("C01"));
    QCOMPARE(entries[1].source().departmentCode, QStringLiteral("03"));
    // Read through values() this time, so that the whole row is known to carry the written value
    // too.
    QCOMPARE(entries[1].values()[L::Company], QStringLiteral("C09"));
}

void IncomeVoucherConversionTest::zeroSumVoucherKeepsItsOneDebitLine()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    // 50 - 50 = 0, yet the debit line must still come first with "0.00". Voucher 2 follows to show
    // that the zero total neither splits the first voucher nor disturbs the count, as it gets
    // 0002.
    addVoucher(t, 1, "02", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 50}, {"退物业费", "5101", -50}});
    addVoucher(t, 2, "02", "现金", "2019-07-03 09:00:00", {{"物业费", "5101", 20}});
    QCOMPARE(outline(run(t, {Jiangnan}).entries), (QStringList{
                                                      "现收 0001 1 1 0.00  1",
                                                      "现收 0001 2 0  50.00 1",
                                                      "现收 0001 3 0  -50.00 1",
                                                      "现收 0002 1 1 20.00  2",
                                                      "现收 0002 2 0  20.00 2",
                                                  }));
}

void IncomeVoucherConversionTest::equalSortKeysStayApartByVoucher()
{
    // Same company, voucher date, submission moment and even the same number text.
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    // Voucher 9 is inserted before 8 and has two lines, so neither insertion order nor luck can
    // give the expected result. With all other keys equal the ID decides, 8 before 9, and the
    // lines of 9 stay together with a total of 10 + 1 = 11.
    addVoucher(t, 9, "02", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 10}, {"停车费", "5103", 1}});
    addVoucher(t, 8, "02", "现金", "2019-07-02 09:00:00", {{"物业费", "5101", 20}});
    // Without a WHERE both vouchers get the same number, so grouping by number would merge them
    // into one.
    t.run("UPDATE \"收入凭证\" SET \"凭证编号\" = 'SR-1'");
    const QList<VoucherEntry> entries = run(t, {Jiangnan}).entries;
    QCOMPARE(outline(entries), (QStringList{
                                   "现收 0001 1 1 20.00  8", "现收 0001 2 0  20.00 8",
                                   "现收 0002 1 1 11.00  9", "现收 0002 2 0  10.00 9", "现收 0002 3 0  1.00 9",
                               }));
}

void IncomeVoucherConversionTest::item2MatchesTheLineSummaryWithinTheCompany_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("item2"); // category code name
    // The value's name is looked for inside the summary after some words are replaced: 2019当年物业费
    // is read with 本年 in place of 当年 and so contains the name of ND01.
    QTest::newRow("当年 becomes 本年") << "02" << "2019当年物业费" << "收费年度 ND01 本年";
    QTest::newRow("预收 becomes 小业主") << "02" << "预收物业费" << "款项性质 KX01 小业主";
    // Two values fit here, 小业主 through 预收 and 本年 through 当年. The earlier one in the table wins,
    // not the one whose word comes first in the summary.
    QTest::newRow("first value in table order") << "02" << "预收当年物业费" << "收费年度 ND01 本年";
    QTest::newRow("named as stored") << "02" << "往年物业费" << "收费年度 ND02 往年";
    QTest::newRow("another company's value") << "03" << "往年物业费" << "收费年度 ND09 往年";
    // Two blanks are what joining three empty texts gives, so this means that category, code and
    // name are all empty.
    QTest::newRow("no value of the company") << "03" << "当年物业费" << "  ";
    QTest::newRow("unlisted category") << "02" << "车位租金" << "  ";
    QTest::newRow("no name in the summary") << "02" << "物业费" << "  ";
}

void IncomeVoucherConversionTest::item2MatchesTheLineSummaryWithinTheCompany()
{
    QFETCH(QString, department);
    QFETCH(QString, summary);
    QFETCH(QString, item2);
    TestDatabase t(QString::fromUtf8(VoucherMappings) + QString::fromUtf8(VoucherAuxItems));
    addVoucher(t, 1, department, "现金", "2019-07-02 09:00:00", {{summary, "5101", 10}});
    // Both departments are asked for, because the voucher belongs to one or the other depending on
    // the row; the other adds no entries.
    const QList<VoucherEntry> entries = run(t, {Jiangnan, Binjiang}).entries;
    QCOMPARE(entries.size(), 2);
    const VoucherEntry &credit = entries[1];
    QCOMPARE(QStringList({credit.value(L::Item2Category), credit.value(L::Item2Code), credit.value(L::Item2Name)})
                 .join(u' '),
             item2);
    // The debit line looks its value up by the receipt method, as a debit value of the company.
    const VoucherEntry &debit = entries[0];
    QCOMPARE(QStringList({debit.value(L::Item2Category), debit.value(L::Item2Code), debit.value(L::Item2Name)})
                 .join(u' '),
             department == "02" ? QStringLiteral("结算方式 JS01 现金") : QStringLiteral("  "));
}

void IncomeVoucherConversionTest::emptyCategoryListLeavesItem2Empty()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings) + QString::fromUtf8(VoucherAuxItems));
    // Takes away the categories while the values themselves stay, so an empty result on the credit
    // line comes from the category list alone.
    t.run("DELETE FROM \"财务部门对应第三方核算项目\" WHERE \"核算项目2\" IS NOT NULL");
    addVoucher(t, 1, "02", "现金", "2019-07-02 09:00:00", {{"当年物业费", "5101", 10}});
    const QList<VoucherEntry> entries = run(t, {Jiangnan}).entries;
    QCOMPARE(entries[1].value(L::Item2Name), QString());
    QCOMPARE(entries[1].value(L::Item2Code), QString());
    // The debit look-up does not ask for the categories.
    QCOMPARE(entries[0].value(L::Item2Code), QStringLiteral("JS01"));
}

void IncomeVoucherConversionTest::quoteInASummaryIsJustText()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings) + QString::fromUtf8(VoucherAuxItems));
    // Doubled quotes are SQL's way to write one, so the stored name is '07 with its leading quote.
    // The summary below contains exactly that text and must find ND07, with the quote kept in the
    // entry's summary.
    t.run("INSERT INTO \"财务部门对应第三方核算项目2详细\" (\"核算项目2\", \"编码2\", \"名称2\", \"对应公司代码\")"
          " VALUES ('收费年度', 'ND07', '''07', 'C01')");
    addVoucher(t, 1, "02", "现金", "2019-07-02 09:00:00", {{"业主'07物业费", "5101", 10}});
    const QList<VoucherEntry> entries = run(t, {Jiangnan}).entries;
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[1].value(L::Summary), QStringLiteral("江南花园收业主'07物业费"));
    QCOMPARE(entries[1].value(L::Item2Code), QStringLiteral("ND07"));
}

void IncomeVoucherConversionTest::repeatedMappingsLeaveTheirVouchersOut()
{
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    // Gives department 03 a second office row. With two rows there is no telling which one
    // applies, and joining both would list the voucher's lines twice.
    t.run("INSERT INTO \"设置管理处\" (\"对应部门代号\", \"gyd_dh\") VALUES ('03', '14B')");
    // Vouchers 1 and 2 are both of department 02, so a repeated receipt method must drop voucher 1
    // alone and not its whole department.
    addVoucher(t, 1, "02", "汇票", "2019-07-02 09:00:00", {{"物业费", "5101", 10}});
    addVoucher(t, 2, "02", "现金", "2019-07-03 09:00:00", {{"物业费", "5101", 20}});
    addVoucher(t, 3, "03", "现金", "2019-07-03 09:00:00", {{"物业费", "5101", 30}});
    addVoucher(t, 4, "06", "现金", "2019-07-03 09:00:00", {{"物业费", "5101", 40}});
    const Department nanhu{QStringLiteral("06"), QStringLiteral("南湖管理处")};
    const IncomeVoucherConversion::Result r = run(t, {Jiangnan, Binjiang, nanhu});
    QCOMPARE(sourceIds(r.entries), QList<int>{2});
    // The three kinds of repeated mapping are named in a fixed order: receipt method, office,
    // department. A method is named by its text, the other two by code and name.
    QCOMPARE(r.leftOut, (QStringList{"收款方式 汇票", "管理处 03 滨江大厦管理处", "部门 06 南湖管理处"}));
    // The message is one heading line followed by the items, a line for each.
    QCOMPARE(IncomeVoucherConversion::leftOutText(r.leftOut),
             QStringLiteral("以下对照设置不止一行，其凭证没有列出，请先修正对照表：\n"
                            "收款方式 汇票\n管理处 03 滨江大厦管理处\n部门 06 南湖管理处"));
}

void IncomeVoucherConversionTest::startMonth_data()
{
    QTest::addColumn<QString>("startMonth");
    QTest::addColumn<QList<int>>("listed");
    // The later of the range's first day and the first day of the start month counts. 201906
    // leaves the range beginning on 1 July, while 201908 moves it to 1 August and drops voucher 1.
    QTest::newRow("the month before the range") << "201906" << QList<int>{1, 2};
    QTest::newRow("inside the range") << "201907" << QList<int>{1, 2};
    QTest::newRow("cuts the range") << "201908" << QList<int>{2};
    QTest::newRow("after the range") << "201909" << QList<int>{};
    // A text that is not a month lists nothing; it does not fall back to the whole range.
    QTest::newRow("not a month") << "2019-7" << QList<int>{};
    QTest::newRow("blanks around it") << " 201908 " << QList<int>{2};
    QTest::newRow("month 13") << "201913" << QList<int>{};
    QTest::newRow("month 0") << "201900" << QList<int>{};
    // Six characters long like a proper month, and a lenient number parser would read "+8" as 8,
    // so the length and the numeric value are not enough to accept it.
    QTest::newRow("a sign in it") << "2019+8" << QList<int>{};
}

void IncomeVoucherConversionTest::startMonth()
{
    QFETCH(QString, startMonth);
    QFETCH(QList<int>, listed);
    TestDatabase t(QString::fromUtf8(VoucherMappings));
    // The two vouchers lie on either side of the month's end, 31 July in the evening and 1 August
    // in the morning, so a start month of August has to separate them.
    addVoucher(t, 1, "02", "现金", "2019-07-31 18:00:00", {{"物业费", "5101", 10}});
    addVoucher(t, 2, "02", "现金", "2019-08-01 08:00:00", {{"物业费", "5101", 20}});
    const IncomeVoucherConversion::Range range{QDate(2019, 7, 1), QDate(2019, 8, 31), startMonth};
    QCOMPARE(sourceIds(run(t, {Jiangnan}, range).entries), listed);
}

#include "IncomeVoucherConversionTest.moc"
