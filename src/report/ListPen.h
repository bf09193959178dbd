#pragma once

#include "DateText.h"
#include "Money.h"
#include "PageSurface.h"
#include "SpacedHeadings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <optional>

// The pen of a list page as the old printer object moved it: a text is drawn from its
// top-left corner and leaves the pen at the start of the next line; a rule across the
// page leaves it at the rule's right end. While it draws, the surface measures as the
// old faces did, so that columns lined up with blanks and 50 lines to a page hold.
class ListPen {
public:
    explicit ListPen(PageSurface &s) : s_(s), oldMetricsBefore_(s.oldFaceMetrics()) { s.setOldFaceMetrics(true); }
    ~ListPen() { s_.setOldFaceMetrics(oldMetricsBefore_); }
    ListPen(const ListPen &) = delete;
    ListPen &operator=(const ListPen &) = delete;

    void write(double x, double y, const QString &text)
    {
        s_.setCurrentX(x);
        s_.setCurrentY(y);
        s_.printLine(text);
    }
    // The text ends where the anchor text, written from `left`, ends.
    void writeEndingAt(const QString &anchor, double y, const QString &text, double left = 0)
    {
        write(left + width(anchor) - width(text), y, text);
    }
    void rule(double y)
    {
        s_.line(0, y, s_.scaleWidth(), y);
        s_.setCurrentX(s_.scaleWidth());
        s_.setCurrentY(y);
    }
    double width(const QString &text) const { return s_.textWidth(text); }
    // The width of the widest cell of each of `columns` columns of the rows.
    QList<double> widest(const QList<QStringList> &rows, qsizetype columns) const
    {
        QList<double> out(columns, 0.0);
        for (const QStringList &row : rows)
            for (qsizetype c = 0; c < columns && c < row.size(); ++c)
                out[c] = std::max(out[c], width(row[c]));
        return out;
    }
    double y() const { return s_.currentY(); }

    // A line of labels at `y`, each followed by its value: the blanks after a label
    // leave room for its value, and a line that would pass the page gives back blanks
    // the values leave to spare. `labels` holds the labels and their blanks (the last
    // label's value ends the line).
    void writeLabelled(double y, const QList<SpacedHeadings::Column> &labels, const QStringList &values)
    {
        SpacedHeadings line(labels);
        QList<double> widest;
        for (qsizetype i = 0; i + 1 < labels.size(); ++i)
            widest << width(labels[i].word + values.value(i));
        line.narrowTo(widest, s_.scaleWidth() - width(values.value(labels.size() - 1)),
                      [this](const QString &t) { return width(t); });
        write(0, y, line.line());
        for (qsizetype i = 0; i < labels.size(); ++i)
            write(width(line.endOf(int(i))), y, values.value(i));
    }

private:
    PageSurface &s_;
    bool oldMetricsBefore_;
};

// Texts the list pages print alike.
namespace ListTexts {

// A book's amount as a list prints it: a number with two decimals, any other text as
// it is.
inline QString printedAmount(const QString &cell)
{
    const std::optional<Money> amount = Money::parse(cell);
    return amount ? amount->toString(2) : cell;
}

// A row's `columns` cells as a list prints them, the amount at `amountColumn` as
// printedAmount gives it.
inline QStringList printedRow(const QStringList &row, qsizetype columns, qsizetype amountColumn)
{
    QStringList cells = row.mid(0, columns);
    while (cells.size() < columns)
        cells << QString();
    cells[amountColumn] = printedAmount(cells[amountColumn]);
    return cells;
}

// The line that closes a list: the print date and a place to sign.
inline QString closingLine(const QDate &printDate)
{
    return QStringLiteral("打印日期 ") + DateText::shortDay(printDate) + QString(24, u' ') + QStringLiteral("签字：");
}

} // namespace ListTexts
