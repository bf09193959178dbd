#pragma once

#include "DepartmentTree.h"
#include "GroupRecordFilter.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;

// What the issue records window reads: a manager group's issue records of a date
// range, for every receiving department or for one, and the issue lines of a record
// with the state of each. It writes nothing.
class IssueRecords {
public:
    explicit IssueRecords(Database &db);

    using Filter = GroupRecordFilter; // of issue days
    struct Record {
        QString number; // 票据领用记录编号
        QDateTime issuedAt;
        QString departmentName;
        QString recipient; // the recipient's name, or his 领用人代号 when no employee row names him
        std::optional<int> books; // 领用数量 as stored
        Money faceValue;          // 领用票面金额合计, Null as 0
        bool operator==(const Record &) const = default;
    };
    struct Line {
        QString typeName;   // of the book's receipt type or custom format
        QString bookNumber; // 入库单编号
        QDateTime stockInTime;
        QString first, last;          // the book's number range
        std::optional<int> receipts;  // 领用份数
        QString firstIssued;          // 起始编号 of the line: the lowest blank receipt at issue
        std::optional<Money> amount;  // 金额, none when empty
        bool returned = false;        // written off and returned: 核销日期 or 归还日期 set
        bool operator==(const Line &) const = default;
    };

    // The group's records issued from the start of `from` to the end of `to`, by number.
    // Records whose recipient matches no employee are listed like any other; records of
    // no group (the direct issue of a tax-control book stores one) belong to none.
    QList<Record> records(const Filter &filter) const;
    // A record's lines, by book number; a line whose book has no known receipt type is
    // left out.
    QList<Line> lines(const QString &recordNumber) const;
    // The departments the group manages, as its department tree lists them.
    QList<DepartmentTree::Picked> departments(int managerId) const;

    static QString chooseDepartmentMessage();
    // The title and sheet name of the lines' export.
    static QString exportTitle();

private:
    Database &db_;
};
