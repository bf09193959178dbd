#include "BookIssue.h"
#include "IssueLists.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

using Filter = BookIssue::Filter;

// Group 1 handles SJ01, DE10 (fixed amount, 10 yuan), the tax-control FP01 and the
// custom format ZD; XX is handled by group 2 only.
// Books of group 1 in stock with blank receipts:
//   A-100 SJ01, receipt 7 blank;
//   B-10  SJ01, 00000122 written out, 00000123 and 00000124 blank, no face value;
//   B-9   SJ01, 998, 999 and 1000 blank at 12.5 each (1000 sorts before 998 as text);
//   B-100 DE10, 0501 voided, 0502 and 0503 blank at 10 each;
//   B-X   XX, one blank receipt;
//   T-1, T-2 and T-3 FP01 bound to machines TC-01, TC-02 and "tc-01 " (TC-01 as the
//   server compares it).
// Never listed: B-USED (in stock, its receipts each have a date, a department or a
// void date), B-EMPTY (in stock, no receipts), B-OUT and B-GONE (issued, cancelled),
// B-ZD (a custom format) and G2-1 (group 2's).
const char *const Fixture = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值") VALUES
    ('SJ01', '收据', 0, 0, NULL), ('DE10', '定额收据', 0, 1, 10), ('FP01', '增值税普通发票', 1, 0, NULL),
    ('XX', '他组收据', 0, 0, NULL);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZD', '自定义收据', 50, 1);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES
    (1, 'SJ01'), (1, 'DE10'), (1, 'FP01'), (1, 'ZD'), (2, 'XX'), (2, 'SJ01');
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态",
                          "税控机编号") VALUES
    ('B-9', 1, 'SJ01', 3, '998', '1000', '2026-01-05 09:30:00', '在库', NULL),
    ('B-10', 1, 'SJ01', 3, '00000122', '00000124', '2026-01-06', '在库', NULL),
    ('B-100', 1, 'DE10', 3, '0501', '0503', '2026-01-07', '在库', NULL),
    ('A-100', 1, 'SJ01', 1, '7', '7', '2026-01-08', '在库', NULL),
    ('B-X', 1, 'XX', 1, '1', '1', '2026-01-08', '在库', NULL),
    ('T-2', 1, 'FP01', 1, '1', '1', '2026-01-08', '在库', 'TC-02'),
    ('T-1', 1, 'FP01', 1, '1', '1', '2026-01-08', '在库', 'TC-01'),
    ('T-3', 1, 'FP01', 1, '1', '1', '2026-01-08', '在库', 'tc-01 '),
    ('B-USED', 1, 'SJ01', 3, '1', '3', '2026-01-08', '在库', NULL),
    ('B-EMPTY', 1, 'SJ01', 0, '1', '0', '2026-01-08', '在库', NULL),
    ('B-OUT', 1, 'SJ01', 1, '1', '1', '2026-01-08', '领用', NULL),
    ('B-GONE', 1, 'SJ01', 1, '1', '1', '2026-01-08', '注销', NULL),
    ('B-ZD', 1, 'ZD', 1, '1', '1', '2026-01-08', '在库', NULL),
    ('G2-1', 2, 'SJ01', 1, '1', '1', '2026-01-08', '在库', NULL);
INSERT INTO "票据" ("入库单编号", "票据编号", "金额", "开票日期", "开票部门编号", "作废日期") VALUES
    ('B-9', '998', 12.5, NULL, NULL, NULL), ('B-9', '999', 12.5, NULL, NULL, NULL),
    ('B-9', '1000', 12.5, NULL, NULL, NULL),
    ('B-10', '00000122', 5, '2026-01-07', '02', NULL), ('B-10', '00000123', NULL, NULL, NULL, NULL),
    ('B-10', '00000124', NULL, NULL, NULL, NULL),
    ('B-100', '0501', 10, NULL, NULL, '2026-01-08'), ('B-100', '0502', 10, NULL, NULL, NULL),
    ('B-100', '0503', 10, NULL, NULL, NULL),
    ('A-100', '7', NULL, NULL, NULL, NULL),
    ('B-X', '1', NULL, NULL, NULL, NULL),
    ('T-1', '1', NULL, NULL, NULL, NULL), ('T-2', '1', NULL, NULL, NULL, NULL), ('T-3', '1', NULL, NULL, NULL, NULL),
    ('B-USED', '1', NULL, '2026-01-09', NULL, NULL), ('B-USED', '2', NULL, NULL, '02', NULL),
    ('B-USED', '3', NULL, NULL, NULL, '2026-01-09'),
    ('B-OUT', '1', NULL, NULL, NULL, NULL), ('B-GONE', '1', NULL, NULL, NULL, NULL),
    ('B-ZD', '1', NULL, NULL, NULL, NULL), ('G2-1', '1', NULL, NULL, NULL, NULL);
)sql";

