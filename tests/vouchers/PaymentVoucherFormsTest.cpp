/*
 * Checks how reimbursement forms are read from the database for their payment vouchers: header,
 * lines, approvals and the names behind department and post codes. Every test loads
 * PaymentVoucherCompany into a fresh database, so the expected values can be traced to the rows of
 * that fixture, and changes made by one test do not reach another. The parts are tested through
 * their own calls, and read, which gives the whole form, is used for what makes a form unavailable
 * or its reading fail.
 */
#include "Database.h"
#include "PaymentVoucherFixture.h"
#include "PaymentVoucherForms.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// A line as "summary|code|name|amount|tax", amounts to four decimals.
QStringList described(const QList<PaymentVoucherLine> &lines)
{
    // Four decimals keep an amount such as 10.005 visible as 10.0050, where two would hide a
    // rounding. An empty account name leaves two bars side by side.
    QStringList out;
    for (const PaymentVoucherLine &l : lines)
        out << QStringList{l.summary, l.accountCode, l.accountName, l.amount.toString(4), l.tax.toString(4)}.join(u'|');
    return out;
}

} // namespace

class PaymentVoucherFormsTest : public QObject {
    Q_OBJECT
private slots:
    void linesKeepTheOnesWithoutAnAccount();
    void headerTakesTheFirstLineWithAttachments_data();
    void headerTakesTheFirstLineWithAttachments();
    void formOrDepartmentMissingIsNoForm();
    void approvalsComeLatestFirstWithTheHolderOfTheDay_data();
    void approvalsComeLatestFirstWithTheHolderOfTheDay();
    void lookupName_data();
    void lookupName();
    void damagedAmountIsADatabaseError();
};

void PaymentVoucherFormsTest::linesKeepTheOnesWithoutAnAccount()
{
    TestDatabase t(QString::fromUtf8(PaymentVoucherCompany));
    PaymentVoucherForms forms(t.db());
    // 9999 is not in the chart: its line stays, with no account name; Null amounts are 0.
    QCOMPARE(described(forms.lines(1)), (QStringList{"办公用品|6601|办公费|10.0050|1.0050", "运费|9999||10.0050|1.0050",
                                                     " |6602|差旅费|0.0000|0.0000"}));
    QCOMPARE(described(forms.lines(4)), QStringList{"电梯维保|6601|办公费|300.0000|18.0000"});
    // A form that does not exist has an empty list of lines here, while read returns no form at
    // all for the same number.
    QCOMPARE(described(forms.lines(77)), QStringList());
}

void PaymentVoucherFormsTest::headerTakesTheFirstLineWithAttachments_data()
{
    QTest::addColumn<qint64>("form");
    // When false, the test stops after this check and the two columns that follow are not
    // compared.
    QTest::addColumn<bool>("hasRecords");
    QTest::addColumn<QString>("sheets"); // empty for a Null sum
    QTest::addColumn<qint64>("line");
    QTest::newRow("sheets of line 12 only") << qint64(1) << true << "3" << qint64(12);
    QTest::newRow("no records") << qint64(2) << false << "" << qint64(0);
    QTest::newRow("sheets summing to 0") << qint64(3) << true << "0" << qint64(31);
    // SQL's SUM over nothing but NULL is NULL, which must stay distinct from the 0 of form 3.
    QTest::newRow("a record without a count") << qint64(4) << true << "" << qint64(41);
}

void PaymentVoucherFormsTest::headerTakesTheFirstLineWithAttachments()
{
    QFETCH(qint64, form);
    QFETCH(bool, hasRecords);
    QFETCH(QString, sheets);
    QFETCH(qint64, line);
    TestDatabase t(QString::fromUtf8(PaymentVoucherCompany));
    // A later line of form 1 with records of its own: the first line by its key counts.
    t.run(QStringLiteral(R"(INSERT INTO "报销单明细" ("ID", "报销单ID", "科目代号", "金额") VALUES (19, 1, '6601', 1);)"
                         R"(INSERT INTO "报销附件" ("ID", "报销单明细ID", "附件数量") VALUES (9, 19, 7);)"));
    const std::optional<PaymentVoucherHeader> h = PaymentVoucherForms(t.db()).header(form);
    QVERIFY(h);
    QCOMPARE(h->attachments.has_value(), hasRecords);
    if (!hasRecords)
        return;
    // The inner optional is empty for a Null sum, so "" stands for no count and "0" for a real sum
    // of zero.
    QCOMPARE(h->attachments->sheets ? QString::number(*h->attachments->sheets) : QString(), sheets);
    QCOMPARE(h->attachments->lineId, line);
}

