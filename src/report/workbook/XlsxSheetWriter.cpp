/*
 * Turns a WorkbookSheet into the bytes of a worksheet part, appended piece by piece to one
 * QByteArray, and rescues from an older sheet's XML the settings worth carrying over.
 * XlsxSheetWriter::write builds a SheetXml, which first measures the sheet and then emits the
 * sections in the order a worksheet requires. For the rows it drives a RowStyles, which must be
 * moved to a row before that row is written and which boils overlapping formats down to one cell
 * format index per column. XlsxKeptSheet is filled on its own, by parsing the old sheet and its
 * relationships, and hands SheetXml finished fragments to paste in.
 */
#include "XlsxSheetWriter.h"

#include "WorkbookSheet.h"
#include "XlsxXmlPart.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace {

// Counted in UTF-16 units, as QString counts. writeCell cuts longer text here; a cut through a
// surrogate pair leaves a lone high half, which appendText drops.
constexpr qsizetype MaxTextLength = 32767; // what a cell can hold
constexpr double DigitPixels = 7;          // the default font's digit (Calibri 11)
constexpr double PaddingPixels = 5;

void appendNumber(QByteArray &out, qint64 n)
{
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr - buf);
}

// For code points from 0x80 up: the caller has to append ASCII itself, since the first branch
// would give it a two-byte form that UTF-8 forbids. U+00E9 becomes C3 A9.
void appendUtf8(QByteArray &out, char32_t u)
{
    if (u < 0x800) {
        out.append(char(0xC0 | (u >> 6)));
        out.append(char(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.append(char(0xE0 | (u >> 12)));
        out.append(char(0x80 | ((u >> 6) & 0x3F)));
        out.append(char(0x80 | (u & 0x3F)));
    } else {
        out.append(char(0xF0 | (u >> 18)));
        out.append(char(0x80 | ((u >> 12) & 0x3F)));
        out.append(char(0x80 | ((u >> 6) & 0x3F)));
        out.append(char(0x80 | (u & 0x3F)));
    }
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// "_x" + four hex digits + "_" is how a spreadsheet escapes a character, so a text
// that holds it literally gets its underscore escaped.
bool startsEscape(QStringView s, qsizetype i)
{
    // The size test covers the furthest index read, i + 6, so it has to stand first. The caller
    // has already matched the underscore at i.
    return i + 6 < s.size() && s[i + 1] == u'x' && isHexDigit(s[i + 2]) && isHexDigit(s[i + 3])
        && isHexDigit(s[i + 4]) && isHexDigit(s[i + 5]) && s[i + 6] == u'_';
}

// "_x" + four hex digits + "_" for a character XML cannot carry.
void appendEscape(QByteArray &out, char16_t u)
{
    static const char hex[] = "0123456789ABCDEF";
    // Four digits, high nibble first: U+0001 becomes _x0001_. An underscore is U+005F, so the
    // literal text _x0041_ goes out as _x005F_x0041_ and reads back as typed instead of as the
    // letter A.
    const char escape[] = {'_', 'x', hex[u >> 12], hex[(u >> 8) & 0xF], hex[(u >> 4) & 0xF], hex[u & 0xF], '_'};
    out.append(escape, sizeof escape);
}

// Text as UTF-8 element content. Characters XML cannot carry (control characters,
// U+FFFE, U+FFFF) go in the spreadsheet's own escape, which reads back as they were;
// a lone surrogate is no character and is left out. A carriage return goes as a
// reference, which a parser keeps instead of folding it into a line feed.
void appendText(QByteArray &out, QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case u'&': out.append("&amp;", 5); break;
            case u'<': out.append("&lt;", 4); break;
            // XML forbids the sequence ]]> in content; escaping each > spares looking back for the
            // brackets.
            case u'>': out.append("&gt;", 4); break;
            case u'\r': out.append("&#13;", 5); break;
            case u'_':
                if (startsEscape(s, i))
                    appendEscape(out, u);
                else
                    out.append('_');
                break;
            default:
                // Tab and line feed are the control characters below 0x20 that may go out as they
                // are; the carriage return was dealt with above.
                if (u >= 0x20 || u == u'\t' || u == u'\n')
                    out.append(char(u));
                else
                    appendEscape(out, u);
            }
        } else if (QChar::isHighSurrogate(u)) {
            if (i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
                // U+1F600 is stored as D83D DE00 and comes out as the four bytes F0 9F 98 80.
                // Encoding the halves one by one would give two three-byte sequences that UTF-8
                // does not allow.
                appendUtf8(out, QChar::surrogateToUcs4(u, s[i + 1].unicode()));
                ++i;
            }
        } else if (u == 0xFFFE || u == 0xFFFF) {
            appendEscape(out, u);
        } else if (!QChar::isLowSurrogate(u)) {
            appendUtf8(out, u);
        }
    }
}