// Department 02's posts P1 and P2 are current, P-END has ended; P3 belongs to 03.
// Current on 02: 1001 (P1), 1005 with an empty name (P2), 1006 without a name (P1) and
// 1007 on both P1 and P2. Not current: 1002 has left the company, 1003 has left the
// post, 1004 has no start day on it, 1008 holds the ended post; 1009 works for 03 and
// 1010 has no staff record.
const char *const Staff = R"sql(
INSERT INTO "岗位信息new" ("岗位代号", "岗位名称", "职能部门代号", "终止日期") VALUES
    ('P1', '收费员', '02', NULL), ('P2', '出纳', '02', NULL), ('P-END', '旧岗位', '02', '2025-12-31'),
    ('P3', '收费员', '03', NULL);
INSERT INTO "员工档案" ("工号", "姓名", "离职日期") VALUES
    ('1001', '张三', NULL), ('1002', '李四', '2025-10-01'), ('1003', '王五', NULL), ('1004', '赵六', NULL),
    ('1005', '', NULL), ('1006', NULL, NULL), ('1007', '孙七', NULL), ('1008', '周八', NULL), ('1009', '吴九', NULL);
INSERT INTO "岗位员工new" ("员工代号", "岗位代号", "入岗日期", "离岗日期") VALUES
    ('1001', 'P1', '2024-01-01', NULL), ('1002', 'P1', '2024-01-01', NULL), ('1003', 'P1', '2024-01-01', '2025-06-30'),
    ('1004', 'P1', NULL, NULL), ('1005', 'P2', '2024-01-01', NULL), ('1006', 'P1', '2024-01-01', NULL),
    ('1007', 'P1', '2024-01-01', NULL), ('1007', 'P2', '2025-01-01', NULL), ('1008', 'P-END', '2024-01-01', NULL),
    ('1009', 'P3', '2024-01-01', NULL), ('1010', 'P1', '2024-01-01', NULL);
)sql";

QStringList numbers(const QList<StockBook> &books)
{
    QStringList out;
    for (const StockBook &b : books)
        out << b.number;
    return out;
}

QStringList listed(BookIssue &issue, const Filter &filter)
{
    issue.listStock(filter);
    return numbers(issue.stock());
}

Filter ofType(const char *code, const char *machine = "")
{
    return {QString::fromUtf8(code), QString::fromUtf8(machine)};
}

} // namespace

Q_DECLARE_METATYPE(BookIssue::Filter)

class BookIssueTest : public QObject {
    Q_OBJECT
private slots:
    void listsInStockBooksWithBlankReceipts_data();
    void listsInStockBooksWithBlankReceipts();
    void countsBlankReceiptsOfEachBook_data();
    void countsBlankReceiptsOfEachBook();
    void strayReceiptNumberIsPassedOver_data();
    void strayReceiptNumberIsPassedOver();
    void nullFixedAmountIsNotFixed();
    void bookStandsInOneListAtATime();
    void sumsFaceValues();
    void newGroupEmptiesBothLists();
    void recipientsAreTheCurrentStaff();
};

void BookIssueTest::listsInStockBooksWithBlankReceipts_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("books");
    QTest::newRow("全部: every type but tax-control ones, as text")
        << Filter{} << QStringList{"A-100", "B-10", "B-100", "B-9", "B-X"};
    QTest::newRow("one type: shortest numbers first") << ofType("SJ01") << QStringList{"B-9", "B-10", "A-100"};
    QTest::newRow("fixed-amount type") << ofType("DE10") << QStringList{"B-100"};
    QTest::newRow("a type the group does not handle") << ofType("XX") << QStringList{"B-X"};
    QTest::newRow("a custom format") << ofType("ZD") << QStringList{};
    QTest::newRow("tax-control type, no machine") << ofType("FP01") << QStringList{"T-1", "T-2", "T-3"};
    QTest::newRow("tax-control type and machine") << ofType("FP01", "TC-01") << QStringList{"T-1", "T-3"};
    QTest::newRow("the other machine") << ofType("FP01", "TC-02") << QStringList{"T-2"};
}

