#include "WriteOffListPage.h"

#include "ListPen.h"
#include "PageSurface.h"
#include "SpacedHeadings.h"
#include "VbRules.h"

#include <algorithm>
#include <cmath>

namespace WriteOffListPage {

namespace {

const QString Face = QStringLiteral("宋体");
constexpr double TitlePoints = 18;
constexpr double BodyPoints = 12;
const QString DepartmentLabel = QStringLiteral("核销部门：");
const QString OperatorLabel = QStringLiteral("核销人：");
const QString DateLabel = QStringLiteral("核销日期：");
const QString NumberLabel = QStringLiteral("编号：");

// The table's headings, each word followed by so many blanks; the counts written off
// and the amounts end under their headings.
SpacedHeadings headings()
{
    return SpacedHeadings({{QStringLiteral("序"), 2},
                           {QStringLiteral("票据类型"), 7},
                           {QStringLiteral("入库编号"), 3},
                           {QStringLiteral("入库时间"), 3},
                           {QStringLiteral("编号范围"), 12},
                           {QStringLiteral("核销份数"), 2, true},
                           {QStringLiteral("开票份数"), 9},
                           {QStringLiteral("金额"), 0, true}});
}

// What the variants differ in. The preview shows the page that prints: its table
// stands where the printed one does.
struct Layout {
    QString title;
    double titleTop = 0;
    bool pageBreaks = false;
};

const Layout &layoutOf(Variant variant)
{
    static const Layout print{QStringLiteral("票据核销清单"), 500, true};
    static const Layout preview{QStringLiteral("票据核销记录"), 0, false};
    return variant == Variant::Print ? print : preview;
}

// The space above a book's line: a quarter line, less on a page too short to hold, from
// `top` down, 50 books or 49 and the closing lines (`closingHeight`) at that spacing. At
// 12 points an A4 sheet holds only some 47 books a quarter line apart.
double bookGap(const PageSurface &surface, double top, double lineHeight, double closingHeight)
{
    const double room = surface.scaleHeight() - top;
    const double fitting = std::floor(
        std::min(room / BooksPerPage, (room - closingHeight) / (BooksPerPage - 1)) - lineHeight);
    return std::clamp(fitting, 0.0, lineHeight / 4);
}

} // namespace

WriteOffListDocument document(const WriteOffRecords::Record &record, const QList<WriteOffRecords::Line> &lines)
{
    const QStringList r = WriteOffRecords::recordCells(record, 1);
    WriteOffListDocument d{r[3], r[4], r[2], r[1], r[6], {}};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList c = WriteOffRecords::lineCells(lines[i], int(i + 1));
        d.books << QStringList{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[11]};
    }
    return d;
}

void draw(PageSurface &surface, Variant variant, const WriteOffListDocument &document, const QDate &printDate)
{
    const Layout &l = layoutOf(variant);
    ListPen pen(surface);
    const double pageWidth = surface.scaleWidth();

    surface.setFont(Face, TitlePoints);
    pen.write((pageWidth - pen.width(l.title)) / 2, l.titleTop, l.title);
    surface.printLine();
    const double headerY = double(vbRound(pen.y()));

    surface.setFont(Face, BodyPoints);
    pen.writeLabelled(headerY, {{DepartmentLabel, 32}, {OperatorLabel, 9}, {DateLabel, 15}, {NumberLabel, 0}},
                      {document.department, document.operatorName, document.date, document.number});
    SpacedHeadings table = headings();
    const qsizetype columns = table.columns().size();
    QList<QStringList> books;
    for (const QStringList &book : document.books)
        books << ListTexts::printedRow(book, columns, columns - 1);
    // A value wider than its column widens it, so that it keeps clear of the next one.
    table.fit(pen.widest(books, columns), pageWidth, [&pen](const QString &t) { return pen.width(t); });
    const QString headingLine = table.line();

    const double lineHeight = surface.textHeight(headingLine);
    pen.rule(pen.y() + lineHeight / 3);

    const double roundedHeight = double(vbRound(lineHeight));
    pen.write(0, pen.y() + roundedHeight / 3, headingLine);
    pen.rule(pen.y() + roundedHeight / 3);
    surface.printLine();

    const double left = (pageWidth - pen.width(headingLine)) / 2;
    // Below the last book: a rule, the total, a rule and the closing line.
    const double closingHeight = 3 * lineHeight / 4 + roundedHeight / 3 + 2 * lineHeight;
    const double gap = l.pageBreaks ? bookGap(surface, pen.y(), lineHeight, closingHeight) : lineHeight / 4;
    for (qsizetype i = 0; i < books.size(); ++i) {
        const double y = double(vbRound(pen.y() + gap));
        for (qsizetype c = 0; c < columns; ++c) {
            if (table.columns()[c].rightAligned)
                pen.writeEndingAt(table.endOf(int(c)), y, books[i][c], left);
            else
                pen.write(left + pen.width(table.startOf(int(c))), y, books[i][c]);
        }
        if (l.pageBreaks && (i + 1) % BooksPerPage == 0)
            surface.newPage(); // the next book stands a gap below the top
    }

    pen.rule(pen.y() + lineHeight / 4);
    const QString total = QStringLiteral("合计") + QString(13, u' ') + document.total;
    pen.write(pen.width(headingLine) - pen.width(total), double(vbRound(pen.y() + lineHeight / 4)), total);
    pen.rule(pen.y() + roundedHeight / 3);
    pen.write((pageWidth - pen.width(headingLine)) / 2, double(vbRound(pen.y() + lineHeight / 4)),
              ListTexts::closingLine(printDate));
}

} // namespace WriteOffListPage
