#pragma once

#include "DepartmentTree.h"
#include "GroupRecordFilter.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// What the write-off records window reads: a manager group's write-off records of a
// date range, for every department or for one, and the lines of a record, one per
// written-off book. It writes nothing.
class WriteOffRecords {
public:
    explicit WriteOffRecords(Database &db);

    using Filter = GroupRecordFilter; // of write-off days
    struct Record {
        QString number; // 核销记录编号
        QDateTime writtenOffAt;
        QString departmentName;
        QString operatorName; // the operator's name, or his 核销人 code when no employee row names him
        std::optional<int> books; // 核销数量 as stored
        Money faceValue;          // 开票金额, Null as 0
        bool operator==(const Record &) const = default;
    };
    struct Line {
        QString typeName;
        QString bookNumber; // 入库单编号
        QDateTime stockInTime;
        QString first, last; // the book's number range
        std::optional<int> writtenOff, issued, voided, unused, preIssued;
        std::optional<Money> preIssuedAmount, issuedAmount; // none when Null
        bool operator==(const Line &) const = default;
    };

    // The group's records written off from the start of `from` to the end of `to`, by
    // number. A record whose operator has no employee row (the super-user's) is listed.
    QList<Record> records(const Filter &filter) const;
    // A record's lines, by book number; a book of no known receipt type is left out.
    QList<Line> lines(const QString &recordNumber) const;
    QList<DepartmentTree::Picked> departments(int managerId) const;

    // The range boxes' texts at opening: the current year's first and last day.
    static QStringList defaultRange(const QDate &today = QDate::currentDate());

    static QString recordFormat();
    static QString lineFormat();
    static QStringList recordCells(const Record &record, int index);
    static QStringList lineCells(const Line &line, int index);

    static QString chooseDepartmentMessage();
    static QString invalidDateMessage();

private:
    Database &db_;
};