void BookIssueTest::listsInStockBooksWithBlankReceipts()
{
    QFETCH(Filter, filter);
    QFETCH(QStringList, books);
    TestDatabase t(QString::fromUtf8(Fixture));
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    QCOMPARE(listed(issue, filter), books);
}

void BookIssueTest::countsBlankReceiptsOfEachBook_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<bool>("fixedAmount");
    QTest::addColumn<QStringList>("cells"); // the in-stock row as the 1st under the heading
    QTest::newRow("face values summed, lowest as a number")
        << "B-9" << false << QStringList{"1", "", "收据", "B-9", "2026-01-05 09:30:00", "998-1000", "3", "998", "37.50"};
    QTest::newRow("zeros dropped, no face value")
        << "B-10" << false << QStringList{"1", "", "收据", "B-10", "2026-01-06", "00000122-00000124", "2", "123", "0.00"};
    QTest::newRow("voided receipt left out")
        << "B-100" << true << QStringList{"1", "", "定额收据", "B-100", "2026-01-07", "0501-0503", "2", "502", "20.00"};
    QTest::newRow("a type the group does not handle")
        << "B-X" << false << QStringList{"1", "", "", "B-X", "2026-01-08", "1-1", "1", "1", "0.00"};
}

void BookIssueTest::countsBlankReceiptsOfEachBook()
{
    QFETCH(QString, book);
    QFETCH(bool, fixedAmount);
    QFETCH(QStringList, cells);
    TestDatabase t(QString::fromUtf8(Fixture));
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    issue.listStock({});
    const qsizetype at = numbers(issue.stock()).indexOf(book);
    QVERIFY(at >= 0);
    const StockBook &b = issue.stock()[at];
    QCOMPARE(b.fixedAmount, fixedAmount);
    QCOMPARE(IssueLists::stockCells(b, 1), cells);
    // The issue list shows the same row without the mark column.
    QStringList issueCells = cells;
    issueCells.removeAt(IssueLists::Mark);
    QCOMPARE(IssueLists::issueCells(b, 1), issueCells);
    // Each heading names every cell of its row.
    QCOMPARE(IssueLists::stockFormat().split(u'|').size(), cells.size());
    QCOMPARE(IssueLists::issueFormat().split(u'|').size(), issueCells.size());
}

void BookIssueTest::strayReceiptNumberIsPassedOver_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("number"); // another program's blank receipt in the book
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("a letter")
        << "B-9" << "A0997" << QStringList{"1", "", "收据", "B-9", "2026-01-05 09:30:00", "998-1000", "4", "998", "37.50"};
    QTest::newRow("a marker") << "B-9" << "0997(退票)"
                              << QStringList{"1", "", "收据", "B-9", "2026-01-05 09:30:00", "998-1000", "4", "998", "37.50"};
    QTest::newRow("full-width digits")
        << "B-9" << "０９９７" << QStringList{"1", "", "收据", "B-9", "2026-01-05 09:30:00", "998-1000", "4", "998", "37.50"};
    QTest::newRow("the book's only blank receipt")
        << "B-EMPTY" << "X1" << QStringList{"1", "", "收据", "B-EMPTY", "2026-01-08", "1-0", "1", "", "0.00"};
}

