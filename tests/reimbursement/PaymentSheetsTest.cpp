/*
 * Checks the payment sheet queries and the grid texts made from them, against a database that each
 * test builds anew from one fixture. The query tests go from a filter or sheet number through
 * PaymentSheets to items, heads, lines or departments, and compare whole results, so order counts
 * as much as content. Two tests need no database: they fill a head or a line by hand and look at
 * the grid chosen for it and at the cells it gives. Because the expected values are fixed texts
 * and ids, a change to the fixture has to be matched here.
 */
#include "Database.h"
#include "PaymentSheetFixture.h"
#include "PaymentSheetGrids.h"
#include "PaymentSheets.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

using Filter = PaymentSheets::Filter;
// QTest keeps the cells of a data table by meta-type, so the filter has to be known to it before
// it can be a column. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(PaymentSheets::Filter)

namespace {

// Both ends are whole days that belong to the range: march(5, 5) is all of 5 March, not an empty
// span.
PaymentSheets::Days march(int from, int to)
{
    return {QDate(2026, 3, from), QDate(2026, 3, to)};
}

// Keeps the order of the items, so comparing the result also checks how the query sorts.
QStringList numbers(const QList<PaymentSheets::Item> &items)
{
    QStringList out;
    for (const PaymentSheets::Item &i : items)
        out << i.number;
    return out;
}

} // namespace

// QTest runs the slots in the order declared and takes the rows of a test from the slot of the
// same name ending in _data. Q_OBJECT in a source file is also why the moc output is included at
// the end; the class would not link without it.
class PaymentSheetsTest : public QObject {
    Q_OBJECT
private slots:
    void sheetsOfTheFilter_data();
    void sheetsOfTheFilter();
    void itemTextIsNumberAndBracketedDay();
    void headLabels_data();
    void headLabels();
    void headOfAMissingSheetIsNone();
    void methodTextChoosesTheGrid_data();
    void methodTextChoosesTheGrid();
    void linesNameTheirFormsWhereTheyCan();
    void gridCellsOfEachMethod_data();
    void gridCellsOfEachMethod();
    void departmentsIncludeEndedOnesByCode();
};

void PaymentSheetsTest::sheetsOfTheFilter_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("listed");

    // An empty optional means the condition is not set. Department and number may be left out, so
    // most rows name just method and days.
    const auto f = [](std::optional<PaymentMethod> method, std::optional<PaymentSheets::Days> days,
                      std::optional<QString> department = {}, std::optional<QString> number = {}) {
        return Filter{method, days, department, number};
    };
    // Sorted by moment, not by number: the online sheet of 6 March comes before cash 00002 of 5
    // March, and cash 00001 of 1 March comes after cash 00003.
    QTest::newRow("every sheet, latest first")
        << f({}, {})
        << QStringList{"现金-今日", "网上银行-2026-00001", "现金-2026-00002", "支票-2026-00001", "现金-2026-00003",
                       "现金-2026-00001", "支票-2026-00'07", "汇票-2026-00001"};
    QTest::newRow("cash") << f(PaymentMethod::Cash, march(1, 31))
                          << QStringList{"现金-2026-00002", "现金-2026-00003", "现金-2026-00001"};
    QTest::newRow("cheque") << f(PaymentMethod::Cheque, march(1, 31)) << QStringList{"支票-2026-00001"};
    QTest::newRow("online") << f(PaymentMethod::Online, march(1, 31)) << QStringList{"网上银行-2026-00001"};
    // The cheque sheet was made at 08:00 on the 5th, so an upper bound taken as midnight of that
    // day would lose it. The sheet of midnight on the 6th must stay out.
    QTest::newRow("one day, to its end") << f({}, march(5, 5))
                                         << QStringList{"现金-2026-00002", "支票-2026-00001"};
    // The online sheet carries exactly 00:00 on the 6th, which makes this the test of the lower
    // bound being included.
    QTest::newRow("from its midnight") << f({}, march(6, 6)) << QStringList{"网上银行-2026-00001"};
    QTest::newRow("days before") << f({}, march(1, 4)) << QStringList{"现金-2026-00003", "现金-2026-00001"};
    QTest::newRow("department of the lines' forms")
        << f({}, march(1, 31), QStringLiteral("A1")) << QStringList{"网上银行-2026-00001", "现金-2026-00001"};
    QTest::newRow("department of a form paid unnumbered")
        << f({}, march(1, 31), QStringLiteral("B1")) << QStringList{"现金-2026-00002", "支票-2026-00001"};
    QTest::newRow("allocated or empty-numbered forms pay nothing")
        << f({}, {}, QStringLiteral("C1")) << QStringList{};
    // Blanks around the number are dropped before comparing, but the rest must match in full: the
    // next row gives a mere beginning of stored numbers and finds nothing.
    QTest::newRow("number with blanks around") << f({}, {}, {}, QStringLiteral("  现金-2026-00002 "))
                                               << QStringList{"现金-2026-00002"};
    QTest::newRow("part of a number") << f({}, {}, {}, QStringLiteral("现金-2026")) << QStringList{};
    // A quote is part of the value. This number is stored with one and is found; the text of the
    // next row equals no stored number and so finds nothing, rather than everything.
    QTest::newRow("number with a quote") << f({}, {}, {}, QStringLiteral("支票-2026-00'07"))
                                         << QStringList{"支票-2026-00'07"};
    QTest::newRow("quote that would close a literal") << f({}, {}, {}, QStringLiteral("x' OR '1'='1"))
                                                      << QStringList{};
    QTest::newRow("all conditions") << f(PaymentMethod::Cash, march(5, 5), QStringLiteral("B1"),
                                         QStringLiteral("现金-2026-00002"))
                                    << QStringList{"现金-2026-00002"};
    // Each condition alone has matches, cheque one sheet and A1 two others, but no sheet meets
    // both. Conditions are joined by "and".
    QTest::newRow("conditions that exclude each other")
        << f(PaymentMethod::Cheque, march(1, 31), QStringLiteral("A1")) << QStringList{};
}