// Just the four characters XML counts as white space. QChar::isSpace would also take others, such
// as the no-break space, which need no protection from trimming.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Base 26 without a zero digit, hence the c - 1 in both places. Column 26 gives Z and stops, 27
// gives AA, and 28 gives B first, then A in front of it: AB. Columns count from 1; 0 gives an
// empty name.
QByteArray columnName(int column)
{
    QByteArray name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(char('A' + (c - 1) % 26));
    return name;
}

// A width in characters as the file stores it: the column's whole pixels (the
// characters' digits plus the cell padding) in digit widths, in 1/256 steps.
double fileWidth(double characters)
{
    // Below one character the padding shrinks along with the width, so that 0 gives 0 pixels; both
    // branches give 12 pixels at exactly 1. Adding 0.5 before floor rounds to the nearest pixel.
    const double pixels = characters < 1 ? std::floor(characters * (DigitPixels + PaddingPixels) + 0.5)
                                         : std::floor(characters * DigitPixels + 0.5) + PaddingPixels;
    // For 10 characters the pixels are 70 + 5 = 75; 75 / 7 * 256 is 2742.86, cut to 2742, which is
    // stored as 10.7109375.
    return std::floor(pixels / DigitPixels * 256) / 256;
}

// The cell format of each column for the rows that the same formats cover. Formats
// are resolved again only when the set of formats covering the row changes, which in
// an export happens a few times per sheet, not per row. Rows come in order, so a row
// looks only at the formats starting there and at those covering the row before it,
// never at every format of the sheet.
class RowStyles {
public:
    // Both arguments are held by reference and must outlive the object. The formats must not be
    // reordered or changed meanwhile, since the lists here hold indexes into them.
    RowStyles(const std::vector<WorkbookSheet::Format> &formats, const XlsxCellFormatOf &cellFormatOf)
        : formats_(formats), cellFormatOf_(cellFormatOf)
    {
        for (const auto &f : formats)
            lastColumn_ = std::max(lastColumn_, f.range.lastColumn);
        // Columns count from 1, so slot 0 stays unused and a column number indexes directly.
        xfByColumn_.assign(static_cast<size_t>(lastColumn_) + 1, -1);
        byFirstRow_.resize(formats.size());
        for (size_t i = 0; i < formats.size(); ++i)
            byFirstRow_[i] = static_cast<int>(i);
        // Lets moveTo take the newly starting formats from the front with one advancing position.
        // The order among equal first rows does not affect the result, as active_ is kept sorted
        // by index.
        std::stable_sort(byFirstRow_.begin(), byFirstRow_.end(),
                         [&](int a, int b) { return range(a).firstRow < range(b).firstRow; });
    }

