#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// The tax cancellation records for their records window: the records of a date range
// and the books each cancelled.
namespace TaxCancellationRecords {

struct Record {
    QString number;
    QDate date;
    QString canceller; // the employee's name; the login code when it is no employee's
    int books = 0;
};
// The records cancelled from the first day to the whole of the last, by number.
QList<Record> list(Database &db, const QDate &from, const QDate &to);

struct Line {
    QString typeName;
    QString book;
    QDateTime storedAt;
    QString range; // "first-last"
    int receipts = 0;
};
// The books of one record, by book number.
QList<Line> lines(Database &db, const QString &recordNumber);

} // namespace TaxCancellationRecords
