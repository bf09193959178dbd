#pragma once

#include "GroupRecords.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;

// What the issue records window reads: a manager group's issue records (票据领用记录编号,
// 领用日期, the receiving department, the recipient as 领用人代号, 领用数量 and
// 领用票面金额合计) of a date range, for every receiving department or for one, and the
// issue lines of a record with the state of each.
class IssueRecords : public GroupRecordReader {
public:
    explicit IssueRecords(Database &db);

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

    // A record's lines, by book number; a line whose book has no known receipt type is
    // left out.
    QList<Line> lines(const QString &recordNumber) const;

    static QString chooseDepartmentMessage();
    // The title and sheet name of the lines' export.
    static QString exportTitle();
};
