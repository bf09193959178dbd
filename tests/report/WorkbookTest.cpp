/*
 * Exports sheets with Workbook::write into temporary folders and judges the .xlsx by what openpyxl
 * reads from it, independent of the writer. runChecker starts a Python script that either builds a
 * starting workbook or prints an existing one as JSON; readBack parses that output, and sheetOf,
 * cellsOf and styleOf pick out the piece a test compares. Tests that export into an existing
 * workbook read it before and after, so kept content can be compared with its earlier state.
 * Refusal tests compare raw bytes or folder listings instead. NORVANE_SOURCE_DIR must point at the
 * source tree, and /usr/bin/python3 must exist.
 */
#include "TestRegistry.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <limits>
#include <sys/resource.h>

// Qt Test runs the private slots; a slot ending in _data fills the table for the slot of the same
// name, which then runs once per row. The tests share no files: each run works in its own
// QTemporaryDir, which is deleted when the function returns.
class WorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void writesGridExportLayout();
    void writesTextsAndNumbersExactly();
    void writesSeveralSheetsIntoNewFile();
    void keepsSheetsOfAnotherProgram();
    void replacedSheetKeepsChartAndPageSetup();
    void repeatedExportsKeepStyleCounts();
    void sharesTheWorkbooksOwnStyles();
    void writesIntoPrefixedWorkbook();
    void refusesSheetNames_data();
    void refusesSheetNames();
    void leavesFileUntouchedWhenRefused_data();
    void leavesFileUntouchedWhenRefused();
    void failedWriteKeepsOldFile();
    void refusesPathsItCannotWrite();
};

namespace {

// With the variable unset the path starts at /tests, the script is not found and readBack returns
// an empty object.
QString checker()
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/report/workbook_check.py");
}

// The mode "read" prints JSON; "make", "charted", "prefixed" and "zip" put a file at path for a
// test to start from. A failure is only logged here and whatever was printed is still returned, so
// a caller notices it through the content: an empty book, or an empty file.
QByteArray runChecker(const QString &mode, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {checker(), mode, path});
    // waitForFinished is false after 60 seconds and also when the process could not start. A
    // script still running then is killed when p goes out of scope.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning().noquote() << p.readAllStandardError();
    return p.readAllStandardOutput();
}

// The workbook as openpyxl reads it, with the checker's own faults (elements of no
// namespace, wrong style counts).
QJsonObject readBack(const QString &path)
{
    // Output that is not JSON parses to a null document, whose object() is empty. That empty
    // object is the one sign of failure passed on to callers.
    const QJsonObject book = QJsonDocument::fromJson(runChecker(QStringLiteral("read"), path)).object();
    if (book.isEmpty())
        qWarning() << "openpyxl could not read" << path;
    // Warnings and faults are logged here for the test output but do not fail anything by
    // themselves; a test has to ask readsCleanly for that.
    if (!book.value(QStringLiteral("warnings")).toArray().isEmpty())
        qWarning() << "openpyxl warns:" << book.value(QStringLiteral("warnings"));
    if (!book.value(QStringLiteral("faults")).toArray().isEmpty())
        qWarning() << "faults:" << book.value(QStringLiteral("faults"));
    return book;
}

// The empty check has to come with the other two: in an empty object "warnings" and "faults" are
// missing, and a missing array counts as an empty one, so a workbook that could not be read would
// pass.
bool readsCleanly(const QJsonObject &book)
{
    return !book.isEmpty() && book.value(QStringLiteral("warnings")).toArray().isEmpty()
        && book.value(QStringLiteral("faults")).toArray().isEmpty();
}

// Number of entries in one list of the styles part, such as "fonts" or "cellXfs". A missing list
// gives -1, which cannot be mistaken for an empty one.
int styleCount(const QJsonObject &book, const char *list)
{
    return book.value(QStringLiteral("styles")).toObject().value(QLatin1String(list)).toInt(-1);
}

// The checker's "parts" object maps a part's name to a value that stands for its content; equal
// values before and after an export mean that the part was left as it was.
QJsonValue stylesPartDigest(const QJsonObject &book)
{
    return book.value(QStringLiteral("parts")).toObject().value(QStringLiteral("xl/styles.xml"));
}

// A sheet that is not in the book gives an empty object, so a wrong name shows up as failed
// comparisons of its cells or styles, not as a crash.
QJsonObject sheetOf(const QJsonObject &book, const QString &name)
{
    return book.value(QStringLiteral("data")).toObject().value(name).toObject();
}

// Holds only cells with a value, keyed by names such as "B4". A cell that is merely formatted is
// absent here but can still be found through styleOf.
QJsonObject cellsOf(const QJsonObject &sheet)
{
    return sheet.value(QStringLiteral("cells")).toObject();
}

// Also answers for blank cells, which is how the tests see that a format reaches cells without
// text.
QJsonObject styleOf(const QJsonObject &sheet, const QString &cell)
{
    return sheet.value(QStringLiteral("styles")).toObject().value(cell).toObject();
}

// A value that is no array gives an empty list, and an element that is no string gives an empty
// string, so a cell without borders joins to nothing.
QStringList strings(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out << v.toString();
    return out;
}

// Also empty when the file cannot be opened. Where that could make a before-and-after comparison
// meaningless, the caller first checks that the content is not empty.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates an existing file. The bytes are flushed when f is destroyed at
// the end, so the file is complete before the caller goes on. QVERIFY leaves only this helper on
// failure; the test is marked as failed but its function continues.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One entry per side of the cell. All four are equal, so the order in which the checker lists the
// sides does not matter.
const QStringList AllThin = {QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"),
                             QStringLiteral("thin")};

} // namespace

