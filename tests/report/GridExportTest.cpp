/*
 * Checks how a grid becomes a workbook sheet, at three depths. Number detection and chooser
 * headings are called directly; heading merges and number-format runs are checked on the
 * WorkbookSheet that GridExport::sheet builds in memory; whole exports go through
 * GridExport::write into a temporary directory and are read back from the file. In these sheets
 * the table starts at row 4, below title, subtitle and print date, and the expected cell positions
 * build on that. The tests share no changing state, so they can run in any order.
 */
#include "GridExport.h"
#include "GridExportTestBook.h"
#include "SpreadsheetReader.h"
#include "TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace GridExportTestBook;

// Qt Test finds the tests as private slots, so a new one must be declared here. A slot ending in
// _data fills the table for the slot named without that ending, which then runs once per row.
class GridExportTest : public QObject {
    Q_OBJECT
private slots:
    void writesExportSheet();
    void mergesTwoRowHeading_data();
    void mergesTwoRowHeading();
    void chooserHeading_data();
    void chooserHeading();
    void refusesAndWritesNothing_data();
    void refusesAndWritesNothing();
    void plainNumbers_data();
    void plainNumbers();
    void numberFormatRuns_data();
    void numberFormatRuns();
    void spreadsheetSumsExportedAmounts();
};