void PaymentSheetsTest::sheetsOfTheFilter()
{
    QFETCH(Filter, filter);
    QFETCH(QStringList, listed);
    TestDatabase t(PaymentSheetFixture);
    QCOMPARE(numbers(PaymentSheets(t.db()).sheets(filter)), listed);
}

void PaymentSheetsTest::itemTextIsNumberAndBracketedDay()
{
    TestDatabase t(PaymentSheetFixture);
    // Cash from the 1st to the 5th gives 00002, 00003 and 00001 in that order, so index 0 is the
    // sheet of the 5th and index 2 that of the 1st.
    const QList<PaymentSheets::Item> items = PaymentSheets(t.db()).sheets({PaymentMethod::Cash, march(1, 5), {}, {}});
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].id, 2);
    QCOMPARE(items[0].text(), QStringLiteral("现金-2026-00002 [2026/03/05]"));
    QCOMPARE(items[2].text(), QStringLiteral("现金-2026-00001 [2026/03/01]"));
}

void PaymentSheetsTest::headLabels_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("labels");
    // The three rows cover the text rules: 1234.50 loses its last zero, 500 has no decimals, a
    // moment at midnight shows the date alone, and a missing amount is empty text instead of 0.
    QTest::newRow("amount without its trailing zero")
        << qint64(1) << QStringList{"现金-2026-00001", "2026-03-01 09:00:00", "现金", "陈静", "1234.5"};
    QTest::newRow("whole amount") << qint64(3)
                                  << QStringList{"支票-2026-00001", "2026-03-05 08:00:00", "支票", "刘芳", "500"};
    QTest::newRow("midnight, no amount")
        << qint64(4) << QStringList{"网上银行-2026-00001", "2026-03-06", "网上银行", "陈静", ""};
}

void PaymentSheetsTest::headLabels()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, labels);
    TestDatabase t(PaymentSheetFixture);
    const std::optional<PaymentSheets::Head> head = PaymentSheets(t.db()).head(id);
    // Must come before the dereference: a failed QVERIFY leaves the test, while reading an empty
    // optional is undefined.
    QVERIFY(head);
    QCOMPARE(head->labels(), labels);
}

void PaymentSheetsTest::headOfAMissingSheetIsNone()
{
    TestDatabase t(PaymentSheetFixture);
    QVERIFY(!PaymentSheets(t.db()).head(99));
}

void PaymentSheetsTest::methodTextChoosesTheGrid_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<std::optional<PaymentMethod>>("filled");
    QTest::addColumn<PaymentMethod>("shown");
    QTest::newRow("cash") << QStringLiteral("现金") << std::optional(PaymentMethod::Cash) << PaymentMethod::Cash;
    QTest::newRow("cheque") << QStringLiteral("支票") << std::optional(PaymentMethod::Cheque) << PaymentMethod::Cheque;
    QTest::newRow("online") << QStringLiteral("网上银行") << std::optional(PaymentMethod::Online)
                            << PaymentMethod::Online;
    // The wording used on a form is not one of the three a sheet carries, so paymentMethod() is
    // empty. The grid still needs a layout and falls back to the cheque one, as it does for a null
    // text.
    QTest::newRow("a form's method") << QStringLiteral("银行--支票") << std::optional<PaymentMethod>()
                                     << PaymentMethod::Cheque;
    QTest::newRow("none") << QString() << std::optional<PaymentMethod>() << PaymentMethod::Cheque;
}

