/*
 * Checks the two workbook sheets made for bonus payments by writing them to real files and reading
 * these back as JSON. Rows go through BonusWorkbooks to a sheet description, Workbook::write puts
 * that into a new or existing file, and the GridExportTestBook helpers pick out cells, styles and
 * columns. Values and styles are checked apart, because a cell may have a style without a value.
 */
#include "BonusWorkbooks.h"
#include "GridExportTestBook.h"
#include "TestRegistry.h"
#include "Workbook.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace GridExportTestBook;

namespace {

// Takes the amount in cents and scales it to Money's finer unit: 25075 cents become 2507500 units,
// shown as 250.75, so 10000 units make one yuan. Bank and stored card stay at their defaults.
BonusListRow row(const QString &no, const QString &name, qint64 cents, const QString &card)
{
    BonusListRow r;
    r.employeeNo = no;
    r.name = name;
    r.amount = Money::fromUnits(cents * 100);
    r.card = card;
    return r;
}

// One entry for each of the four sides of a cell.
const QJsonArray Ruled{"thin", "thin", "thin", "thin"};

// A heading and the given number of employees, alike but for the running number, so that only the
// row count differs between two writes.
QList<QStringList> detailRows(int employees)
{
    QList<QStringList> rows{{"序", "所在部门", "岗位", "员工类别", "工号", "姓名", "金额", "身份证"}};
    for (int i = 1; i <= employees; ++i)
        rows << QStringList{QString::number(i), "0101 财务部", "CW02 出纳", "正式员工", "0007", "陈静", "1200.50",
                            "330102198803151226"};
    return rows;
}

} // namespace

class BonusWorkbooksTest : public QObject {
    Q_OBJECT
private slots:
    void listSheetIntoANewWorkbook();
    void emptyListWritesTheRuledHeading();
    void detailSheetIntoAnExistingWorkbook();
};
NORVANE_TEST_CLASS(BonusWorkbooksTest)

void BonusWorkbooksTest::listSheetIntoANewWorkbook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("名单.xlsx"));
    const QList<BonusListRow> rows{row("0007", "陈静", 25075, "6222000000000001"), row("1005", "赵敏", 3000, "")};
    QVERIFY(Workbook::write(path, BonusWorkbooks::listSheet(rows)).ok());
    const QJsonObject book = read(path);
    QVERIFY(sheetNames(book).contains(QStringLiteral("清单")));
    const QJsonObject sheet = GridExportTestBook::sheet(book, QStringLiteral("清单"));
    const QJsonObject c = cells(sheet);
    QCOMPARE(c.value("A1").toString(), QStringLiteral("姓名"));
    QCOMPARE(c.value("B1").toString(), QStringLiteral("卡号"));
    QCOMPARE(c.value("C1").toString(), QStringLiteral("金额"));
    QCOMPARE(c.value("A2").toString(), QStringLiteral("陈静"));
    QCOMPARE(c.value("B2").toString(), QStringLiteral("6222000000000001")); // text, all digits kept
    QCOMPARE(c.value("C2").toString(), QStringLiteral("250.75"));           // text, as the list shows it
    QCOMPARE(c.value("C3").toString(), QStringLiteral("30.00"));
    // An empty card writes no value at all, yet the cell keeps its text format and ruling, as the
    // style checks below show.
    QVERIFY(!c.contains("B3"));
    QVERIFY(!c.contains("A4") && !c.contains("D1"));
    // "@" is Excel's text format. As a number a 16-digit card would lose its last digit, since
    // Excel keeps 15 significant digits.
    QCOMPARE(style(sheet, "B3").value("format").toString(), QStringLiteral("@"));
    QCOMPARE(style(sheet, "C2").value("format").toString(), QStringLiteral("@"));
    QCOMPARE(style(sheet, "A2").value("format").toString(), QStringLiteral("General"));
    QCOMPARE(style(sheet, "A1").value("horizontal").toString(), QStringLiteral("center"));
    QCOMPARE(style(sheet, "C1").value("vertical").toString(), QStringLiteral("center"));
    for (const char *cell : {"A1", "C3"}) {
        QCOMPARE(style(sheet, cell).value("font").toString(), QStringLiteral("微软雅黑"));
        QCOMPARE(style(sheet, cell).value("size").toDouble(), 9.0);
        QCOMPARE(style(sheet, cell).value("borders").toArray(), Ruled);
        QVERIFY(style(sheet, cell).value("fill").isNull());
    }
    // Ruling ends with the last data row; row 4 is neither filled nor styled.
    QVERIFY(style(sheet, "A4").isEmpty());
    QCOMPARE(column(sheet, "B").value("width").toDouble(), 20.7109375);
    // Only the card column is given a width; the others keep the workbook's default.
    QVERIFY(column(sheet, "A").isEmpty() && column(sheet, "C").isEmpty());
}

