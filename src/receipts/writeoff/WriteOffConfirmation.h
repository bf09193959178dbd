#pragma once

#include "Money.h"
#include "Refusal.h"
#include "WriteOffBooks.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;

// The confirmation of a write-off: one write-off record (票据核销记录) for the marked
// books of a department and one write-off line (票据核销) per book, the voiding of
// their blank and unpaid pre-issued receipts as the options say, the stamping of their
// issued receipts as written off, and the return of the books.
//
// A returned book with no blank receipt left is written off for good ("核销", which the
// tax cancellation takes on); one that still holds blank receipts goes back to stock
// ("在库"). A book not returned keeps "领用" and its open issue line.
class WriteOffConfirmation {
public:
    // Books are sent in batches of this many, one statement of each kind per batch.
    static constexpr int BatchSize = 1000;

    struct Options {
        bool voidBlank = false;  // 剩余票据做作废处理
        bool voidUnpaid = false; // 未收款票据做作废处理
        bool returnBooks = false; // 做归还处理
    };
    struct Input {
        int managerId = 0;
        QString departmentCode;
        QDate date;
        QString reason; // 核销说明
        QString userNo; // 核销人
        QString prefix; // 字, empty for none; as typed, blanks around it dropped
        QString number; // the number box: the proposal or a typed number, as the 字
        Options options;
        QList<WriteOffBooks::HeldBook> books; // the marked books, in list order
    };

    struct Done {
        QString number;
        qint64 serial = 0;
        int batches = 0;
    };

    explicit WriteOffConfirmation(Database &db);

    // The checks that need no database: no book at all, books with unpaid pre-issued
    // receipts while they are not to be voided, the shape of the number, and texts
    // longer than their columns. A refusal about one book names its position in
    // Input::books as its item.
    static std::optional<Refusal> check(const Input &in);
    // Checks, then writes everything in one transaction; a refusal (thrown as Refused)
    // or a DbError leaves the database as it was. The number is the box's if free, else the next free
    // serial after it under the same prefix. Each book is written off only while it is
    // held as it was listed (issued on its open issue line, with no write-off since);
    // a book written off or returned meanwhile refuses the whole record, naming it.
    Done confirm(const Input &in);

    // Receipts written off with the book: each receipt once.
    static int receiptsWrittenOff(const WriteOffBooks::HeldBook &book, const Options &options);

    static QString voidBlankQuestion();
    static QString voidUnpaidQuestion();
    static QString nothingMarkedMessage();
    static QString takenMessage(const QString &book);
    static QString unpaidMessage();
    static QString badNumberMessage();
    static QString doneMessage();
    static QString doneTitle();

private:
    qint64 freeSerial(const Input &in, qint64 serial) const;
    void writeRecord(const Input &in, const Done &done);
    // The books' write-off lines, each written only while its book is held as listed;
    // the position of the first book that is not, if any.
    std::optional<qsizetype> writeLines(const QString &number, const Options &options,
                                        const QList<WriteOffBooks::HeldBook> &books);
    // The voiding, stamping and return of the books.
    void writeMoves(const Input &in, const QList<WriteOffBooks::HeldBook> &books);

    Database &db_;
};
