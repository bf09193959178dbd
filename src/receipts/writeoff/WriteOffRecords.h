#pragma once

#include "GroupRecords.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// What the write-off records window reads: a manager group's write-off records
// (核销记录编号, 核销日期, the department, the operator as 核销人, 核销数量 and 开票金额) of
// a date range, for every department or for one, and the lines of a record, one per
// written-off book.
class WriteOffRecords : public GroupRecordReader {
public:
    explicit WriteOffRecords(Database &db);

    struct Line {
        QString typeName;
        QString bookNumber; // 入库单编号
        QDateTime stockInTime;
        QString first, last; // the book's number range
        std::optional<int> writtenOff, issued, voided, unused, preIssued;
        std::optional<Money> preIssuedAmount, issuedAmount; // none when Null
        bool operator==(const Line &) const = default;
    };

    // A record's lines, by book number; a book of no known receipt type is left out.
    QList<Line> lines(const QString &recordNumber) const;

    // The range boxes' texts at opening: the current year's first and last day.
    static QStringList defaultRange(const QDate &today = QDate::currentDate());

    static QString recordFormat();
    static QString lineFormat();
    static QStringList recordCells(const Record &record, int index);
    static QStringList lineCells(const Line &line, int index);

    static QString chooseDepartmentMessage();
    static QString invalidDateMessage();
};
