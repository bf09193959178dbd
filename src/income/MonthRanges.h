#pragma once

#include <QString>
#include <QStringList>

// The pieces of a comma-separated 摘要 grouped into runs of consecutive months: a
// month is a piece of six digits, the year and a month from 01 to 12 ("202603").

// The group that starts at `start`: a run of months each one after the one before
// (repeats of the last month stay in the run) written first "-" last as the pieces are
// stored, or first alone when the run is one month; any other piece alone. A run that
// meets a piece that is no month gives its first month alone. `start` is left at the
// last piece the group took.
QString CollapseMonthRanges(int &start, const QStringList &pieces);

// A 摘要 as the bill and invoice-line grids show it: a text without a comma as it is;
// else each group in square brackets, joined by commas ("[202601-202603],[202605]").
// A closing comma ends the list; every other piece is shown, the last one too.
QString groupedSummary(const QString &summary);
