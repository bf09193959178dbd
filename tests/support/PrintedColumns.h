#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Checks of a printed table whose columns have no rules of their own: the room of each
// column is set by its heading. A left-aligned column's values may run from its
// heading's start to the next heading's start (the last column to the table's right
// edge); a right-aligned column's, which end where its heading ends, from the previous
// heading's end (the first column from the table's left edge).
namespace PrintedColumns {

struct Span {
    double left = 0;
    double right = 0;
};

// The spans of the words of a heading line lined up by blanks, the line written at x.
inline QList<Span> wordsOf(const QString &line, double x, const std::function<double(const QString &)> &width)
{
    QList<Span> out;
    qsizetype at = 0;
    while (at < line.size()) {
        if (line[at] == u' ') {
            ++at;
            continue;
        }
        qsizetype end = line.indexOf(u' ', at);
        if (end < 0)
            end = line.size();
        const double left = x + width(line.left(at));
        out << Span{left, left + width(line.mid(at, end - at))};
        at = end;
    }
    return out;
}

// The room of each column, from its heading's span.
inline QList<Span> roomOf(const QList<Span> &headings, const QList<bool> &rightAligned, double tableLeft,
                          double tableRight)
{
    QList<Span> out;
    for (qsizetype k = 0; k < headings.size(); ++k) {
        if (rightAligned.value(k))
            out << Span{k == 0 ? tableLeft : headings[k - 1].right, headings[k].right};
        else
            out << Span{headings[k].left, k + 1 < headings.size() ? headings[k + 1].left : tableRight};
    }
    return out;
}

// Empty when every cell of a row (its texts and spans, one per column) lies inside its
// column's room and ends before the next cell starts; otherwise what does not.
inline QString outsideItsColumn(const QStringList &texts, const QList<Span> &cells, const QList<Span> &room)
{
    constexpr double Slack = 0.01;
    QStringList out;
    for (qsizetype k = 0; k < cells.size() && k < room.size(); ++k) {
        if (texts.value(k).isEmpty())
            continue;
        if (cells[k].left < room[k].left - Slack || cells[k].right > room[k].right + Slack)
            out << QStringLiteral("%1 at %2 to %3 outside %4 to %5")
                       .arg(texts.value(k))
                       .arg(cells[k].left)
                       .arg(cells[k].right)
                       .arg(room[k].left)
                       .arg(room[k].right);
        if (k + 1 < cells.size() && !texts.value(k + 1).isEmpty() && cells[k].right > cells[k + 1].left + Slack)
            out << QStringLiteral("%1 runs into %2").arg(texts.value(k), texts.value(k + 1));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace PrintedColumns
