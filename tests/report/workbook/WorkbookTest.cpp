/*
 * Tests the writer of .xlsx workbooks from outside: a test fills a WorkbookSheet, hands it to
 * Workbook::write, and then looks at the file through other eyes than the writer's. Those are a
 * Python script on openpyxl that returns JSON, libzip for single parts, and the raw bytes of the
 * file. Workbooks to write into come from the same script or are put together here part by part,
 * with header fields patched afterwards where a test needs an archive that lies about its content.
 * Writes that may run out of memory or disk go through a child process, which hands back a text
 * for the parent to compare. Files live in a temporary folder per test, so the tests share no
 * state and need no order among themselves.
 */
#include "ChildProcess.h"
#include "SpreadsheetReader.h"
#include "TestRegistry.h"
#include "Workbook.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <limits>
#include <zip.h>

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row and picks up its
// values with QFETCH. The two must agree on column names and types, so a column added to one has
// to be added to the other.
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
    void fullDiskIsReported();
    void refusesPathsItCannotWrite();
    void marksWorkbookForFullCalculation_data();
    void marksWorkbookForFullCalculation();
    void spreadsheetRecalculatesOnOpening();
    void dropsResultsStoredBesideFormulas_data();
    void dropsResultsStoredBesideFormulas();
    void refusesHostilePackages_data();
    void refusesHostilePackages();
    void reportsRunningOutOfMemory();
};

namespace {

// NORVANE_SOURCE_DIR has to point at the source tree when the tests run, since the script is read
// from there and not from the build folder.
QString checker()
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/report/workbook/workbook_check.py");
}

// Runs the script in one of its modes and returns what it printed. "read" prints a workbook as
// JSON; "make", "charted", "prefixed", "summed" and "zip" create the file at the path for a test
// to start from.
QByteArray runChecker(const QString &mode, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {checker(), mode, path});
    // waitForFinished is false both when python3 could not be started and when the 60 seconds are
    // over. Neither ends the test here: the script's error output goes to the log, and the caller
    // notices by an empty or useless result. A process still running is killed when p is
    // destroyed.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning().noquote() << p.readAllStandardError();
    return p.readAllStandardOutput();
}

// The workbook as openpyxl reads it, with the checker's own faults (elements of no
// namespace, wrong style counts).
QJsonObject readBack(const QString &path)
{
    // Output that is not a JSON object parses to an empty one, so a script that failed and a
    // workbook that openpyxl rejects look the same to the caller. The three warnings below put the
    // cause into the log, because a failing QVERIFY(readsCleanly(...)) would show nothing but the
    // expression.
    const QJsonObject book = QJsonDocument::fromJson(runChecker(QStringLiteral("read"), path)).object();
    if (book.isEmpty())
        qWarning() << "openpyxl could not read" << path;
    if (!book.value(QStringLiteral("warnings")).toArray().isEmpty())
        qWarning() << "openpyxl warns:" << book.value(QStringLiteral("warnings"));
    if (!book.value(QStringLiteral("faults")).toArray().isEmpty())
        qWarning() << "faults:" << book.value(QStringLiteral("faults"));
    return book;
}

// The emptiness test comes first for a reason: an empty object has no warnings and no faults
// either, so without it a workbook that could not be read at all would pass as clean.
bool readsCleanly(const QJsonObject &book)
{
    return !book.isEmpty() && book.value(QStringLiteral("warnings")).toArray().isEmpty()
        && book.value(QStringLiteral("faults")).toArray().isEmpty();
}

// A list the script did not report gives -1, which keeps it apart from a list with 0 entries. The
// names passed in are those of the stylesheet's lists, such as "cellXfs" or "numFmts".
int styleCount(const QJsonObject &book, const char *list)
{
    return book.value(QStringLiteral("styles")).toObject().value(QLatin1String(list)).toInt(-1);
}

// The value is compared for equality between two reads and never interpreted, so it shows whether
// the styles part changed at all, where styleCount would miss a change that keeps the counts.
QJsonValue stylesPartDigest(const QJsonObject &book)
{
    return book.value(QStringLiteral("parts")).toObject().value(QStringLiteral("xl/styles.xml"));
}

// Qt's JSON lookups give empty values for keys that do not exist, so a sheet that is absent comes
// back as an empty object and not as an error. Checks that something is gone pass on it too; the
// tests therefore also compare the list of sheet names or a value that must be there.
QJsonObject sheetOf(const QJsonObject &book, const QString &name)
{
    return book.value(QStringLiteral("data")).toObject().value(name).toObject();
}

QJsonObject cellsOf(const QJsonObject &sheet)
{
    return sheet.value(QStringLiteral("cells")).toObject();
}

QJsonObject styleOf(const QJsonObject &sheet, const QString &cell)
{
    return sheet.value(QStringLiteral("styles")).toObject().value(cell).toObject();
}

// An element that is not a string, such as a JSON null for a side without a border, becomes an
// empty string, so the list keeps its length. The test of an unruled cell relies on this when it
// joins the sides and expects nothing.
QStringList strings(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out << v.toString();
    return out;
}

// Four equal entries, one for each side of a cell, so the order in which the script lists the
// sides does not matter.
const QStringList AllThin = {QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"),
                             QStringLiteral("thin")};

// --- packages built part by part with libzip, for what no program would write --------

using Parts = std::vector<std::pair<QString, QByteArray>>;

// The parts as a zip archive, deflated but for the stored ones.
QByteArray zipOf(const Parts &parts, const QStringList &stored = {})
{
    // The archive is written into a memory buffer and read back from it. libzip works lazily here:
    // zip_file_add only notes the source, and the content is deflated and laid out when zip_close
    // runs.
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t *z = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    // zip_close gives up the archive's reference to its source. The extra reference taken here
    // keeps the buffer alive past that, so the finished archive can be read out of it;
    // zip_source_free below returns it.
    zip_source_keep(buffer);
    for (const auto &[name, content] : parts) {
        // The last argument 0 tells libzip not to take over the memory, and it makes no copy of
        // it. The content has to stay valid until zip_close, which holds because it belongs to the
        // caller's parts.
        zip_source_t *src = zip_source_buffer(z, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        // Stored parts keep their bytes as they are, so their packed size equals their real size.
        // That is what the rows about stored parts and the incompressible padding need.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), stored.contains(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    zip_close(z);
    zip_source_open(buffer);
    // The size of the archive is known only now, so the position at the end of the buffer is taken
    // as the length before going back to the start to read.
    zip_source_seek(buffer, 0, SEEK_END);
    QByteArray bytes(static_cast<qsizetype>(zip_source_tell(buffer)), Qt::Uninitialized);
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(bytes.size()));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&ze);
    return bytes;
}

// The position need not be aligned, as qFromLittleEndian copes with a plain byte pointer; ZIP
// fields sit at odd offsets whenever the names before them have odd lengths. No bounds are
// checked, so at + 4 must lie within the array. The same goes for the two helpers below.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 le16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// b.data() detaches a shared array first. The functions below take the archive by value, so
// patching changes their own copy and the caller's bytes stay as they were.
void putLe32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Where the central directory's entry of the part starts, or -1.
qsizetype directoryEntryOf(const QByteArray &zipBytes, const QString &part)
{
    const qsizetype end = zipBytes.size() - 22; // the end record, without a comment
    // The end record holds the offset of the central directory's first entry at its byte 16. The
    // walk starts there and goes from entry to entry.
    qsizetype entry = le32(zipBytes, end + 16);
    // Each directory entry begins with this signature and the end record with another, so the loop
    // stops by itself after the last entry.
    while (le32(zipBytes, entry) == 0x02014b50) {
        const quint16 nameLength = le16(zipBytes, entry + 28);
        if (zipBytes.mid(entry + 46, nameLength) == part.toUtf8())
            return entry;
        // An entry is 46 fixed bytes followed by the name, the extra field and the comment, whose
        // lengths stand at offsets 28, 30 and 32. A name of 13 bytes with neither of the other two
        // puts the next entry 59 bytes further on.
        entry += 46 + nameLength + le16(zipBytes, entry + 30) + le16(zipBytes, entry + 32);
    }
    qWarning() << "no part" << part;
    return -1;
}

// The archive with the central directory claiming that size for the part's content:
// in the 32-bit field, or past 4 GiB in a zip64 extra field.
QByteArray claimingSize(QByteArray zipBytes, const QString &part, quint64 claimed)
{
    const qsizetype entry = directoryEntryOf(zipBytes, part);
    if (entry < 0)
        return {};
    // 0xFFFFFFFF itself is not a size in the 32-bit field but the sign that the real one stands in
    // a zip64 extra field, so a claim of exactly that value has to take the longer way too.
    if (claimed < 0xFFFFFFFF) {
        putLe32(zipBytes, entry + 24, static_cast<quint32>(claimed));
        // Offset 42 of the directory entry leads to the part's local header, where the
        // uncompressed size stands at offset 22. Both places get the same claim, so the two
        // headers do not contradict each other and a reader is left with the size alone to judge.
        putLe32(zipBytes, le32(zipBytes, entry + 42) + 22, static_cast<quint32>(claimed));
        return zipBytes;
    }
    // Both lengths are read before anything is changed, since they give the place for the new
    // field, and the old extra length is needed again after the insertion.
    const quint16 nameLength = le16(zipBytes, entry + 28);
    const quint16 extraLength = le16(zipBytes, entry + 30);
    putLe32(zipBytes, entry + 24, 0xFFFFFFFF);
    // A zip64 extra field is a 2-byte id, a 2-byte length and the data. Here the data is one
    // 8-byte size, so the length says 8 and the whole field takes 2 + 2 + 8 = 12 bytes.
    QByteArray zip64(12, Qt::Uninitialized);
    qToLittleEndian<quint16>(0x0001, zip64.data());
    qToLittleEndian<quint16>(8, zip64.data() + 2);
    qToLittleEndian<quint64>(claimed, zip64.data() + 4);
    // The field goes behind the extra data already there and before the entry's comment, as part
    // of the extra area. Its length at offset 30 must grow by the same 12 bytes, or a reader would
    // look for the next entry in the middle of this one.
    zipBytes.insert(entry + 46 + nameLength + extraLength, zip64);
    qToLittleEndian<quint16>(extraLength + 12, zipBytes.data() + entry + 30);
    // The directory's size, at byte 12 of the end record, grows by 12 as well. Its start offset
    // needs no change, because the insertion lies behind the start of the directory. The position
    // is worked out from the new size of the array, which has already moved the end record.
    putLe32(zipBytes, zipBytes.size() - 22 + 12, le32(zipBytes, zipBytes.size() - 22 + 12) + 12);
    return zipBytes;
}