void PaymentVoucherFormsTest::formOrDepartmentMissingIsNoForm()
{
    TestDatabase t(QString::fromUtf8(PaymentVoucherCompany));
    PaymentVoucherForms forms(t.db());
    // The form itself is stored; the missing department alone makes it unreadable.
    QVERIFY(!forms.read(5)); // its department 99 is not there
    QVERIFY(!forms.read(77));
    const std::optional<PaymentVoucherForm> form = forms.read(2);
    QVERIFY(form);
    // A department that has ended still names its forms, on one line.
    QCOMPARE(form->header.departmentName, QStringLiteral("江南花园管理处"));
    QCOMPARE(form->header.counterparty, QStringLiteral("江城建材有限公司"));
    // The account is NULL in the table and arrives as an empty string.
    QCOMPARE(form->header.account, QString());
    QCOMPARE(form->lines.size(), 1);
}

void PaymentVoucherFormsTest::approvalsComeLatestFirstWithTheHolderOfTheDay_data()
{
    QTest::addColumn<qint64>("form");
    QTest::addColumn<QStringList>("approvals");
    // Step 2 was approved on 李建国's last day in CW01; step 4 is not approved.
    QTest::newRow("three approved steps")
        << qint64(1) << QStringList{"江南花园管理处 王海涛", "财务部 李建国", "财务部 陈静"};
    // Step 2 comes before step 1. The space between the two names stays when one is unknown, so
    // the text ends or starts with it.
    QTest::newRow("unknown department, post without a holder") << qint64(2) << QStringList{"财务部 ", " 陈静"};
    QTest::newRow("no step") << qint64(3) << QStringList();
}

// Latest first goes by step number, not by date: step 2 of form 1 is dated 2020, yet it stands
// between step 3 and step 1, both of December 2026.
void PaymentVoucherFormsTest::approvalsComeLatestFirstWithTheHolderOfTheDay()
{
    QFETCH(qint64, form);
    QFETCH(QStringList, approvals);
    TestDatabase t(QString::fromUtf8(PaymentVoucherCompany));
    QCOMPARE(PaymentVoucherForms(t.db()).approvals(form), approvals);
}

void PaymentVoucherFormsTest::lookupName_data()
{
    QTest::addColumn<QString>("code");
    // 1 looks the code up as a department, 2 as a post; the day matters for posts, which change
    // hands.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("day"); // null: no day
    QTest::addColumn<QString>("name");
    QTest::newRow("department") << "0101" << 1 << QDate() << "财务部";
    QTest::newRow("department with a line break") << "02" << 1 << QDate() << "江南花园管理处";
    QTest::newRow("unknown department") << "99" << 1 << QDate() << "";
    // Were the code pasted into the SQL text, the condition would be true for every department and
    // a name would come back.
    QTest::newRow("a code with a quote is a value") << "0101' OR '1'='1" << 1 << QDate() << "";
    QTest::newRow("holder on the last day of the earlier one") << "CW01" << 2 << QDate(2020, 6, 30) << "李建国";
    QTest::newRow("holder on the first day of the later one") << "CW01" << 2 << QDate(2020, 7, 1) << "刘芳";
    // The post was entered at 09:00 and the lookup has a date without a time, so the comparison
    // must go by whole days.
    QTest::newRow("entered later that day") << "CW02" << 2 << QDate(2019, 3, 1) << "陈静";
    QTest::newRow("before anyone held it") << "CW02" << 2 << QDate(2019, 2, 28) << "";
    QTest::newRow("current holder") << "CW01" << 2 << QDate() << "刘芳";
    QTest::newRow("post without a holder") << "XX01" << 2 << QDate(2026, 1, 1) << "";
    // A kind that is neither department nor post gives an empty name, even for a code that exists
    // as a department.
    QTest::newRow("another kind") << "0101" << 3 << QDate() << "";
}

void PaymentVoucherFormsTest::lookupName()
{
    QFETCH(QString, code);
    QFETCH(int, kind);
    QFETCH(QDate, day);
    QFETCH(QString, name);
    TestDatabase t(QString::fromUtf8(PaymentVoucherCompany));
    // The table of rows writes "no day" as an invalid date; LookupName expects nullopt for it and
    // then takes the current holder.
    const std::optional<QDate> onDay = day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    QCOMPARE(PaymentVoucherForms(t.db()).LookupName(code, NameKind(kind), onDay), name);
}

void PaymentVoucherFormsTest::damagedAmountIsADatabaseError()
{
    TestDatabase t(QString::fromUtf8(PaymentVoucherCompany));
    t.run(QStringLiteral(R"(UPDATE "报销单明细" SET "金额" = '12abc' WHERE "ID" = 21)"));
    QVERIFY_THROWS_EXCEPTION(DbError, PaymentVoucherForms(t.db()).read(2));
}

NORVANE_TEST_CLASS(PaymentVoucherFormsTest)
#include "PaymentVoucherFormsTest.moc"