void WorkbookTest::writesGridExportLayout()
{
    // The grid export's sheet: three merged heading rows, two header rows with a
    // horizontal and a vertical merge, a bordered block, widths from twips and a
    // hidden key column of width 0.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    WorkbookSheet sheet(QStringLiteral("领用明细"));
    // Number of columns; it bounds the heading merges, the formats and the width loop alike.
    const int k = 4;
    sheet.setText(1, 1, QStringLiteral("领用汇总"));
    sheet.setText(2, 1, QStringLiteral("票据本编号A01"));
    sheet.setText(3, 1, QStringLiteral("打印日期：2019年07月16日"));
    // The empty texts stand where a merge covers the cell: C4 lies under B4:C4 and A5 under A4:A5.
    // The last column repeats its text because its two header cells are not merged.
    const QStringList header1 = {QStringLiteral("部门"), QStringLiteral("领用"), QStringLiteral(""), QStringLiteral("编号")};
    const QStringList header2 = {QString(), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("编号")};
    for (int c = 1; c <= k; ++c) {
        sheet.setText(4, c, header1[c - 1]);
        sheet.setText(5, c, header2[c - 1]);
    }
    sheet.setText(6, 1, QStringLiteral("财务部"));
    sheet.setNumber(6, 2, 3);
    // Money counts in ten-thousandths: 1255000 units are 125.5.
    sheet.setMoney(6, 3, Money::fromUnits(1255000));
    // Set as text so that the leading zeros survive; as a number it would read back as 1.
    sheet.setText(6, 4, QStringLiteral("0001"));
    sheet.setText(7, 1, QStringLiteral("工程部"));
    // A range is first row, first column, last row, last column, counted from 1, so {4, 2, 4, 3}
    // below is B4:C4.
    for (int r = 1; r <= 3; ++r)
        QVERIFY(sheet.merge({r, 1, r, k}));
    QVERIFY(sheet.merge({4, 2, 4, 3}));
    QVERIFY(sheet.merge({4, 1, 5, 1}));
    QVERIFY(!sheet.merge({4, 3, 5, 3})); // overlaps the header run
    // The formats overlap on purpose and their order matters: each call changes only the members
    // it sets and leaves the others from earlier calls. Cell C6, for example, gets its font size
    // and borders from the block format and its alignment and number format from the call after
    // it.
    sheet.format({1, 1, 1, k}, {.fontSize = 14, .horizontal = WorkbookHorizontal::Center,
                                .vertical = WorkbookVertical::Distributed});
    sheet.format({2, 1, 3, k}, {.fontSize = 10, .vertical = WorkbookVertical::Distributed});
    sheet.format({2, 1, 2, k}, {.horizontal = WorkbookHorizontal::Center});
    sheet.format({3, 1, 3, k}, {.horizontal = WorkbookHorizontal::Right});
    sheet.format({4, 1, 4, k}, {.horizontal = WorkbookHorizontal::Center, .vertical = WorkbookVertical::Distributed});
    sheet.format({4, 1, 7, k}, {.fontSize = 10.5, .borders = true});
    sheet.format({6, 3, 7, 3}, {.horizontal = WorkbookHorizontal::Right, .numberFormat = QStringLiteral("#0.00")});
    sheet.format({6, 4, 7, 4}, {.numberFormat = QStringLiteral("@")});
    // Twips per column, divided by 100 twips per character: 15, 12, 20 and 0 characters. The zero
    // is accepted as a width and hides the column.
    const int twips[] = {1500, 1200, 2000, 0};
    for (int c = 1; c <= k; ++c)
        QVERIFY(sheet.setColumnWidth(c, WorkbookSheet::charactersFromTwips(twips[c - 1], 100)));
    // Row 0 and the column after MaxColumns lie outside the sheet. Both calls must return false,
    // and the write that follows must still succeed.
    QVERIFY(!sheet.setText(0, 1, QStringLiteral("x")));
    QVERIFY(!sheet.setText(1, WorkbookSheet::MaxColumns + 1, QStringLiteral("x")));

    const WorkbookResult result = Workbook::write(path, sheet);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QJsonObject book = readBack(path);
    QVERIFY(readsCleanly(book));
    QCOMPARE(strings(book.value(QStringLiteral("sheets"))), QStringList{QStringLiteral("领用明细")});
    const QJsonObject s = sheetOf(book, QStringLiteral("领用明细"));
    const QJsonObject cells = cellsOf(s);
    QCOMPARE(cells.value(QStringLiteral("A1")).toString(), QStringLiteral("领用汇总"));
    QCOMPARE(cells.value(QStringLiteral("A3")).toString(), QStringLiteral("打印日期：2019年07月16日"));
    QCOMPARE(cells.value(QStringLiteral("B4")).toString(), QStringLiteral("领用"));
    QCOMPARE(cells.value(QStringLiteral("C5")).toString(), QStringLiteral("金额"));
    QCOMPARE(cells.value(QStringLiteral("B6")).toDouble(), 3.0);
    QCOMPARE(cells.value(QStringLiteral("D6")).toString(), QStringLiteral("0001"));
    // "raw" is the number's text as stored, before any number format. The format "#0.00" would
    // show 125.50, but the stored text carries no padding zero.
    QCOMPARE(s.value(QStringLiteral("raw")).toObject().value(QStringLiteral("C6")).toString(), QStringLiteral("125.5"));
    // The ranges come back ordered by cell name, not by call: B4:C4 was merged before A4:A5. The
    // refused range C4:C5 must not appear.
    QCOMPARE(strings(s.value(QStringLiteral("merges"))),
             (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                          QStringLiteral("A4:A5"), QStringLiteral("B4:C4")}));

    const QJsonObject a1 = styleOf(s, QStringLiteral("A1"));
    QCOMPARE(a1.value(QStringLiteral("size")).toDouble(), 14.0);
    QCOMPARE(a1.value(QStringLiteral("horizontal")).toString(), QStringLiteral("center"));
    QCOMPARE(a1.value(QStringLiteral("vertical")).toString(), QStringLiteral("distributed"));
    QCOMPARE(a1.value(QStringLiteral("font")).toString(), QStringLiteral("Calibri")); // the workbook's own font
    // The ruled block starts at row 4, so the title has no border on any side.
    QVERIFY(strings(a1.value(QStringLiteral("borders"))).join(QString()).isEmpty());
    QCOMPARE(styleOf(s, QStringLiteral("A2")).value(QStringLiteral("size")).toDouble(), 10.0);
    QCOMPARE(styleOf(s, QStringLiteral("A3")).value(QStringLiteral("horizontal")).toString(), QStringLiteral("right"));
    // Later formats change only what they set: row 4 stays centred under the block's font size.
    const QJsonObject d4 = styleOf(s, QStringLiteral("D4"));
    QCOMPARE(d4.value(QStringLiteral("horizontal")).toString(), QStringLiteral("center"));
    QCOMPARE(d4.value(QStringLiteral("size")).toDouble(), 10.5);
    QCOMPARE(strings(d4.value(QStringLiteral("borders"))), AllThin);
    // A blank cell of the block is ruled too.
    QCOMPARE(strings(styleOf(s, QStringLiteral("D7")).value(QStringLiteral("borders"))), AllThin);
    // C6 was covered by two calls, so it shows that alignment and number format were added without
    // losing the block's borders.
    const QJsonObject c6 = styleOf(s, QStringLiteral("C6"));
    QCOMPARE(c6.value(QStringLiteral("format")).toString(), QStringLiteral("#0.00"));
    QCOMPARE(c6.value(QStringLiteral("horizontal")).toString(), QStringLiteral("right"));
    QCOMPARE(strings(c6.value(QStringLiteral("borders"))), AllThin);
    QCOMPARE(styleOf(s, QStringLiteral("D6")).value(QStringLiteral("format")).toString(), QStringLiteral("@"));

    // A column of n characters is stored as its pixels in digit widths: (7n + 5) / 7.
    const QJsonObject columns = s.value(QStringLiteral("columns")).toObject();
    // 15 characters give (7 * 15 + 5) / 7 = 15.714..., cut down to a whole 256th: 4022 / 256 =
    // 15.7109375. The same sum gives the widths for 12 and 20 characters.
    QCOMPARE(columns.value(QStringLiteral("A")).toObject().value(QStringLiteral("width")).toDouble(), 15.7109375);
    QCOMPARE(columns.value(QStringLiteral("B")).toObject().value(QStringLiteral("width")).toDouble(), 12.7109375);
    QCOMPARE(columns.value(QStringLiteral("C")).toObject().value(QStringLiteral("width")).toDouble(), 20.7109375);
    QVERIFY(!columns.value(QStringLiteral("C")).toObject().value(QStringLiteral("hidden")).toBool());
    QVERIFY(columns.value(QStringLiteral("D")).toObject().value(QStringLiteral("hidden")).toBool());
}