// The archive with the part's checksum off by one bit, in both of its headers, as if
// its content had been damaged.
QByteArray withWrongChecksum(QByteArray zipBytes, const QString &part)
{
    const qsizetype entry = directoryEntryOf(zipBytes, part);
    if (entry < 0)
        return {};
    // Flipping the lowest bit is enough to make the checksum differ from that of the content. The
    // directory keeps it at offset 16 and the local header at offset 14; with both changed alike,
    // the headers agree and the mismatch shows only when the content is read.
    const quint32 wrong = le32(zipBytes, entry + 16) ^ 1;
    putLe32(zipBytes, entry + 16, wrong);
    putLe32(zipBytes, le32(zipBytes, entry + 42) + 14, wrong);
    return zipBytes;
}

// One part of a workbook file, as libzip reads it.
QByteArray partOf(const QString &path, const QString &part)
{
    // An archive that does not open gives an empty array, and so does a part that does not exist.
    // A caller comparing with an expected content fails on either.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!z)
        return {};
    QByteArray content;
    zip_stat_t st;
    if (zip_stat(z, part.toUtf8().constData(), 0, &st) == 0) {
        content.resize(static_cast<qsizetype>(st.size));
        zip_file_t *f = zip_fopen(z, part.toUtf8().constData(), 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
    }
    // Closes the archive without writing, which is all a file opened for reading needs.
    zip_discard(z);
    return content;
}

// The workbook file with one part's content replaced.
void replacePart(const QString &path, const QString &part, const QByteArray &content)
{
    // Unlike partOf this opens the file for changing. A failing QVERIFY returns from this helper,
    // not from the test that called it; the failure is recorded all the same.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, nullptr);
    QVERIFY(z);
    // libzip reads the content only in zip_close, so the array must live until then; the parameter
    // does. Once zip_file_replace has succeeded the archive owns src.
    zip_source_t *src = zip_source_buffer(z, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
    // A part that is not found gives -1, which as an unsigned index lies far beyond the last
    // entry. zip_file_replace then refuses it, so a wrong name fails here and adds nothing.
    QVERIFY(zip_file_replace(z, static_cast<zip_uint64_t>(zip_name_locate(z, part.toUtf8().constData(), 0)), src, 0) == 0);
    QVERIFY(zip_close(z) == 0);
}

const QByteArray MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray RelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The smallest stylesheet the tests need: one fill, one border and one cell format pointing at
// entry 0 of each list. The callers put number formats before the fonts and extensions at the end,
// where the element order of a stylesheet has them. The count of fonts is written to match the
// repeated elements, so a large number gives a consistent part and not a damaged one.
QByteArray styles(const QByteArray &numberFormats, const QByteArray &extensions, int fonts = 1)
{
    return "<styleSheet xmlns=\"" + MainNamespace + "\">" + numberFormats + "<fonts count=\"" + QByteArray::number(fonts)
        + "\">" + QByteArray("<font><sz val=\"11\"/><name val=\"Calibri\"/></font>").repeated(fonts)
        + "</fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
          "<borders count=\"1\"><border/></borders>"
          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs>"
        + extensions + "</styleSheet>";
}

// The id is inserted as text, which lets a row use a number beyond what an int holds. The sheet
// refers to rId1, so the relationships part that goes with it has to list the worksheet first.
QByteArray workbookWithSheetId(const QByteArray &sheetId)
{
    return "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipsNamespace
        + "\"><sheets><sheet name=\"数据\" sheetId=\"" + sheetId + "\" r:id=\"rId1\"/></sheets></workbook>";
}

// A relationships part of rId1, rId2, ...: each of the type (after the namespace) and
// the target attribute as given, which may be misspelt or missing.
QByteArray relationshipsPart(const std::vector<std::pair<QByteArray, QByteArray>> &typesAndTargets)
{
    QByteArray xml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Ids follow the order of the list, counted from 1. With worksheet and styles in that order,
    // rId1 is the sheet and rId2 the styles, and the error texts expected further down name the
    // relationships by these ids.
    int id = 0;
    for (const auto &[type, target] : typesAndTargets)
        xml += "<Relationship Id=\"rId" + QByteArray::number(++id) + "\" Type=\"" + RelationshipsNamespace + '/' + type
            + "\" " + target + "/>";
    return xml + "</Relationships>";
}

// Whole attributes, not just paths, so that a row can swap in a misspelt or empty one and change
// nothing else. The paths are relative to the folder of the workbook part, xl/.
const QByteArray SheetTarget = "Target=\"worksheets/sheet1.xml\"";
const QByteArray StylesTarget = "Target=\"styles.xml\"";

// A small workbook of one sheet "数据", written here part by part.
Parts smallWorkbook()
{
    // The common beginning of the content types in the three Override entries. Each entry names
    // its part with a leading slash, as a path from the root of the package, whereas the names of
    // the archive's entries have none.
    const QByteArray ct = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    return {
        {QStringLiteral("[Content_Types].xml"),
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + ct + "sheet.main+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + ct + "styles+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + ct + "worksheet+xml\"/></Types>"},
        {QStringLiteral("_rels/.rels"), relationshipsPart({{"officeDocument", "Target=\"xl/workbook.xml\""}})},
        {QStringLiteral("xl/workbook.xml"), workbookWithSheetId("1")},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         relationshipsPart({{"worksheet", SheetTarget}, {"styles", StylesTarget}})},
        {QStringLiteral("xl/styles.xml"), styles({}, {})},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet xmlns=\"" + MainNamespace + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
         "</sheetData></worksheet>"},
    };
}

// The name must be one of the parts already in the list: the element found is written to directly,
// and a new part has to be appended with emplace_back instead, as the padding is.
void setPart(Parts &parts, const QString &name, const QByteArray &content)
{
    std::find_if(parts.begin(), parts.end(), [&](const auto &p) { return p.first == name; })->second = content;
}

// Elements nested depth deep.
QByteArray nested(int depth)
{
    // Two repeats instead of a recursion, so a depth of 20000 costs no stack here. One level takes
    // 3 + 4 = 7 bytes.
    return QByteArray("<n>").repeated(depth) + QByteArray("</n>").repeated(depth);
}

// The children of the workbook part's root, as namespace|name, with the attributes of
// its <calcPr>.
struct WorkbookPart {
    QStringList children;
    QMap<QString, QString> calculation;
};

WorkbookPart workbookPartOf(const QString &path)
{
    WorkbookPart out;
    QXmlStreamReader reader(partOf(path, QStringLiteral("xl/workbook.xml")));
    // The first call enters the root. Each call in the loop condition then stops at the next
    // child, provided the child before it was left completely, which is why every round ends with
    // skipCurrentElement.
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        const bool main = reader.namespaceUri() == QString::fromLatin1(MainNamespace);
        // Elements of the main namespace are listed by name alone, whatever their prefix, so
        // prefixed and plain workbooks share their expected lists. An added calcPr that ended up
        // in no namespace would show as "|calcPr" and not match.
        out.children << (main ? QString() : reader.namespaceUri().toString() + u'|') + reader.name().toString();
        // The attributes have to be taken before the element is skipped, as the reader holds those
        // of the current start tag only.
        if (main && reader.name() == u"calcPr")
            for (const QXmlStreamAttribute &a : reader.attributes())
                out.calculation.insert(a.qualifiedName().toString(), a.value().toString());
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        qWarning() << "xl/workbook.xml:" << reader.errorString();
    return out;
}

// Hidden files are listed too, so a temporary file left behind under a dotted name does not go
// unnoticed.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A sheet whose archive is far larger than the few kilobytes the full-disk tests leave.
WorkbookSheet bigSheet()
{
    WorkbookSheet big(QStringLiteral("大表"));
    // Ten thousand different texts, 2000 rows of 5. The differing numbers keep the texts from
    // folding into one another, where a single repeated text would pack down to very little.
    for (int r = 1; r <= 2000; ++r)
        for (int c = 1; c <= 5; ++c)
            big.setText(r, c, QStringLiteral("第%1行第%2列").arg(r).arg(c));
    return big;
}

} // namespace