namespace {

const QDate July16{2019, 7, 16};

// A receipt-issue list with a two-row heading: 部门 spans both rows, 领用 spans two
// columns, 备注 is not chosen and 编号 is a hidden key column.
ExportGrid issueList()
{
    ExportGrid g;
    g.fixedRows = 2;
    g.rows = {
        {QStringLiteral("部门"), QStringLiteral("领用"), QStringLiteral("领用"), QStringLiteral("备注"), QStringLiteral("编号")},
        {QStringLiteral("部门"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("备注"), QString()},
        {QStringLiteral("财务部"), QStringLiteral("3"), QStringLiteral("125.50"), QStringLiteral("急"), QStringLiteral("0001")},
        {QStringLiteral("工程部"), QStringLiteral("1"), QStringLiteral("20.00"), QString(), QStringLiteral("0002")},
    };
    // One width per grid column, in the order of the cells. The zero of 编号 becomes a hidden sheet
    // column, but its codes are still written.
    g.widthsTwips = {1500, 1200, 2000, 900, 0};
    return g;
}

// One mark per grid column. The false at index 3 drops 备注 and the later columns close up: 编号 is
// the fifth grid column but lands in sheet column D.
const QList<bool> AllButRemark = {true, true, true, false, true};

// Row and column count from 1. An absent row, an absent cell and a cell with empty text give the
// same empty result, so a cell emptied by a merge passes in either form. The cell must hold text:
// std::get throws on a number.
QString sheetText(const WorkbookSheet &sheet, int row, int column)
{
    if (row > sheet.rowCount())
        return {};
    for (const WorkbookSheet::Cell &c : sheet.row(row))
        if (c.column == column)
            return std::get<QString>(c.value);
    return {};
}

// The merges below the three heading rows, as "row:first-last column" texts.
QStringList tableMerges(const WorkbookSheet &sheet)
{
    // A merge over columns 1 to 3 of row 4 comes out as 4,1:4,3. The limit of 4 leaves out the
    // merged title lines above the table. The sheet's order of merges is kept, and the comparison
    // depends on it.
    QStringList out;
    for (const WorkbookRange &m : sheet.merges())
        if (m.firstRow >= 4)
            out << QStringLiteral("%1,%2:%3,%4").arg(m.firstRow).arg(m.firstColumn).arg(m.lastRow).arg(m.lastColumn);
    return out;
}

// The number formats below the three heading rows, as "first-last row:format" texts.
QStringList tableNumberFormats(const WorkbookSheet &sheet)
{
    // The texts name rows but no columns, which is enough because numberFormatRuns exports a
    // single column.
    QStringList out;
    for (const WorkbookSheet::Format &f : sheet.formats())
        if (f.format.numberFormat)
            out << QStringLiteral("%1-%2:%3").arg(f.range.firstRow).arg(f.range.lastRow).arg(*f.format.numberFormat);
    return out;
}

} // namespace

void GridExportTest::writesExportSheet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("领用.xlsx"));
    const ExportTexts texts{QStringLiteral("票据领用明细"), QStringLiteral("票据本编号A01"), QStringLiteral("领用"), July16};
    QCOMPARE(GridExport::write(path, issueList(), AllButRemark, texts), QString());

    const QJsonObject book = read(path);
    QCOMPARE(sheetNames(book), QStringList{QStringLiteral("领用")});
    const QJsonObject s = sheet(book, QStringLiteral("领用"));
    // The complete set of filled cells, so an extra cell fails as much as a wrong one. C4 and A5
    // are covered by merges and D5 was empty in the grid, so none of them appears. Counts and
    // amounts must arrive as numbers, while 0001 stays text because a number would lose its zeros.
    const QJsonObject expected{
        {QStringLiteral("A1"), QStringLiteral("票据领用明细")},
        {QStringLiteral("A2"), QStringLiteral("票据本编号A01")},
        {QStringLiteral("A3"), QStringLiteral("打印日期：2019年07月16日")},
        {QStringLiteral("A4"), QStringLiteral("部门")}, {QStringLiteral("B4"), QStringLiteral("领用")},
        {QStringLiteral("D4"), QStringLiteral("编号")},
        {QStringLiteral("B5"), QStringLiteral("数量")}, {QStringLiteral("C5"), QStringLiteral("金额")},
        {QStringLiteral("A6"), QStringLiteral("财务部")}, {QStringLiteral("B6"), 3},
        {QStringLiteral("C6"), 125.5}, {QStringLiteral("D6"), QStringLiteral("0001")},
        {QStringLiteral("A7"), QStringLiteral("工程部")}, {QStringLiteral("B7"), 1},
        {QStringLiteral("C7"), 20}, {QStringLiteral("D7"), QStringLiteral("0002")},
    };
    QCOMPARE(cells(s), expected);
    // The three lines above the table span the four exported columns. 编号 gets no vertical merge,
    // since its lower heading cell is empty and so differs from the upper one.
    QCOMPARE(merges(s), (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                     QStringLiteral("A4:A5"), QStringLiteral("B4:C4")}));

    struct Look {
        const char *cell;
        double size;
        const char *horizontal;
        const char *vertical;
        bool ruled;
    };
    const Look looks[] = {
        {"A1", 14, "center", "distributed", false},
        {"A2", 10, "center", "distributed", false},
        {"A3", 10, "right", "distributed", false},
        {"A4", 10.5, "center", "distributed", true},
        {"D4", 10.5, "center", "distributed", true},
        {"C5", 10.5, "", "", true},
        {"D7", 10.5, "", "", true},
    };
    for (const Look &look : looks) {
        const QJsonObject st = style(s, QString::fromLatin1(look.cell));
        // This has to come first: on an empty style object the lookups below would give 0 and
        // empty strings, and the real cause of the failure would be hidden.
        QVERIFY2(!st.isEmpty(), look.cell);
        QCOMPARE(st.value(QStringLiteral("size")).toDouble(), look.size);
        QCOMPARE(st.value(QStringLiteral("horizontal")).toString(), QString::fromLatin1(look.horizontal));
        QCOMPARE(st.value(QStringLiteral("vertical")).toString(), QString::fromLatin1(look.vertical));
        const QString borders = strings(st.value(QStringLiteral("borders"))).join(u',');
        QCOMPARE(borders, look.ruled ? QStringLiteral("thin,thin,thin,thin") : QStringLiteral(",,,"));
        QCOMPARE(st.value(QStringLiteral("font")).toString(), QStringLiteral("Calibri")); // no face of its own
    }
    QVERIFY(style(s, QStringLiteral("E6")).isEmpty()); // the block ends at the last exported column
    // Numbers show the decimals their grid text had; codes keep the general format.
    QCOMPARE(style(s, QStringLiteral("B6")).value(QStringLiteral("format")).toString(), QStringLiteral("0"));
    QCOMPARE(style(s, QStringLiteral("C6")).value(QStringLiteral("format")).toString(), QStringLiteral("0.00"));
    QCOMPARE(style(s, QStringLiteral("C7")).value(QStringLiteral("format")).toString(), QStringLiteral("0.00"));
    QCOMPARE(style(s, QStringLiteral("D6")).value(QStringLiteral("format")).toString(), QStringLiteral("General"));

    // Widths are twips / 100 characters (a 1500-twip column is 15 wide), stored in
    // whole pixels of a 7-pixel digit: (7n + 5) / 7.
    QCOMPARE(column(s, QStringLiteral("A")).value(QStringLiteral("width")).toDouble(), 15.7109375);
    // Here 1200 twips make n = 12, and (84 + 5) / 7 is about 12.714. The expected figure is that
    // value cut to whole 256ths: 3254 / 256 = 12.7109375.
    QCOMPARE(column(s, QStringLiteral("B")).value(QStringLiteral("width")).toDouble(), 12.7109375);
    QCOMPARE(column(s, QStringLiteral("C")).value(QStringLiteral("width")).toDouble(), 20.7109375);
    QVERIFY(!column(s, QStringLiteral("C")).value(QStringLiteral("hidden")).toBool());
    QVERIFY(column(s, QStringLiteral("D")).value(QStringLiteral("hidden")).toBool());
}

