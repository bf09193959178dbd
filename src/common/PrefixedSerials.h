#pragma once

#include <QString>

#include <optional>

class Database;

// Records numbered by a prefix (字) and a serial per prefix (流水号), the write-off and
// the tax cancellation records: the next number proposed continues the prefix of the
// latest record. Prefixes compare as the server compares keys (SqlDialect::sameKey):
// those that differ only in letter case or trailing blanks are one, and a Null prefix
// is the empty one, as the number texts they give are the same. Ties between records
// are settled here, since the two databases sort prefixes otherwise.
namespace PrefixedSerials {

struct Records {
    QString table;  // e.g. 票据核销记录
    QString prefix; // 字, Null when none
    QString serial; // 流水号, Null counting 0
    QString date;   // the record's day, which tells the latest record
};

struct Next {
    QString prefix; // as the latest record stores it, without trailing blanks
    qint64 serial = 1;
};

// The latest record is the one of the latest date (a record without one the earliest),
// of those the one with the greatest serial, and of those the one whose prefix sorts
// first; the serial proposed is one after the greatest stored under its prefix. None
// when the table holds no record.
std::optional<Next> next(Database &db, const Records &records);

} // namespace PrefixedSerials