void WorkbookTest::writesGridExportLayout()
{
    // The grid export's sheet: three merged heading rows, two header rows with a
    // horizontal and a vertical merge, a bordered block, widths from twips and a
    // hidden key column of width 0.
    QTemporaryDir dir;
    // The file name, the sheet name and the texts are Chinese throughout, so the path handling and
    // the encoding of the parts are tested along with the layout.
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    WorkbookSheet sheet(QStringLiteral("领用明细"));
    const int k = 4;
    sheet.setText(1, 1, QStringLiteral("领用汇总"));
    sheet.setText(2, 1, QStringLiteral("票据本编号A01"));
    sheet.setText(3, 1, QStringLiteral("打印日期：2019年07月16日"));
    // The empty texts belong to cells covered by a merge: C4 lies under B4:C4 and A5 under A4:A5.
    // They are set all the same, because the export walks the grid without looking at the merges.
    const QStringList header1 = {QStringLiteral("部门"), QStringLiteral("领用"), QStringLiteral(""), QStringLiteral("编号")};
    const QStringList header2 = {QString(), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("编号")};
    for (int c = 1; c <= k; ++c) {
        sheet.setText(4, c, header1[c - 1]);
        sheet.setText(5, c, header2[c - 1]);
    }
    sheet.setText(6, 1, QStringLiteral("财务部"));
    sheet.setNumber(6, 2, 3);
    sheet.setMoney(6, 3, Money::fromUnits(1255000));
    sheet.setText(6, 4, QStringLiteral("0001"));
    sheet.setText(7, 1, QStringLiteral("工程部"));
    // A range gives the first row and column, then the last row and column, counted from 1. With k
    // = 4 the first of these is {1, 1, 1, 4}, which is read back as A1:D1.
    for (int r = 1; r <= 3; ++r)
        QVERIFY(sheet.merge({r, 1, r, k}));
    // B4:C4 and A4:A5 touch without sharing a cell, so both are taken. The next one, C4:C5, shares
    // C4 with the first and must be refused without disturbing the merges already made.
    QVERIFY(sheet.merge({4, 2, 4, 3}));
    QVERIFY(sheet.merge({4, 1, 5, 1}));
    QVERIFY(!sheet.merge({4, 3, 5, 3})); // overlaps the header run
    sheet.format({1, 1, 1, k}, {.fontSize = 14, .horizontal = WorkbookHorizontal::Center,
                                .vertical = WorkbookVertical::Distributed});
    // From here the formats are laid over one another. Row 2 gets size 10 and the vertical setting
    // from this call and its centring from the next; row 3 takes the same base and is aligned to
    // the right.
    sheet.format({2, 1, 3, k}, {.fontSize = 10, .vertical = WorkbookVertical::Distributed});
    sheet.format({2, 1, 2, k}, {.horizontal = WorkbookHorizontal::Center});
    sheet.format({3, 1, 3, k}, {.horizontal = WorkbookHorizontal::Right});
    sheet.format({4, 1, 4, k}, {.horizontal = WorkbookHorizontal::Center, .vertical = WorkbookVertical::Distributed});
    // This range covers the heading row 4 again and runs down to the empty cells of row 7. It sets
    // the size and borders only, so it must leave the alignment given in the line above alone.
    sheet.format({4, 1, 7, k}, {.fontSize = 10.5, .borders = true});
    sheet.format({6, 3, 7, 3}, {.horizontal = WorkbookHorizontal::Right, .numberFormat = QStringLiteral("#0.00")});
    sheet.format({6, 4, 7, 4}, {.numberFormat = QStringLiteral("@")});
    // Divided by 100 twips per character these are 15, 12, 20 and 0 characters. The last is the
    // key column, expected back as hidden and not as a very narrow one.
    const int twips[] = {1500, 1200, 2000, 0};
    for (int c = 1; c <= k; ++c)
        QVERIFY(sheet.setColumnWidth(c, WorkbookSheet::charactersFromTwips(twips[c - 1], 100)));
    // Positions outside the sheet are answered with false. Row 0 lies just before the first row
    // and MaxColumns + 1 just behind the last column, so both ends are tested at their nearest
    // wrong value.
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
    // The stored text is compared here and not a number parsed from it. 1255000 units of a
    // ten-thousandth are 125.5, and the two decimals of "#0.00" belong to the display, not to the
    // value.
    QCOMPARE(s.value(QStringLiteral("raw")).toObject().value(QStringLiteral("C6")).toString(), QStringLiteral("125.5"));
    // The expected list goes by position: A4:A5 stands before B4:C4, although the sheet was told
    // of them the other way round. The refused C4:C5 must not be in it.
    QCOMPARE(strings(s.value(QStringLiteral("merges"))),
             (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                          QStringLiteral("A4:A5"), QStringLiteral("B4:C4")}));

    const QJsonObject a1 = styleOf(s, QStringLiteral("A1"));
    QCOMPARE(a1.value(QStringLiteral("size")).toDouble(), 14.0);
    QCOMPARE(a1.value(QStringLiteral("horizontal")).toString(), QStringLiteral("center"));
    QCOMPARE(a1.value(QStringLiteral("vertical")).toString(), QStringLiteral("distributed"));
    QCOMPARE(a1.value(QStringLiteral("font")).toString(), QStringLiteral("Calibri")); // the workbook's own font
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
    const QJsonObject c6 = styleOf(s, QStringLiteral("C6"));
    QCOMPARE(c6.value(QStringLiteral("format")).toString(), QStringLiteral("#0.00"));
    QCOMPARE(c6.value(QStringLiteral("horizontal")).toString(), QStringLiteral("right"));
    QCOMPARE(strings(c6.value(QStringLiteral("borders"))), AllThin);
    QCOMPARE(styleOf(s, QStringLiteral("D6")).value(QStringLiteral("format")).toString(), QStringLiteral("@"));

    // A column of n characters is stored as its pixels in digit widths: (7n + 5) / 7.
    const QJsonObject columns = s.value(QStringLiteral("columns")).toObject();
    // The width is cut down to whole 256ths. For 15 characters, (7 * 15 + 5) / 7 = 15.714...,
    // times 256 is 4022.86, cut to 4022, and 4022 / 256 = 15.7109375. Rounding to the nearest
    // instead would give 4023 and fail the comparison.
    QCOMPARE(columns.value(QStringLiteral("A")).toObject().value(QStringLiteral("width")).toDouble(), 15.7109375);
    QCOMPARE(columns.value(QStringLiteral("B")).toObject().value(QStringLiteral("width")).toDouble(), 12.7109375);
    QCOMPARE(columns.value(QStringLiteral("C")).toObject().value(QStringLiteral("width")).toDouble(), 20.7109375);
    QVERIFY(!columns.value(QStringLiteral("C")).toObject().value(QStringLiteral("hidden")).toBool());
    QVERIFY(columns.value(QStringLiteral("D")).toObject().value(QStringLiteral("hidden")).toBool());
}