void PaymentSheetsTest::methodTextChoosesTheGrid()
{
    QFETCH(QString, method);
    QFETCH(std::optional<PaymentMethod>, filled);
    QFETCH(PaymentMethod, shown);
    PaymentSheets::Head head;
    head.method = method;
    QCOMPARE(head.paymentMethod(), filled);
    QCOMPARE(PaymentSheetGrids::shownFor(head), shown);
}

void PaymentSheetsTest::linesNameTheirFormsWhereTheyCan()
{
    TestDatabase t(PaymentSheetFixture);
    PaymentSheets sheets(t.db());

    using Line = PaymentSheets::Line;
    const QList<Line> cash = sheets.lines(QStringLiteral("现金-2026-00001"));
    QCOMPARE(cash.size(), 2);
    // Money counts in ten-thousandths of a yuan, so the 9855000 units of the second line are
    // 985.50. The line of form 2 comes before that of form 1.
    QCOMPARE(cash[0], (Line{2, "o202603000002", "建设银行", "", "李四", "", "", Money::fromYuan(249), "甲部门"}));
    QCOMPARE(cash[1], (Line{1, "o202603000001", "工商银行", "6222000011112222", "张三", "", "",
                            Money::fromUnits(9855000), "甲部门"}));

    // The unnumbered line and the one with an empty number are shown without form.
    const QList<Line> cheque = sheets.lines(QStringLiteral("支票-2026-00001"));
    QCOMPARE(cheque.size(), 2);
    // Without a form, the id, voucher number, bank and department are empty, while payee, purpose
    // and the 500 yuan remain. The line after it has none of these either and equals a
    // default-made Line.
    QCOMPARE(cheque[0], (Line{std::nullopt, "", "", "", "", "丁公司", "设备款", Money::fromYuan(500), ""}));
    QCOMPARE(cheque[1], (Line{}));

    // This sheet exists, as the filter test lists it, but it has no lines: the result is an empty
    // list.
    QVERIFY(sheets.lines(QStringLiteral("现金-2026-00003")).isEmpty());
}

void PaymentSheetsTest::gridCellsOfEachMethod_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("columns");
    QTest::newRow("cash") << PaymentMethod::Cash
                          << QStringList{"3", "o1", "建设银行", "6222", "李四", "1234.50", "甲部门"} << 7;
    QTest::newRow("online") << PaymentMethod::Online
                            << QStringList{"3", "o1", "己公司", "6222", "建设银行", "1234.50", "甲部门"} << 7;
    QTest::newRow("cheque") << PaymentMethod::Cheque << QStringList{"3", "o1", "己公司", "设备款", "1234.50", "甲部门"}
                            << 6;
}

void PaymentSheetsTest::gridCellsOfEachMethod()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QStringList, cells);
    QFETCH(int, columns);
    PaymentSheets::Line line{7, "o1", "建设银行", "6222", "李四", "己公司", "设备款", Money::fromUnits(12345000), "甲部门"};
    // The first cell is the row number passed in, 3, and not the form id 7. The grid's format text
    // must have as many parts between its bars as there are cells, or texts and headings drift
    // apart.
    QCOMPARE(PaymentSheetGrids::cells(method, line, 3), cells);
    QCOMPARE(PaymentSheetGrids::format(method).split(u'|').size(), columns);

    // A missing amount is an empty cell, not 0.00.
    line.amount.reset();
    // The cheque grid has six cells where the others have seven, so its amount sits one place
    // earlier.
    const int amountCol = method == PaymentMethod::Cheque ? 4 : 5;
    QCOMPARE(PaymentSheetGrids::cells(method, line, 3)[amountCol], QString());
}

void PaymentSheetsTest::departmentsIncludeEndedOnesByCode()
{
    TestDatabase t(PaymentSheetFixture);
    using Picked = DepartmentTree::Picked;
    // Ordered by code. C1 is offered too, although filtering by it gives no sheet.
    QCOMPARE(PaymentSheets(t.db()).departments(),
             (QList<Picked>{{"A1", "甲部门"}, {"B1", "乙部门"}, {"C1", "丙部门"}}));
}

NORVANE_TEST_CLASS(PaymentSheetsTest)
#include "PaymentSheetsTest.moc"