void BonusWorkbooksTest::emptyListWritesTheRuledHeading()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("空.xlsx"));
    QVERIFY(Workbook::write(path, BonusWorkbooks::listSheet({})).ok());
    const QJsonObject sheet = GridExportTestBook::sheet(read(path), QStringLiteral("清单"));
    // The JSON object returns its keys sorted, so this proves that the three heading cells are the
    // only ones with values.
    QCOMPARE(cells(sheet).keys(), (QStringList{"A1", "B1", "C1"}));
    QCOMPARE(style(sheet, "C1").value("borders").toArray(), Ruled);
    QVERIFY(style(sheet, "A2").isEmpty());
}

void BonusWorkbooksTest::detailSheetIntoAnExistingWorkbook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    makeForeignWorkbook(path);
    // Kept from before the export, to show below that the workbook's own sheets come through
    // unchanged.
    const QJsonObject before = read(path);
    QVERIFY(Workbook::write(path, BonusWorkbooks::detailSheet(detailRows(3))).ok());
    // A shorter list rewrites the sheet and leaves none of the old rows.
    QVERIFY(Workbook::write(path, BonusWorkbooks::detailSheet(detailRows(1))).ok());
    const QJsonObject book = read(path);
    // Two writes leave one 详细清单, placed after the sheets that were there before.
    QCOMPARE(sheetNames(book), (QStringList{"数据", "Other", "详细清单"}));
    // Compares each sheet as a whole, styles and columns included as far as the reader reports
    // them.
    for (const QString &other : {QStringLiteral("数据"), QStringLiteral("Other")})
        QCOMPARE(GridExportTestBook::sheet(book, other), GridExportTestBook::sheet(before, other));

    const QJsonObject sheet = GridExportTestBook::sheet(book, QStringLiteral("详细清单"));
    const QJsonObject c = cells(sheet);
    QCOMPARE(c.value("A1").toString(), QStringLiteral("序"));
    QCOMPARE(c.value("H1").toString(), QStringLiteral("身份证"));
    QCOMPARE(c.value("B2").toString(), QStringLiteral("0101 财务部"));
    QCOMPARE(c.value("E2").toString(), QStringLiteral("0007"));                // text: leading zeros kept
    QCOMPARE(c.value("H2").toString(), QStringLiteral("330102198803151226")); // text: all 18 digits
    QCOMPARE(c.value("G2").toDouble(), 1200.5);                               // a number, as typed in
    QCOMPARE(c.value("A2").toDouble(), 1.0);
    // Row 3 held the second employee of the first write. Its values must be gone here, and its
    // style as well further down.
    QVERIFY(!c.contains("A3") && !c.contains("H3"));
    QCOMPARE(style(sheet, "E2").value("format").toString(), QStringLiteral("@"));
    // The text format covers the whole column, heading included.
    QCOMPARE(style(sheet, "H1").value("format").toString(), QStringLiteral("@"));
    QCOMPARE(style(sheet, "G2").value("format").toString(), QStringLiteral("General"));
    // The heading row and the running-number column share white text on a brown fill; the colours
    // are written as alpha, red, green, blue. B2 lies outside both and has no fill.
    for (const char *brown : {"A1", "H1", "A2"}) {
        QCOMPARE(style(sheet, brown).value("fill").toString(), QStringLiteral("FF996633"));
        QCOMPARE(style(sheet, brown).value("color").toString(), QStringLiteral("FFFFFFFF"));
    }
    QVERIFY(style(sheet, "B2").value("fill").isNull());
    QCOMPARE(style(sheet, "D1").value("horizontal").toString(), QStringLiteral("center"));
    // Centring belongs to the heading alone.
    QVERIFY(style(sheet, "D2").value("horizontal").isNull());
    for (const char *cell : {"A1", "H2"}) {
        QCOMPARE(style(sheet, cell).value("font").toString(), QStringLiteral("微软雅黑"));
        QCOMPARE(style(sheet, cell).value("size").toDouble(), 10.5);
        QCOMPARE(style(sheet, cell).value("borders").toArray(), Ruled);
    }
    QVERIFY(style(sheet, "A3").isEmpty());
    for (const auto &[letter, width] : {std::pair{"A", 4.7109375}, {"B", 24.7109375}, {"C", 28.7109375}, {"D", 31.7109375}, {"H", 22.7109375}})
        QCOMPARE(column(sheet, letter).value("width").toDouble(), width);
    // A column without a width of its own has no entry, so the defaults of the file apply.
    QVERIFY(column(sheet, "E").isEmpty());
}

#include "BonusWorkbooksTest.moc"