void WorkbookTest::writesTextsAndNumbersExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    // Half of a surrogate pair, which is no character on its own and cannot be encoded in UTF-8.
    // It is built from a QChar because a literal could not spell it.
    const QString loneSurrogate = QString(QChar(0xD800)) + QStringLiteral("x");
    struct Text {
        QString written;
        QString read;
    };
    // Two entries come back different from what went in: the lone surrogate is dropped, and 40000
    // characters are cut to 32767, the most a spreadsheet cell holds. "_x0041_ stays" must not
    // return as "A stays", so its underscore has to be escaped, while "_x004 " and "_x00411" are
    // no complete escapes and can stay. "\x0b" "end" is split because the e would otherwise be
    // read as another hexadecimal digit.
    const std::vector<Text> texts = {
        {QStringLiteral("a<b>&c\"'"), QStringLiteral("a<b>&c\"'")},
        {QStringLiteral("  leading"), QStringLiteral("  leading")},
        {QStringLiteral("trailing "), QStringLiteral("trailing ")},
        {QStringLiteral("tab\there\nline"), QStringLiteral("tab\there\nline")},
        {QStringLiteral("cr\r\nlf"), QStringLiteral("cr\r\nlf")},
        // Characters XML cannot carry go in the spreadsheet's _xHHHH_ escape and read
        // back as they were; so does a text that spells such an escape itself.
        {QStringLiteral("ctl\x01\x1f\x0b" "end\x7f"), QStringLiteral("ctl\x01\x1f\x0b" "end\x7f")},
        {QStringLiteral("bad") + QChar(0xFFFE) + QStringLiteral("char") + QChar(0xFFFF),
         QStringLiteral("bad") + QChar(0xFFFE) + QStringLiteral("char") + QChar(0xFFFF)},
        {QStringLiteral("\x01_x0001__x1f_x001F_"), QStringLiteral("\x01_x0001__x1f_x001F_")},
        {loneSurrogate, QStringLiteral("x")},
        {QStringLiteral("😀中文"), QStringLiteral("😀中文")},
        {QStringLiteral("_x0041_ stays"), QStringLiteral("_x0041_ stays")},
        {QStringLiteral("_x004 _xZZZZ_ _x00411"), QStringLiteral("_x004 _xZZZZ_ _x00411")},
        {QString(40000, u'a'), QString(32767, u'a')},
    };
    // The value is either a double or a Money, and the loop below picks the setter by which of the
    // two it holds.
    struct Number {
        WorkbookSheet::Value written;
        QString raw;
    };
    // The raw text must be the shortest that gives the number back, 0.1 and not its long binary
    // expansion. NaN has no notation in a cell and becomes the error #NUM!. The largest Money has
    // 19 digits, more than the 15 to 17 a double can carry, so its text shows that it was not
    // converted to one on the way.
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
    // Texts go down column A and numbers down column B, with entry i in row i + 1. The checks
    // after the write count the same way, so an entry may be added to either list without touching
    // the loops.
    for (size_t i = 0; i < texts.size(); ++i)
        sheet.setText(static_cast<int>(i) + 1, 1, texts[i].written);
    sheet.setText(1, 3, QString()); // an empty text is a blank cell
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (const double *d = std::get_if<double>(&numbers[i].written))
            sheet.setNumber(row, 2, *d);
        else
            sheet.setMoney(row, 2, std::get<Money>(numbers[i].written));
    }
    // Writing to the same cell twice replaces the text; the sheet must not end up with two cells
    // D1.
    sheet.setText(1, 4, QStringLiteral("first"));
    sheet.setText(1, 4, QStringLiteral("replaced"));
    QVERIFY(Workbook::write(path, sheet).ok());

    const QJsonObject book = readBack(path);
    QVERIFY(readsCleanly(book));
    const QJsonObject s = sheetOf(book, QStringLiteral("值"));
    const QJsonObject cells = cellsOf(s);
    for (size_t i = 0; i < texts.size(); ++i)
        QCOMPARE(cells.value(QStringLiteral("A%1").arg(i + 1)).toString(), texts[i].read);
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
    // The header sets no font size and no borders. Laid over the first format it has to leave both
    // as they were, so B1 is expected with 9 points and thin borders as well as bold white on
    // brown.
    const WorkbookFormat header{.fontName = QStringLiteral("微软雅黑"), .bold = true,
                                .fontColor = QColor(Qt::white), .fillColor = QColor(153, 102, 51),
                                .horizontal = WorkbookHorizontal::Center};
    for (WorkbookSheet *s : {&vouchers, &cashFlow}) {
        s->setText(1, 1, QStringLiteral("公司"));
        s->setText(1, 2, QStringLiteral("业务日期 "));
        s->format({1, 1, 1, 2}, {.fontName = QStringLiteral("微软雅黑"), .fontSize = 9, .borders = true});
        s->format({1, 1, 1, 2}, header);
        s->setColumnWidth(1, WorkbookSheet::charactersFromTwips(1100, 110));
    }
    // Written to the first sheet alone. The check that B2 is absent from the second sheet shows
    // that the two do not share their cells, even though they were filled by the same loop.
    vouchers.setText(2, 2, QStringLiteral("2019-07-16"));
    // The order of the pointers is the order of the sheets in the file. The sheets are passed by
    // address, so both must outlive the call.
    QVERIFY(Workbook::write(path, {&vouchers, &cashFlow}).ok());

    const QJsonObject book = readBack(path);
    QVERIFY(readsCleanly(book));
    QCOMPARE(strings(book.value(QStringLiteral("sheets"))), (QStringList{QStringLiteral("凭证"), QStringLiteral("现金流量")}));
    const QJsonObject s = sheetOf(book, QStringLiteral("现金流量"));
    QCOMPARE(cellsOf(s).value(QStringLiteral("B1")).toString(), QStringLiteral("业务日期 "));
    QVERIFY(!cellsOf(s).contains(QStringLiteral("B2")));
    const QJsonObject b1 = styleOf(s, QStringLiteral("B1"));
    QCOMPARE(b1.value(QStringLiteral("font")).toString(), QStringLiteral("微软雅黑"));
    QCOMPARE(b1.value(QStringLiteral("size")).toDouble(), 9.0);
    QVERIFY(b1.value(QStringLiteral("bold")).toBool());
    // Colours come back as eight hexadecimal digits with the opacity first. White is FFFFFFFF, and
    // 153, 102, 51 is 99, 66, 33, hence FF996633.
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
    runChecker(QStringLiteral("make"), path);
    const QJsonObject before = readBack(path);
    QVERIFY(readsCleanly(before));
    const QStringList ownSheets = {QStringLiteral("数据"), QStringLiteral("Other")};
    const QJsonObject partsBefore = before.value(QStringLiteral("parts")).toObject();
    // The parts that register sheets and styles change; every other part stays as it was.
    const QStringList registering = {QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/workbook.xml"),
                                     QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/styles.xml")};
    // Goes through the parts of the original file, so parts that an export adds are not looked at,
    // whereas one that disappeared counts as changed unless it is named in the list. The four
    // registering parts are left out of the comparison in both calls.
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
    // The format reaches over A1:C2, but only A1 and A2 hold text. C2 is read back below to show
    // that a blank cell keeps its format.
    list.format({1, 1, 2, 3}, {.fontName = QStringLiteral("微软雅黑"), .fontSize = 9, .borders = true,
                               .numberFormat = QStringLiteral("0.000")});
    QVERIFY(Workbook::write(path, list).ok());
    const QJsonObject added = readBack(path);
    QVERIFY(readsCleanly(added));
    QCOMPARE(strings(added.value(QStringLiteral("sheets"))), ownSheets + QStringList{QStringLiteral("清单")});
    // The whole object is compared, with values, styles, merges and columns together. Style
    // numbers in the file may shift, but what a cell looks like may not.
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
    // The complete map of cells is compared, not just A1, so a leftover of the larger old sheet
    // would make the test fail.
    QCOMPARE(cellsOf(data), (QJsonObject{{QStringLiteral("A1"), QStringLiteral("新")}}));
    QVERIFY(data.value(QStringLiteral("merges")).toArray().isEmpty());
    QCOMPARE(data.value(QStringLiteral("columns")).toObject(),
             (QJsonObject{{QStringLiteral("C"), before.value(QStringLiteral("data"))[QStringLiteral("数据")]
                                                     [QStringLiteral("columns")][QStringLiteral("C")]}}));
    QVERIFY(styleOf(data, QStringLiteral("A1")).value(QStringLiteral("bold")).toBool());
    QCOMPARE(sheetOf(replaced, QStringLiteral("Other")), sheetOf(before, QStringLiteral("Other")));
    QCOMPARE(sheetOf(replaced, QStringLiteral("清单")), sheetOf(added, QStringLiteral("清单")));
    QVERIFY(sheetOf(replaced, QStringLiteral("数据")).value(QStringLiteral("comments")).toObject().isEmpty());
    const QString chain = QStringLiteral("xl/calcChain.xml");
    const QString oldSheetRelationships = QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels");
    // Makes sure that the workbook had both parts to begin with. Without this the checks for their
    // absence afterwards would pass even if the script stopped creating them.
    QVERIFY(partsBefore.contains(chain) && partsBefore.contains(oldSheetRelationships));
    const QJsonObject partsAfter = replaced.value(QStringLiteral("parts")).toObject();
    QVERIFY(!partsAfter.contains(chain) && !partsAfter.contains(oldSheetRelationships));
    // The three places that name the chain use different spellings: the archive entry is a plain
    // path, the content types put a slash in front, and the relationship is relative to xl/. All
    // have to go together, since a reference to a part that is gone leaves a damaged package.
    QVERIFY(!strings(replaced.value(QStringLiteral("overrides"))).contains(u'/' + chain));
    QVERIFY(!strings(replaced.value(QStringLiteral("targets"))).contains(QStringLiteral("calcChain.xml")));
    // Besides the registering parts, these three may differ or be gone. Every other part of the
    // original must still be there with the same content, even one that nothing but the old sheet
    // referred to.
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
    // Confirms that the script's workbook has the chart and the one comment, so that the later
    // findings of "kept" and "gone" mean something.
    QCOMPARE(strings(old.value(QStringLiteral("charts"))), QStringList{QStringLiteral("xl/charts/chart1.xml")});
    QCOMPARE(old.value(QStringLiteral("comments")).toObject().size(), 1);

    WorkbookSheet list(QStringLiteral("清单"));
    list.setText(1, 1, QStringLiteral("名称"));
    list.setText(1, 3, QStringLiteral("数量"));
    list.setText(2, 1, QStringLiteral("新项目"));
    list.setNumber(2, 3, 9);
    list.setColumnWidth(2, 12);
    // The second round writes into a file this writer has already rewritten. Whatever is kept in
    // the first round must be found and kept again, and nothing may be there twice.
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
        // A had a width in the old sheet and lies within the three exported columns, so it loses
        // it; B has the width set above. H is the eighth column, to the right of the export, and
        // keeps its 30.
        QCOMPARE(columns.keys(), (QStringList{QStringLiteral("B"), QStringLiteral("H")}));
        QCOMPARE(columns.value(QStringLiteral("H")).toObject().value(QStringLiteral("width")).toDouble(), 30.0);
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
        // The sheet's drawing leads to the chart through a relationships part of its own. All
        // three must be unchanged, because a kept reference to a rewritten or renumbered part
        // would lose the chart.
        const QJsonObject parts = after.value(QStringLiteral("parts")).toObject();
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
    // The order is unlike that of the other reports: header first, then the block over it, then
    // the numbers. A1 ends up with font, fill and centring from the first call and size and
    // borders from the second.
    sheet.format({1, 1, 1, 3}, {.fontName = QStringLiteral("微软雅黑"), .bold = true, .fillColor = QColor(153, 102, 51),
                                .horizontal = WorkbookHorizontal::Center});
    sheet.format({1, 1, 3, 3}, {.fontSize = 10.5, .borders = true});
    sheet.format({2, 2, 3, 2}, {.numberFormat = QStringLiteral("#0.00")});
    QVERIFY(Workbook::write(path, sheet).ok());
    const QJsonObject first = readBack(path);
    QVERIFY(readsCleanly(first));
    // Three different formats are needed, for the header row, for plain cells of the block and for
    // B2:B3 with the number format. Together with the unformatted default this makes at least 4,
    // so a first export that wrote no styles cannot pass by comparing nothing with nothing.
    QVERIFY(styleCount(first, "cellXfs") > 3);
    for (int n = 2; n <= 4; ++n) {
        QVERIFY(Workbook::write(path, sheet).ok());
        const QJsonObject again = readBack(path);
        QVERIFY(readsCleanly(again));
        // Equal counts alone would not do, so the digest of the part is compared next: the part
        // must have the same bytes after the second, third and fourth export.
        QCOMPARE(again.value(QStringLiteral("styles")), first.value(QStringLiteral("styles")));
        QCOMPARE(stylesPartDigest(again), stylesPartDigest(first));
        QCOMPARE(sheetOf(again, QStringLiteral("月报")), sheetOf(first, QStringLiteral("月报")));
    }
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
    sheet.format({1, 1, 1, 1}, {.fontName = QStringLiteral("Arial"), .fontSize = 16, .bold = true,
                                .fontColor = QColor(0x11, 0x22, 0x33)});
    sheet.format({2, 1, 2, 1}, {.borders = true, .numberFormat = QStringLiteral("0.000")});
    QVERIFY(Workbook::write(path, sheet).ok());
    const QJsonObject after = readBack(path);
    QVERIFY(readsCleanly(after));
    // Two formats are used. A1 takes the Arial font that is there and A2 the thin border that is
    // there, so neither list grows. "0.000" is new, which adds one number format, and the two
    // combinations are new, which adds two cell formats.
    QCOMPARE(styleCount(after, "fonts"), styleCount(before, "fonts"));
    QCOMPARE(styleCount(after, "borders"), styleCount(before, "borders"));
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
    // The workbook's own cells refer to the styles by position, so what was added must stand
    // behind the existing entries. If one had shifted, this sheet would read back with other
    // formats.
    QCOMPARE(sheetOf(after, QStringLiteral("数据")), sheetOf(before, QStringLiteral("数据")));
}

