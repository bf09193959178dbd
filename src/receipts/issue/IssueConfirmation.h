#pragma once

#include "Money.h"
#include "NumberAllocator.h"
#include "Refusal.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;

// The confirmation of an issue: receipt books of one manager group handed to a
// receiving department and recipient under one issue record (票据领用记录), numbered
// "PL-" and a serial, with one issue line (票据领用清单) per book. Each line holds the
// book's blank receipts as the database has them at that moment, each book goes from
// "在库" to "领用", and an issue with write-off at issue stamps the blank receipts of
// its fixed-amount books as written out and paid by the receiving department.
class IssueConfirmation {
public:
    explicit IssueConfirmation(Database &db);

    // A book of the issue list.
    struct Book {
        QString number;           // 入库单编号
        QString typeName;         // empty when the book's type is not one the group handles
        bool fixedAmount = false; // the type's 定额
    };
    struct Input {
        int managerGroupId = 0;
        QString departmentCode; // empty while no receiving department is chosen
        QString recipient;      // the recipient's 工号; empty while none is chosen
        bool writeOffAtIssue = false;
        bool automaticNumber = true;
        QString typedNumber; // the number box, read only when the number is typed
        QDateTime issuedAt;  // 领用日期
        QList<Book> books;
    };

    // The refusals' field keys, so that the window can put the focus there.
    static inline const QString DepartmentField = QStringLiteral("department");
    static inline const QString RecipientField = QStringLiteral("recipient");
    static inline const QString BooksField = QStringLiteral("books");
    static inline const QString NumberField = QStringLiteral("number");

    // One issue line as written.
    struct Line {
        QString bookNumber;
        int receipts = 0;                    // 领用份数: the book's blank receipts
        std::optional<qint64> lowestReceipt; // 起始编号, none when no receipt is blank
        Money faceValue;                     // 金额: their face values, 0 when none has one
    };
    struct Issued {
        NumberAllocator::Number number;
        QList<Line> lines;
        Money faceValueTotal; // 领用票面金额合计
    };

    // The checks that need no database, in the order the window reports them: the
    // receiving department and recipient before the question, the books and a typed
    // number after it.
    static std::optional<Refusal> checkReceiver(const Input &in);
    static std::optional<Refusal> checkBooksAndNumber(const Input &in);
    // Runs both checks, then numbers and writes the issue in one transaction; a Refused or a
    // DbError thrown leaves the database as it was. `now` is the moment of confirmation,
    // which the write-off at issue stamps.
    Issued confirm(const Input &in, const QDateTime &now);

    // The next automatic issue-record number: the serial is shared by every writer of
    // issue records. Call inside the writing Transaction.
    static NumberAllocator::Number allocateRecordNumber(Database &db);
    // Moves a book from "在库" to "领用"; false when it is no longer in stock. Call inside
    // the writing Transaction.
    static bool takeFromStock(Database &db, const QString &bookNumber);

    // The question before the confirmation, and its title.
    static QString question(bool writeOffAtIssue);
    static QString questionTitle();
    // The notice after a confirmation, and its title.
    static QString doneMessage();
    static QString doneTitle();
    // What the number box shows while the number is to be generated.
    static QString automaticNumberText();
    static QString duplicateNumberMessage();
    static QString notInStockMessage(const QString &bookNumber);

private:
    Line blankReceipts(const QString &bookNumber);
    void writeRecord(const Input &in, const Issued &issued);
    void stampWrittenOut(const QString &bookNumber, const QString &departmentCode, const QDateTime &now);

    Database &db_;
};
