/*
 * Checks the reading and formatting behind the payment lists for cash, cheques and online
 * transfers, and the list of a single form's lines. PaymentLists::load takes a filter of method,
 * optional department and cut-off day and returns the payable forms with their unpaid total; cells
 * then turns a form into the texts of its row. Ticking a row is governed by a voucher rule, and
 * TickedTotal keeps the running sum. FormLines does the same work for the lines of one form, with
 * a totals row. Tests that read rows seed a fresh database, while those for ticking and the ticked
 * total need none.
 */
#include "Database.h"
#include "FormLines.h"
#include "PaymentLists.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

// Lets PaymentMethod serve as a column type in the data tables below.
Q_DECLARE_METATYPE(PaymentMethod)

namespace {

// Department 01 and its sub-department 0101 both exist, so a form can be moved between them; a
// code such as 99 has no row.
const char *Departments = R"(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "显示协调位置") VALUES
    ('01', '总公司', 1), ('0101', '财务部', 2);
)";

// One payable form of department 01, claimed 2026-12-10, with one line.
QString payableForm(const QString &method)
{
    // Meets the conditions for being listed: approved with a date, not returned, not paid, not
    // voided. The cases below then alter one thing at a time. The method text is a parameter
    // because its exact spelling decides the list.
    return QStringLiteral(R"(
INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "报销日期", "审批日期", "审批通过",
                        "付款方式", "出纳退回") VALUES
    (1, 'BX1', '日常报销', '01', '2026-12-10', '2026-12-11', 1, '%1', 0);
)").arg(method);
}

// Kept apart from the form, since the cash list accepts a form without lines and the other two do
// not.
const char *OneLine = R"(INSERT INTO "报销单明细" ("报销单ID", "科目代号", "摘要", "金额", "税额") VALUES (1, '6601', '办公用品', 100, 13))";

QStringList ids(const PaymentLists::Loaded &loaded)
{
    // The keys keep the order in which the forms were loaded, so comparing them checks the sorting
    // as well.
    QStringList out;
    for (const PayableForm &f : loaded.forms)
        out << QString::number(f.id);
    return out;
}

// Ten days after the claim date of the standard form, which therefore passes the cut-off unless a
// case moves its date.
const QDate CutOff(2026, 12, 20);

} // namespace

class PaymentListsTest : public QObject {
    Q_OBJECT
private slots:
    void listsExactlyThePayableFormsOfTheMethod_data();
    void listsExactlyThePayableFormsOfTheMethod();
    void listsInClaimOrderWithTheirUnpaidTotal();
    void rowCellsFollowEachListsFormats_data();
    void rowCellsFollowEachListsFormats();
    void lineSummaryReadsOnlyTheListedFormsLinesThroughTheirIndex_data();
    void lineSummaryReadsOnlyTheListedFormsLinesThroughTheirIndex();
    void tickingNeedsAVoucherExceptForCheques_data();
    void tickingNeedsAVoucherExceptForCheques();
    void tickedTotalIsWrittenAsAPlainNumber_data();
    void tickedTotalIsWrittenAsAPlainNumber();
    void formLinesLeaveOutLinesWithoutAnAccountAndAddUp();
    void formLineWithoutAmountShowsEmptyAndCountsNothing();
};