void GridExportTest::mergesTwoRowHeading_data()
{
    // The expected merges have the form tableMerges gives, with the two grid rows at sheet rows 4
    // and 5. The two After columns hold the texts left once merging is done: a merge keeps its
    // top-left text and empties its other cells.
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<QStringList>("upper");
    QTest::addColumn<QStringList>("lower");
    QTest::addColumn<QStringList>("expectedMerges");
    QTest::addColumn<QStringList>("upperAfter");
    QTest::addColumn<QStringList>("lowerAfter");
    const QString e;
    QTest::newRow("a run of three keeps one value")
        << 2 << QStringList{"合计", "合计", "合计"} << QStringList{"a", "b", "c"} << QStringList{"4,1:4,3"}
        << QStringList{"合计", e, e} << QStringList{"a", "b", "c"};
    // The two empty upper cells are equal, so they join like any other run, above a and b. X is
    // outside that run and equal in both rows, so it merges downwards and its lower text goes.
    QTest::newRow("empty neighbours are a run, then a spanning cell")
        << 2 << QStringList{e, e, "X"} << QStringList{"a", "b", "X"} << QStringList{"4,1:4,2", "4,3:5,3"}
        << QStringList{e, e, "X"} << QStringList{"a", "b", e};
    QTest::newRow("a column empty in both rows spans them")
        << 2 << QStringList{"A", e, "B"} << QStringList{"a", e, "b"} << QStringList{"4,2:5,2"}
        << QStringList{"A", e, "B"} << QStringList{"a", e, "b"};
    // The run's last column is not tested again: its lower cell stays on its own.
    QTest::newRow("no vertical merge at the end of a run")
        << 2 << QStringList{"领用", "领用"} << QStringList{"数量", "领用"} << QStringList{"4,1:4,2"}
        << QStringList{"领用", e} << QStringList{"数量", "领用"};
    // Cells are compared untrimmed here, unlike in chooserHeading. The blank and the empty upper
    // cell form no run, but the two blanks in column 1 are equal and merge downwards.
    QTest::newRow("blanks differ from empty")
        << 2 << QStringList{" ", e} << QStringList{" ", "x"} << QStringList{"4,1:5,1"}
        << QStringList{" ", e} << QStringList{e, "x"};
    QTest::newRow("one fixed row merges nothing")
        << 1 << QStringList{"部门", "部门"} << QStringList{"部门", "x"} << QStringList{}
        << QStringList{"部门", "部门"} << QStringList{"部门", "x"};
}

void GridExportTest::mergesTwoRowHeading()
{
    QFETCH(int, fixedRows);
    QFETCH(QStringList, upper);
    QFETCH(QStringList, lower);
    QFETCH(QStringList, expectedMerges);
    QFETCH(QStringList, upperAfter);
    QFETCH(QStringList, lowerAfter);
    ExportGrid grid;
    grid.fixedRows = fixedRows;
    grid.rows = {upper, lower};
    grid.widthsTwips = QList<int>(upper.size(), 1000);
    const WorkbookSheet s = GridExport::sheet(grid, QList<bool>(upper.size(), true), {QStringLiteral("t"), {}, QStringLiteral("s"), July16});
    QCOMPARE(tableMerges(s), expectedMerges);
    for (int c = 0; c < upper.size(); ++c) {
        QCOMPARE(sheetText(s, 4, c + 1), upperAfter[c]);
        QCOMPARE(sheetText(s, 5, c + 1), lowerAfter[c]);
    }
}

