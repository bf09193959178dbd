#pragma once

#include "SqlFragment.h"

#include <QString>

class Database;

// The running numbers of one kind of document (receipt books, issue records, and the
// write-off, cancellation, payment-sheet and voucher numbers to come): a prefix and a
// serial written with at least `width` digits. The serial is the greatest one stored
// in the whole table (or within a scope) plus one (1 when none is), raised for as long
// as the number it gives is taken, since a typed number may already hold it. Typed numbers are stored
// without a serial and never move it.
//
// Every call belongs inside the caller's writing Transaction: on the embedded file the
// transaction holds the write lock from its start, and on the server the reads take
// UPDLOCK, HOLDLOCK until it ends, so two clients never store the same number.
class NumberAllocator {
public:
    struct Table {
        QString name;         // e.g. 票据入库单
        QString numberColumn; // the document number, e.g. 入库单编号
        QString serialColumn; // the serial of an automatic number, e.g. 流水号
    };
    struct Number {
        QString text;
        qint64 serial = 0;
    };

    NumberAllocator(Database &db, Table table);
    // Serials counted within the rows the scope holds for (a condition on the table's
    // columns, such as one method and one year), for numbers whose serial restarts per
    // scope. A number stands for itself anywhere in the table, so isTaken still looks
    // at every row.
    NumberAllocator(Database &db, Table table, SqlFragment scope);

    // The greatest serial stored (within the scope), 0 when there is none.
    qint64 greatestSerial() const;
    // The greatest serial written in the numbers themselves after the prefix: among the
    // numbers that are the prefix (letter case aside) followed by at most 18 digits and
    // nothing else, 0 when there is none. For numbers stored without a serial, such as
    // a batch's; a number of another shape never counts.
    qint64 greatestWrittenSerial(const QString &prefix) const;
    // The first free automatic number under the prefix.
    Number next(const QString &prefix, int width = 8) const;
    // Whether a number is stored already, compared as the server compares keys
    // (letter case and trailing blanks do not count).
    bool isTaken(const QString &number) const;

    // The serial written with at least `width` digits, never cut.
    static QString serialText(qint64 serial, int width = 8);

private:
    Database &db_;
    Table table_;
    SqlFragment scope_;
};
