/*
 * Adjusts the runs of blanks between heading words so that the values below them stay apart. Both
 * fit and narrowTo first work out how many blanks each run needs, then take back spare ones while
 * the line is too wide; fit also widens short runs in between. The anchors are built from the
 * current runs, so they must be read after any adjustment.
 */
#include "SpacedHeadings.h"

#include <algorithm>
#include <cmath>

// With blanks of 100, a left-aligned word of 400 and values up to 700 need (700 - 400 + 100) / 100
// = 4 blanks. If the next column is right-aligned and its values reach 200 left of its word, 6 are
// needed. The last column has no entry, as nothing follows it.
QList<int> SpacedHeadings::neededRuns(const QList<double> &widest, double blank,
                                      const std::function<double(const QString &)> &width) const
{
    const auto widestOf = [&widest](qsizetype k) { return k < widest.size() ? widest[k] : 0.0; };
    QList<int> needed;
    for (qsizetype k = 0; k + 1 < columns_.size(); ++k) {
        const Column &c = columns_[k];
        const Column &next = columns_[k + 1];
        const double word = width(c.word);
        // How far the column reaches past its word's start, and how far the next one's
        // values stand left of its word's start.
        const double reach = c.rightAligned ? word : std::max(word, widestOf(k));
        const double before = next.rightAligned ? std::max(0.0, widestOf(k + 1) - width(next.word)) : 0.0;
        // The small subtraction keeps a rounding error just above a whole number from adding a
        // blank.
        needed << std::max(1, int(std::ceil((reach - word + blank + before) / blank - 1e-6)));
    }
    return needed;
}

// Takes one blank at a time from the run with the most to spare, the first of equals, and never
// goes below what is needed. With 3 and 1 to spare, blanks of 100 and an excess of 250, all three
// come from the first run.
void SpacedHeadings::giveBack(const QList<int> &needed, double room, double blank,
                              const std::function<double(const QString &)> &width)
{
    double over = width(line()) - room;
    while (over > 0) {
        qsizetype most = -1;
        for (qsizetype k = 0; k < needed.size(); ++k)
            if (columns_[k].blanks > needed[k]
                && (most < 0 || columns_[k].blanks - needed[k] > columns_[most].blanks - needed[most]))
                most = k;
        if (most < 0)
            return; // nothing to spare: the line stays wider than the room
        --columns_[most].blanks;
        over -= blank;
    }
}

void SpacedHeadings::fit(const QList<double> &widest, double room, const std::function<double(const QString &)> &width)
{
    const double blank = width(QStringLiteral(" "));
    // neededRuns divides by the blank's width, so a width of zero must stop here.
    if (blank <= 0)
        return;
    const QList<int> needed = neededRuns(widest, blank, width);
    for (qsizetype k = 0; k < needed.size(); ++k)
        columns_[k].blanks = std::max(columns_[k].blanks, needed[k]);
    giveBack(needed, room, blank, width);
}

void SpacedHeadings::narrowTo(const QList<double> &widest, double room,
                              const std::function<double(const QString &)> &width)
{
    const double blank = width(QStringLiteral(" "));
    if (blank > 0)
        giveBack(neededRuns(widest, blank, width), room, blank, width);
}

QString SpacedHeadings::startOf(int column) const
{
    QString out;
    for (qsizetype k = 0; k < column && k < columns_.size(); ++k)
        out += columns_[k].word + QString(columns_[k].blanks, u' ');
    return out;
}

QString SpacedHeadings::endOf(int column) const
{
    // value() gives an empty word for a column outside the list, where indexing would be invalid.
    return startOf(column) + columns_.value(column).word;
}

// Ends at the last word, so blanks after it don't count towards the line's width.
QString SpacedHeadings::line() const
{
    return columns_.isEmpty() ? QString() : endOf(int(columns_.size() - 1));
}
