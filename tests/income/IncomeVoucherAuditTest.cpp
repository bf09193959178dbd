/*
 * Runs the voucher audit against a database built afresh from the fixture for each test, covering
 * the trees, the department search, the reading of a voucher with its bills, and the approve and
 * reject writes. A write takes the header that voucher() returned earlier and goes through only
 * while the stored voucher still matches it; the answer is empty on success and a message on
 * refusal. Local helpers flatten trees, receipt links and the stored result into strings, so one
 * comparison shows both what changed and what had to stay.
 */
#include "AuditFixture.h"
#include "FailingStatements.h"
#include "IncomeVoucherAudit.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// A tree as lines: "name" for a department, "  text" for each of its vouchers.
QStringList lines(const QList<AuditTreeDepartment> &tree)
{
    QStringList out;
    for (const AuditTreeDepartment &d : tree) {
        // The code is needed beside the name, because departments 01 and 03 have the same name.
        out << d.code + u' ' + d.name;
        for (const AuditTreeVoucher &v : d.vouchers)
            out << QStringLiteral("  ") + v.text;
    }
    return out;
}

// Each receipt of book B9 with its four links, "number:收款/退票/内换/税额".
QStringList links(Database &db)
{
    // Ordered by receipt number to make the list comparable. An empty link reads as empty text, so
    // "1:A-1///" is receipt 1 with its first link set and the other three empty.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"票据编号\", \"收款凭证编号\", \"退票凭证编号\", \"内换凭证编号\","
                                         " \"税额凭证编号\" FROM \"票据\" WHERE \"入库单编号\" = 'B9' ORDER BY \"票据编号\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u':' + q.value(1).toString() + u'/' + q.value(2).toString() + u'/'
                + q.value(3).toString() + u'/' + q.value(4).toString();
    return out;
}

// Gives the audit date and the consent flag as "date|flag". A voucher not yet audited reads "|"
// and a missing row "gone", so the two can't be mistaken for each other.
QString result(Database &db, int id)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"审批日期\", \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = ?"), {id});
    if (!q.next())
        return QStringLiteral("gone");
    return q.value(0).toString() + u'|' + q.value(1).toString();
}

// The links before any audit. Receipts 1 to 4 each point to A-1 through a different column, and
// receipt 3 also points to A-2; receipt 5 belongs to A-2 alone. Clearing a whole row, or too few
// columns, would therefore show.
const QStringList UntouchedLinks{"1:A-1///", "2:/A-1//", "3:A-2//A-1/", "4:///A-1", "5:A-2/A-2/A-2/A-2"};

} // namespace

class IncomeVoucherAuditTest : public QObject {
    Q_OBJECT
private slots:
    void trees_data();
    void trees();
    void searchTakesTheKeywordLiterally_data();
    void searchTakesTheKeywordLiterally();
    void voucherWithLinesAndHeader();
    void voucherWithoutLinesKeepsItsHeader();
    void billsJoinTheirInvoiceLines();
    void approveWritesTodayAndNothingElse();
    void approvalNotCountedAsOneRowIsUndone();
    void rejectReleasesOnlyItsReceipts();
    void auditedVoucherAsShownIsAuditedAgain();
    void eachRejectStatementFailingLeavesNothing();
    void changedVoucherIsRefused_data();
    void changedVoucherIsRefused();
    void auditRight();
};

void IncomeVoucherAuditTest::trees_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("tree");
    // Pending vouchers are labelled with their amount. A department without vouchers to show keeps
    // its node, as 06 does here and 03 does in the range rows.
    QTest::newRow("pending") << true << QDate() << QStringList{
        "01 甲管理处", "  A-2 【200.00】", "  A-1 【1234.50】",
        "02 乙管理处", "  B-1 【600.00】", "  V-1 【900.00】", "  U-1 【1000.00】",
        "03 甲管理处", "  C-1 【500.00】",
        "06 戊管理处"};
    // In a date range the label gives the audit state in place of the amount, and audited vouchers
    // such as A-3 and A-4 appear too.
    QTest::newRow("range with its whole last day") << false << QDate(2026, 12, 25) << QStringList{
        "01 甲管理处", "  A-2 【已交审未审批】", "  A-1 【已交审未审批】", "  A-4 【审批日期：2026-12-13 审批未通过】",
        "  A-3 【审批日期：2026-12-12 审批通过】",
        "02 乙管理处", "  B-1 【已交审未审批】", "  T-1 【审批日期：2026-12-07 审批通过】", "  V-1 【已交审未审批】",
        "  U-1 【已交审未审批】",
        "03 甲管理处",
        "06 戊管理处"};
    // B-1 is the voucher that the last day decides: it is listed with an end of 12-25 and gone
    // with 12-24.
    QTest::newRow("range a day shorter") << false << QDate(2026, 12, 24) << QStringList{
        "01 甲管理处", "  A-2 【已交审未审批】", "  A-1 【已交审未审批】", "  A-4 【审批日期：2026-12-13 审批未通过】",
        "  A-3 【审批日期：2026-12-12 审批通过】",
        "02 乙管理处", "  T-1 【审批日期：2026-12-07 审批通过】", "  V-1 【已交审未审批】", "  U-1 【已交审未审批】",
        "03 甲管理处",
        "06 戊管理处"};
}

