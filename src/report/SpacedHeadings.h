#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The column heading line of a list whose columns are lined up by blanks: each word
// followed by a run of blanks. A column's values start where its word starts or, for a
// right-aligned column, end where its word ends. Parts of the line are the anchors the
// values are written by.
class SpacedHeadings {
public:
    struct Column {
        QString word;
        int blanks = 0; // after the word
        bool rightAligned = false;
    };

    explicit SpacedHeadings(QList<Column> columns) : columns_(std::move(columns)) {}

    // Widens the runs of blanks where a column's widest value (`widest`, one per column)
    // would reach the next column's values or heading, so that a blank stays between
    // them; where the line would then be wider than `room`, runs that have blanks to
    // spare give them back, the widest spare first. A list whose values fit keeps its
    // runs as they are. `width` measures a text as it prints.
    void fit(const QList<double> &widest, double room, const std::function<double(const QString &)> &width);
    // Only the second half of fit: a line wider than `room` takes blanks back from runs
    // that have them to spare; a value longer than its run stays as long.
    void narrowTo(const QList<double> &widest, double room, const std::function<double(const QString &)> &width);

    QString line() const;               // the whole heading line
    QString startOf(int column) const;  // the line up to where the column's word starts
    QString endOf(int column) const;    // the line up to where the column's word ends
    const QList<Column> &columns() const { return columns_; }

private:
    // Per run, the blanks the values around it need.
    QList<int> neededRuns(const QList<double> &widest, double blank,
                          const std::function<double(const QString &)> &width) const;
    void giveBack(const QList<int> &needed, double room, double blank,
                  const std::function<double(const QString &)> &width);

    QList<Column> columns_;
};