// Texts go down column A and numbers down column B, one case per row, so the row of a failing
// comparison is the case's index plus 1. C1 and D1 hold the blank and the overwritten cell.
void WorkbookTest::writesTextsAndNumbersExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    // Half of a surrogate pair is no valid character and cannot be encoded as UTF-8, so it has to
    // be dropped while the "x" after it stays.
    const QString loneSurrogate = QString(QChar(0xD800)) + QStringLiteral("x");
    struct Text {
        QString written;
        QString read;
    };
    // Characters that XML 1.0 forbids are dropped, and a text is cut at 32767 characters, Excel's
    // limit for a cell. The carriage return needs care because an XML parser turns a literal CR LF
    // into LF. "_x0041_" has the form that .xlsx uses for an escaped character and would read as
    // "A" if written as it stands. The control character literal is split before "end" because a
    // hex escape would otherwise take the "e" as another digit.
    const std::vector<Text> texts = {
        {QStringLiteral("a<b>&c\"'"), QStringLiteral("a<b>&c\"'")},
        {QStringLiteral("  leading"), QStringLiteral("  leading")},
        {QStringLiteral("trailing "), QStringLiteral("trailing ")},
        {QStringLiteral("tab\there\nline"), QStringLiteral("tab\there\nline")},
        {QStringLiteral("cr\r\nlf"), QStringLiteral("cr\r\nlf")},
        {QStringLiteral("ctl\x01\x1f\x0b" "end"), QStringLiteral("ctlend")},
        {QStringLiteral("bad") + QChar(0xFFFE) + QStringLiteral("char") + QChar(0xFFFF), QStringLiteral("badchar")},
        {loneSurrogate, QStringLiteral("x")},
        {QStringLiteral("😀中文"), QStringLiteral("😀中文")},
        {QStringLiteral("_x0041_ stays"), QStringLiteral("_x0041_ stays")},
        {QString(40000, u'a'), QString(32767, u'a')},
    };
    // The written side is the sheet's own variant, so doubles and Money values can share one
    // table.
    struct Number {
        WorkbookSheet::Value written;
        QString raw;
    };
    // NaN has no numeric form in a cell and becomes the error #NUM!. The largest Money has 19
    // digits, more than a double can hold, so it comes out exactly only if it never passes through
    // a double.
    const std::vector<Number> numbers = {
        {0.1, QStringLiteral("0.1")},
        {-3.0, QStringLiteral("-3")},
        {1e-7, QStringLiteral("1e-07")},
        {std::numeric_limits<double>::quiet_NaN(), QStringLiteral("#NUM!")},
        {Money::fromUnits(1255000), QStringLiteral("125.5")},
        {Money::fromUnits(-100), QStringLiteral("-0.01")},
        {Money(), QStringLiteral("0")},
        {Money::fromYuan(1234), QStringLiteral("1234")},
        {Money::fromUnits(std::numeric_limits<qint64>::max()), QStringLiteral("922337203685477.5807")},
    };
    WorkbookSheet sheet(QStringLiteral("值"));
    for (size_t i = 0; i < texts.size(); ++i)
        sheet.setText(static_cast<int>(i) + 1, 1, texts[i].written);
    sheet.setText(1, 3, QString()); // an empty text is a blank cell
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // Each alternative goes through its own setter; converting Money to double here would
        // defeat the check of the largest amount.
        if (const double *d = std::get_if<double>(&numbers[i].written))
            sheet.setNumber(row, 2, *d);
        else
            sheet.setMoney(row, 2, std::get<Money>(numbers[i].written));
    }
    sheet.setText(1, 4, QStringLiteral("first"));
    // The second text for D1 must replace the first, not add a second cell of the same name.
    sheet.setText(1, 4, QStringLiteral("replaced"));
    QVERIFY(Workbook::write(path, sheet).ok());

    const QJsonObject book = readBack(path);
    QVERIFY(readsCleanly(book));
    const QJsonObject s = sheetOf(book, QStringLiteral("值"));
    const QJsonObject cells = cellsOf(s);
    for (size_t i = 0; i < texts.size(); ++i)
        QCOMPARE(cells.value(QStringLiteral("A%1").arg(i + 1)).toString(), texts[i].read);
    // Compared as text: read as doubles, two large amounts that differ in the last digits could
    // look equal.
    const QJsonObject raw = s.value(QStringLiteral("raw")).toObject();
    for (size_t i = 0; i < numbers.size(); ++i)
        QCOMPARE(raw.value(QStringLiteral("B%1").arg(i + 1)).toString(), numbers[i].raw);
    QVERIFY(!cells.contains(QStringLiteral("C1")));
    QCOMPARE(cells.value(QStringLiteral("D1")).toString(), QStringLiteral("replaced"));
}