void IncomeVoucherAuditTest::trees()
{
    QFETCH(bool, pending);
    QFETCH(QDate, to);
    QFETCH(QStringList, tree);
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    // The range starts on the same day in both range rows; a pending row doesn't use its date,
    // which is why that date is left invalid.
    QCOMPARE(lines(pending ? a.pendingTree() : a.dateRangeTree(QDate(2026, 12, 1), to)), tree);
}

void IncomeVoucherAuditTest::searchTakesTheKeywordLiterally_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("names");
    // A shared name is returned once per department, so 甲管理处 comes twice. The search also reaches
    // beyond the trees: 丁管理处 has no node in the trees expected above.
    QTest::newRow("part of a name") << "管理" << QStringList{"甲管理处", "乙管理处", "甲管理处", "丁管理处", "戊管理处"};
    // %, _ and [ have a meaning in LIKE patterns. Taken as a pattern, "%" would match all the
    // names instead of the one that contains it.
    QTest::newRow("percent") << "%" << QStringList{"100%_[!]部"};
    QTest::newRow("underscore") << "_" << QStringList{"100%_[!]部"};
    QTest::newRow("bracket") << "[!]" << QStringList{"100%_[!]部"};
    // Pasted into the SQL text, the quote would end the literal; it has to be searched for as a
    // character and here finds nothing.
    QTest::newRow("quote") << "甲'" << QStringList{};
    QTest::newRow("nothing") << "无此部门" << QStringList{};
}

void IncomeVoucherAuditTest::searchTakesTheKeywordLiterally()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, names);
    TestDatabase t(AuditFixture::sql());
    QCOMPARE(IncomeVoucherAudit(t.db()).findDepartments(keyword), names);
}