void WorkbookTest::writesIntoPrefixedWorkbook()
{
    // Parts that spell their namespaces with prefixes (<x:sheets>, <pr:Relationships>,
    // <ct:Types>): what is added must land in the same namespaces, or a reader does not
    // see the sheet, its relationship, its content type or its styles.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sdk.xlsx"));
    runChecker(QStringLiteral("prefixed"), path);
    const QJsonObject before = readBack(path);
    QVERIFY(readsCleanly(before));
    WorkbookSheet sheet(QStringLiteral("清单"));
    sheet.setText(1, 1, QStringLiteral("姓名"));
    sheet.setNumber(1, 2, 3);
    // Touches each list of the stylesheet, fonts, fills, borders, number formats and cell formats,
    // so every kind of added element has to carry the right prefix.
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

void WorkbookTest::refusesSheetNames_data()
{
    // The reason is a fragment of the message, enough to tell the rules apart. The row for 32
    // characters looks for the number 31, the limit the user is told.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QString() << QStringLiteral("不能为空");
    QTest::newRow("32 characters") << QString(32, u'表') << QStringLiteral("31");
    // The character stands between two letters, since the quote has rules of its own for the first
    // and last place. It also serves as the name of the row.
    for (const char *c : {":", "\\", "/", "?", "*", "[", "]"})
        QTest::newRow(c) << QStringLiteral("a%1b").arg(QLatin1String(c)) << QStringLiteral("不能含有");
    QTest::newRow("leading quote") << QStringLiteral("'a") << QStringLiteral("单引号");
    QTest::newRow("trailing quote") << QStringLiteral("a'") << QStringLiteral("单引号");
    // The name is reserved in whatever letter case, which the second row shows.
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
    // The same rule can be asked for beforehand and is applied again by write, so a caller that
    // does not ask gets the same reason. The sheet object itself takes the name without complaint.
    QVERIFY(Workbook::sheetNameError(name).contains(reason));
    const WorkbookResult result = Workbook::write(path, WorkbookSheet(name));
    QVERIFY(!result.ok());
    QVERIFY(result.error.contains(reason));
    // The name must be checked before the file is created; a refused export leaves nothing behind,
    // not even an empty file.
    QVERIFY(!QFile::exists(path));
    // Names at the limits are taken.
    QVERIFY(Workbook::sheetNameError(QString(31, u'表')).isEmpty());
    QVERIFY(Workbook::sheetNameError(QStringLiteral("a'b (2019)")).isEmpty());
}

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
    // Three kinds of file are broken in some way; "case" uses the script's workbook as it is,
    // because there the sheet name is the reason for refusing.
    if (kind == u"text") {
        writeFile(path, "name,amount\n张三,12.50\n");
    } else if (kind == u"zip") {
        runChecker(QStringLiteral("zip"), path);
    } else {
        runChecker(QStringLiteral("make"), path);
        // The content is read completely before writeFile opens the file, as the argument is
        // evaluated first. Half a file has lost the archive's directory, which stands at the end.
        if (kind == u"truncated")
            writeFile(path, contentOf(path).left(contentOf(path).size() / 2));
    }
    const QByteArray before = contentOf(path);
    QVERIFY(!before.isEmpty());
    // "other" differs from the workbook's sheet "Other" only in letter case, which a
    // spreadsheet refuses.
    const WorkbookResult result = Workbook::write(path, WorkbookSheet(QStringLiteral("other")));
    QVERIFY(!result.ok());
    // The letter case gets a message of its own, while the other three kinds are all reported as
    // not being readable workbooks.
    QVERIFY2(result.error.contains(kind == u"case" ? QStringLiteral("大小写") : QStringLiteral("不是可读的")),
             qPrintable(result.error));
    QCOMPARE(contentOf(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xlsx")});
}

void WorkbookTest::failedWriteKeepsOldFile()
{
    // A full disk, simulated with a file size limit below the new workbook's size: the
    // write fails with the system's reason, the old workbook stays whole and no
    // temporary file is left.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    runChecker(QStringLiteral("make"), path);
    const QByteArray before = contentOf(path);
    const WorkbookSheet big = bigSheet();

    // Declared outside the block so that it outlives the limit. The checks after it run without
    // the limit, as they read the file again and run the script.
    WorkbookResult result;
    {
        // The limit leaves 1 KiB more than the old file needs, which the big sheet exceeds many
        // times over, so the write begins and fails on the way instead of being refused at the
        // start.
        const FileSizeLimit limit(before.size() + 1024);
        result = Workbook::write(path, big);
    }
    QVERIFY(!result.ok());
    // The reason is the system's own ("File too large"), not Qt's "Unknown error".
    QCOMPARE(result.error, QStringLiteral("无法保存“%1”：%2").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    QCOMPARE(contentOf(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});
    QVERIFY(readsCleanly(readBack(path)));
    // Once there is room again, the same export succeeds.
    QVERIFY(Workbook::write(path, big).ok());
    // The workbook's two sheets, 数据 and Other, and the new one.
    QCOMPARE(strings(readBack(path).value(QStringLiteral("sheets"))).size(), 3);
}

void WorkbookTest::fullDiskIsReported()
{
    // A disk of its own with 4 KiB left: the archive is written in part, which the
    // file takes for success unless told; the user is told the disk is full.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QVERIFY(Workbook::write(path, WorkbookSheet(QStringLiteral("旧"))).ok());
    const QByteArray before = contentOf(path);
    const WorkbookSheet big = bigSheet();
    // The lambda runs in the child, which returns one text; the comparing is done in the parent.
    // No value means that the child did not come back.
    const std::optional<QString> out = ChildProcess::run([&] {
        QFile old(path);
        // The order of these steps matters. The new disk covers the folder, so the old workbook
        // has to be written onto it again from the bytes taken before, and flushed. Only then is
        // the disk filled up to the last 4096 bytes; filling it first would leave no room for the
        // old file.
        if (!ChildProcess::mountDisk(dir.path(), 1024 * 1024) || !old.open(QIODevice::WriteOnly)
            || old.write(before) != before.size() || !old.flush() || !ChildProcess::fillDiskLeaving(dir.path(), 4096))
            return QStringLiteral("no disk");
        old.close();
        const WorkbookResult result = Workbook::write(path, big);
        // Three lines: the error, whether the old file is unchanged, and the names in the folder.
        // Everything is looked at in the child, because the mounted disk is its own and the parent
        // does not see it.
        return QStringList{result.error, contentOf(path) == before ? QStringLiteral("intact") : QStringLiteral("changed"),
                           filesIn(dir.path()).join(u' ')}
            .join(u'\n');
    });
    QVERIFY(out);
    // Mounting may not be permitted on the machine, which says nothing about the writer. The test
    // is skipped then and not failed.
    if (*out == u"no disk")
        QSKIP("no tmpfs of its own for a child process here");
    QCOMPARE(out->split(u'\n'), (QStringList{QStringLiteral("无法保存“%1”：磁盘已满").arg(path), QStringLiteral("intact"),
                                             QStringLiteral("book.xlsx filler")}));
}

void WorkbookTest::refusesPathsItCannotWrite()
{
    QTemporaryDir dir;
    const WorkbookSheet sheet(QStringLiteral("清单"));
    // The old binary format cannot be written; the name is reported, not changed.
    const WorkbookResult xls = Workbook::write(dir.filePath(QStringLiteral("old.XLS")), sheet);
    QVERIFY(xls.error.contains(QStringLiteral(".xls")));
    QVERIFY(!Workbook::write(QString(), sheet).ok());
    QVERIFY(Workbook::write(dir.path(), sheet).error.contains(QStringLiteral("文件夹")));
    // The folders on the way are not created for the user.
    QVERIFY(!Workbook::write(dir.filePath(QStringLiteral("missing/folder/a.xlsx")), sheet).ok());

    const QString readOnly = dir.filePath(QStringLiteral("ro.xlsx"));
    QVERIFY(Workbook::write(readOnly, sheet).ok());
    const QByteArray before = contentOf(readOnly);
    // Renaming a new file over an old one needs rights on the folder and not on the file. The
    // refusal therefore has to come from looking at the file's own permissions.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QVERIFY(Workbook::write(readOnly, WorkbookSheet(QStringLiteral("二"))).error.contains(QStringLiteral("只读")));
    QCOMPARE(contentOf(readOnly), before);
    // ro.xlsx is the one file in the folder, so none of the refused paths above left a file
    // behind.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() == 1);
}

void WorkbookTest::marksWorkbookForFullCalculation_data()
{
    // The workbook part of openpyxl's workbook, as other programs write it; the flag
    // goes into the calcPr there or into a new one in its place in the element order.
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QStringList>("calculation");
    const QByteArray open = "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipsNamespace + "\">";
    // Both sheets of the script's workbook are listed with their own relationship ids. The
    // workbook part is exchanged alone, so it must still fit the relationships and sheets around
    // it.
    const QByteArray sheets = "<sheets><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/></sheets>";
    const auto names = [](const QString &spaced) { return spaced.split(u' '); };
    QTest::newRow("no calcPr, nothing after the sheets")
        << open + "<bookViews><workbookView/></bookViews>" + sheets + "</workbook>"
        << names(QStringLiteral("bookViews sheets calcPr")) << QStringList{QStringLiteral("fullCalcOnLoad=1")};
    QTest::newRow("no calcPr, defined names before it and extensions after it")
        << open + "<bookViews><workbookView/></bookViews>" + sheets
               + "<definedNames><definedName name=\"x\">数据!$A$1</definedName></definedNames>"
                 "<fileRecoveryPr repairLoad=\"1\"/><extLst><ext uri=\"{x}\"/></extLst></workbook>"
        << names(QStringLiteral("bookViews sheets definedNames calcPr fileRecoveryPr extLst"))
        << QStringList{QStringLiteral("fullCalcOnLoad=1")};
    // Manual calculation and iteration are choices of the workbook's owner and must survive. The
    // expected attributes are in alphabetical order, not in that of the file, because they are
    // read into a QMap.
    QTest::newRow("calcPr without the flag keeps its settings")
        << open + "<bookViews><workbookView/></bookViews>" + sheets
               + "<calcPr calcId=\"191029\" calcMode=\"manual\" iterate=\"1\"/></workbook>"
        << names(QStringLiteral("bookViews sheets calcPr"))
        << QStringList{QStringLiteral("calcId=191029"), QStringLiteral("calcMode=manual"),
                       QStringLiteral("fullCalcOnLoad=1"), QStringLiteral("iterate=1")};
    // An existing flag has to be changed to 1 and not added a second time, which would make the
    // XML ill-formed. The single quotes and the separate end tag are other spellings of the same
    // element.
    QTest::newRow("calcPr with the flag off")
        << open + "<bookViews><workbookView/></bookViews>" + sheets
               + "<calcPr fullCalcOnLoad='0' calcId=\"191029\"></calcPr><oleSize ref=\"A1:B2\"/></workbook>"
        << names(QStringLiteral("bookViews sheets calcPr oleSize"))
        << QStringList{QStringLiteral("calcId=191029"), QStringLiteral("fullCalcOnLoad=1")};
    // The names are expected without prefixes, as workbookPartOf drops them. The new calcPr has to
    // be in the main namespace and stand before extLst.
    QTest::newRow("prefixed, without calcPr")
        << "<x:workbook xmlns:x=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipsNamespace
               + "\"><x:bookViews><x:workbookView/></x:bookViews><x:sheets>"
                 "<x:sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/><x:sheet name=\"Other\" sheetId=\"2\" "
                 "r:id=\"rId2\"/></x:sheets><x:extLst/></x:workbook>"
        << names(QStringLiteral("bookViews sheets calcPr extLst")) << QStringList{QStringLiteral("fullCalcOnLoad=1")};
}

void WorkbookTest::marksWorkbookForFullCalculation()
{
    // Formulas of other sheets over the replaced one keep their stored results until
    // the spreadsheet calculates again, which the flag asks for on opening.
    QFETCH(QByteArray, workbook);
    QFETCH(QStringList, children);
    QFETCH(QStringList, calculation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    runChecker(QStringLiteral("make"), path);
    replacePart(path, QStringLiteral("xl/workbook.xml"), workbook);
    // The flag must be off or absent at the start, otherwise finding it after the export would
    // prove nothing.
    QVERIFY(workbookPartOf(path).calculation.value(QStringLiteral("fullCalcOnLoad")) != u"1");
    WorkbookSheet replacement(QStringLiteral("数据"));
    replacement.setNumber(1, 1, 5);
    QVERIFY(Workbook::write(path, replacement).ok());
    const WorkbookPart part = workbookPartOf(path);
    // The list of children shows the position too: a calcPr added at the end of the root would
    // come after extLst in two of the rows.
    QCOMPARE(part.children, children);
    QStringList attributes;
    for (auto it = part.calculation.begin(); it != part.calculation.end(); ++it)
        attributes << it.key() + u'=' + it.value();
    QCOMPARE(attributes, calculation);
    QVERIFY(readsCleanly(readBack(path)));
}

void WorkbookTest::spreadsheetRecalculatesOnOpening()
{
    // openpyxl's workbook with a sheet "Sum" holding =SUM(Data!A1:A3) and its stored
    // result 6 for the values 1, 2, 3 of sheet "Data", without the flag; new values are
    // exported into "Data", and the spreadsheet opening the file shows their total.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summed.xlsx"));
    runChecker(QStringLiteral("summed"), path);
    WorkbookSheet data(QStringLiteral("Data"));
    // 10, 20 and 30 replace 1, 2 and 3. A total of 60 can only come from a new calculation, as the
    // result stored in the file was 6.
    for (int r = 1; r <= 3; ++r)
        data.setNumber(r, 1, r * 10);
    QVERIFY(Workbook::write(path, data).ok());
    // The first sheet, "Sum", is the one shown.
    QCOMPARE(firstSheetAsShown(path, dir.path()), QByteArray("60"));
}

void WorkbookTest::dropsResultsStoredBesideFormulas_data()
{
    // The sheet "Other" of openpyxl's workbook as other programs write it, and what it
    // is once an export replaced "数据" (or only added a sheet): the stored results of
    // its formulas are gone, every other character stays.
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<QByteArray>("expected");
    // Wraps the rows in a complete worksheet. The XML declaration, the line break and the page
    // margins are there to be compared too, since the part must stay the same but for the results
    // removed.
    const auto sheet = [](const QByteArray &rows) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"" + MainNamespace
            + "\"><sheetData>" + rows + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
              "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    };
    const QByteArray values = "<row r=\"1\" spans=\"1:2\"><c r=\"A1\" s=\"1\"><v>42</v></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t>其他</t></is></c></row>";
    QTest::newRow("formula over the replaced sheet, among values")
        << sheet(values + "<row r=\"2\"><c r=\"A2\" s=\"1\"><f>SUM(数据!A1:A3)</f><v>6</v></c><c r=\"B2\"><v>7</v></c></row>")
        << true << sheet(values + "<row r=\"2\"><c r=\"A2\" s=\"1\"><f>SUM(数据!A1:A3)</f></c><c r=\"B2\"><v>7</v></c></row>");
    // A cell sharing a formula has an empty f element with nothing but an index, and still counts
    // as a formula cell. In the third row the white space around the result stays, which shows
    // that the v element is cut out and the rest is not written anew.
    QTest::newRow("shared formula: its first cell and the cells sharing it")
        << sheet("<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">数据!A1*2</f><v>2</v></c></row>"
                 "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
                 "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/>\n  <v>6</v>\n</c></row>")
        << true
        << sheet("<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">数据!A1*2</f></c></row>"
                 "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/></c></row>"
                 "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/>\n  \n</c></row>");
    // The type of the result in the attribute t is left as it is; what goes is the v element,
    // whichever type it has.
    QTest::newRow("text, error and truth results")
        << sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>数据!A1&amp;\"元\"</f><v>1元</v></c>"
                 "<c r=\"B1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"C1\" t=\"b\"><f>数据!A1&gt;0</f><v>1</v></c></row>")
        << true
        << sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>数据!A1&amp;\"元\"</f></c>"
                 "<c r=\"B1\" t=\"e\"><f>1/0</f></c><c r=\"C1\" t=\"b\"><f>数据!A1&gt;0</f></c></row>");
    QTest::newRow("prefixed elements")
        << "<x:worksheet xmlns:x=\"" + MainNamespace + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:f>数据!A1</x:f>"
               "<x:v>1</x:v></x:c><x:c r=\"B1\"><x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>"
        << true
        << "<x:worksheet xmlns:x=\"" + MainNamespace + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:f>数据!A1</x:f>"
               "</x:c><x:c r=\"B1\"><x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>";
    // A null array marks the rows in which the part must come out as it went in. The test tells it
    // by isNull, not isEmpty.
    const QByteArray unchanged;
    // An empty v holds no old result, so there is nothing to drop, and the part is not touched
    // even though it has formulas.
    QTest::newRow("formulas that store no result")
        << sheet("<row r=\"1\"><c r=\"A1\"><f>数据!A1</f><v></v></c><c r=\"B1\"><f>数据!A2</f><v/></c>"
                 "<c r=\"C1\"><f>数据!A3</f></c></row>")
        << true << unchanged;
    QTest::newRow("values only") << sheet(values) << true << unchanged;
    // The text contains ":f " and an escaped "<f", both close to the start of a formula element. A
    // search for formulas that matched too loosely would take it for one and cut the neighbouring
    // value.
    QTest::newRow("formula letters in a text, not a formula")
        << sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>比例:f 与 &lt;f 值</t></is></c><c r=\"B1\"><v>3</v></c></row>")
        << true << unchanged;
    QTest::newRow("a sheet added: nothing a formula reads has changed")
        << sheet("<row r=\"1\"><c r=\"A1\"><f>SUM(数据!A1:A3)</f><v>6</v></c></row>") << false << unchanged;
}

void WorkbookTest::dropsResultsStoredBesideFormulas()
{
    // A result stored beside a formula is what LibreOffice shows, calculation flag or
    // not; without it, every reader calculates the formula when it opens the file.
    QFETCH(QByteArray, sheet);
    QFETCH(bool, replacing);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    runChecker(QStringLiteral("make"), path);
    // The part of the script's sheet "Other". It is exchanged for the row's content before the
    // export, which itself writes to a different sheet.
    const QString otherPart = QStringLiteral("xl/worksheets/sheet2.xml");
    replacePart(path, otherPart, sheet);
    // An existing name replaces that sheet, a new one adds a sheet. This alone decides whether
    // other sheets' results count as out of date.
    WorkbookSheet written(replacing ? QStringLiteral("数据") : QStringLiteral("新表"));
    written.setNumber(1, 1, 5);
    QVERIFY(Workbook::write(path, written).ok());
    // Compares the raw part, so even a change of white space or quotes fails. The workbook is then
    // read as a whole, in case the part is right but no longer fits the rest.
    QCOMPARE(partOf(path, otherPart), expected.isNull() ? sheet : expected);
    const QJsonObject book = readBack(path);
    QVERIFY(readsCleanly(book));
}

void WorkbookTest::refusesHostilePackages_data()
{
    // Packages no program writes, each once found to crash the writer, exhaust its
    // memory or be written into as if sound. The part given replaces that of a small
    // workbook (or claims a size or checksum its content does not have); padding is
    // incompressible stored bytes that make the file large. Refused, the file stays byte
    // for byte; written, it takes the sheet once more.
    QTest::addColumn<QString>("part");
    // Neutral values leave a step out: empty content keeps the part of the small workbook, 0 as
    // claimed size leaves the headers alone, and 0 as padding adds none. Padding is counted in
    // KiB. A row thus departs from the sound workbook in what it names and nowhere else.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("wrongChecksum");
    QTest::addColumn<quint64>("claimed");
    QTest::addColumn<int>("padding");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("refusal"); // in the error; empty: written
    // The small workbook has the one sheet "数据", so the first name adds a sheet and the second
    // replaces the one there. The two need different parts of the package, which is why some
    // faults appear with both.
    const QString added = QStringLiteral("新表");
    const QString replaced = QStringLiteral("数据");
    const QString notReadable = QStringLiteral("不是可读的 Excel 工作簿（");
    const QString types = QStringLiteral("[Content_Types].xml");
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    const QString book = QStringLiteral("xl/workbook.xml");
    const QString stylesPart = QStringLiteral("xl/styles.xml");
    // A well-formed element that belongs inside Types, here as the root itself. A check for parse
    // errors alone would let it through, and there would be no root to put the new entry into.
    const QByteArray typesOfOne = "<Default xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\" "
                                  "Extension=\"xml\" ContentType=\"application/xml\"/>";
    const QByteArray relationshipOfOne = "<Relationship xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                         "relationships\" Id=\"rId1\" Type=\"" + RelationshipsNamespace
                                       + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";

    QTest::newRow("content types without Types, sheet added")
        << types << typesOfOne << false << false << quint64(0) << 0 << added << notReadable + types + QStringLiteral(" 的根元素不是 Types");
    QTest::newRow("content types without Types, sheet replaced")
        << types << typesOfOne << false << false << quint64(0) << 0 << replaced << notReadable + types + QStringLiteral(" 的根元素不是 Types");
    QTest::newRow("workbook relationships without Relationships")
        << rels << relationshipOfOne << false << false << quint64(0) << 0 << added
        << notReadable + rels + QStringLiteral(" 的根元素不是 Relationships");
    QTest::newRow("package relationships without Relationships")
        << QStringLiteral("_rels/.rels")
        << "<Relationship xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\" Id=\"rId1\" Type=\""
               + RelationshipsNamespace + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
        << false << false << quint64(0) << 0 << replaced << notReadable + QStringLiteral("_rels/.rels 的根元素不是 Relationships");
    QTest::newRow("workbook part without workbook")
        << book << "<sheets xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipsNamespace
                       + "\"><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
        << false << false << quint64(0) << 0 << added << notReadable + book + QStringLiteral(" 的根元素不是 workbook");

    const QString implausible = QStringLiteral(" 声称的大小不可信");
    // 2^63 is one more than the largest signed 64-bit number and turns negative when converted to
    // one. It needs the zip64 field, so this row takes the second half of claimingSize.
    QTest::newRow("zip64 size of 2^63 bytes")
        << stylesPart << QByteArray() << false << false << (quint64(1) << 63) << 0 << replaced << notReadable + stylesPart + implausible;
    // 1900000000 fits a signed 32-bit integer, so no overflow gives it away. Deflate shrinks data
    // to about 1/1032 at best, and a file of a few kilobytes cannot hold that much.
    QTest::newRow("1.9 GB in a file of a few kilobytes")
        << book << QByteArray() << false << false << quint64(1900000000) << 0 << replaced << notReadable + book + implausible;
    // The padding makes the file larger than 320 KiB, or 327680 bytes, and 1032 times that is
    // about 338 million. The claimed 300 MiB are about 315 million bytes, so the ratio would allow
    // them and the refusal has to come from the fixed limit.
    QTest::newRow("more than 256 MiB in a file large enough to deflate it")
        << stylesPart << QByteArray() << false << false << quint64(300) * 1024 * 1024 << 320 << replaced
        << notReadable + stylesPart + implausible;
    // The sheet replaced keeps nothing of an old part it cannot read.
    QTest::newRow("replaced sheet claiming 2^63 bytes")
        << QStringLiteral("xl/worksheets/sheet1.xml") << QByteArray() << false << false << (quint64(1) << 63) << 0 << replaced
        << QString();
    // A stored part takes up its full size in the file, so 64 KiB cannot be in one of a few
    // kilobytes. The ratio for deflated parts would not have objected to it.
    QTest::newRow("stored part larger than the file")
        << book << QByteArray() << true << false << quint64(64 * 1024) << 0 << replaced
        << notReadable + book + implausible;

    // A part whose content fails its checksum; the replaced sheet just keeps nothing of it.
    const QString damaged = QStringLiteral(" 已损坏，无法读取");
    QTest::newRow("workbook relationships with a wrong checksum")
        << rels << QByteArray() << false << true << quint64(0) << 0 << replaced << notReadable + rels + damaged;
    // Stored and not deflated, so there is no decompression that could stumble over the content;
    // the checksum is the only sign.
    QTest::newRow("stored styles with a wrong checksum")
        << stylesPart << QByteArray() << true << true << quint64(0) << 0 << added << notReadable + stylesPart + damaged;
    QTest::newRow("content types with a wrong checksum")
        << types << QByteArray() << false << true << quint64(0) << 0 << added << notReadable + types + damaged;
    QTest::newRow("replaced sheet with a wrong checksum")
        << QStringLiteral("xl/worksheets/sheet1.xml") << QByteArray() << false << true << quint64(0) << 0 << replaced
        << QString();

    // Every relationship followed names a part of the package; a misspelt Target once
    // put the replaced sheet into an entry named after the folder "xl".
    const QString noTarget = QStringLiteral("xl/_rels/workbook.xml.rels 中的关系“%1”没有目标");
    const QString notAPart = QStringLiteral("xl/_rels/workbook.xml.rels 中的关系“%1”的目标“%2”不是包中的部分");
    QTest::newRow("sheet relationship without Target, sheet replaced")
        << rels << relationshipsPart({{"worksheet", "Tarmet=\"worksheets/sheet1.xml\""}, {"styles", StylesTarget}})
        << false << false << quint64(0) << 0 << replaced << notReadable + noTarget.arg(u"rId1");
    // Adding a sheet does not write to the part of rId1, but its relationship has to be in order
    // all the same. The second element is an empty attribute text, so Target is absent and not
    // just misspelt.
    QTest::newRow("sheet relationship without Target, sheet added")
        << rels << relationshipsPart({{"worksheet", {}}, {"styles", StylesTarget}}) << false << false << quint64(0) << 0
        << added << notReadable + noTarget.arg(u"rId1");
    QTest::newRow("sheet relationship with an empty Target")
        << rels << relationshipsPart({{"worksheet", "Target=\"\""}, {"styles", StylesTarget}}) << false << false
        << quint64(0) << 0 << replaced << notReadable + noTarget.arg(u"rId1");
    // Resolved against xl/ this gives a folder, which is not an entry of the archive.
    QTest::newRow("sheet relationship to a folder")
        << rels << relationshipsPart({{"worksheet", "Target=\"worksheets/\""}, {"styles", StylesTarget}}) << false
        << false << quint64(0) << 0 << replaced << notReadable + notAPart.arg(u"rId1", u"worksheets/");
    QTest::newRow("sheet relationship to a missing part")
        << rels << relationshipsPart({{"worksheet", "Target=\"worksheets/sheet2.xml\""}, {"styles", StylesTarget}})
        << false << false << quint64(0) << 0 << added << notReadable + notAPart.arg(u"rId1", u"worksheets/sheet2.xml");
    QTest::newRow("styles relationship without Target")
        << rels << relationshipsPart({{"worksheet", SheetTarget}, {"styles", "Tarmet=\"styles.xml\""}}) << false
        << false << quint64(0) << 0 << replaced << notReadable + noTarget.arg(u"rId2");
    QTest::newRow("styles relationship to the package root")
        << rels << relationshipsPart({{"worksheet", SheetTarget}, {"styles", "Target=\"/\""}}) << false << false
        << quint64(0) << 0 << added << notReadable + notAPart.arg(u"rId2", u"/");
    // The leading slash makes the path start at the root of the package. It names styles.xml
    // there, not xl/styles.xml, and so a part that does not exist.
    QTest::newRow("styles relationship to a missing part")
        << rels << relationshipsPart({{"worksheet", SheetTarget}, {"styles", "Target=\"/styles.xml\""}}) << false
        << false << quint64(0) << 0 << replaced << notReadable + notAPart.arg(u"rId2", u"/styles.xml");
    // Dropped with the old cells, the chain takes no part another relationship names.
    QTest::newRow("calculation chain naming the replaced sheet")
        << rels << relationshipsPart({{"worksheet", SheetTarget}, {"styles", StylesTarget}, {"calcChain", SheetTarget}})
        << false << false << quint64(0) << 0 << replaced << QString();
    QTest::newRow("no styles relationship: minimal styles added")
        << rels << relationshipsPart({{"worksheet", SheetTarget}}) << false << false << quint64(0) << 0 << replaced
        << QString();
    QTest::newRow("workbook relationship without Target")
        << QStringLiteral("_rels/.rels") << relationshipsPart({{"officeDocument", "Tarmet=\"xl/workbook.xml\""}})
        << false << false << quint64(0) << 0 << added
        << notReadable + QStringLiteral("_rels/.rels 中的关系“rId1”没有目标");

    QTest::newRow("styles nested 20000 deep")
        << stylesPart << styles({}, "<extLst>" + nested(20000) + "</extLst>") << false << false << quint64(0) << 0 << replaced
        << notReadable + QStringLiteral("XML 嵌套超过 256 层");
    // The levels are counted from the root: styleSheet, extLst and ext are 3, and 254 more make
    // 257, one above the limit of 256. The next row has 253 and reaches exactly 256, which is
    // accepted.
    QTest::newRow("styles nested one level too deep")
        << stylesPart << styles({}, "<extLst><ext uri=\"{x}\">" + nested(254) + "</ext></extLst>") << false << false << quint64(0) << 0
        << replaced << notReadable + QStringLiteral("XML 嵌套超过 256 层");
    QTest::newRow("styles nested to the limit")
        << stylesPart << styles({}, "<extLst><ext uri=\"{x}\">" + nested(253) + "</ext></extLst>") << false << false << quint64(0) << 0
        << replaced << QString();
    // Each entry goes down 253 levels, below the limit, and a thousand of them make about 1.8 MB
    // of XML. The part is valid and must be written within the child's 256 MiB, which keeps the
    // memory for one entry from piling up over all of them.
    QTest::newRow("styles with many deep entries, read in linear memory")
        << stylesPart
        << styles({}, "<extLst>" + ("<ext uri=\"{x}\">" + nested(250) + "</ext>").repeated(1000) + "</extLst>")
        << false << false << quint64(0) << 0 << replaced << QString();

    // 2147483647 is the largest 32-bit signed integer, so no higher id is left for a new sheet.
    // Replacing a sheet needs no new id, hence the same number is fine in the row for that.
    QTest::newRow("sheetId at the integer limit, sheet added")
        << book << workbookWithSheetId("2147483647") << false << false << quint64(0) << 0 << added
        << QStringLiteral("工作簿的工作表编号已用尽，不能再添加工作表“新表”");
    QTest::newRow("sheetId beyond the integer limit, sheet added")
        << book << workbookWithSheetId("4294967295") << false << false << quint64(0) << 0 << added
        << QStringLiteral("工作簿的工作表编号已用尽，不能再添加工作表“新表”");
    QTest::newRow("sheetId at the integer limit, sheet replaced")
        << book << workbookWithSheetId("2147483647") << false << false << quint64(0) << 0 << replaced << QString();
    // Just room for one: the new sheet gets 2147483647.
    QTest::newRow("sheetId below the integer limit, sheet added")
        << book << workbookWithSheetId("2147483646") << false << false << quint64(0) << 0 << added << QString();
    // The sheet written by the test uses the format "0.000". Here the highest id belongs to
    // another format, so a new one would be needed; in the next row the same id already belongs to
    // "0.000", which is then shared.
    QTest::newRow("numFmtId at the integer limit, format added")
        << stylesPart
        << styles("<numFmts count=\"1\"><numFmt numFmtId=\"2147483647\" formatCode=\"0.0000\"/></numFmts>", {})
        << false << false << quint64(0) << 0 << replaced << QStringLiteral("工作簿的数字格式编号已用尽，不能再添加数字格式“0.000”");
    QTest::newRow("numFmtId at the integer limit, format already there")
        << stylesPart
        << styles("<numFmts count=\"1\"><numFmt numFmtId=\"2147483647\" formatCode=\"0.000\"/></numFmts>", {})
        << false << false << quint64(0) << 0 << replaced << QString();
}

void WorkbookTest::refusesHostilePackages()
{
    QFETCH(QString, part);
    QFETCH(QByteArray, content);
    QFETCH(bool, stored);
    QFETCH(bool, wrongChecksum);
    QFETCH(quint64, claimed);
    QFETCH(int, padding);
    QFETCH(QString, sheet);
    QFETCH(QString, refusal);
    QStringList storedParts;
    if (stored)
        storedParts << part;
    Parts parts = smallWorkbook();
    if (!content.isEmpty())
        setPart(parts, part, content);
    if (padding > 0) {
        // Every byte is filled, as the size is a multiple of 4: 320 KiB are 81920 numbers of 4
        // bytes. The fixed seed gives the same file in every run, so a failure can be repeated.
        QByteArray noise(padding * 1024, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        parts.emplace_back(QStringLiteral("docProps/noise.bin"), noise);
        storedParts << QStringLiteral("docProps/noise.bin");
    }
    // The claims and checksums are patched into the finished archive, because libzip writes
    // correct ones itself. Both helpers return an empty array if the part is not found, which the
    // check below catches.
    QByteArray bytes = zipOf(parts, storedParts);
    if (claimed > 0)
        bytes = claimingSize(bytes, part, claimed);
    if (wrongChecksum)
        bytes = withWrongChecksum(bytes, part);
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.xlsx"));
    writeFile(path, bytes);

    // In a child with little address space to spare, where a crash or an allocation of
    // what the package claims shows as the child not coming back.
    WorkbookSheet written(sheet);
    written.setText(1, 1, QStringLiteral("新"));
    written.format({1, 1, 1, 1}, {.numberFormat = QStringLiteral("0.000")});
    const std::optional<QString> error = ChildProcess::run([&] {
        // 256 MiB for everything the child maps, so an attempt to reserve the claimed 300 MiB or
        // 1.9 GB fails at once. The test goes on even where no such limit can be set, since the
        // expected refusals do not depend on it.
        ChildProcess::limitAddressSpace(256 * 1024 * 1024);
        const WorkbookResult result = Workbook::write(path, written);
        return result.ok() ? QStringLiteral("written") : result.error;
    });
    QVERIFY2(error, "the writer crashed or ran out of memory");
    if (refusal.isEmpty()) {
        QCOMPARE(*error, QStringLiteral("written"));
        // A second write, now in the parent, into the file the child wrote. In the rows that added
        // a sheet it replaces that sheet, so the one with the last free sheetId passes here too.
        QCOMPARE(Workbook::write(path, written).error, QString());
        return;
    }
    QVERIFY2(error->contains(refusal), qPrintable(*error));
    // Compared with the bytes put together above, not with a copy read from the disk, so the whole
    // way from the archive to the refused write is covered.
    QCOMPARE(contentOf(path), bytes);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("hostile.xlsx")});
}

