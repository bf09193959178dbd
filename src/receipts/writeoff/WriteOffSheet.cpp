#include "WriteOffSheet.h"

#include "PageSurface.h"

#include <algorithm>
#include <cmath>

namespace WriteOffSheet {

namespace {

const QString Face = QStringLiteral("宋体");
const QString Title = QStringLiteral("票据核销清单");
const QString IndexHeading = QStringLiteral("  序 ");
const QString LastHeading = QStringLiteral("未收款金额合计");
const QString Indent = QStringLiteral("  ");

constexpr double MarginTwips = 100;
constexpr double GapTwips = 95;

const QString TotalLabel = QStringLiteral("合计");

// The widest of the texts in the sheet's current font.
double widestOf(const PageSurface &s, const QStringList &texts)
{
    double widest = 0;
    for (const QString &t : texts)
        widest = std::max(widest, s.textWidth(t));
    return widest;
}

// Where each column stands on the sheet: the list's own left edge, a margin, and a gap
// that grows along the row; never so close to the column before that the heading or a
// value of that one (wider in the sheet's font than the list shows it) reaches this
// one's. The row numbers and the totals' label stand in the column of "序".
QList<double> columnXs(const PageSurface &s, const WriteOffSheetContent &c)
{
    double reach = std::max(s.textWidth(IndexHeading),
                            s.textWidth(Indent) + std::max(s.textWidth(TotalLabel),
                                                           s.textWidth(QString::number(c.rows.size()))));
    QList<double> xs;
    for (int k = 0; k < WriteOffSheetContent::Columns; ++k) {
        QStringList values;
        for (const QStringList &row : c.rows)
            values << row.value(k);
        const int totalAt = k - (WriteOffSheetContent::Columns - int(c.totals.size()));
        if (totalAt >= 0)
            values << c.totals.value(totalAt);
        const double heading = s.textWidth(c.headings.value(k));
        const double widest = widestOf(s, values);
        const bool rightAligned = k >= WriteOffSheetContent::LeftAligned;
        // A right-aligned value wider than its heading stands left of the column's x.
        const double before = rightAligned ? std::max(0.0, widest - heading) : 0.0;
        const double x = std::max(c.columnLeft.value(k) + MarginTwips + GapTwips * k, reach + GapTwips + before);
        xs << x;
        reach = x + (rightAligned ? heading : std::max(heading, widest));
    }
    return xs;
}

void printAt(PageSurface &s, double x, double y, const QString &text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.printLine(text);
}

// Prints a value so that it ends where the heading of column k ends.
void printRightAligned(PageSurface &s, const WriteOffSheetContent &c, const QList<double> &xs, int k, double y,
                       const QString &text)
{
    printAt(s, xs[k] + s.textWidth(c.headings.value(k)) - s.textWidth(text), y, text);
}

} // namespace

void draw(PageSurface &s, const WriteOffSheetContent &c)
{
    const int last = WriteOffSheetContent::Columns - 1;
    // The header line places its values by runs of blanks, measured as the old face did.
    s.setOldFaceMetrics(true);
    // The columns stand where the 9-point headings put them; the title is centred over
    // that span measured in its own font.
    s.setFont(Face, 9);
    const QList<double> xs = columnXs(s, c);
    s.setFont(Face, 18);
    const double right18 = xs[last] + s.textWidth(LastHeading);
    printAt(s, (right18 - s.textWidth(Title)) / 2, 0, Title);
    s.printLine();

    const double y0 = std::floor(s.currentY());
    s.setFont(Face, 9);
    const double right = xs[last] + s.textWidth(LastHeading);
    const QString departmentLabel = QStringLiteral("  核销部门：");
    const QString untilDate = departmentLabel + QString(76, u' ') + QStringLiteral("日期：");
    const QString labels = untilDate + QString(34, u' ') + QStringLiteral("编号：");
    printAt(s, 0, y0, labels);
    printAt(s, s.textWidth(departmentLabel), y0, c.department);
    printAt(s, s.textWidth(untilDate), y0, c.date);
    printAt(s, s.textWidth(labels), y0, c.number);
    const auto rule = [&](double y) { s.line(s.textWidth(Indent), y, right, y); };
    rule(s.currentY() + s.textHeight() / 3);

    const double h = std::floor(s.textHeight(IndexHeading));
    const double yh = s.currentY() + h / 3;
    printAt(s, 0, yh, IndexHeading);
    for (int k = 0; k <= last; ++k)
        printAt(s, xs[k], yh, c.headings.value(k));
    rule(s.currentY() + h / 3);

    for (qsizetype n = 0; n < c.rows.size(); ++n) {
        const double yr = std::floor(s.currentY() + h / 4);
        // Where a printed number's leading blank puts it: under "序", inside the rules.
        printAt(s, s.textWidth(Indent), yr, QString::number(n + 1));
        for (int k = 0; k <= last; ++k) {
            const QString cell = c.rows[n].value(k);
            if (k < WriteOffSheetContent::LeftAligned)
                printAt(s, xs[k], yr, cell);
            else
                printRightAligned(s, c, xs, k, yr, cell);
        }
    }
    rule(s.currentY() + h / 3);

    const double yt = std::floor(s.currentY() + h / 4);
    printAt(s, s.textWidth(Indent), yt, TotalLabel);
    for (qsizetype i = 0; i < c.totals.size(); ++i)
        printRightAligned(s, c, xs, int(last - c.totals.size() + 1 + i), yt, c.totals[i]);
    rule(s.currentY() + h / 3);

    const double yf = std::floor(s.currentY() + h / 4);
    printAt(s, (s.scaleWidth() - s.textWidth(IndexHeading)) / 2, yf,
            QStringLiteral("打印日期 ") + c.printedOn + QString(24, u' ') + QStringLiteral("签字："));
}

} // namespace WriteOffSheet