void IncomeVoucherAuditTest::voucherWithLinesAndHeader()
{
    TestDatabase t(AuditFixture::sql());
    const auto v = IncomeVoucherAudit(t.db()).voucher(1);
    QVERIFY(v);
    QCOMPARE(v->header.number, QStringLiteral("A-1"));
    QCOMPARE(v->header.departmentName, QStringLiteral("甲管理处"));
    QCOMPARE(v->header.submitted, QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    QCOMPARE(v->header.maker, QStringLiteral("吴磊"));
    QVERIFY(!v->header.audited.isValid());
    // Pages are numbered from 1. The second page opens with a line without a summary, which has to
    // be kept as it is.
    QCOMPARE(v->pages.pageCount(), 2);
    QCOMPARE(v->pages.page(1).first().summary, QStringLiteral("第一行"));
    QCOMPARE(v->pages.page(2).first().summary, QString());
    // The totals cover the whole voucher and not just the first page.
    QCOMPARE(v->pages.totalCredit(), *Money::parse(QStringLiteral("1234.5")));
    QCOMPARE(v->pages.totalDebit(), *Money::parse(QStringLiteral("1234.5")));
    // An unknown ID gives an empty result, not a header with blank fields.
    QVERIFY(!IncomeVoucherAudit(t.db()).voucher(99));
}

void IncomeVoucherAuditTest::voucherWithoutLinesKeepsItsHeader()
{
    TestDatabase t(AuditFixture::sql());
    // This voucher has no lines, so an inner join of header and lines would lose it altogether.
    const auto v = IncomeVoucherAudit(t.db()).voucher(2);
    QVERIFY(v);
    QCOMPARE(v->header.number, QStringLiteral("A-2"));
    // The label stays when there is no maker, followed by nothing.
    QCOMPARE(v->header.makerText(), QStringLiteral("制单人："));
    QVERIFY(!v->header.transfer);
    QCOMPARE(v->pages.pageCount(), 0);
}

void IncomeVoucherAuditTest::billsJoinTheirInvoiceLines()
{
    TestDatabase t(AuditFixture::sql());
    const auto list = AttachedBills::layout(IncomeVoucherAudit(t.db()).bills(1));
    QStringList shown;
    for (const QStringList &row : list.rows)
        shown << QStringList{row[2], row[4], row[5], row[7], row[8], row[13]}.join(u'|');
    // 0000199 has no invoice line; book B2's line of 0000101 is another receipt.
    QCOMPARE(shown, (QStringList{"0000101|物业费|[202601-202603]|80.00|0.00|7711", "0000101|垃圾费||20.00|0.00|7711",
                                 "0000102-0000104|停车费||150.00|0.00|0", "0000102-0000104|物业费||0.00|0.00|0",
                                 "0000105(退票)|物业费|202612|-60.00|-3.60|7715"}));
    // 80 + 20 + 150 - 60 = 190, with the refund counted as negative. Its tax is the only one, so
    // the income is 190.00 - (-3.60) = 193.60.
    QCOMPARE(list.totals[7], QStringLiteral("190.00"));
    QCOMPARE(list.totals[8], QStringLiteral("-3.60"));
    QCOMPARE(list.totals[9], QStringLiteral("193.60"));
    // One sheet for 0000101 with its two lines, three for 0000102 to 0000104, and one for the
    // refund.
    QCOMPARE(list.sheets, 5);
}

void IncomeVoucherAuditTest::approvalNotCountedAsOneRowIsUndone()
{
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    const auto v = a.voucher(1);
    // Makes the count of changed rows unusable for the write that follows. Any count but one has
    // to be taken as a changed voucher, with the update rolled back.
    t.db().reportChangedRowsForTest(-1);
    QCOMPARE(a.approve(v->header), IncomeVoucherAudit::changedMessage());
    // The forced count is lifted before the check below, which then finds no audit date stored.
    t.db().reportChangedRowsForTest(std::nullopt);
    QVERIFY(t.db().scalar(QStringLiteral("SELECT \"审批日期\" FROM \"收入凭证\" WHERE \"ID\" = 1")).isNull());
}

void IncomeVoucherAuditTest::approveWritesTodayAndNothingElse()
{
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    const auto v = a.voucher(1);
    QCOMPARE(a.approve(v->header), std::nullopt);
    // Read through the dialect, since how a date is stored depends on the database.
    QCOMPARE(t.db().dialect().storedDate(t.db().scalar(QStringLiteral("SELECT \"审批日期\" FROM \"收入凭证\" WHERE \"ID\" = 1"))),
             QDate::currentDate());
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 1")).toInt(), 1);
    // Approving keeps the receipts tied to the voucher; voucher 2 is looked at as a neighbour that
    // must not be touched.
    QCOMPARE(links(t.db()), UntouchedLinks);
    QCOMPARE(result(t.db(), 2), QStringLiteral("|"));
}

void IncomeVoucherAuditTest::rejectReleasesOnlyItsReceipts()
{
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    QCOMPARE(a.reject(a.voucher(1)->header), std::nullopt);
    // Only links that name A-1 are emptied: receipt 3 goes from "A-2//A-1/" to "A-2///", and
    // receipt 5 stays whole.
    QCOMPARE(links(t.db()), (QStringList{"1:///", "2:///", "3:A-2///", "4:///", "5:A-2/A-2/A-2/A-2"}));
    QCOMPARE(t.db().dialect().storedDate(t.db().scalar(QStringLiteral("SELECT \"审批日期\" FROM \"收入凭证\" WHERE \"ID\" = 1"))),
             QDate::currentDate());
    // An absent flag would also read as 0, so it takes the date checked above to prove that a
    // result was written.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 1")).toInt(), 0);
    QCOMPARE(result(t.db(), 2), QStringLiteral("|"));
}

void IncomeVoucherAuditTest::auditedVoucherAsShownIsAuditedAgain()
{
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    // An earlier audit is no reason to refuse, as long as the header shows it.
    QCOMPARE(a.reject(a.voucher(3)->header), std::nullopt);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 3")).toInt(), 0);
    // The header is read again because the rejection has just changed the stored result, and the
    // earlier header would no longer match.
    QCOMPARE(a.approve(a.voucher(3)->header), std::nullopt);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"审批同意\" FROM \"收入凭证\" WHERE \"ID\" = 3")).toInt(), 1);
}

void IncomeVoucherAuditTest::eachRejectStatementFailingLeavesNothing()
{
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    // One header serves all the runs, which works because a failed reject leaves the voucher as it
    // was shown.
    const VoucherHeader shown = a.voucher(1)->header;
    // What reject returns is of no interest here; the second function checks that neither the
    // links nor the result keep a part of the work.
    const int statements = forEachFailingStatement(t.db(), [&] { (void)a.reject(shown); },
                                                   [&] {
                                                       QCOMPARE(links(t.db()), UntouchedLinks);
                                                       QCOMPARE(result(t.db(), 1), QStringLiteral("|"));
                                                   });
    // The result written where the voucher is as shown, then the four links.
    QCOMPARE(statements, 5);
}