    // Rows in increasing order.
    void moveTo(int row)
    {
        // The formats covering the row, in the sheet's order, since later ones win.
        const auto ended = std::remove_if(active_.begin(), active_.end(), [&](int i) { return range(i).lastRow < row; });
        // Has to be read before the erase, which invalidates ended.
        bool changed = ended != active_.end();
        active_.erase(ended, active_.end());
        // nextStarting_ only moves forward, so each format is passed once in the whole run. This
        // is why rows must not go back.
        for (; nextStarting_ < byFirstRow_.size() && range(byFirstRow_[nextStarting_]).firstRow <= row; ++nextStarting_) {
            const int i = byFirstRow_[nextStarting_];
            // When rows were skipped, a format can have started and ended between two calls; it is
            // passed over without becoming active.
            if (range(i).lastRow >= row) {
                // Inserted by index, not at the end. If format 1 covers rows 1 to 9 and format 0
                // rows 5 to 9, row 5 must turn {1} into {0, 1}, so that format 1 is overlaid last
                // and still wins.
                active_.insert(std::upper_bound(active_.begin(), active_.end(), i), i);
                changed = true;
            }
        }
        if (!changed && resolved_)
            return;
        resolved_ = true;
        styledColumns_.clear();
        // Going up by column leaves styledColumns_ ascending, which the merge in writeRow relies
        // on.
        for (int c = 1; c <= lastColumn_; ++c) {
            WorkbookFormat style;
            for (int i : active_) {
                const WorkbookRange &r = range(i);
                if (c >= r.firstColumn && c <= r.lastColumn)
                    style.overlay(formats_[static_cast<size_t>(i)].format);
            }
            int &xf = xfByColumn_[static_cast<size_t>(c)];
            // A column whose formats set nothing is treated like one without a format: it gets no
            // index and no styled blank.
            xf = style.isEmpty() ? -1 : cellFormatOf(style);
            if (xf >= 0)
                styledColumns_.push_back(c);
        }
    }

    // The cell format of a column in the current row, or -1 for none.
    int xf(int column) const { return column <= lastColumn_ ? xfByColumn_[static_cast<size_t>(column)] : -1; }
    const std::vector<int> &styledColumns() const { return styledColumns_; }

private:
    const WorkbookRange &range(int format) const { return formats_[static_cast<size_t>(format)].range; }

    // Remembers the answer for each distinct style, so the callback runs once per style. The
    // linear search needs nothing but equality of WorkbookFormat and stays cheap while a sheet has
    // few distinct styles.
    int cellFormatOf(const WorkbookFormat &style)
    {
        const auto at = std::find_if(known_.begin(), known_.end(), [&](const auto &k) { return k.first == style; });
        if (at != known_.end())
            return at->second;
        known_.emplace_back(style, cellFormatOf_(style));
        return known_.back().second;
    }

    const std::vector<WorkbookSheet::Format> &formats_;
    const XlsxCellFormatOf &cellFormatOf_;
    // Stays 0 without formats, so that xf() answers -1 for each real column.
    int lastColumn_ = 0;
    bool resolved_ = false;
    std::vector<int> byFirstRow_; // the formats by their first rows
    size_t nextStarting_ = 0;     // the first of them that starts below the current row
    std::vector<int> active_;     // the formats covering the current row, ascending
    std::vector<int> xfByColumn_;
    std::vector<int> styledColumns_;
    std::vector<std::pair<WorkbookFormat, int>> known_;
};

// The kept elements after the cells, in the order a worksheet has them.
const QStringList TrailingElements = {QStringLiteral("printOptions"), QStringLiteral("pageMargins"),
                                      QStringLiteral("pageSetup"),    QStringLiteral("headerFooter"),
                                      QStringLiteral("drawing"),      QStringLiteral("legacyDrawing"),
                                      QStringLiteral("legacyDrawingHF")};

// Elements that are nothing but a relationship, pointless without it.
bool isReference(QStringView name)
{
    // The prefix takes in both legacyDrawing and legacyDrawingHF.
    return name == u"drawing" || name.startsWith(u"legacyDrawing");
}

// Matches by pieces, because the transitional and the strict form of Office Open XML use different
// URIs for this namespace that share these two parts.
bool isRelationshipNamespace(QStringView uri)
{
    return uri.endsWith(u"/relationships") && uri.contains(u"officeDocument");
}