void PaymentListsTest::listsExactlyThePayableFormsOfTheMethod_data()
{
    QTest::addColumn<PaymentMethod>("list");
    QTest::addColumn<QString>("storedMethod");
    // The text is the SET part of an UPDATE. An empty one leaves the form as payableForm made it.
    QTest::addColumn<QString>("change"); // an UPDATE of the form's columns, or none
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("department"); // empty: all departments
    QTest::addColumn<bool>("listed");

    const auto Cash = PaymentMethod::Cash;
    const auto Cheque = PaymentMethod::Cheque;
    const auto Online = PaymentMethod::Online;
    const QString cash = QStringLiteral("现金");
    const QString cheque = QStringLiteral("银行--支票");
    const QString online = QStringLiteral("银行-网上银行");
    // A null text stands for no department filter, so the filter's optional code stays unset.
    const QString all;
    const QString d01 = QStringLiteral("01");
    QTest::newRow("cash payable") << Cash << cash << QString() << true << all << true;
    QTest::newRow("cheque payable") << Cheque << cheque << QString() << true << all << true;
    QTest::newRow("online payable") << Online << online << QString() << true << all << true;
    QTest::newRow("cash form in the cheque list") << Cheque << cash << QString() << true << all << false;
    QTest::newRow("returned") << Cash << cash << QStringLiteral(R"("出纳退回" = 1)") << true << all << false;
    QTest::newRow("not approved") << Cash << cash << QStringLiteral(R"("审批通过" = 0)") << true << all << false;
    QTest::newRow("no approval date") << Online << online << QStringLiteral(R"("审批日期" = NULL)") << true << all
                                      << false;
    // Paid means that both the sheet number and the confirmation date are set, as a payment
    // confirmation leaves them.
    QTest::newRow("paid") << Cheque << cheque
                          << QStringLiteral(R"("报销支付单编号" = '支票202600001', "财务支付确认日期" = '2026-12-12')")
                          << true << all << false;
    QTest::newRow("voided") << Cash << cash << QStringLiteral(R"("作废日期" = '2026-12-12')") << true << all << false;
    QTest::newRow("allocation-generated") << Online << online << QStringLiteral(R"("报销单类型" = '分摊自动生成')")
                                          << true << all << false;
    QTest::newRow("contract payment") << Cheque << cheque << QStringLiteral(R"("报销单类型" = '合同付款')") << true
                                      << all << true;
    QTest::newRow("numbered") << Cash << cash << QStringLiteral(R"("凭证编号" = 'o202612000001')") << true << all
                              << true;
    // The stored method must match exactly: cheques are written with two hyphens and online
    // transfers with one. The two swapped spellings are listed nowhere.
    QTest::newRow("cheque with one hyphen") << Cheque << QStringLiteral("银行-支票") << QString() << true << all
                                            << false;
    QTest::newRow("online with two hyphens") << Online << QStringLiteral("银行--网上银行") << QString() << true << all
                                             << false;
    // A form whose department code has no row in the department table drops out even when no
    // department is chosen.
    QTest::newRow("department without a row") << Cash << cash << QStringLiteral(R"("部门代号" = '99')") << true
                                              << all << false;
    QTest::newRow("the chosen department") << Cash << cash << QString() << true << d01 << true;
    // The code is compared as a whole. Choosing 01 does not bring in 0101, although 0101 begins
    // with the same digits.
    QTest::newRow("sub-department not included") << Cash << cash << QStringLiteral(R"("部门代号" = '0101')") << true
                                                 << d01 << false;
    // Without lines a cash form is still listed, whereas cheque and online forms disappear.
    QTest::newRow("cash without lines") << Cash << cash << QString() << false << all << true;
    QTest::newRow("cheque without lines") << Cheque << cheque << QString() << false << all << false;
    QTest::newRow("online without lines") << Online << online << QString() << false << all << false;
    // The cut-off day is whole for cash and online; cheques are listed whatever their date.
    const QString lateOnCutOff = QStringLiteral(R"("报销日期" = '2026-12-20 23:00:00')");
    // A date without a time counts as midnight, so this is the first moment after the cut-off day,
    // an hour after the 23:00 case above.
    const QString dayAfter = QStringLiteral(R"("报销日期" = '2026-12-21')");
    QTest::newRow("cash late on the cut-off day") << Cash << cash << lateOnCutOff << true << all << true;
    QTest::newRow("cash the day after") << Cash << cash << dayAfter << true << all << false;
    QTest::newRow("online late on the cut-off day") << Online << online << lateOnCutOff << true << all << true;
    QTest::newRow("online the day after") << Online << online << dayAfter << true << all << false;
    QTest::newRow("cheque the day after") << Cheque << cheque << dayAfter << true << all << true;
}

void PaymentListsTest::listsExactlyThePayableFormsOfTheMethod()
{
    QFETCH(PaymentMethod, list);
    QFETCH(QString, storedMethod);
    QFETCH(QString, change);
    QFETCH(bool, withLine);
    QFETCH(QString, department);
    QFETCH(bool, listed);

    TestDatabase t(QString::fromUtf8(Departments) + payableForm(storedMethod));
    if (withLine)
        t.run(QString::fromUtf8(OneLine));
    // The UPDATE has no WHERE clause because the database holds a single form.
    if (!change.isEmpty())
        t.run(QStringLiteral(R"(UPDATE "报销单表" SET )") + change);
    // The department starts unset, meaning all departments, and is filled in only when the case
    // names one.
    PaymentLists::Filter filter{list, std::nullopt, CutOff};
    if (!department.isEmpty())
        filter.departmentCode = department;
    const PaymentLists::Loaded loaded = PaymentLists::load(t.db(), filter);
    QCOMPARE(ids(loaded), listed ? QStringList{QStringLiteral("1")} : QStringList());
}