void WorkbookTest::writesSeveralSheetsIntoNewFile()
{
    // The voucher export: two sheets in one new workbook, a filled bold header.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("凭证数据_20190601_20190716.xlsx"));
    WorkbookSheet vouchers(QStringLiteral("凭证"));
    WorkbookSheet cashFlow(QStringLiteral("现金流量"));
    // Leaves size and borders unset, so they keep what the format before it gave the cells.
    // Designated initializers must follow the order in which WorkbookFormat declares its members.
    const WorkbookFormat header{.fontName = QStringLiteral("微软雅黑"), .bold = true,
                                .fontColor = QColor(Qt::white), .fillColor = QColor(153, 102, 51),
                                .horizontal = WorkbookHorizontal::Center};
    for (WorkbookSheet *s : {&vouchers, &cashFlow}) {
        s->setText(1, 1, QStringLiteral("公司"));
        s->setText(1, 2, QStringLiteral("业务日期 "));
        // The common format comes first and the header on top of it. B1 must end up with both:
        // size 9 and borders from here, bold, colours and centring from the header.
        s->format({1, 1, 1, 2}, {.fontName = QStringLiteral("微软雅黑"), .fontSize = 9, .borders = true});
        s->format({1, 1, 1, 2}, header);
        // 1100 twips at 110 per character are 10 characters, stored as 75 / 7 cut to a 256th:
        // 10.7109375.
        s->setColumnWidth(1, WorkbookSheet::charactersFromTwips(1100, 110));
    }
    vouchers.setText(2, 2, QStringLiteral("2019-07-16"));
    // The sheets are passed as pointers and stay owned by this function; their order in the list
    // is their order in the workbook.
    QVERIFY(Workbook::write(path, {&vouchers, &cashFlow}).ok());

    const QJsonObject book = readBack(path);
    QVERIFY(readsCleanly(book));
    QCOMPARE(strings(book.value(QStringLiteral("sheets"))), (QStringList{QStringLiteral("凭证"), QStringLiteral("现金流量")}));
    const QJsonObject s = sheetOf(book, QStringLiteral("现金流量"));
    QCOMPARE(cellsOf(s).value(QStringLiteral("B1")).toString(), QStringLiteral("业务日期 "));
    // Row 2 was filled only in the first sheet, so this shows that cells do not spill from one
    // sheet into the next.
    QVERIFY(!cellsOf(s).contains(QStringLiteral("B2")));
    const QJsonObject b1 = styleOf(s, QStringLiteral("B1"));
    QCOMPARE(b1.value(QStringLiteral("font")).toString(), QStringLiteral("微软雅黑"));
    QCOMPARE(b1.value(QStringLiteral("size")).toDouble(), 9.0);
    QVERIFY(b1.value(QStringLiteral("bold")).toBool());
    // Colours read back as alpha, red, green, blue in hex. The fill 153, 102, 51 is 99, 66, 33
    // behind an opaque FF.
    QCOMPARE(b1.value(QStringLiteral("color")).toString(), QStringLiteral("FFFFFFFF"));
    QCOMPARE(b1.value(QStringLiteral("fill")).toString(), QStringLiteral("FF996633"));
    QCOMPARE(strings(b1.value(QStringLiteral("borders"))), AllThin);
    QCOMPARE(s.value(QStringLiteral("columns")).toObject().value(QStringLiteral("A")).toObject().value(QStringLiteral("width")).toDouble(),
             10.7109375);
    QCOMPARE(cellsOf(sheetOf(book, QStringLiteral("凭证"))).value(QStringLiteral("B2")).toString(),
             QStringLiteral("2019-07-16"));
}