// An element ready to paste, with what it refers to, so that the XlsxKeptSheet constructor can
// tell which relationships are still needed.
struct CopiedElement {
    QByteArray xml;
    QSet<QString> relationships; // the ids it names
};

// The reader's current element again, unprefixed and so in the new sheet's namespace,
// with r: attributes only for relationships the old sheet has. Elements and attributes
// of other namespaces are left out. The reader ends on the element's end tag.
CopiedElement copyElement(QXmlStreamReader &reader, const QString &sheetNamespace, const QSet<QString> &relationships)
{
    CopiedElement copy;
    QXmlStreamWriter writer(&copy.xml);
    // depth counts the elements open in the copy. The reader must stand on a start tag: the first
    // pass raises depth to 1, and the matching end tag brings it back to 0 and ends the loop. If
    // that first element is of another namespace, it is skipped and the copy stays empty.
    for (int depth = 0;;) {
        if (reader.isStartElement() && reader.namespaceUri() != sheetNamespace) {
            // Leaves the reader on the skipped element's end tag, which the readNext below steps
            // past. That end tag so never reaches the branch that lowers depth.
            reader.skipCurrentElement();
        } else if (reader.isStartElement()) {
            ++depth;
            writer.writeStartElement(reader.name().toString());
            for (const QXmlStreamAttribute &a : reader.attributes()) {
                if (a.namespaceUri().isEmpty()) {
                    writer.writeAttribute(a.name().toString(), a.value().toString());
                } else if (isRelationshipNamespace(a.namespaceUri()) && relationships.contains(a.value().toString())) {
                    // The prefix is written as plain text and gets its meaning from the worksheet
                    // root in SheetXml::write, which declares r. The fragment is therefore not
                    // complete XML by itself.
                    writer.writeAttribute(QStringLiteral("r:") + a.name().toString(), a.value().toString());
                    copy.relationships.insert(a.value().toString());
                }
            }
        } else if (reader.isEndElement()) {
            --depth;
            writer.writeEndElement();
        } else if (reader.isCharacters()) {
            // The reader has resolved the entities in the text, and writeCharacters escapes them
            // again.
            writer.writeCharacters(reader.text().toString());
        }
        // Malformed input also ends here, with a partial copy. The XlsxKeptSheet constructor then
        // sees the reader's error and discards everything.
        if (depth == 0 || reader.atEnd())
            return copy;
        reader.readNext();
    }
}

// The buffer and state of a single run. write moves the buffer out and fills columnNames_ by
// appending, so an object serves for one call; the sheet and the kept parts must outlive it.
class SheetXml {
public:
    SheetXml(const WorkbookSheet &sheet, const XlsxKeptSheet &kept) : sheet_(sheet), kept_(kept) {}

