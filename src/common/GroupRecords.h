#pragma once

#include "DepartmentTree.h"
#include "GroupRecordFilter.h"
#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

class Database;

// A manager group's record as its records window lists it: the issue and the write-off
// records are stored alike, each in a table of its own.
struct GroupRecord {
    QString number;
    QDateTime at;
    QString departmentName;
    QString person;           // the employee's name, or his stored code when no employee row names him
    std::optional<int> books; // the count as stored
    Money faceValue;          // Null as 0
    bool operator==(const GroupRecord &) const = default;
};

// Where a kind of record keeps the values a GroupRecord shows: its table and columns,
// names the caller's code gives (unquoted).
struct GroupRecordColumns {
    QString table, number, day, person, department, books, faceValue;
};

// What a records window reads of one kind of record: a manager group's records of a
// range of days, for every department or for one, the departments the group manages,
// and (for the kind's own reader) the lines of a record with their books. It writes
// nothing.
class GroupRecordReader {
public:
    using Filter = GroupRecordFilter;
    using Record = GroupRecord;

    // The records `filter` picks, by number. The employee is joined on the left, so
    // that a record whose person has no employee row (the direct issue's "电脑自动",
    // the super-user) is listed under the stored code; records of no group belong to
    // none.
    QList<Record> records(const Filter &filter) const;
    // The departments the group manages, as its department tree lists them.
    QList<DepartmentTree::Picked> departments(int managerId) const;

protected:
    GroupRecordReader(Database &db, GroupRecordColumns columns);
    // The lines of record `recordNumber` in `lineTable` (as l), each with its book (b,
    // 票据入库单) and the name of the book's receipt type or custom format (t."票据类型"):
    // the columns `select` names, in the order `orderBy` gives. A line whose book has
    // no known receipt type is left out. The line table carries its record's number as
    // the confirmation wrote it, in `recordColumn`.
    QSqlQuery readLines(const QString &select, const QString &lineTable, const QString &recordColumn,
                        const QString &recordNumber, const QString &orderBy) const;

    Database &db_;

private:
    GroupRecordColumns columns_;
};