void WorkbookTest::keepsSheetsOfAnotherProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    // Gives a workbook with the sheets "数据" and "Other", a calculation chain and, on the first
    // sheet, the formats, merge and comment that the replacement below must remove.
    runChecker(QStringLiteral("make"), path);
    const QJsonObject before = readBack(path);
    QVERIFY(readsCleanly(before));
    const QStringList ownSheets = {QStringLiteral("数据"), QStringLiteral("Other")};
    const QJsonObject partsBefore = before.value(QStringLiteral("parts")).toObject();
    // The parts that register sheets and styles change; every other part stays as it was.
    const QStringList registering = {QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/workbook.xml"),
                                     QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/styles.xml")};
    // Goes through the parts that existed before the export. One that has vanished reads as
    // undefined, which differs from its old value, so an unexpected removal fails like a change.
    // Parts that are new are not looked at.
    const auto untouchedAreEqual = [&](const QJsonObject &after, const QStringList &rewrittenOrRemoved) {
        const QJsonObject parts = after.value(QStringLiteral("parts")).toObject();
        for (auto it = partsBefore.begin(); it != partsBefore.end(); ++it)
            if (!registering.contains(it.key()) && !rewrittenOrRemoved.contains(it.key())
                && parts.value(it.key()) != it.value()) {
                qWarning() << "part changed:" << it.key();
                return false;
            }
        return true;
    };

    // An export adds a third sheet.
    WorkbookSheet list(QStringLiteral("清单"));
    list.setText(1, 1, QStringLiteral("姓名"));
    list.setText(2, 1, QStringLiteral("张三"));
    // The range reaches to C2 although only column A has text; the check of C2 below relies on
    // that blank but formatted cell.
    list.format({1, 1, 2, 3}, {.fontName = QStringLiteral("微软雅黑"), .fontSize = 9, .borders = true,
                               .numberFormat = QStringLiteral("0.000")});
    QVERIFY(Workbook::write(path, list).ok());
    const QJsonObject added = readBack(path);
    QVERIFY(readsCleanly(added));
    QCOMPARE(strings(added.value(QStringLiteral("sheets"))), ownSheets + QStringList{QStringLiteral("清单")});
    // Compares everything the checker reports for a sheet, not just its cells.
    for (const QString &name : ownSheets)
        QCOMPARE(sheetOf(added, name), sheetOf(before, name));
    QVERIFY(untouchedAreEqual(added, {}));
    QCOMPARE(styleOf(sheetOf(added, QStringLiteral("清单")), QStringLiteral("C2")).value(QStringLiteral("format")).toString(),
             QStringLiteral("0.000"));

    // Another export replaces the formatted sheet with a smaller one: its old rows,
    // merge, width of A and comment are gone, the hidden column C right of the export
    // stays, its place stays, the other two are unchanged.
    // The calculation chain, which names cells of the old sheet, goes with it.
    WorkbookSheet replacement(QStringLiteral("数据"));
    replacement.setText(1, 1, QStringLiteral("新"));
    replacement.format({1, 1, 1, 1}, {.bold = true});
    QVERIFY(Workbook::write(path, replacement).ok());
    const QJsonObject replaced = readBack(path);
    QVERIFY(readsCleanly(replaced));
    QCOMPARE(strings(replaced.value(QStringLiteral("sheets"))), ownSheets + QStringList{QStringLiteral("清单")});
    const QJsonObject data = sheetOf(replaced, QStringLiteral("数据"));
    QCOMPARE(cellsOf(data), (QJsonObject{{QStringLiteral("A1"), QStringLiteral("新")}}));
    QVERIFY(data.value(QStringLiteral("merges")).toArray().isEmpty());
    // Only C may be left, with exactly the settings it had; the new sheet sets no widths of its
    // own.
    QCOMPARE(data.value(QStringLiteral("columns")).toObject(),
             (QJsonObject{{QStringLiteral("C"), before.value(QStringLiteral("data"))[QStringLiteral("数据")]
                                                     [QStringLiteral("columns")][QStringLiteral("C")]}}));
    QVERIFY(styleOf(data, QStringLiteral("A1")).value(QStringLiteral("bold")).toBool());
    QCOMPARE(sheetOf(replaced, QStringLiteral("Other")), sheetOf(before, QStringLiteral("Other")));
    QCOMPARE(sheetOf(replaced, QStringLiteral("清单")), sheetOf(added, QStringLiteral("清单")));
    QVERIFY(sheetOf(replaced, QStringLiteral("数据")).value(QStringLiteral("comments")).toObject().isEmpty());
    const QString chain = QStringLiteral("xl/calcChain.xml");
    const QString oldSheetRelationships = QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels");
    // Both parts must have been there at the start, or their absence afterwards would prove
    // nothing.
    QVERIFY(partsBefore.contains(chain) && partsBefore.contains(oldSheetRelationships));
    const QJsonObject partsAfter = replaced.value(QStringLiteral("parts")).toObject();
    QVERIFY(!partsAfter.contains(chain) && !partsAfter.contains(oldSheetRelationships));
    // A removed part must also lose its content type and its relationship, or the package would
    // refer to something that is not in it. Overrides name parts with a leading slash,
    // relationship targets relative to xl/, hence the two spellings.
    QVERIFY(!strings(replaced.value(QStringLiteral("overrides"))).contains(u'/' + chain));
    QVERIFY(!strings(replaced.value(QStringLiteral("targets"))).contains(QStringLiteral("calcChain.xml")));
    // The replaced sheet is written into its old part, so sheet1.xml may differ. The new sheet's
    // part from the first export is not in partsBefore and is covered by the comparison of "清单"
    // above.
    QVERIFY(untouchedAreEqual(replaced, {QStringLiteral("xl/worksheets/sheet1.xml"), chain, oldSheetRelationships}));
}

