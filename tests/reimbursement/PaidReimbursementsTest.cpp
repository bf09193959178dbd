/*
 * Checks which reimbursement forms PaidReimbursements lists as paid in cash or online, and how
 * they are shown. A case loads SQL rows into a test database, fetches PaidForm lists for a
 * department and a range of days, and passes them on to the static functions cells, total and
 * totalsRow, whose text is compared cell by cell. Single-form cases build their row with formRow
 * and change one condition at a time; display cases use the larger CashCompany and OnlineCompany
 * data. The staff list, titles and messages are checked at the end.
 */
#include "Database.h"
#include "PaidReimbursements.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

using List = PaidReimbursements::List;

// One form of department 0101 claimed by 陈静 on 2026-03-10, approved, paid and valid;
// a case replaces whichever of these it is about.
QString formRow(const QString &method, const QString &department = QStringLiteral("'0101'"),
                const QString &claimant = QStringLiteral("'陈静'"),
                const QString &claimed = QStringLiteral("'2026-03-10'"), const QString &approval =
                    QStringLiteral("'2026-03-11', 1"), const QString &paid = QStringLiteral("'2026-03-12'"),
                const QString &voided = QStringLiteral("NULL"))
{
    // The arguments are pieces of SQL, quotes included, so a case can pass NULL. The approval
    // argument fills two columns, date and flag, which is why seven placeholders and two constants
    // serve ten columns. Passing the values to arg in one call keeps a percent sign in one of them
    // from being taken as a placeholder.
    return QStringLiteral(
               R"(INSERT INTO "报销单表" ("报销单ID", "部门代号", "报销人", "付款方式", "报销日期", "审批日期",)"
               R"( "审批通过", "财务支付确认日期", "作废日期", "金额") VALUES (1, %1, %2, %3, %4, %5, %6, %7, 10);)")
        .arg(department, claimant, method, claimed, approval, paid, voided);
}

const QString Cash = QStringLiteral("'现金'");
// Forms spell the online method with one hyphen but the cheque method with two, as in the cheque
// case below; the text has to match exactly.
const QString Online = QStringLiteral("'银行-网上银行'");

// Two cash forms of 陈静: form 1 states 380 while its lines add up to 360; form 2 has
// no lines and no stated amount. A form of 王海涛 in the same department.
const char CashCompany[] = R"(
INSERT INTO "报销单表" ("报销单ID", "部门代号", "报销人", "付款方式", "报销日期", "审批日期", "审批通过",
                        "财务支付确认日期", "凭证编号", "制单人", "银行卡号", "金额") VALUES
    (1, '0101', '陈静', '现金', '2026-03-12', '2026-03-13', 1, '2026-03-16 10:20:00', 'FK-01', '刘芳',
     '6222 0001', 380),
    (2, '0101', '陈静', '现金', '2026-03-02', '2026-03-03', 1, '2026-03-04', 'FK-02', '刘芳', NULL, NULL),
    (3, '0101', '王海涛', '现金', '2026-03-05', '2026-03-06', 1, '2026-03-07', 'FK-03', '刘芳', NULL, 50);
INSERT INTO "报销单明细" ("ID", "报销单ID", "摘要", "金额") VALUES
    (11, 1, '车票', 240),
    (10, 1, '住宿费', 120.25),
    (12, 3, '快递费', 50);
)";

// An online form whose lines carry contracts A and B, A twice (two lines, and one line
// with two records of it), one padded; a line without an attachment; an attachment
// without a contract number. A second form without lines.
const char OnlineCompany[] = R"(
INSERT INTO "报销单表" ("报销单ID", "部门代号", "报销人", "付款方式", "报销日期", "审批日期", "审批通过",
                        "财务支付确认日期", "凭证编号", "制单人", "对方单位名称", "金额") VALUES
    (1, '0102', '周晓燕', '银行-网上银行', '2026-04-22', '2026-04-23', 1, '2026-04-27', 'FK-07', '周晓燕',
     '明远家具', 99999),
    (2, '0102', '周晓燕', '银行-网上银行', '2026-04-20', '2026-04-21', 1, '2026-04-22', 'FK-08', '周晓燕',
     '滨江文印', 300);
INSERT INTO "报销单明细" ("ID", "报销单ID", "摘要", "金额") VALUES
    (20, 1, '桌椅', 1000),
    (21, 1, '文件柜', 600.5),
    (22, 1, '运费', 50),
    (23, 1, '安装', 20),
    (24, 1, '包装', 5);
INSERT INTO "报销附件" ("报销单明细ID", "合同编号") VALUES
    (20, 'HT-B'), (20, 'HT-A'), (21, 'HT-A'), (21, 'HT-A '), (23, NULL), (24, '');
)";