    QByteArray write(const XlsxCellFormatOf &cellFormatOf)
    {
        RowStyles styles(sheet_.formats(), cellFormatOf);
        int lastRow = sheet_.rowCount();
        int lastColumn = 0;
        qsizetype cellCount = 0;
        // The last cell of a row is taken as its right edge, which relies on a row's cells being
        // in column order, as the merge in writeRow does.
        for (int r = 1; r <= sheet_.rowCount(); ++r) {
            cellCount += static_cast<qsizetype>(sheet_.row(r).size());
            if (!sheet_.row(r).empty())
                lastColumn = std::max(lastColumn, sheet_.row(r).back().column);
        }
        // Formats widen the extent because they produce styled blanks beyond the values. This also
        // keeps each styled column within columnNames_, which startCell indexes without a check.
        for (const auto &f : sheet_.formats()) {
            lastRow = std::max(lastRow, f.range.lastRow);
            lastColumn = std::max(lastColumn, f.range.lastColumn);
        }
        for (int c = 1; c <= lastColumn; ++c)
            columnNames_.push_back(columnName(c));

        // An estimate that spares most regrowing; the buffer still grows when it falls short.
        out_.reserve(cellCount * 40 + 4096);
        out_.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">");
        out_.append(kept_.properties());
        out_.append("<dimension ref=\"A1");
        if (lastRow > 1 || lastColumn > 1) {
            out_.append(':');
            // Rows can exist without a single cell, which leaves lastColumn at 0, and
            // appendReference needs a column of at least 1. Three columns and ten rows give
            // A1:C10.
            appendReference(std::max(lastColumn, 1), lastRow);
        }
        out_.append("\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>");
        // Kept column settings start right of every column the export writes or sets.
        const int lastSet = sheet_.columns().empty() ? 0 : sheet_.columns().rbegin()->first;
        // Column elements must ascend and not overlap, so the greater limit counts: with cells up
        // to column 5 and a width set on column 8, kept settings begin at column 9 or later.
        writeColumns(kept_.columnsAfter(std::max(lastColumn, lastSet)));
        out_.append("<sheetData>");
        for (int r = 1; r <= lastRow; ++r) {
            styles.moveTo(r);
            writeRow(r, styles);
        }
        out_.append("</sheetData>");
        writeMerges();
        out_.append(kept_.trailing());
        out_.append("</worksheet>");
        return std::move(out_);
    }