void WorkbookTest::replacedSheetKeepsChartAndPageSetup()
{
    // openpyxl's sheet "清单" with a chart, a comment, a merge, page setup, a header and
    // widths of A and H; exports of three columns replace it, twice. The cells, merge,
    // comment and width of A go; the chart, the page settings and the width of H stay,
    // in the places a worksheet has them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("图表.xlsx"));
    runChecker(QStringLiteral("charted"), path);
    const QJsonObject before = readBack(path);
    QVERIFY(readsCleanly(before));
    const QJsonObject old = sheetOf(before, QStringLiteral("清单"));
    // Chart and comment must be in the starting workbook, or the checks on what stays and what
    // goes would hold for nothing.
    QCOMPARE(strings(old.value(QStringLiteral("charts"))), QStringList{QStringLiteral("xl/charts/chart1.xml")});
    QCOMPARE(old.value(QStringLiteral("comments")).toObject().size(), 1);

    WorkbookSheet list(QStringLiteral("清单"));
    list.setText(1, 1, QStringLiteral("名称"));
    list.setText(1, 3, QStringLiteral("数量"));
    list.setText(2, 1, QStringLiteral("新项目"));
    list.setNumber(2, 3, 9);
    // Column B gets a width but no text. The export still spans A to C, because C has texts.
    list.setColumnWidth(2, 12);
    // The second round replaces a sheet that Workbook itself has written, so something carried
    // over once but lost on the next export is caught here.
    for (int n = 1; n <= 2; ++n) {
        QVERIFY(Workbook::write(path, list).ok());
        const QJsonObject after = readBack(path);
        QVERIFY(readsCleanly(after));
        QCOMPARE(strings(after.value(QStringLiteral("sheets"))), strings(before.value(QStringLiteral("sheets"))));
        const QJsonObject s = sheetOf(after, QStringLiteral("清单"));
        QCOMPARE(cellsOf(s), (QJsonObject{{QStringLiteral("A1"), QStringLiteral("名称")},
                                          {QStringLiteral("C1"), QStringLiteral("数量")},
                                          {QStringLiteral("A2"), QStringLiteral("新项目")},
                                          {QStringLiteral("C2"), 9}}));
        QVERIFY(s.value(QStringLiteral("merges")).toArray().isEmpty());
        QVERIFY(s.value(QStringLiteral("comments")).toObject().isEmpty());
        const QJsonObject columns = s.value(QStringLiteral("columns")).toObject();
        // The old width of A is gone because the export covers A without setting one, B has the
        // new width, and H lies right of the export and keeps its 30.
        QCOMPARE(columns.keys(), (QStringList{QStringLiteral("B"), QStringLiteral("H")}));
        QCOMPARE(columns.value(QStringLiteral("H")).toObject().value(QStringLiteral("width")).toDouble(), 30.0);
        // Compared with the reading taken before the first export, so small changes cannot add up
        // over the two rounds.
        QCOMPARE(s.value(QStringLiteral("page")), old.value(QStringLiteral("page")));
        QCOMPARE(s.value(QStringLiteral("page")).toObject().value(QStringLiteral("orientation")).toString(),
                 QStringLiteral("landscape"));
        QCOMPARE(s.value(QStringLiteral("charts")), old.value(QStringLiteral("charts")));
        // The comments' drawing went with the comments.
        QCOMPARE(strings(s.value(QStringLiteral("elements"))),
                 (QStringList{QStringLiteral("sheetPr"), QStringLiteral("dimension"), QStringLiteral("sheetViews"),
                              QStringLiteral("cols"), QStringLiteral("sheetData"), QStringLiteral("printOptions"),
                              QStringLiteral("pageMargins"), QStringLiteral("pageSetup"),
                              QStringLiteral("headerFooter"), QStringLiteral("drawing")}));
        QCOMPARE(sheetOf(after, QStringLiteral("其他")), sheetOf(before, QStringLiteral("其他")));
        const QJsonObject parts = after.value(QStringLiteral("parts")).toObject();
        // The drawing, its relationships and the chart must keep their content; only the sheet
        // that refers to them is rewritten.
        for (const QString &part : {QStringLiteral("xl/drawings/drawing1.xml"),
                                    QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
                                    QStringLiteral("xl/charts/chart1.xml")})
            QCOMPARE(parts.value(part), before.value(QStringLiteral("parts")).toObject().value(part));
    }
}

void WorkbookTest::repeatedExportsKeepStyleCounts()
{
    // The same report exported again and again into one file and sheet: after the
    // first export every style it needs is there, so the styles part stays as it is.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("月报.xlsx"));
    WorkbookSheet sheet(QStringLiteral("月报"));
    sheet.setText(1, 1, QStringLiteral("部门"));
    sheet.setMoney(2, 2, Money::fromUnits(1255000));
    sheet.format({1, 1, 1, 3}, {.fontName = QStringLiteral("微软雅黑"), .bold = true, .fillColor = QColor(153, 102, 51),
                                .horizontal = WorkbookHorizontal::Center});
    // Comes after the header format and covers it too: row 1 keeps its font, fill and centring and
    // gains size 10.5 and borders.
    sheet.format({1, 1, 3, 3}, {.fontSize = 10.5, .borders = true});
    sheet.format({2, 2, 3, 2}, {.numberFormat = QStringLiteral("#0.00")});
    QVERIFY(Workbook::write(path, sheet).ok());
    const QJsonObject first = readBack(path);
    QVERIFY(readsCleanly(first));
    // Proves that the first export really added styles: the default, the header row, the plain
    // block and the number column make four cell formats. Without this, equal counts later could
    // mean that nothing was written.
    QVERIFY(styleCount(first, "cellXfs") > 3);
    // n is the number of the export. Each one is compared with the first, so growth by even one
    // entry per export fails at the second.
    for (int n = 2; n <= 4; ++n) {
        QVERIFY(Workbook::write(path, sheet).ok());
        const QJsonObject again = readBack(path);
        QVERIFY(readsCleanly(again));
        // The counts alone would miss a reordered or rewritten part, so its content is compared as
        // well.
        QCOMPARE(again.value(QStringLiteral("styles")), first.value(QStringLiteral("styles")));
        QCOMPARE(stylesPartDigest(again), stylesPartDigest(first));
        QCOMPARE(sheetOf(again, QStringLiteral("月报")), sheetOf(first, QStringLiteral("月报")));
    }
    // The first reading is enough here, as the later ones have just been found equal to it.
    const QJsonObject a1 = styleOf(sheetOf(first, QStringLiteral("月报")), QStringLiteral("A1"));
    QCOMPARE(a1.value(QStringLiteral("font")).toString(), QStringLiteral("微软雅黑"));
    QVERIFY(a1.value(QStringLiteral("bold")).toBool());
    QCOMPARE(a1.value(QStringLiteral("size")).toDouble(), 10.5);
    QCOMPARE(a1.value(QStringLiteral("fill")).toString(), QStringLiteral("FF996633"));
    const QJsonObject b2 = styleOf(sheetOf(first, QStringLiteral("月报")), QStringLiteral("B2"));
    QCOMPARE(b2.value(QStringLiteral("format")).toString(), QStringLiteral("#0.00"));
    QCOMPARE(strings(b2.value(QStringLiteral("borders"))), AllThin);
}