void PaymentListsTest::listsInClaimOrderWithTheirUnpaidTotal()
{
    // Forms 1 and 3 are claimed on the same day and differ only in the hour, and form 2 has a line
    // without tax. The keys do not follow the claim times, so sorting by key would give another
    // order.
    TestDatabase t(QString::fromUtf8(Departments) + QStringLiteral(R"(
INSERT INTO "报销单表" ("报销单ID", "报销单类型", "部门代号", "报销日期", "审批日期", "审批通过", "付款方式", "出纳退回") VALUES
    (1, '日常报销', '01',   '2026-12-09 10:00:00', '2026-12-11', 1, '现金', 0),
    (2, '日常报销', '0101', '2026-12-03',          '2026-12-11', 1, '现金', 0),
    (3, '日常报销', '01',   '2026-12-09 08:00:00', '2026-12-11', 1, '现金', 0);
INSERT INTO "报销单明细" ("报销单ID", "金额", "税额") VALUES (1, 100.10, 1), (2, 20, NULL), (3, 0.01, 0.02);
)"));
    const PaymentLists::Loaded loaded = PaymentLists::load(t.db(), {PaymentMethod::Cash, std::nullopt, CutOff});
    // Form 2 is from 3 December; form 3 at 08:00 comes before form 1 at 10:00.
    QCOMPARE(ids(loaded), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    // 100.10 + 1 + 20 + 0.01 + 0.02 = 121.13. The missing tax of form 2 counts as nothing and does
    // not blank the sum.
    QCOMPARE(loaded.unpaid.toString(2), QStringLiteral("121.13"));
}

void PaymentListsTest::rowCellsFollowEachListsFormats_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QStringList>("cells");

    // These nine cells are the same for the three methods. The claim date keeps its time, while
    // the approval, stored with 09:00, is shown as a date with slashes.
    const QStringList head{QStringLiteral("1"),          QString(),
                           QString(),                    QStringLiteral("o202612000001"),
                           QStringLiteral("第一行"),     QStringLiteral("2026-12-10 14:30:00"),
                           QStringLiteral("2026/12/11"), QStringLiteral("1234.50"),
                           QStringLiteral("10.00")};
    // The last three cells are also common to the methods: form number, type and the form's key.
    const QStringList tail{QStringLiteral("BX1"), QStringLiteral("日常报销"), QStringLiteral("1")};
    const QString dept = QStringLiteral("总公司");
    const QString more = QStringLiteral("…");
    // The cash list writes the sum of amount and tax with two decimals, 1244.50, and the other two
    // drop the trailing zero, 1244.5. The cash row goes on with the claimant's card, the online
    // row with the payee's bank and account, and the cheque row with the payee alone.
    QTest::newRow("cash") << PaymentMethod::Cash
                          << head + QStringList{QStringLiteral("1244.50"), dept, QStringLiteral("李明"),
                                                QStringLiteral("工商银行"), QStringLiteral("借记卡"),
                                                QStringLiteral("6222"), more}
                                 + tail;
    QTest::newRow("cheque") << PaymentMethod::Cheque
                            << head + QStringList{QStringLiteral("1244.5"), dept, QStringLiteral("江城建材"), more}
                                   + tail;
    QTest::newRow("online") << PaymentMethod::Online
                            << head + QStringList{QStringLiteral("1244.5"), dept, QStringLiteral("江城建材"),
                                                  QStringLiteral("招商银行"), QStringLiteral("3301"), more}
                                   + tail;
}

void PaymentListsTest::rowCellsFollowEachListsFormats()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QStringList, cells);

    // The first line is the one with the smallest key, whatever order the rows went in.
    TestDatabase t(QString::fromUtf8(Departments) + QStringLiteral(R"(
INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "报销人", "报销日期", "审批日期", "审批通过",
                        "付款方式", "发卡银行", "银行卡种类", "银行卡号", "对方单位名称", "对方银行", "对方帐号",
                        "出纳退回", "凭证编号") VALUES
    (1, 'BX1', '日常报销', '01', '李明', '2026-12-10 14:30:00', '2026-12-11 09:00:00', 1, '%1', '工商银行', '借记卡',
     '6222', '江城建材', '招商银行', '3301', 0, 'o202612000001');
INSERT INTO "报销单明细" ("ID", "报销单ID", "摘要", "金额", "税额") VALUES
    (7, 1, '第二行', 234.50, NULL), (3, 1, '第一行', 1000, 10);
)").arg(ReimbursementForm::methodValue(method)));
    const PaymentLists::Loaded loaded = PaymentLists::load(t.db(), {method, std::nullopt, CutOff});
    QCOMPARE(loaded.forms.size(), 1);
    const QStringList shown = PaymentLists::cells(method, loaded.forms[0], 1);
    QCOMPARE(shown, cells);
    // The grid's column count is kept separately from the cells, so the two must agree: 19 for
    // cash, 16 for cheques and 18 for online.
    QCOMPARE(shown.size(), PaymentLists::columnCount(method));
    QCOMPARE(PaymentLists::unpaidLabel(loaded.unpaid), QStringLiteral("合计未支付金额：1244.50"));
}