private:
    // Unlike startCell, this takes columns beyond the prepared names, since a merge may reach
    // further right than the values and formats that were measured.
    void appendReference(int column, int row)
    {
        out_.append(column <= static_cast<int>(columnNames_.size()) ? columnNames_[static_cast<size_t>(column - 1)]
                                                                     : columnName(column));
        appendNumber(out_, row);
    }

    void writeColumns(const QByteArray &keptColumns)
    {
        // The schema wants at least one col inside cols, so the wrapper is left out when there is
        // nothing to put in it.
        if (sheet_.columns().empty() && keptColumns.isEmpty())
            return;
        out_.append("<cols>");
        for (const auto &[column, c] : sheet_.columns()) {
            out_.append("<col min=\"");
            appendNumber(out_, column);
            out_.append("\" max=\"");
            appendNumber(out_, column);
            out_.append('"');
            if (c.width) {
                out_.append(" width=\"");
                // 17 significant digits bring a double back unchanged. Multiples of 1/256 often
                // need fewer, and the g format drops trailing zeros.
                out_.append(QByteArray::number(fileWidth(*c.width), 'g', 17));
                out_.append("\" customWidth=\"1\"");
            }
            if (c.hidden)
                out_.append(" hidden=\"1\"");
            out_.append("/>");
        }
        out_.append(keptColumns);
        out_.append("</cols>");
    }

    void writeRow(int r, const RowStyles &styles)
    {
        // Rows below the last one with values are there for their formats alone. Being static, the
        // empty list can be bound to the reference without a temporary.
        static const std::vector<WorkbookSheet::Cell> none;
        const std::vector<WorkbookSheet::Cell> &cells = r <= sheet_.rowCount() ? sheet_.row(r) : none;
        const std::vector<int> &styled = styles.styledColumns();
        // A row can be left out entirely, as the r attribute of the written rows carries their
        // numbers.
        if (cells.empty() && styled.empty())
            return;
        rowNumber_.clear();
        appendNumber(rowNumber_, r);
        out_.append("<row r=\"");
        out_.append(rowNumber_);
        out_.append("\">");
        // Cells with values and styled blanks, merged in column order.
        auto cell = cells.begin();
        auto blank = styled.begin();
        while (cell != cells.end() || blank != styled.end()) {
            // Both lists ascend. With values in columns 2 and 5 and styles on 2 and 3, the output
            // is value 2, blank 3, value 5. On a tie the value wins and the blank is stepped over,
            // or the cell would appear twice.
            if (blank == styled.end() || (cell != cells.end() && cell->column <= *blank)) {
                if (blank != styled.end() && *blank == cell->column)
                    ++blank;
                writeCell(*cell, styles.xf(cell->column));
                ++cell;
            } else {
                startCell(*blank, styles.xf(*blank));
                out_.append("/>");
                ++blank;
            }
        }
        out_.append("</row>");
    }

    // Leaves the start tag open, so that the caller can add a type attribute; the caller must then
    // close it. rowNumber_ must already hold the current row.
    void startCell(int column, int xf)
    {
        out_.append("<c r=\"");
        out_.append(columnNames_[static_cast<size_t>(column - 1)]);
        out_.append(rowNumber_);
        out_.append('"');
        if (xf >= 0) {
            out_.append(" s=\"");
            appendNumber(out_, xf);
            out_.append('"');
        }
    }

    void writeCell(const WorkbookSheet::Cell &cell, int xf)
    {
        if (const QString *text = std::get_if<QString>(&cell.value)) {
            // An empty text counts as a blank: it is written for the sake of its format, or not at
            // all.
            if (text->isEmpty()) {
                if (xf >= 0) {
                    startCell(cell.column, xf);
                    out_.append("/>");
                }
                return;
            }
            startCell(cell.column, xf);
            // Cut before the blank test below, since the cut may leave a space at the end. The
            // text is not empty here, so front and back are valid.
            const QStringView t = QStringView(*text).left(MaxTextLength);
            // Without xml:space a spreadsheet may trim blanks at either end of the text.
            out_.append(isBlank(t.front()) || isBlank(t.back()) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                                : " t=\"inlineStr\"><is><t>");
            appendText(out_, t);
            out_.append("</t></is></c>");
        } else if (const double *number = std::get_if<double>(&cell.value)) {
            startCell(cell.column, xf);
            // to_chars would write nan or inf, which a numeric cell cannot hold.
            if (!std::isfinite(*number)) {
                out_.append(" t=\"e\"><v>#NUM!</v></c>"); // what a spreadsheet shows for it
                return;
            }
            char buf[32];
            // Gives the shortest digits that read back as the same double, with a point in any
            // locale: 0.1 stays 0.1. The longest result has 24 characters.
            const auto r = std::to_chars(buf, buf + sizeof buf, *number);
            out_.append("><v>");
            out_.append(buf, r.ptr - buf);
            out_.append("</v></c>");
        } else {
            startCell(cell.column, xf);
            out_.append("><v>");
            // Does not pass through double, so no binary rounding comes in here. The text is
            // neither escaped nor checked, so plainText has to give a plain decimal.
            out_.append(std::get<Money>(cell.value).plainText().toLatin1());
            out_.append("</v></c>");
        }
    }

    void writeMerges()
    {
        if (sheet_.merges().empty())
            return;
        out_.append("<mergeCells count=\"");
        appendNumber(out_, static_cast<qint64>(sheet_.merges().size()));
        out_.append("\">");
        for (const WorkbookRange &m : sheet_.merges()) {
            out_.append("<mergeCell ref=\"");
            // A merge of columns 1 to 3 in row 1 is written as A1:C1.
            appendReference(m.firstColumn, m.firstRow);
            out_.append(':');
            appendReference(m.lastColumn, m.lastRow);
            out_.append("\"/>");
        }
        out_.append("</mergeCells>");
    }

    const WorkbookSheet &sheet_;
    const XlsxKeptSheet &kept_;
    QByteArray out_;
    QByteArray rowNumber_;
    std::vector<QByteArray> columnNames_;
};

} // namespace

QByteArray XlsxSheetWriter::write(const WorkbookSheet &sheet, const XlsxCellFormatOf &cellFormatOf,
                                  const XlsxKeptSheet &kept)
{
    return SheetXml(sheet, kept).write(cellFormatOf);
}