// A number that is not all digits counts as a blank receipt but has no place among the
// numbers: the lowest comes from the others, and the statement runs on the server too.
void BookIssueTest::strayReceiptNumberIsPassedOver()
{
    QFETCH(QString, book);
    QFETCH(QString, number);
    QFETCH(QStringList, cells);
    TestDatabase t(QString::fromUtf8(Fixture));
    t.db().exec(QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES (?, ?)"), {book, number});
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    issue.listStock({});
    const qsizetype at = numbers(issue.stock()).indexOf(book);
    QVERIFY(at >= 0);
    QCOMPARE(IssueLists::stockCells(issue.stock()[at], 1), cells);
}

// Another program's database may leave a type's 定额 Null, which our schema forbids.
void BookIssueTest::nullFixedAmountIsNotFixed()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    t.run(QStringLiteral(R"sql(
DROP TABLE "票据类型";
CREATE TABLE "票据类型" ("票据类型代号" TEXT PRIMARY KEY, "票据类型" TEXT, "税控" INTEGER, "定额" INTEGER, "面值" NUMERIC);
INSERT INTO "票据类型" VALUES ('SJ01', '收据', 0, NULL, NULL), ('DE10', '定额收据', 0, 1, 10);
)sql"));
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    issue.listStock(ofType("SJ01"));
    QCOMPARE(numbers(issue.stock()), (QStringList{"B-9", "B-10", "A-100"}));
    for (const StockBook &b : issue.stock())
        QVERIFY(!b.fixedAmount);
    issue.listStock(ofType("DE10"));
    QVERIFY(issue.stock().first().fixedAmount);
}

void BookIssueTest::bookStandsInOneListAtATime()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    issue.listStock({});
    // Positions in any order, one twice: moved in in-stock order, once.
    issue.moveIn({3, 0, 3});
    QCOMPARE(numbers(issue.issueList()), (QStringList{"A-100", "B-9"}));
    QCOMPARE(numbers(issue.stock()), (QStringList{"B-10", "B-100", "B-X"}));
    // Whatever is listed next leaves them out.
    QCOMPARE(listed(issue, ofType("SJ01")), QStringList{"B-10"});
    QCOMPARE(listed(issue, {}), (QStringList{"B-10", "B-100", "B-X"}));
    issue.moveIn({1});
    QCOMPARE(numbers(issue.issueList()), (QStringList{"A-100", "B-9", "B-100"}));
    // Moved back: at the end of the in-stock list until it is listed again.
    issue.moveBack(0);
    QCOMPARE(numbers(issue.stock()), (QStringList{"B-10", "B-X", "A-100"}));
    QCOMPARE(numbers(issue.issueList()), (QStringList{"B-9", "B-100"}));
    QCOMPARE(listed(issue, {}), (QStringList{"A-100", "B-10", "B-X"}));
    issue.clearStock();
    QVERIFY(issue.stock().isEmpty());
    QCOMPARE(numbers(issue.issueList()), (QStringList{"B-9", "B-100"}));
    issue.clearIssueList();
    QCOMPARE(listed(issue, ofType("DE10")), QStringList{"B-100"});
}

void BookIssueTest::sumsFaceValues()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    issue.listStock({}); // A-100, B-10, B-100 (20), B-9 (37.5), B-X
    QCOMPARE(issue.stockFaceValue({2, 3}).toString(2), QStringLiteral("57.50"));
    QCOMPARE(issue.stockFaceValue({0, 1, 4}).toString(2), QStringLiteral("0.00"));
    QCOMPARE(issue.issueFaceValue().toString(2), QStringLiteral("0.00"));
    issue.moveIn({3, 2, 1});
    QCOMPARE(issue.issueFaceValue().toString(2), QStringLiteral("57.50"));
    issue.moveBack(2); // B-9
    QCOMPARE(issue.issueFaceValue().toString(2), QStringLiteral("20.00"));
}

void BookIssueTest::newGroupEmptiesBothLists()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    BookIssue issue(t.db());
    issue.chooseGroup(1);
    issue.listStock({});
    issue.moveIn({0});
    issue.chooseGroup(2);
    QCOMPARE(issue.managerId(), 2);
    QVERIFY(issue.stock().isEmpty());
    QVERIFY(issue.issueList().isEmpty());
    QStringList types;
    for (const ReceiptTypes::ReceiptType &type : issue.types())
        types << type.code + u' ' + type.name;
    types.sort();
    QCOMPARE(types, (QStringList{"SJ01 收据", "XX 他组收据"}));
    // Group 2 handles XX: its name now shows; group 1's books are gone.
    issue.listStock({});
    QCOMPARE(numbers(issue.stock()), QStringList{"G2-1"});
    QCOMPARE(issue.stock().first().typeName, QStringLiteral("收据"));
}

void BookIssueTest::recipientsAreTheCurrentStaff()
{
    TestDatabase t(QString::fromUtf8(Staff));
    BookIssue issue(t.db());
    QStringList staff;
    for (const Recipient &r : issue.recipients(QStringLiteral("02")))
        staff << r.employeeNo + u' ' + r.name;
    staff.sort();
    QCOMPARE(staff, (QStringList{"1001 张三", "1005 None", "1006 None", "1007 孙七", "1007 孙七"}));
    QCOMPARE(issue.recipients(QStringLiteral("03")), (QList<Recipient>{{"1009", "吴九"}}));
    QVERIFY(issue.recipients(QStringLiteral("04")).isEmpty());
}

NORVANE_TEST_CLASS(BookIssueTest)
#include "BookIssueTest.moc"