void PaymentListsTest::lineSummaryReadsOnlyTheListedFormsLinesThroughTheirIndex_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("department");
    QTest::newRow("cash, one department") << PaymentMethod::Cash << QStringLiteral("01");
    QTest::newRow("cash, all departments") << PaymentMethod::Cash << QString();
    QTest::newRow("online, all departments") << PaymentMethod::Online << QString();
}

void PaymentListsTest::lineSummaryReadsOnlyTheListedFormsLinesThroughTheirIndex()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, department);

    // No rows are needed, since only the query plan is asked for and the query itself is never run
    // for its result.
    TestDatabase t;
    PaymentLists::Filter filter{method, std::nullopt, CutOff};
    if (!department.isEmpty())
        filter.departmentCode = department;
    const SqlFragment query = PaymentLists::listQuery(filter);
    // EXPLAIN QUERY PLAN is SQLite's; the parameters are bound as for the real query. The fourth
    // column of its result, index 3, holds the readable description of a step.
    QSqlQuery plan = t.db().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + query.sql, query.params);
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // Every reading of the lines seeks the form's own lines; none walks the table.
    int seeks = 0;
    for (const QString &step : steps) {
        // Walking the forms or the departments is accepted. A SCAN step naming neither fails, and
        // that covers the lines table, because 报销单明细 does not contain the text 报销单表.
        QVERIFY2(!step.contains(QStringLiteral("SCAN")) || step.contains(QStringLiteral("报销单表"))
                     || step.contains(QStringLiteral("职能部门new")),
                 qPrintable(steps.join(u'\n')));
        if (step.contains(QStringLiteral("IX_报销单明细_单")))
            ++seeks;
    }
    // At least three steps must use the index on the lines. Without this count, a query that no
    // longer read the lines at all would pass the check above.
    QVERIFY2(seeks >= 3, qPrintable(steps.join(u'\n')));
}

void PaymentListsTest::tickingNeedsAVoucherExceptForCheques_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("voucher");
    QTest::addColumn<QString>("refusal");
    // The refusal is compared as text, and an empty one means that the row may be ticked.
    const QString missing = QStringLiteral("凭证未打印，不能做支付处理");
    QTest::newRow("cash without") << PaymentMethod::Cash << QString() << missing;
    QTest::newRow("online without") << PaymentMethod::Online << QString() << missing;
    QTest::newRow("cheque without") << PaymentMethod::Cheque << QString() << QString();
    QTest::newRow("cash numbered") << PaymentMethod::Cash << QStringLiteral("o202612000001") << QString();
}

void PaymentListsTest::tickingNeedsAVoucherExceptForCheques()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, voucher);
    QFETCH(QString, refusal);
    // No refusal gives an empty optional, which is replaced by a default Refusal so that both
    // outcomes can be compared as one message.
    QCOMPARE(PaymentLists::tickRefusal(method, voucher).value_or(Refusal()).message, refusal);
}

void PaymentListsTest::tickedTotalIsWrittenAsAPlainNumber_data()
{
    // Each step ticks (+) or unticks (-) a row of that total.
    QTest::addColumn<bool>("plainReset");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");
    // The text depends on how the total was last reset: 0.00 after an ordinary load, but 0 after a
    // cash payment. Once a row has been ticked or unticked it is a plain number without trailing
    // zeros, so going back to nothing gives 0 and not 0.00.
    QTest::newRow("as loaded") << false << QStringList() << QStringLiteral("0.00");
    QTest::newRow("first tick after a refresh") << false << QStringList{"+1244.50"} << QStringLiteral("1244.5");
    QTest::newRow("untick back to nothing") << false << QStringList{"+1244.50", "-1244.50"} << QStringLiteral("0");
    // In binary floating point 0.1 + 0.2 is not exactly 0.3, and the stray digits would appear in
    // the text.
    QTest::newRow("cents add exactly") << false << QStringList{"+0.1", "+0.2"} << QStringLiteral("0.3");
    QTest::newRow("after a cash payment") << true << QStringList() << QStringLiteral("0");
}