void IncomeVoucherAuditTest::changedVoucherIsRefused_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("meanwhile"); // a second client's write after the voucher was shown
    QTest::addColumn<bool>("approve");
    QTest::newRow("approved meanwhile, then rejected")
        << 1 << "UPDATE \"收入凭证\" SET \"审批日期\" = '2026-12-26', \"审批同意\" = 1 WHERE \"ID\" = 1" << false;
    QTest::newRow("rejected meanwhile, then approved")
        << 1 << "UPDATE \"收入凭证\" SET \"审批日期\" = '2026-12-26', \"审批同意\" = 0 WHERE \"ID\" = 1" << true;
    QTest::newRow("voided meanwhile") << 1 << "UPDATE \"收入凭证\" SET \"作废日期\" = '2026-12-26' WHERE \"ID\" = 1"
                                      << true;
    QTest::newRow("uploaded meanwhile") << 1 << "UPDATE \"收入凭证\" SET \"上传日期\" = '2026-12-26' WHERE \"ID\" = 1"
                                        << false;
    QTest::newRow("deleted meanwhile") << 1 << "DELETE FROM \"收入凭证\" WHERE \"ID\" = 1" << true;
    QTest::newRow("approved voucher rejected meanwhile")
        << 3 << "UPDATE \"收入凭证\" SET \"审批日期\" = '2026-12-26', \"审批同意\" = 0 WHERE \"ID\" = 3" << true;
    // The consent is the same as before and just the date differs, so comparing the flag alone
    // would let this one through.
    QTest::newRow("approved voucher approved again meanwhile")
        << 3 << "UPDATE \"收入凭证\" SET \"审批日期\" = '2026-12-26', \"审批同意\" = 1 WHERE \"ID\" = 3" << false;
    // Receipts refer to a voucher by its number, so a reject under the old number would look for
    // links that may no longer be this voucher's.
    QTest::newRow("renumbered meanwhile") << 1 << "UPDATE \"收入凭证\" SET \"凭证编号\" = 'A-9' WHERE \"ID\" = 1"
                                          << false;
    // The last two rows have no second write: the voucher is refused for the state it was already
    // in when shown.
    QTest::newRow("void when shown") << 9 << QString() << true;
    QTest::newRow("uploaded when shown") << 10 << QString() << false;
}

void IncomeVoucherAuditTest::changedVoucherIsRefused()
{
    QFETCH(int, id);
    QFETCH(QString, meanwhile);
    QFETCH(bool, approve);
    TestDatabase t(AuditFixture::sql());
    IncomeVoucherAudit a(t.db());
    // Has to be read before the second client writes, or there would be no difference to detect.
    // The ID must exist, as the result is used unchecked.
    const VoucherHeader shown = a.voucher(id)->header;
    if (!meanwhile.isEmpty())
        t.secondClient()->exec(meanwhile);
    // Taken after the second client's write, so it holds that client's result. For the deleted
    // voucher it reads "gone" both times.
    const QString before = result(t.db(), id);
    const auto refusal = approve ? a.approve(shown) : a.reject(shown);
    // An action that went through by mistake has no message; value_or turns that into empty text,
    // and the comparison fails with a readable difference.
    QCOMPARE(refusal.value_or(QString()), QStringLiteral("该凭证已被他人审核、作废或已上传，本次操作未执行，请重新选择凭证。"));
    QCOMPARE(result(t.db(), id), before);
    QCOMPARE(links(t.db()), UntouchedLinks);
}

void IncomeVoucherAuditTest::auditRight()
{
    // Three posts that differ in one point each: AUD has the right, OLD has it but its term ended
    // in the past, and CLK has the other three rights without this one.
    TestDatabase t(AuditFixture::sql() + QStringLiteral(R"(
        INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务组');
        INSERT INTO "票据管理人员" ("管理人ID", "岗位", "结束日期", "入库", "领用", "核销", "凭证审核") VALUES
            (1, 'AUD', NULL, 0, 0, 0, 1), (1, 'OLD', '2025-01-01', 0, 0, 0, 1), (1, 'CLK', NULL, 1, 1, 1, 0);)"));
    IncomeVoucherAudit a(t.db());
    QVERIFY(a.mayAudit(QStringLiteral("AUD")));
    QVERIFY(!a.mayAudit(QStringLiteral("OLD")));
    QVERIFY(!a.mayAudit(QStringLiteral("CLK")));
    QVERIFY(!a.mayAudit(QString()));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(IncomeVoucherAuditTest)
#include "IncomeVoucherAuditTest.moc"