// Cases for the one-line name made from a column's two heading cells. The second text takes part
// in the cases with exactly two fixed rows; with one or three the top text stands alone.
void GridExportTest::chooserHeading_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<QString>("heading");
    QTest::newRow("one fixed row") << "部门" << "数量" << 1 << "部门";
    QTest::newRow("spanning both rows") << "部门" << "部门" << 2 << "部门";
    // Trimming serves the comparison alone: the result is the top text with its blank still there.
    QTest::newRow("equal once trimmed") << "部门 " << " 部门" << 2 << "部门 ";
    QTest::newRow("two rows") << "领用" << "数量" << 2 << "领用(数量)";
    QTest::newRow("second row untrimmed") << "领用" << " 数量 " << 2 << "领用( 数量 )";
    QTest::newRow("only the second row") << "" << "备注" << 2 << "(备注)";
    QTest::newRow("neither row") << "" << "" << 2 << "";
    QTest::newRow("three fixed rows") << "领用" << "数量" << 3 << "领用";
}

void GridExportTest::chooserHeading()
{
    QFETCH(QString, top);
    QFETCH(QString, second);
    QFETCH(int, fixedRows);
    QFETCH(QString, heading);
    QCOMPARE(GridExport::chooserHeading(top, second, fixedRows), heading);
}

void GridExportTest::refusesAndWritesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("oldContent"); // empty: no file before
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QList<bool>>("marks");
    QTest::addColumn<QString>("reason");
    const QString csv = QStringLiteral("name,amount\n张三,12.50\n");
    QTest::newRow("no column chosen") << "a.xlsx" << QString() << "领用" << QList<bool>(5, false) << "没有选择要输出的列";
    // Four marks against the five columns of issueList: marks that do not fit the grid are
    // refused, not applied to whatever columns they reach.
    QTest::newRow("grid columns changed") << "a.xlsx" << QString() << "领用" << QList<bool>(4, true) << "列已改变";
    QTest::newRow("sheet name refused") << "a.xlsx" << QString() << "a/b" << AllButRemark << "不能含有";
    QTest::newRow("old binary format") << "a.xls" << QString() << "领用" << AllButRemark << ".xls";
    // The file has the right ending but holds comma-separated text, so the refusal comes from its
    // content, and that old text has to survive.
    QTest::newRow("not a workbook") << "a.xlsx" << csv << "领用" << AllButRemark << "不是可读的";
}

void GridExportTest::refusesAndWritesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, oldContent);
    QFETCH(QString, sheetName);
    QFETCH(QList<bool>, marks);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (!oldContent.isEmpty()) {
        // The file object lives in this block so that it is closed, and its text flushed, before
        // write looks at the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(oldContent.toUtf8());
    }
    const QString error = GridExport::write(path, issueList(), marks, {QStringLiteral("t"), {}, sheetName, July16});
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(QString::fromUtf8(contentOf(path)), oldContent);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), oldContent.isEmpty() ? 0 : 1);
}

