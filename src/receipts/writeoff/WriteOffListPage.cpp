#include "WriteOffListPage.h"

#include "ListPen.h"
#include "PageSurface.h"
#include "VbRules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace WriteOffListPage {

namespace {

const QString Face = QStringLiteral("宋体");
constexpr double TitlePoints = 18;
constexpr double BodyPoints = 12;
const QString DepartmentLabel = QStringLiteral("核销部门：");
const QString OperatorLabel = QStringLiteral("核销人：");
const QString DateLabel = QStringLiteral("核销日期：");
const QString NumberLabel = QStringLiteral("编号：");

// Words each followed by so many blanks: the headings and the anchors cells stand by.
QString spaced(std::initializer_list<std::pair<const char *, int>> pieces)
{
    QString out;
    for (const auto &[word, blanks] : pieces)
        out += QString::fromUtf8(word) + QString(blanks, u' ');
    return out;
}

const QString Headings = spaced({{"序", 2}, {"票据类型", 7}, {"入库编号", 3}, {"入库时间", 3}, {"编号范围", 12},
                                 {"核销份数", 2}, {"开票份数", 9}, {"金额", 0}});

// The anchors a book's cells stand by, each a leading part of the headings whose
// width is the x of a left edge or, for the right-aligned ones, of a right edge,
// measured from the left of the table.
const QString TypeAt = spaced({{"序", 2}});
const QString BookAt = spaced({{"序", 2}, {"票据类型", 7}});
const QString StockInAt = spaced({{"序", 2}, {"票据类型", 7}, {"入库编号", 3}});
const QString RangeAt = spaced({{"序", 2}, {"票据类型", 7}, {"入库编号", 3}, {"入库时间", 3}});
const QString WrittenOffEnd =
    spaced({{"序", 2}, {"票据类型", 7}, {"入库编号", 3}, {"入库时间", 3}, {"编号范围", 12}, {"核销份数", 0}});
const QString IssuedAt =
    spaced({{"序", 2}, {"票据类型", 7}, {"入库编号", 3}, {"入库时间", 3}, {"编号范围", 12}, {"核销份数", 2}});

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
    const QString operatorAt = DepartmentLabel + QString(32, u' ') + OperatorLabel;
    const QString dateAt = operatorAt + QString(9, u' ') + DateLabel;
    const QString labels = dateAt + QString(15, u' ') + NumberLabel;
    pen.write(0, headerY, labels);
    pen.write(pen.width(DepartmentLabel), headerY, document.department);
    pen.write(pen.width(operatorAt), headerY, document.operatorName);
    pen.write(pen.width(dateAt), headerY, document.date);
    pen.write(pen.width(labels), headerY, document.number);
    const double lineHeight = surface.textHeight(Headings);
    pen.rule(pen.y() + lineHeight / 3);

    const double roundedHeight = double(vbRound(lineHeight));
    pen.write(0, pen.y() + roundedHeight / 3, Headings);
    pen.rule(pen.y() + roundedHeight / 3);
    surface.printLine();

    const double left = (pageWidth - pen.width(Headings)) / 2;
    // Below the last book: a rule, the total, a rule and the closing line.
    const double closingHeight = 3 * lineHeight / 4 + roundedHeight / 3 + 2 * lineHeight;
    const double gap = l.pageBreaks ? bookGap(surface, pen.y(), lineHeight, closingHeight) : lineHeight / 4;
    for (qsizetype i = 0; i < document.books.size(); ++i) {
        const QStringList &cells = document.books[i];
        const auto cell = [&cells](int c) { return c < cells.size() ? cells[c] : QString(); };
        const double y = double(vbRound(pen.y() + gap));
        pen.write(left, y, cell(0));
        pen.write(left + pen.width(TypeAt), y, cell(1));
        pen.write(left + pen.width(BookAt), y, cell(2));
        pen.write(left + pen.width(StockInAt), y, cell(3));
        pen.write(left + pen.width(RangeAt), y, cell(4));
        pen.writeEndingAt(WrittenOffEnd, y, cell(5), left);
        pen.write(left + pen.width(IssuedAt), y, cell(6));
        pen.writeEndingAt(Headings, y, ListTexts::printedAmount(cell(7)), left);
        if (l.pageBreaks && (i + 1) % BooksPerPage == 0)
            surface.newPage(); // the next book stands a gap below the top
    }

    pen.rule(pen.y() + lineHeight / 4);
    const QString total = QStringLiteral("合计") + QString(13, u' ') + document.total;
    pen.write(pen.width(Headings) - pen.width(total), double(vbRound(pen.y() + lineHeight / 4)), total);
    pen.rule(pen.y() + roundedHeight / 3);
    pen.write((pageWidth - pen.width(Headings)) / 2, double(vbRound(pen.y() + lineHeight / 4)),
              ListTexts::closingLine(printDate));
}

} // namespace WriteOffListPage