void WorkbookTest::sharesTheWorkbooksOwnStyles()
{
    // openpyxl wrote an Arial 16 bold font (<b val="1"/>, its children in another order)
    // and a thin border without the empty diagonal; equal ones are shared, not added.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    runChecker(QStringLiteral("make"), path);
    const QJsonObject before = readBack(path);
    WorkbookSheet sheet(QStringLiteral("清单"));
    sheet.setText(1, 1, QStringLiteral("标题"));
    sheet.setNumber(2, 1, 2.5);
    // Matches the workbook's existing font in name, size, weight and colour; a difference in one
    // of them would rightly need a new font and break the equal count below.
    sheet.format({1, 1, 1, 1}, {.fontName = QStringLiteral("Arial"), .fontSize = 16, .bold = true,
                                .fontColor = QColor(0x11, 0x22, 0x33)});
    sheet.format({2, 1, 2, 1}, {.borders = true, .numberFormat = QStringLiteral("0.000")});
    QVERIFY(Workbook::write(path, sheet).ok());
    const QJsonObject after = readBack(path);
    QVERIFY(readsCleanly(after));
    QCOMPARE(styleCount(after, "fonts"), styleCount(before, "fonts"));
    QCOMPARE(styleCount(after, "borders"), styleCount(before, "borders"));
    // Only the number format "0.000" is new. The two cell formats are one for A1, which combines
    // the shared font with no border, and one for A2, which combines the border with the new
    // number format.
    QCOMPARE(styleCount(after, "numFmts"), styleCount(before, "numFmts") + 1);
    QCOMPARE(styleCount(after, "cellXfs"), styleCount(before, "cellXfs") + 2);
    const QJsonObject s = sheetOf(after, QStringLiteral("清单"));
    const QJsonObject a1 = styleOf(s, QStringLiteral("A1"));
    QCOMPARE(a1.value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));
    QCOMPARE(a1.value(QStringLiteral("size")).toDouble(), 16.0);
    QVERIFY(a1.value(QStringLiteral("bold")).toBool());
    QCOMPARE(a1.value(QStringLiteral("color")).toString(), QStringLiteral("FF112233"));
    const QJsonObject a2 = styleOf(s, QStringLiteral("A2"));
    QCOMPARE(strings(a2.value(QStringLiteral("borders"))), AllThin);
    QCOMPARE(a2.value(QStringLiteral("format")).toString(), QStringLiteral("0.000"));
    QCOMPARE(sheetOf(after, QStringLiteral("数据")), sheetOf(before, QStringLiteral("数据")));
}

void WorkbookTest::writesIntoPrefixedWorkbook()
{
    // Parts that spell their namespaces with prefixes (<x:sheets>, <pr:Relationships>,
    // <ct:Types>): what is added must land in the same namespaces, or a reader does not
    // see the sheet, its relationship, its content type or its styles.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sdk.xlsx"));
    // Has the same two sheets as the "make" workbook. It is read before the export to show that
    // the checker accepts the prefixed form to begin with.
    runChecker(QStringLiteral("prefixed"), path);
    const QJsonObject before = readBack(path);
    QVERIFY(readsCleanly(before));
    WorkbookSheet sheet(QStringLiteral("清单"));
    sheet.setText(1, 1, QStringLiteral("姓名"));
    sheet.setNumber(1, 2, 3);
    // Sets a font, a fill, a border, an alignment and a number format at once, so each of those
    // style lists has to take an entry in the right namespace.
    sheet.format({1, 1, 1, 2}, {.fontName = QStringLiteral("微软雅黑"), .fontSize = 9, .fillColor = QColor(Qt::yellow),
                                .horizontal = WorkbookHorizontal::Right, .borders = true,
                                .numberFormat = QStringLiteral("0.000")});
    QVERIFY(Workbook::write(path, sheet).ok());
    const QJsonObject after = readBack(path);
    QVERIFY(readsCleanly(after)); // no element of no namespace in the registering parts
    QCOMPARE(strings(after.value(QStringLiteral("sheets"))),
             (QStringList{QStringLiteral("数据"), QStringLiteral("Other"), QStringLiteral("清单")}));
    const QJsonObject s = sheetOf(after, QStringLiteral("清单"));
    QCOMPARE(cellsOf(s).value(QStringLiteral("A1")).toString(), QStringLiteral("姓名"));
    const QJsonObject b1 = styleOf(s, QStringLiteral("B1"));
    QCOMPARE(b1.value(QStringLiteral("font")).toString(), QStringLiteral("微软雅黑"));
    QCOMPARE(b1.value(QStringLiteral("size")).toDouble(), 9.0);
    QCOMPARE(b1.value(QStringLiteral("fill")).toString(), QStringLiteral("FFFFFF00"));
    QCOMPARE(b1.value(QStringLiteral("horizontal")).toString(), QStringLiteral("right"));
    QCOMPARE(b1.value(QStringLiteral("format")).toString(), QStringLiteral("0.000"));
    QCOMPARE(strings(b1.value(QStringLiteral("borders"))), AllThin);
    QCOMPARE(sheetOf(after, QStringLiteral("数据")), sheetOf(before, QStringLiteral("数据")));
    QCOMPARE(sheetOf(after, QStringLiteral("Other")), sheetOf(before, QStringLiteral("Other")));
}

// "reason" is a fragment of the message the user gets, enough to tell which rule refused the name.
void WorkbookTest::refusesSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QString() << QStringLiteral("不能为空");
    QTest::newRow("32 characters") << QString(32, u'表') << QStringLiteral("31");
    // The character serves as the row's tag and sits in the middle of the name, as in "a:b", so
    // that no rule about the ends of a name can be the one that refuses it.
    for (const char *c : {":", "\\", "/", "?", "*", "[", "]"})
        QTest::newRow(c) << QStringLiteral("a%1b").arg(QLatin1String(c)) << QStringLiteral("不能含有");
    QTest::newRow("leading quote") << QStringLiteral("'a") << QStringLiteral("单引号");
    QTest::newRow("trailing quote") << QStringLiteral("a'") << QStringLiteral("单引号");
    // Excel reserves this name in whatever letter case, hence the two rows.
    QTest::newRow("History") << QStringLiteral("History") << QStringLiteral("保留");
    QTest::newRow("history") << QStringLiteral("history") << QStringLiteral("保留");
    QTest::newRow("control character") << QStringLiteral("a\tb") << QStringLiteral("控制字符");
}

