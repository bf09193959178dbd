/*
 * Builds two small grids in memory, has VoucherWorkbook turn them into sheets, and writes both
 * into one xlsx file in a temporary directory. The file is then read back as JSON, so the checks
 * on values, styles and column widths see what was really saved. File naming and the choice of
 * path are tested separately, without touching the disk.
 */
#include "GridExportTestBook.h"
#include "TestRegistry.h"
#include "VoucherImportLayout.h"
#include "VoucherWorkbook.h"
#include "Workbook.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace GridExportTestBook;

namespace {

namespace L = VoucherImportLayout;

QStringList entryRow(const QString &entryNumber, const QString &direction, const QString &debit, const QString &credit)
{
    // Creates ColumnCount empty strings, so every index below is valid and columns left unset
    // count as blank cells.
    QStringList v(L::ColumnCount);
    v[L::RowNumber] = entryNumber;
    v[L::Company] = "C01";
    v[L::BusinessDate] = v[L::AuxDate] = "2019-07-05";
    v[L::Period] = "7";
    v[L::VoucherType] = "现收";
    v[L::VoucherNumber] = "0001";
    v[L::EntryNumber] = entryNumber;
    v[L::Summary] = "江南花园收费";
    v[L::Account] = "05101";
    v[L::ExchangeRate] = "1";
    v[L::Direction] = direction;
    // The original amount follows whichever side is filled: "125.50" and "" give 125.50, while ""
    // and "100.00" give 100.00.
    v[L::OriginalAmount] = debit.isEmpty() ? credit : debit;
    v[L::Debit] = debit;
    v[L::Credit] = credit;
    v[L::PostedFlag] = "FALSE";
    v[L::Item1Code] = "0012";
    v[L::CashFlowMark] = "6";
    v[L::SourceId] = "4000";
    return v;
}

// The voucher grid as the window holds it: one voucher of three lines.
VoucherWorkbook::GridCopy voucherGrid()
{
    VoucherWorkbook::GridCopy g;
    g.headings = L::headings();
    g.rows = {entryRow("1", "1", "125.50", ""), entryRow("2", "0", "", "100.00"), entryRow("3", "0", "", "25.00"),
              entryRow("4", "0", "", "0.50")};
    // Only the credit turns negative; the original amount was already copied as 0.50 inside
    // entryRow.
    g.rows[3][L::Credit] = "-0.50";
    for (int c = 0; c < L::ColumnCount; ++c)
        g.widthsTwips << (c == L::Company ? 2200 : c >= L::Spare ? 0 : 1100);
    return g;
}

VoucherWorkbook::GridCopy cashFlowGrid()
{
    VoucherWorkbook::GridCopy g;
    g.headings = CashFlowImportLayout::headings();
    for (int c = 0; c < CashFlowImportLayout::ColumnCount; ++c)
        g.widthsTwips << 1100;
    // One filled row, so that any grid row reaching the sheet would push the cell count above the
    // 40 headings.
    g.rows = {QStringList(CashFlowImportLayout::ColumnCount, QStringLiteral("x"))};
    return g;
}

const QJsonArray Ruled{"thin", "thin", "thin", "thin"};

// Reads cells 1 to columns of a row as text. A missing cell gives an empty string, and numbers are
// converted, so this does not tell a text cell from a numeric one.
QStringList rowOf(const QJsonObject &cells, int row, int columns)
{
    QStringList out;
    for (int c = 1; c <= columns; ++c) {
        QString name;
        // Column letters count from 1 with no zero digit, hence n - 1. For 67: 66 % 26 = 14 gives
        // O, n becomes 2, then B is put in front, making BO.
        for (int n = c; n > 0; n = (n - 1) / 26)
            name.prepend(QChar(u'A' + (n - 1) % 26));
        out << cells.value(name + QString::number(row)).toVariant().toString();
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. Q_OBJECT in a .cpp file needs the .moc include at the
// end.
class VoucherWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void bothSheetsReadBack();
    void proposedFileName();
    void workbookPath_data();
    void workbookPath();
};
NORVANE_TEST_CLASS(VoucherWorkbookTest)

void VoucherWorkbookTest::bothSheetsReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("凭证数据.xlsx"));
    int progressed = 0;
    const WorkbookSheet vouchers = VoucherWorkbook::voucherSheet(voucherGrid(), [&](int row) {
        // Rows must be reported as 1, 2, 3, 4. A failed QCOMPARE leaves only the lambda, so after
        // 1, 3, 4 progressed would stay at 1 and the check below would fail too.
        QCOMPARE(row, progressed + 1);
        progressed = row;
    });
    QCOMPARE(progressed, 4);
    const WorkbookSheet cashFlow = VoucherWorkbook::cashFlowSheet(cashFlowGrid());
    QVERIFY(Workbook::write(path, {&vouchers, &cashFlow}).ok());