QList<PaidForm> cashOf(TestDatabase &t, const QString &claimant = QStringLiteral("陈静"))
{
    // Department 0101 and March 2026 are fixed here, so rows meant for the cash list have to be
    // claimed in that month.
    return PaidReimbursements(t.db()).cashForms(QStringLiteral("0101"), claimant, QDate(2026, 3, 1),
                                                QDate(2026, 3, 31));
}

} // namespace

class PaidReimbursementsTest : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyPaidFormsOfTheMethodInTheDays_data();
    void listsOnlyPaidFormsOfTheMethodInTheDays();
    void quotesInNamesAndCodesAreValues();
    void cashRowsShowTheLinesAndTotalTheForms();
    void onlineRowsJoinTheContractsAndTotalTheLines();
    void dayRangeBackwardsListsNothing();
    void staffListsEachPostOfTheDepartment();
    void titlesSubtitleAndMessages();
};

void PaidReimbursementsTest::listsOnlyPaidFormsOfTheMethodInTheDays_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("cash");   // in 陈静's cash list of 0101, 2026-03-01 to 2026-03-31
    QTest::addColumn<bool>("online"); // in 0101's online list of those days

    QTest::newRow("paid cash form") << formRow(Cash) << true << false;
    QTest::newRow("paid online form") << formRow(Online) << false << true;
    // A paid cheque form belongs to neither list.
    QTest::newRow("cheque form") << formRow(QStringLiteral("'银行--支票'")) << false << false;
    QTest::newRow("other person") << formRow(Cash, "'0101'", "'王海涛'") << false << false;
    QTest::newRow("other department") << formRow(Cash, "'0102'") << false << false;
    QTest::newRow("other department, online") << formRow(Online, "'0102'") << false << false;
    QTest::newRow("not approved") << formRow(Cash, "'0101'", "'陈静'", "'2026-03-10'", "'2026-03-11', 0") << false
                                  << false;
    // The flag alone does not make a form approved; together with the case before it this shows
    // that date and flag are both required.
    QTest::newRow("approval flag without date")
        << formRow(Online, "'0101'", "'陈静'", "'2026-03-10'", "NULL, 1") << false << false;
    QTest::newRow("unpaid")
        << formRow(Online, "'0101'", "'陈静'", "'2026-03-10'", "'2026-03-11', 1", "NULL") << false << false;
    // The form was paid before it was voided, and voiding still takes it off the list.
    QTest::newRow("voided")
        << formRow(Cash, "'0101'", "'陈静'", "'2026-03-10'", "'2026-03-11', 1", "'2026-03-12'", "'2026-03-20'")
        << false << false;
    // The range includes its first day from midnight on; the next case, one second earlier, is
    // already outside.
    QTest::newRow("first day, midnight") << formRow(Cash, "'0101'", "'陈静'", "'2026-03-01 00:00:00'") << true
                                         << false;
    QTest::newRow("day before the first") << formRow(Online, "'0101'", "'陈静'", "'2026-02-28 23:59:59'") << false
                                          << false;
    // The last day counts to its end. A plain comparison with 2026-03-31 as midnight would lose
    // this form claimed at 18:30.
    QTest::newRow("last day, evening") << formRow(Online, "'0101'", "'陈静'", "'2026-03-31 18:30:00'") << false
                                       << true;
    QTest::newRow("day after the last") << formRow(Cash, "'0101'", "'陈静'", "'2026-04-01'") << false << false;
    // The days are matched against the claim date, so a payment in May does not remove a form
    // claimed in March.
    QTest::newRow("paid outside the days, claimed inside")
        << formRow(Cash, "'0101'", "'陈静'", "'2026-03-10'", "'2026-03-11', 1", "'2026-05-01'") << true << false;
}

void PaidReimbursementsTest::listsOnlyPaidFormsOfTheMethodInTheDays()
{
    QFETCH(QString, sql);
    QFETCH(bool, cash);
    QFETCH(bool, online);

    TestDatabase t(sql);
    // Both lists are asked about the same single form, so a row also proves that the form does not
    // slip into the other list.
    QCOMPARE(cashOf(t).size(), cash ? 1 : 0);
    const PaidReimbursements paid(t.db());
    QCOMPARE(paid.onlineForms(QStringLiteral("0101"), QDate(2026, 3, 1), QDate(2026, 3, 31)).size(), online ? 1 : 0);
}

void PaidReimbursementsTest::quotesInNamesAndCodesAreValues()
{
    // Doubled quotes are SQL escapes: the stored code is 01'9 and the stored name O'Neil 陈. The
    // lookup passes them with single quotes, and they match only if they reach the query as plain
    // values.
    TestDatabase t(formRow(Cash, QStringLiteral("'01''9'"), QStringLiteral("'O''Neil 陈'")));
    const PaidReimbursements paid(t.db());
    const auto forms =
        paid.cashForms(QStringLiteral("01'9"), QStringLiteral("O'Neil 陈"), QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first().claimant, QStringLiteral("O'Neil 陈"));
}

