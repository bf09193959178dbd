/*
 * Groups the comma-separated pieces of a summary into runs of consecutive months. groupedSummary
 * splits the text and walks the pieces, while CollapseMonthRanges moves the walker's index past
 * the pieces each group used up.
 */
#include "MonthRanges.h"

#include <optional>

namespace {

// The months since year 0 of a month piece, or none.
std::optional<int> monthIndex(const QString &piece)
{
    const QString text = piece.trimmed();
    if (text.size() != 6)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int year = text.left(4).toInt();
    const int month = text.mid(4).toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    // Makes neighbouring months differ by one across a year's end: 202512 gives 24311 and 202601
    // gives 24312.
    return year * 12 + month - 1;
}

} // namespace

QString CollapseMonthRanges(int &start, const QStringList &pieces)
{
    const std::optional<int> first = monthIndex(pieces[start]);
    if (!first)
        return pieces[start];
    int last = *first;
    int lastPos = start;
    for (int i = start + 1; i < pieces.size(); ++i) {
        const std::optional<int> month = monthIndex(pieces[i]);
        // start is left unmoved here, so the caller's next step begins at the second month:
        // "202601,202602,x" becomes "[202601],[202602],[x]".
        if (!month)
            return pieces[start]; // the run is broken: its months come out one by one
        if (*month == last + 1) {
            last = *month;
            lastPos = i;
        } else if (*month != last) {
            break;
        } else {
            // A repeat moves only the position, so it is swallowed by the group without
            // lengthening the range.
            lastPos = i;
        }
    }
    const QString firstText = pieces[start];
    const QString lastText = pieces[lastPos];
    start = lastPos;
    return last == *first ? firstText : firstText + u'-' + lastText;
}

QString groupedSummary(const QString &summary)
{
    if (!summary.contains(u','))
        return summary;
    QStringList pieces = summary.split(u',');
    if (pieces.last().isEmpty())
        pieces.removeLast(); // a closing comma ends the list
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString group = CollapseMonthRanges(i, pieces);
        if (!out.isEmpty())
            out += u',';
        out += u'[' + group + u']';
    }
    return out;
}