    const QJsonObject book = read(path);
    QCOMPARE(sheetNames(book), (QStringList{"凭证", "现金流量"}));
    // Qualified because the local variable sheet hides the function of the same name from here on.
    const QJsonObject sheet = GridExportTestBook::sheet(book, QStringLiteral("凭证"));
    const QJsonObject c = cells(sheet);
    // Headings of grid columns 1 to 67 with their trailing blanks; 序 and the hidden two left out.
    QCOMPARE(rowOf(c, 1, 67), L::headings().mid(1, 67));
    QCOMPARE(c.value("A1").toString(), QStringLiteral("公司 "));
    QCOMPARE(c.value("BO1").toString(), QStringLiteral("到期日 "));
    QVERIFY(!c.contains("BP1") && !c.contains("BQ2") && !c.contains("A6"));
    QCOMPARE(c.value("A2").toString(), QStringLiteral("C01"));
    // Amounts as numbers shown with two decimals; an empty amount stays empty.
    QCOMPARE(c.value("P2").toDouble(), 125.5);
    QCOMPARE(c.value("M2").toDouble(), 125.5);
    QVERIFY(!c.contains("Q2") && !c.contains("P3"));
    QCOMPARE(c.value("Q5").toDouble(), -0.5);
    for (const char *cell : {"M3", "P2", "Q4"}) {
        QCOMPARE(style(sheet, cell).value("format").toString(), QStringLiteral("#0.00"));
        QCOMPARE(style(sheet, cell).value("horizontal").toString(), QStringLiteral("right"));
    }
    // Dates, numbers and codes as texts keep their leading zeros.
    QCOMPARE(c.value("C2").toString(), QStringLiteral("2019-07-05"));
    // toString() on a JSON number returns an empty string, so these checks also prove that the
    // cells are stored as text.
    QCOMPARE(c.value("F2").toString(), QStringLiteral("0001"));
    QCOMPARE(c.value("I2").toString(), QStringLiteral("05101"));
    QCOMPARE(c.value("AI2").toString(), QStringLiteral("0012"));
    QCOMPARE(c.value("BN2").toString(), QStringLiteral("2019-07-05"));
    QCOMPARE(c.value("V2").toString(), QStringLiteral("FALSE"));
    // Counts and flags as numbers; 分录号, 汇率, 方向 and 现金流量标记 centred.
    QCOMPARE(c.value("G4").toDouble(), 3.0);
    QCOMPARE(c.value("D2").toDouble(), 7.0);
    for (const char *cell : {"G2", "K3", "L5", "AC2"})
        QCOMPARE(style(sheet, cell).value("horizontal").toString(), QStringLiteral("center"));
    // isNull() is false for a missing key, so the style must hold an explicit null here.
    QVERIFY(style(sheet, "H2").value("horizontal").isNull());
    // The heading: centred, filled, bold; the whole block 微软雅黑 9 with borders.
    for (const char *cell : {"A1", "BO1"}) {
        QCOMPARE(style(sheet, cell).value("fill").toString(), QStringLiteral("FFC0C0FF"));
        QVERIFY(style(sheet, cell).value("bold").toBool());
        QCOMPARE(style(sheet, cell).value("horizontal").toString(), QStringLiteral("center"));
    }
    QVERIFY(!style(sheet, "A2").value("bold").toBool());
    QVERIFY(style(sheet, "A2").value("fill").isNull());
    // The four corners of the block of 67 columns and 5 rows, plus one cell inside it.
    for (const char *cell : {"A1", "BO1", "A5", "BO5", "Q3"}) {
        QCOMPARE(style(sheet, cell).value("font").toString(), QStringLiteral("微软雅黑"));
        QCOMPARE(style(sheet, cell).value("size").toDouble(), 9.0);
        QCOMPARE(style(sheet, cell).value("borders").toArray(), Ruled);
    }
    QVERIFY(style(sheet, "BP1").isEmpty() && style(sheet, "A6").isEmpty());
    // Widths: the grid's twips divided by 110.
    QCOMPARE(column(sheet, "A").value("width").toDouble(), 20.7109375);
    QCOMPARE(column(sheet, "B").value("width").toDouble(), 10.7109375);

    const QJsonObject flows = GridExportTestBook::sheet(book, QStringLiteral("现金流量"));
    const QJsonObject f = cells(flows);
    QCOMPARE(rowOf(f, 1, 40), CashFlowImportLayout::headings());
    QCOMPARE(f.value("A1").toString(), QStringLiteral("公司 "));
    QCOMPARE(f.value("AN1").toString(), QStringLiteral("名称8"));
    QCOMPARE(f.keys().size(), 40); // the grid's rows are never written
    QCOMPARE(style(flows, "AN1").value("fill").toString(), QStringLiteral("FFC0C0FF"));
    QCOMPARE(style(flows, "AN1").value("borders").toArray(), Ruled);
    QCOMPARE(style(flows, "A1").value("size").toDouble(), 9.0);
    QCOMPARE(column(flows, "AN").value("width").toDouble(), 10.7109375);
}

void VoucherWorkbookTest::proposedFileName()
{
    QCOMPARE(VoucherWorkbook::proposedFileName(QDate(2019, 6, 1), QDate(2019, 7, 16)),
             QStringLiteral("凭证数据_20190601_20190716.xlsx"));
}

// Qt Test pairs this with workbookPath by its name and runs that test once per row. The column
// names must match those in QFETCH.
void VoucherWorkbookTest::workbookPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("xlsx") << "/tmp/a/凭证.xlsx" << "/tmp/a/凭证.xlsx";
    // The old extension is replaced, not kept in front of the new one.
    QTest::newRow("xls") << "/tmp/a/凭证.xls" << "/tmp/a/凭证.xlsx";
    QTest::newRow("no extension") << "/tmp/a/凭证" << "/tmp/a/凭证.xlsx";
    // The dot in v1.2 belongs to the folder and must not be taken for the start of an extension.
    QTest::newRow("dot in the folder") << "/tmp/v1.2/凭证" << "/tmp/v1.2/凭证.xlsx";
    QTest::newRow("two dots") << "/tmp/a/凭证.7月.xlsx" << "/tmp/a/凭证.7月.xlsx";
}

void VoucherWorkbookTest::workbookPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(VoucherWorkbook::workbookPath(chosen), path);
}

#include "VoucherWorkbookTest.moc"
