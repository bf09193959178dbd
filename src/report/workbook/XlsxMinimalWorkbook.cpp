/*
 * Supplies the fixed XML parts of a workbook without sheets and puts them into a package. A reader
 * finds its way from part to part: the package relationships lead to the workbook part, whose own
 * relationships lead to the styles. Part names, relationship targets and content types must
 * therefore change together.
 */
#include "XlsxMinimalWorkbook.h"

#include "XlsxPackage.h"

namespace XlsxMinimalWorkbook {

// Cells refer to these entries by position, counted from 0, and a cell without a style takes
// cellXfs entry 0, so the defaults must stay first. Spreadsheets reserve the first two fills for
// none and gray125, which is why both are here though no format uses the second; a fill of one's
// own starts at index 2. The lists stand in the order the schema demands, and each count must
// match its entries.
QByteArray styles()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
}

// Targets are relative to the folder of the part they belong to: "xl/workbook.xml" is seen from
// the package root, while "styles.xml" is seen from xl/ and means xl/styles.xml. Both relationship
// parts can use rId1 because an id needs to be unique only within its own part. The xml extension
// defaults to plain application/xml, so the workbook and styles parts need an Override, as does a
// sheet added later. Parts of the same names already in the package are replaced.
void putInto(XlsxPackage &package)
{
    package.put(QStringLiteral("[Content_Types].xml"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/styles.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                    "</Types>"));
    package.put(QStringLiteral("_rels/.rels"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                    "Target=\"xl/workbook.xml\"/></Relationships>"));
    package.put(QStringLiteral("xl/workbook.xml"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<bookViews><workbookView/></bookViews><sheets/></workbook>"));
    package.put(QStringLiteral("xl/_rels/workbook.xml.rels"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                    "Target=\"styles.xml\"/></Relationships>"));
    package.put(QStringLiteral("xl/styles.xml"), styles());
}

} // namespace XlsxMinimalWorkbook