// Works in three steps whose order matters: the relationship ids, which copyElement needs to judge
// references; the sheet in one forward pass; and last the removal of relationships that no kept
// element names.
XlsxKeptSheet::XlsxKeptSheet(const QByteArray &sheetXml, const QByteArray &relationshipsXml)
{
    XlsxXmlPart rels;
    QString ignored;
    QSet<QString> ids;
    bool hasComments = false;
    // When the relationships cannot be parsed, ids stays empty: drawings then lose their
    // references and are dropped, while page settings are still kept.
    if (!relationshipsXml.isEmpty() && rels.parse(relationshipsXml, &ignored))
        for (int i : rels.children(rels.child(-1, u"Relationships"), u"Relationship")) {
            ids.insert(rels.element(i).attribute(u"Id"));
            hasComments |= rels.element(i).attribute(u"Type").endsWith(u"/comments");
        }

    QXmlStreamReader reader(sheetXml);
    if (!reader.readNextStartElement())
        return;
    const QString ns = reader.namespaceUri().toString();
    const auto isOurs = [&](QStringView name) { return reader.name() == name && reader.namespaceUri() == ns; };
    QSet<QString> named;
    // Keyed by position in TrailingElements, so the output follows that order whatever the old
    // sheet did. Of two elements with the same place, emplace keeps the first.
    std::map<qsizetype, QByteArray> trailing; // by place
    while (reader.readNextStartElement()) {
        const qsizetype place = reader.namespaceUri() == ns ? TrailingElements.indexOf(reader.name()) : -1;
        // Both are opened instead of copied whole: sheetPr to pick out one child, cols so that
        // columnsAfter can choose among single elements.
        if (isOurs(u"sheetPr") || isOurs(u"cols")) {
            const bool properties = reader.name() == u"sheetPr";
            while (reader.readNextStartElement()) {
                if (properties && isOurs(u"pageSetUpPr")) {
                    properties_ = "<sheetPr>" + copyElement(reader, ns, ids).xml + "</sheetPr>";
                } else if (!properties && isOurs(u"col")) {
                    // Read before copyElement moves the reader on to the end tag. A missing or
                    // unreadable min gives 0, which is right of no column, so columnsAfter leaves
                    // that element out.
                    const int first = reader.attributes().value(QStringLiteral("min")).toInt();
                    columns_.emplace_back(first, copyElement(reader, ns, ids).xml);
                } else {
                    reader.skipCurrentElement();
                }
            }
        } else if (place >= 0) {
            const bool forComments = hasComments && reader.name() == u"legacyDrawing";
            const bool reference = isReference(reader.name());
            // Copied even if it is dropped next, since copying is what takes the reader past the
            // element.
            CopiedElement copy = copyElement(reader, ns, ids);
            // pageSetup is no reference, so it stays even when its relationship attribute was left
            // out.
            if (forComments || (reference && copy.relationships.isEmpty()))
                continue;
            named += copy.relationships;
            trailing.emplace(place, std::move(copy.xml));
        } else {
            reader.skipCurrentElement();
        }
    }
    // Malformed XML also ends the loop above, possibly with half the sheet collected.
    if (reader.hasError()) {
        *this = XlsxKeptSheet();
        return;
    }
    for (const auto &[place, xml] : trailing)
        trailing_ += xml;
    // relationships_ stays nullopt here. Ids get into named only if they were found in rels, so
    // past this line rels is known to have been parsed.
    if (named.isEmpty())
        return;
    for (int i : rels.children(rels.child(-1, u"Relationships"), u"Relationship"))
        if (!named.contains(rels.element(i).attribute(u"Id")))
            rels.remove(i);
    // When every relationship is still needed, the old bytes are passed on as they were.
    relationships_ = rels.changed() ? rels.toUtf8() : relationshipsXml;
}

// An element may span several columns and is kept or dropped whole, by where it starts. With
// lastColumn 5, one for columns 4 to 8 is dropped, and one for 6 to 8 is kept.
QByteArray XlsxKeptSheet::columnsAfter(int lastColumn) const
{
    QByteArray out;
    for (const auto &[first, xml] : columns_)
        if (first > lastColumn)
            out += xml;
    return out;
}