void PaymentListsTest::tickedTotalIsWrittenAsAPlainNumber()
{
    QFETCH(bool, plainReset);
    QFETCH(QStringList, steps);
    QFETCH(QString, after);
    PaymentLists::TickedTotal total;
    // Something is added before the reset, so a reset that changed only the format and kept the
    // sum would be noticed.
    total.add(Money::fromYuan(7));
    total.reset(plainReset);
    for (const QString &step : steps) {
        // A step's first character is its sign and the rest the amount. It must be readable as
        // money, because the parsed value is dereferenced at once.
        const Money row = *Money::parse(step.mid(1));
        if (step.startsWith(u'+'))
            total.add(row);
        else
            total.remove(row);
    }
    QCOMPARE(total.text(), after);
}

void PaymentListsTest::formLinesLeaveOutLinesWithoutAnAccountAndAddUp()
{
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES ('6601', '办公费'), ('6602', '差旅费');
INSERT INTO "报销单明细" ("ID", "报销单ID", "科目代号", "摘要", "金额", "税额") VALUES
    (4, 1, '6601', '办公用品', 100, 13), (5, 1, '9999', '运费', 70, 7), (6, 1, '6602', '差旅', 50, 0),
    (7, 2, '6601', '别的单', 999, 0);
)"));
    const QList<FormLines::Line> lines = FormLines::load(t.db(), 1);
    QCOMPARE(lines.size(), 2);
    // Department, claimant and date belong to the form and not to a line, so they are passed in
    // and repeated in the rows.
    const FormLines::Heading heading{QStringLiteral("财务部"), QStringLiteral("李明"), QStringLiteral("2026-12-10")};
    // Cell 7 is amount plus tax, 100 + 13 = 113.00, and the last cell carries the line's key.
    QCOMPARE(FormLines::cells(lines[0], 1, heading),
             (QStringList{QStringLiteral("1"), QStringLiteral("财务部"), QStringLiteral("李明"),
                          QStringLiteral("2026-12-10"), QStringLiteral("办公用品"), QStringLiteral("100.00"),
                          QStringLiteral("13.00"), QStringLiteral("113.00"), QString(), QStringLiteral("4")}));
    // Takes four cells from index 4: summary, amount, tax and their sum. A tax stored as 0 is
    // shown as 0.00, unlike a missing one.
    QCOMPARE(FormLines::cells(lines[1], 2, heading).mid(4, 4),
             (QStringList{QStringLiteral("差旅"), QStringLiteral("50.00"), QStringLiteral("0.00"),
                          QStringLiteral("50.00")}));
    QCOMPARE(lines[1].id, 6);
    // 100 + 50 = 150, 13 + 0 = 13 and together 163. The 70 and 7 of the line left out are not in
    // the totals, so these match the rows on view.
    QCOMPARE(FormLines::totalsCells(FormLines::totalsOf(lines)),
             (QStringList{QString(), QStringLiteral("合计"), QString(), QString(), QString(), QStringLiteral("150.00"),
                          QStringLiteral("13.00"), QStringLiteral("163.00")}));
}

void PaymentListsTest::formLineWithoutAmountShowsEmptyAndCountsNothing()
{
    // One line has only a tax and the other only an amount, so a NULL occurs once in either
    // column.
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES ('6601', '办公费');
INSERT INTO "报销单明细" ("ID", "报销单ID", "科目代号", "摘要", "金额", "税额") VALUES
    (1, 1, '6601', '只有税额', NULL, 3), (2, 1, '6601', '只有金额', 20, NULL);
)"));
    const QList<FormLines::Line> lines = FormLines::load(t.db(), 1);
    QCOMPARE(lines.size(), 2);
    // Left empty, as the comparisons below begin at cell 5, past the heading's texts.
    const FormLines::Heading heading;
    // A missing amount stays blank instead of reading 0.00, but the line's sum treats it as
    // nothing: 3.00 from the tax alone.
    QCOMPARE(FormLines::cells(lines[0], 1, heading).mid(5, 3),
             (QStringList{QString(), QStringLiteral("3.00"), QStringLiteral("3.00")}));
    QCOMPARE(FormLines::cells(lines[1], 2, heading).mid(5, 3),
             (QStringList{QStringLiteral("20.00"), QString(), QStringLiteral("20.00")}));
    // The totals skip the missing values in the same way: 20 in amounts, 3 in tax, 23 together.
    QCOMPARE(FormLines::totalsCells(FormLines::totalsOf(lines)).mid(5),
             (QStringList{QStringLiteral("20.00"), QStringLiteral("3.00"), QStringLiteral("23.00")}));
}

NORVANE_TEST_CLASS(PaymentListsTest)

#include "PaymentListsTest.moc"