void PaidReimbursementsTest::cashRowsShowTheLinesAndTotalTheForms()
{
    TestDatabase t(QString::fromUtf8(CashCompany));
    const QList<PaidForm> forms = cashOf(t);
    // Two of the three forms are 陈静's; the third belongs to 王海涛 in the same department and must
    // not be listed.
    QCOMPARE(forms.size(), 2);
    // Claim-date order; the first line is the one with the lowest ID.
    QCOMPARE(PaidReimbursements::cells(List::Cash, forms[0], 1),
             (QStringList{"1", "FK-02", "", "刘芳", "2026-03-02", "", "2026-03-04", "陈静", ""}));
    QCOMPARE(PaidReimbursements::cells(List::Cash, forms[1], 2),
             (QStringList{"2", "FK-01", "360.25", "刘芳", "2026-03-12", "住宿费", "2026-03-16", "陈静", "6222 0001"}));
    // The totals row adds what the forms state (NULL as 0), not their lines.
    QCOMPARE(PaidReimbursements::totalsRow(List::Cash, PaidReimbursements::total(List::Cash, forms)),
             (QStringList{"", "总计", "380.00"}));
}

void PaidReimbursementsTest::onlineRowsJoinTheContractsAndTotalTheLines()
{
    TestDatabase t(QString::fromUtf8(OnlineCompany));
    const PaidReimbursements paid(t.db());
    const QList<PaidForm> forms = paid.onlineForms(QStringLiteral("0102"), QDate(2026, 4, 1), QDate(2026, 4, 30));
    QCOMPARE(forms.size(), 2);
    // Form 2 states 300 but has no lines, so its amount stays empty.
    QCOMPARE(PaidReimbursements::cells(List::Online, forms[0], 1),
             (QStringList{"1", "FK-08", "滨江文印", "", "周晓燕", "", "2026-04-22"}));
    // Every line counts once, however many attachment records it has.
    QCOMPARE(PaidReimbursements::cells(List::Online, forms[1], 2),
             (QStringList{"2", "FK-07", "明远家具", "1675.50", "周晓燕", "HT-A,HT-B", "2026-04-27"}));
    // Unlike the cash total, this one adds up the lines: 1000 + 600.5 + 50 + 20 + 5 = 1675.50. The
    // stated 99999 and 300 do not enter it.
    QCOMPARE(PaidReimbursements::totalsRow(List::Online, PaidReimbursements::total(List::Online, forms)),
             (QStringList{"", "总计", "", "1675.50"}));
}

void PaidReimbursementsTest::dayRangeBackwardsListsNothing()
{
    TestDatabase t(QString::fromUtf8(CashCompany));
    const PaidReimbursements paid(t.db());
    // The same days in the right order would list two forms, so an empty result shows that the
    // range is not swapped round.
    QVERIFY(paid.cashForms(QStringLiteral("0101"), QStringLiteral("陈静"), QDate(2026, 3, 31), QDate(2026, 3, 1))
                .isEmpty());
}

void PaidReimbursementsTest::staffListsEachPostOfTheDepartment()
{
    // The post of 1001 ended in 2020 and is still expected, since paid forms of former holders can
    // be looked up. 1002 holds two posts and appears once for each. The expected order differs
    // from the insertion order; sorting by post code or by staff number would both give it.
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "员工档案" ("工号", "姓名") VALUES ('1001', '陈静'), ('1002', '王海涛'), ('1007', '周晓燕');
INSERT INTO "岗位信息new" ("岗位代号", "职能部门代号", "工号", "终止日期") VALUES
    ('CW04', '0101', '1002', NULL), ('CW02', '0101', '1001', '2020-01-01'), ('CW03', '0101', '1002', NULL),
    ('BG01', '0102', '1007', NULL);
)"));
    QStringList texts;
    for (const StaffPost &p : PaidReimbursements(t.db()).staff(QStringLiteral("0101")))
        texts << p.text();
    QCOMPARE(texts, (QStringList{"1001 陈静", "1002 王海涛", "1002 王海涛"}));
}

void PaidReimbursementsTest::titlesSubtitleAndMessages()
{
    QCOMPARE(PaidReimbursements::title(List::Cash), QStringLiteral("现金报销清单"));
    QCOMPARE(PaidReimbursements::title(List::Online), QStringLiteral("银行报销清单"));
    // Month and day are written without leading zeros here, unlike the dates in the rows, which
    // read 2026-03-02.
    QCOMPARE(PaidReimbursements::subtitle(QDate(2026, 1, 5), QDate(2026, 12, 27)),
             QStringLiteral("日期范围：2026/1/5-2026/12/27"));
    QCOMPARE(PaidReimbursements::noDepartmentMessage(), QStringLiteral("请选择部门！"));
    QCOMPARE(PaidReimbursements::noClaimantMessage(), QStringLiteral("请选择报销人！"));
}

NORVANE_TEST_CLASS(PaidReimbursementsTest)

#include "PaidReimbursementsTest.moc"