NORVANE_TEST_CLASS(GridExportTest)
void GridExportTest::plainNumbers_data()
{
    // For refused texts the value and decimals are fillers: plainNumbers compares them only when a
    // number came back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::newRow("amount") << "125.50" << true << 125.5 << 2;
    QTest::newRow("count") << "12" << true << 12.0 << 0;
    QTest::newRow("zero") << "0" << true << 0.0 << 0;
    QTest::newRow("below one") << "0.05" << true << 0.05 << 2;
    QTest::newRow("negative") << "-3787.70" << true << -3787.7 << 2;
    QTest::newRow("fifteen digits") << "9999999999999.99" << true << 9999999999999.99 << 2;
    // The limit is fifteen significant digits, which a double can hold and give back unchanged.
    // Zeros straight after the point do not count towards it but do count as decimals: 3 zeros and
    // 15 digits make 18.
    QTest::newRow("small, fifteen digits after the zeros") << "0.000123456789012345" << true << 0.000123456789012345 << 18;
    // A lone 0 or a single 0 before the point is accepted, but another digit right after a leading
    // zero marks a code, whose zeros have to be kept.
    QTest::newRow("code with a leading zero") << "0101" << false << 0.0 << 0;
    QTest::newRow("receipt number") << "0100101" << false << 0.0 << 0;
    QTest::newRow("card number") << "6222021234567890123" << false << 0.0 << 0;
    QTest::newRow("sixteen digits") << "1234567890123456" << false << 0.0 << 0;
    QTest::newRow("date") << "2026-12-28" << false << 0.0 << 0;
    QTest::newRow("leading zero before decimals") << "00.5" << false << 0.0 << 0;
    QTest::newRow("bare point") << "12." << false << 0.0 << 0;
    QTest::newRow("point first") << ".5" << false << 0.0 << 0;
    QTest::newRow("plus") << "+5" << false << 0.0 << 0;
    QTest::newRow("thousands") << "1,234.00" << false << 0.0 << 0;
    QTest::newRow("blank around") << " 12" << false << 0.0 << 0;
    QTest::newRow("minus alone") << "-" << false << 0.0 << 0;
    QTest::newRow("exponent") << "1e5" << false << 0.0 << 0;
    QTest::newRow("full-width digits") << "１２" << false << 0.0 << 0;
    QTest::newRow("empty") << "" << false << 0.0 << 0;
}

void GridExportTest::plainNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    QFETCH(int, decimals);
    const std::optional<GridExport::PlainNumber> n = GridExport::plainNumber(text);
    QCOMPARE(n.has_value(), number);
    if (n) {
        QCOMPARE(n->value, value);
        QCOMPARE(n->decimals, decimals);
    }
}

// A run is a stretch of rows given one number format. It starts and ends on a number; blanks and
// texts in between are bridged as long as the next number has the same decimals. In the first case
// the last amount is in row 10, so the blank in row 11 stays outside.
void GridExportTest::numberFormatRuns_data()
{
    QTest::addColumn<QStringList>("texts"); // one column under its heading, from sheet row 5
    QTest::addColumn<QStringList>("formats");
    const QString e;
    QTest::newRow("amounts between blanks") << QStringList{"1.50", e, "2.00", e, e, "3.25", e}
                                            << QStringList{"5-10:0.00"};
    QTest::newRow("amounts between codes and totals") << QStringList{"0101", "1.50", "0102", "2.00", "合计", "3.50"}
                                                      << QStringList{"6-10:0.00"};
    // The texts fill rows 5 to 12. 1 and 2 share a run across the blank in row 6. After x in row 8
    // comes 1.5 with another number of decimals, so x belongs to neither run. 3 in row 12 has no
    // decimals again and starts a third run.
    QTest::newRow("decimals change") << QStringList{"1", e, "2", "x", "1.5", e, "2.5", "3"}
                                     << QStringList{"5-7:0", "9-11:0.0", "12-12:0"};
    QTest::newRow("no numbers") << QStringList{"0101", e, "x"} << QStringList{};
}

void GridExportTest::numberFormatRuns()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, formats);
    ExportGrid grid;
    grid.rows = {{QStringLiteral("金额")}};
    for (const QString &t : texts)
        grid.rows << QStringList{t};
    grid.widthsTwips = {1000};
    const WorkbookSheet s = GridExport::sheet(grid, {true}, {QStringLiteral("t"), {}, QStringLiteral("s"), July16});
    QCOMPARE(tableNumberFormats(s), formats);
}

void GridExportTest::spreadsheetSumsExportedAmounts()
{
    // A workbook whose first sheet sums the counts and amounts of the sheet "领用";
    // the export fills that sheet, and the spreadsheet opening the file adds them up.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summed.xlsx"));
    // The workbook has to exist before the export, because write is to fill the sheet 领用 inside it
    // and keep the summing sheet.
    runChecker(QStringLiteral("export_summed"), path);
    const ExportTexts texts{QStringLiteral("票据领用明细"), QString(), QStringLiteral("领用"), July16};
    QCOMPARE(GridExport::write(path, issueList(), AllButRemark, texts), QString());
    // The counts give 3 + 1 = 4 and the amounts 125.50 + 20.00 = 145.5, returned as one
    // comma-separated text.
    QCOMPARE(firstSheetAsShown(path, dir.path()), QByteArray("4,145.5"));
}

#include "GridExportTest.moc"
