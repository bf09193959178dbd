#include "IssueListPage.h"

#include "ListPen.h"
#include "Money.h"
#include "PageSurface.h"
#include "VbRules.h"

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

// The words of the column headings, each followed by as many blanks as given, and with
// `endsWithWord` the next word too: the headings themselves and the anchors the cells
// are placed by.
QString spaced(const QList<int> &blanksAfter, bool endsWithWord = false)
{
    static const QStringList words = {QStringLiteral("序"),      QStringLiteral("票据类型"),
                                      QStringLiteral("入库编号"), QStringLiteral("入库时间"),
                                      QStringLiteral("编号范围"), QStringLiteral("份数"),
                                      QStringLiteral("可用票据起始号"), QStringLiteral("金额")};
    QString out;
    for (qsizetype i = 0; i < blanksAfter.size(); ++i)
        out += words[i] + blanks(blanksAfter[i]);
    if (endsWithWord)
        out += words[blanksAfter.size()];
    return out;
}

// Where a variant puts things. Each anchor is a text whose width in the body font is
// the x of a left edge or, for the right-aligned cells, of a right edge.
struct Layout {
    double titleTop = 0;
    QString headings;
    QString typeAt, bookAt, stockInAt, rangeAt; // columns 1 to 4
    QString copiesEnd;                         // column 5, right-aligned
    QString firstIssuedAt;                     // column 6
    QString amountEnd;                         // column 7, right-aligned
    QString totalEnd;                          // the total, right-aligned
    bool pageBreaks = true;
    bool sumsAmounts = false;
};

// A printed variant stands every value under its heading: its anchors are leading
// parts of its own headings.
Layout printed(double titleTop, const QList<int> &blanksAfter, bool sumsAmounts)
{
    Layout l;
    l.titleTop = titleTop;
    l.headings = spaced(blanksAfter, true);
    l.typeAt = spaced(blanksAfter.mid(0, 1));
    l.bookAt = spaced(blanksAfter.mid(0, 2));
    l.stockInAt = spaced(blanksAfter.mid(0, 3));
    l.rangeAt = spaced(blanksAfter.mid(0, 4));
    l.copiesEnd = spaced(blanksAfter.mid(0, 5), true);
    l.firstIssuedAt = spaced(blanksAfter.mid(0, 6));
    l.amountEnd = l.headings;
    l.totalEnd = l.headings;
    l.sumsAmounts = sumsAmounts;
    return l;
}

// The preview places its cells by anchors of its own, not parts of its headings. Its
// book column is as wide as its heading 入库编号 and the six blanks after it, so that a
// book number of 13 characters keeps a blank before the stock-in time.
Layout preview()
{
    Layout l;
    l.titleTop = 0;
    l.headings = spaced({2, 7, 6, 6, 9, 5, 8}, true);
    l.typeAt = spaced({2});
    l.bookAt = spaced({2, 7});
    l.stockInAt = spaced({2, 7, 6});
    l.rangeAt = spaced({2, 7, 6, 3});
    l.copiesEnd = spaced({2, 7, 6, 3, 11}, true);
    l.firstIssuedAt = spaced({2, 7, 6, 3, 11, 7});
    l.amountEnd = spaced({2, 7, 6, 3, 11, 8, 11}, true);
    l.totalEnd = spaced({2, 7, 6, 3, 12, 4, 11}, true);
    l.pageBreaks = false;
    return l;
}

const Layout &layoutOf(Variant variant)
{
    static const Layout issueWindow = printed(10, {2, 7, 3, 3, 12, 2, 11}, false);
    static const Layout records = printed(500, {2, 7, 8, 5, 12, 2, 8}, true);
    static const Layout previewed = preview();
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
    const QString recipientAt = DepartmentLabel + blanks(32) + RecipientLabel;
    const QString dateAt = recipientAt + blanks(9) + DateLabel;
    const QString labels = dateAt + blanks(15) + NumberLabel;
    surface.printLine(labels); // the empty line left the pen at x = 0
    pen.write(pen.width(DepartmentLabel), headerY, document.department);
    pen.write(pen.width(recipientAt), headerY, document.recipient);
    pen.write(pen.width(dateAt), headerY, document.date);
    pen.write(pen.width(labels), headerY, document.number);
    pen.rule(pen.y() + surface.textHeight(labels) / 3);

    const double headingHeight = surface.textHeight(l.headings);
    const double roundedHeight = double(vbRound(headingHeight));
    pen.write(0, pen.y() + roundedHeight / 3, l.headings);
    pen.rule(pen.y() + roundedHeight / 3);

    Money sum;
    for (qsizetype i = 0; i < document.books.size(); ++i) {
        const QStringList &cells = document.books[i];
        const auto cell = [&cells](int c) { return c < cells.size() ? cells[c] : QString(); };
        const double y = double(vbRound(pen.y() + headingHeight / 4));
        const QString amount = ListTexts::printedAmount(cell(7));
        pen.write(0, y, cell(0));
        pen.write(pen.width(l.typeAt), y, cell(1));
        pen.write(pen.width(l.bookAt), y, cell(2));
        pen.write(pen.width(l.stockInAt), y, cell(3));
        pen.write(pen.width(l.rangeAt), y, cell(4));
        pen.writeEndingAt(l.copiesEnd, y, cell(5));
        pen.write(pen.width(l.firstIssuedAt), y, cell(6));
        pen.writeEndingAt(l.amountEnd, y, amount);
        sum += Money::parse(vbValText(amount)).value_or(Money());
        if (l.pageBreaks && (i + 1) % BooksPerPage == 0)
            surface.newPage(); // the next book stands a quarter heading below the top
    }

    pen.rule(pen.y() + headingHeight / 4);
    const QString total = TotalLabel + (l.sumsAmounts ? sum.toString(2) : document.total);
    pen.writeEndingAt(l.totalEnd, double(vbRound(pen.y() + headingHeight / 4)), total);
    pen.rule(pen.y() + roundedHeight / 3);
    pen.write((pageWidth - pen.width(l.headings)) / 2, double(vbRound(pen.y() + headingHeight / 4)),
              ListTexts::closingLine(printDate));
}

} // namespace IssueListPage
