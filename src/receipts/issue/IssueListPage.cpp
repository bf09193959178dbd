#include "IssueListPage.h"

#include "ListPen.h"
#include "Money.h"
#include "PageSurface.h"
#include "SpacedHeadings.h"
#include "VbRules.h"

#include <functional>

namespace IssueListPage {

namespace {

const QString Face = QStringLiteral("宋体");
constexpr double TitlePoints = 18;
constexpr double BodyPoints = 10.5;
const QString Title = QStringLiteral("票据领用清单");
const QString DepartmentLabel = QStringLiteral("领用部门：");
const QString RecipientLabel = QStringLiteral("领用人：");
const QString DateLabel = QStringLiteral("领用日期：");
const QString NumberLabel = QStringLiteral("编号：");
const QString TotalLabel = QStringLiteral("合计") + QString(13, u' ');

QString blanks(int n)
{
    return QString(n, u' ');
}

// The words of the column headings; 份数 and 金额 end under their headings.
const QStringList Words = {QStringLiteral("序"),      QStringLiteral("票据类型"),      QStringLiteral("入库编号"),
                           QStringLiteral("入库时间"), QStringLiteral("编号范围"),      QStringLiteral("份数"),
                           QStringLiteral("可用票据起始号"), QStringLiteral("金额")};
constexpr int CopiesColumn = 5;
constexpr int AmountColumn = 7;

// The words each followed by as many blanks as given, and with `endsWithWord` the next
// word too.
QString spaced(const QList<int> &blanksAfter, bool endsWithWord = false)
{
    QString out;
    for (qsizetype i = 0; i < blanksAfter.size(); ++i)
        out += Words[i] + blanks(blanksAfter[i]);
    if (endsWithWord)
        out += Words[blanksAfter.size()];
    return out;
}

// Where a variant puts things. Each anchor is a text whose width in the body font is
// the x of a left edge or, for the right-aligned cells, of a right edge.
struct Anchors {
    QString headings;
    QString typeAt, bookAt, stockInAt, rangeAt; // columns 1 to 4
    QString copiesEnd;                         // column 5, right-aligned
    QString firstIssuedAt;                     // column 6
    QString amountEnd;                         // column 7, right-aligned
    QString totalEnd;                          // the total, right-aligned
};

struct Layout {
    double titleTop = 0;
    QList<int> blanksAfter; // a printed variant's: its anchors are parts of its headings
    Anchors previewAnchors;  // the preview's own
    bool pageBreaks = true;
    bool sumsAmounts = false;
};

// A printed variant stands every value under its heading, and widens a column where a
// value would reach the next one.
Anchors printedAnchors(const QList<int> &blanksAfter, const QList<double> &widest, double room,
                       const std::function<double(const QString &)> &width)
{
    QList<SpacedHeadings::Column> columns;
    for (qsizetype i = 0; i < Words.size(); ++i)
        columns << SpacedHeadings::Column{Words[i], int(blanksAfter.value(i)), i == CopiesColumn || i == AmountColumn};
    SpacedHeadings h(columns);
    h.fit(widest, room, width);
    return {h.line(),      h.startOf(1), h.startOf(2), h.startOf(3), h.startOf(4),
            h.endOf(CopiesColumn), h.startOf(6), h.line(), h.line()};
}

// The preview places its cells by anchors of its own, not parts of its headings. Its
// book column is as wide as its heading 入库编号 and the six blanks after it, so that a
// book number of 13 characters keeps a blank before the stock-in time.
Anchors previewAnchors()
{
    Anchors a;
    a.headings = spaced({2, 7, 6, 6, 9, 5, 8}, true);
    a.typeAt = spaced({2});
    a.bookAt = spaced({2, 7});
    a.stockInAt = spaced({2, 7, 6});
    a.rangeAt = spaced({2, 7, 6, 3});
    a.copiesEnd = spaced({2, 7, 6, 3, 11}, true);
    a.firstIssuedAt = spaced({2, 7, 6, 3, 11, 7});
    a.amountEnd = spaced({2, 7, 6, 3, 11, 8, 11}, true);
    a.totalEnd = spaced({2, 7, 6, 3, 12, 4, 11}, true);
    return a;
}

const Layout &layoutOf(Variant variant)
{
    static const Layout issueWindow{10, {2, 7, 3, 3, 12, 2, 11, 0}, {}, true, false};
    static const Layout records{500, {2, 7, 8, 5, 12, 2, 8, 0}, {}, true, true};
    static const Layout previewed{0, {}, previewAnchors(), false, false};
    switch (variant) {
    case Variant::IssueWindowPrint:
        return issueWindow;
    case Variant::RecordsPrint:
        return records;
    case Variant::Preview:
        break;
    }
    return previewed;
}

} // namespace

void draw(PageSurface &surface, Variant variant, const IssueListDocument &document, const QDate &printDate)
{
    const Layout &l = layoutOf(variant);
    ListPen pen(surface);
    const double pageWidth = surface.scaleWidth();

    surface.setFont(Face, TitlePoints);
    pen.write((pageWidth - pen.width(Title)) / 2, l.titleTop, Title);
    surface.printLine();
    const double headerY = double(vbRound(pen.y()));

    surface.setFont(Face, BodyPoints);
    pen.writeLabelled(headerY, {{DepartmentLabel, 32}, {RecipientLabel, 9}, {DateLabel, 15}, {NumberLabel, 0}},
                      {document.department, document.recipient, document.date, document.number});
    pen.rule(pen.y() + surface.textHeight(DepartmentLabel) / 3);

    QList<QStringList> books;
    for (const QStringList &book : document.books)
        books << ListTexts::printedRow(book, Words.size(), AmountColumn);
    const Anchors a = l.blanksAfter.isEmpty()
                          ? l.previewAnchors
                          : printedAnchors(l.blanksAfter, pen.widest(books, Words.size()), pageWidth,
                                           [&pen](const QString &t) { return pen.width(t); });

    const double headingHeight = surface.textHeight(a.headings);
    const double roundedHeight = double(vbRound(headingHeight));
    pen.write(0, pen.y() + roundedHeight / 3, a.headings);
    pen.rule(pen.y() + roundedHeight / 3);

    Money sum;
    for (qsizetype i = 0; i < books.size(); ++i) {
        const QStringList &cells = books[i];
        const double y = double(vbRound(pen.y() + headingHeight / 4));
        pen.write(0, y, cells[0]);
        pen.write(pen.width(a.typeAt), y, cells[1]);
        pen.write(pen.width(a.bookAt), y, cells[2]);
        pen.write(pen.width(a.stockInAt), y, cells[3]);
        pen.write(pen.width(a.rangeAt), y, cells[4]);
        pen.writeEndingAt(a.copiesEnd, y, cells[5]);
        pen.write(pen.width(a.firstIssuedAt), y, cells[6]);
        pen.writeEndingAt(a.amountEnd, y, cells[AmountColumn]);
        sum += Money::parse(vbValText(cells[AmountColumn])).value_or(Money());
        if (l.pageBreaks && (i + 1) % BooksPerPage == 0)
            surface.newPage(); // the next book stands a quarter heading below the top
    }

    pen.rule(pen.y() + headingHeight / 4);
    const QString total = TotalLabel + (l.sumsAmounts ? sum.toString(2) : document.total);
    pen.writeEndingAt(a.totalEnd, double(vbRound(pen.y() + headingHeight / 4)), total);
    pen.rule(pen.y() + roundedHeight / 3);
    pen.write((pageWidth - pen.width(a.headings)) / 2, double(vbRound(pen.y() + headingHeight / 4)),
              ListTexts::closingLine(printDate));
}

} // namespace IssueListPage
