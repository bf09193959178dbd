#pragma once

#include "Refusal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;

// The tax cancellation of written-off, returned receipt books: the books still to be
// cancelled, the proposal of the next record number and the save of one record.
namespace TaxCancellation {

struct Book {
    qint64 id = 0;  // 票据入库单.ID
    QString number; // 入库单编号
    QString typeName;
    QString firstNumber, lastNumber;
    int receipts = 0; // 份数
    QDate storedOn, issuedOn;
    QString department, recipient; // of the latest issue
    QDate returnedOn, writtenOffOn;  // of the latest issue line
    QString writeOffNote;            // of the latest write-off record, empty when none
};

// The books of the standard receipt types with status 核销, returned and written off and
// not yet cancelled, once each, in order of type code, number length and number; only of
// one type when given.
QList<Book> list(Database &db, const std::optional<QString> &typeCode = std::nullopt);

struct Proposal {
    QString prefix;
    qint64 serial = 1;
    QString text() const;
    Proposal next() const { return {prefix, serial + 1}; }
};
// The next serial under the prefix of the latest record (PrefixedSerials); "00001" on
// an empty table.
Proposal propose(Database &db);

struct Input {
    QString number; // as typed
    Proposal proposal;
    QDate date;
    QString userNo;
    QString note;
    QDate today;
    QList<Book> books;
};

// The refusal of a number or note longer than its column; none when both fit.
std::optional<Refusal> check(const Input &in);

struct Saved {
    Proposal next; // the proposal after this record
};
// Writes the record, its lines and the books' cancellation dates in one transaction. A
// book given twice is cancelled once. Throws Refused, with nothing written and no number used,
// when no book is given, when the number is stored already, and when a book is no longer
// as listed (cancelled by another client meanwhile; the message names it). An input
// that check() refuses is not to come here: the server would fail on it.
Saved save(Database &db, const Input &in);

QString question();
QString nothingMarkedMessage();
QString numberTakenMessage();
QString takenMessage(const QString &book);
QString doneMessage();

} // namespace TaxCancellation