void WorkbookTest::reportsRunningOutOfMemory()
{
    // A plausible styles part of a million fonts (50 MB of XML, 100 KB in the file)
    // needs more memory than the child has: reported, not aborted, the file untouched.
    Parts parts = smallWorkbook();
    // One font element is 48 bytes, so a million make 48 MB, below the limit of 256 MiB. The
    // elements are all alike and deflate very well, yet at the 100 KB mentioned the ratio stays
    // near 480, within what deflate can reach. The size is thus accepted, and the memory runs out
    // while the styles are being handled.
    setPart(parts, QStringLiteral("xl/styles.xml"), styles({}, {}, 1000000));
    const QByteArray bytes = zipOf(parts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    writeFile(path, bytes);
    const std::optional<QString> error = ChildProcess::run([&] {
        if (!ChildProcess::limitAddressSpace(256 * 1024 * 1024))
            return QStringLiteral("no limit");
        // Returns the error alone; an empty one would mean the write succeeded and fails the
        // comparison below.
        return Workbook::write(path, WorkbookSheet(QStringLiteral("数据"))).error;
    });
    // A value means the child ended in order. An allocation failure that nobody caught would have
    // ended it without one, and this is what the test tells apart from an error reported.
    QVERIFY2(error, "the writer crashed");
    if (*error == u"no limit")
        QSKIP("no address-space limit under AddressSanitizer");
    QCOMPARE(*error, QStringLiteral("内存不足，无法写入“%1”，文件未改动").arg(path));
    QCOMPARE(contentOf(path), bytes);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("large.xlsx")});
}

// The class has Q_OBJECT and is defined in a .cpp, so the code moc generates for it is included at
// the end of the same file, where the class is already complete.
NORVANE_TEST_CLASS(WorkbookTest)
#include "WorkbookTest.moc"