void WorkbookTest::refusesSheetNames()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.xlsx"));
    // The rule is asked directly and then through write, which must give the same reason and must
    // not have created a file.
    QVERIFY(Workbook::sheetNameError(name).contains(reason));
    const WorkbookResult result = Workbook::write(path, WorkbookSheet(name));
    QVERIFY(!result.ok());
    QVERIFY(result.error.contains(reason));
    QVERIFY(!QFile::exists(path));
    // Names at the limits are taken.
    QVERIFY(Workbook::sheetNameError(QString(31, u'表')).isEmpty());
    QVERIFY(Workbook::sheetNameError(QStringLiteral("a'b (2019)")).isEmpty());
}

// "kind" selects how the file is prepared. The first three cannot be read as a workbook; the last
// is a good workbook whose sheet name conflicts with the new one.
void WorkbookTest::leavesFileUntouchedWhenRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << QStringLiteral("text");
    QTest::newRow("zip archive without a workbook") << QStringLiteral("zip");
    QTest::newRow("truncated workbook") << QStringLiteral("truncated");
    QTest::newRow("letter case of an existing sheet") << QStringLiteral("case");
}

void WorkbookTest::leavesFileUntouchedWhenRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xlsx"));
    if (kind == u"text") {
        writeFile(path, "name,amount\n张三,12.50\n");
    } else if (kind == u"zip") {
        runChecker(QStringLiteral("zip"), path);
    } else {
        // "truncated" and "case" both start from a good workbook.
        runChecker(QStringLiteral("make"), path);
        // Half a zip archive lacks its central directory, which stands at the end. Both reads are
        // done before writeFile opens the file, which empties it.
        if (kind == u"truncated")
            writeFile(path, contentOf(path).left(contentOf(path).size() / 2));
    }
    const QByteArray before = contentOf(path);
    // An empty result would mean that the preparation failed, and two empty contents would compare
    // as equal.
    QVERIFY(!before.isEmpty());
    // "other" differs from the workbook's sheet "Other" only in letter case, which a
    // spreadsheet refuses.
    const WorkbookResult result = Workbook::write(path, WorkbookSheet(QStringLiteral("other")));
    QVERIFY(!result.ok());
    // The message must fit the cause: the letter case for the name conflict, an unreadable file
    // for the other three kinds.
    QVERIFY2(result.error.contains(kind == u"case" ? QStringLiteral("大小写") : QStringLiteral("不是可读的")),
             qPrintable(result.error));
    QCOMPARE(contentOf(path), before);
    // Also shows that no temporary file was left beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xlsx")});
}

void WorkbookTest::failedWriteKeepsOldFile()
{
    // A full disk, simulated with a file size limit below the new workbook's size: the
    // write fails, the old workbook stays whole and no temporary file is left.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    runChecker(QStringLiteral("make"), path);
    const QByteArray before = contentOf(path);
    WorkbookSheet big(QStringLiteral("大表"));
    // 10,000 different texts, so that the new workbook exceeds the limit set below even when
    // compressed.
    for (int r = 1; r <= 2000; ++r)
        for (int c = 1; c <= 5; ++c)
            big.setText(r, c, QStringLiteral("第%1行第%2列").arg(r).arg(c));

    // The limit and the signal handler belong to the whole process, so both are saved here and put
    // back after the write.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the limit raises SIGXFSZ, which would end the test program by default. Ignored, it
    // lets the write call fail with an error that Workbook can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again. The limit is 1024 bytes above the old workbook's size.
    limited.rlim_cur = static_cast<rlim_t>(before.size() + 1024);
    setrlimit(RLIMIT_FSIZE, &limited);
    const WorkbookResult result = Workbook::write(path, big);
    // Restored before the first check: a failing QVERIFY returns at once and would leave the limit
    // in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("无法保存")), qPrintable(result.error));
    QCOMPARE(contentOf(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});
    // The unchanged file is also read once more as a workbook, which needs the limit lifted for
    // the checker process too.
    QVERIFY(readsCleanly(readBack(path)));
    // Once there is room again, the same export succeeds.
    QVERIFY(Workbook::write(path, big).ok());
    // The two sheets of the starting workbook and the new one.
    QCOMPARE(strings(readBack(path).value(QStringLiteral("sheets"))).size(), 3);
}

void WorkbookTest::refusesPathsItCannotWrite()
{
    QTemporaryDir dir;
    const WorkbookSheet sheet(QStringLiteral("清单"));
    // The old binary format cannot be written; the name is reported, not changed.
    const WorkbookResult xls = Workbook::write(dir.filePath(QStringLiteral("old.XLS")), sheet);
    // The extension is recognised in capitals too, while the message names it in small letters.
    QVERIFY(xls.error.contains(QStringLiteral(".xls")));
    QVERIFY(!Workbook::write(QString(), sheet).ok());
    // An existing folder given as the path has its own message, while an empty path and a missing
    // parent folder only have to fail.
    QVERIFY(Workbook::write(dir.path(), sheet).error.contains(QStringLiteral("文件夹")));
    QVERIFY(!Workbook::write(dir.filePath(QStringLiteral("missing/folder/a.xlsx")), sheet).ok());

    const QString readOnly = dir.filePath(QStringLiteral("ro.xlsx"));
    QVERIFY(Workbook::write(readOnly, sheet).ok());
    const QByteArray before = contentOf(readOnly);
    // Only the file loses its write permission; the folder stays writable. Putting a new file in
    // its place would therefore still work, so the refusal has to come from looking at the old
    // file's permissions.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QVERIFY(Workbook::write(readOnly, WorkbookSheet(QStringLiteral("二"))).error.contains(QStringLiteral("只读")));
    QCOMPARE(contentOf(readOnly), before);
    // Only ro.xlsx is there, so none of the refused writes above left a file in the folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() == 1);
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so moc's output has to be
// included below, after the class definition.
NORVANE_TEST_CLASS(WorkbookTest)
#include "WorkbookTest.moc"
