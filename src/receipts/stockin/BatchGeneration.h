#pragma once

#include "Database.h"
#include "ReceiptRows.h"
#include "ReceiptTypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the batch dialog's fields hold when 确定 is pressed.
struct BatchInput {
    enum class Rule { None, Serial, FirstNumber };

    std::optional<ReceiptTypes::ReceiptType> type;
    bool machineChosen = false; // an entry below "[无]" is chosen
    QString machineNumber;
    QString prefix;        // 票据本编号字: blanks around it are not part of it
    Rule rule = Rule::None;
    QString serialStart;   // 票据本起始编号
    QString serialPattern; // 格式: zeros, or empty
    QString copies;        // 每本份数
    QString first;         // 票据起始号码: its length is the receipt-number width
    QString last;          // 票据终止号码: shown, not used
    QString books;         // 本数
    QDate stockInDate;
};

// The batch generation of receipt books for one manager group: a run of books of one
// type, each with the same number of receipts, numbered on from one first receipt
// number; a book is numbered by a prefix and a serial or by the prefix and its first
// receipt number. Every book is one Transaction of its own, its number checked under
// the write lock there, so a stop leaves whole books only.
class BatchGeneration {
public:
    BatchGeneration(Database &db, int managerId);

    // The refusals' field keys of the batch's own inputs; the others are StockIn's.
    static inline const QString BooksField = QStringLiteral("books");
    static inline const QString PrefixField = QStringLiteral("prefix");

    struct Book {
        QString number; // 入库单编号
        ReceiptRange receipts;
        bool operator==(const Book &) const = default;
    };

    // A batch that passed every check: what each of its books writes.
    struct Plan {
        ReceiptTypes::ReceiptType type;
        QString machine; // empty: none
        int copies = 0;
        QDate stockInDate;
        QList<Book> books;
    };

    // The batch's plan after every check of it in the dialog's order, the duplicate
    // checks last (book numbers, then receipt numbers another book of the type holds);
    // the first that fails is thrown as Refused.
    Plan plan(const BatchInput &in) const;

    struct Outcome {
        enum class End { Done, Cancelled, Taken, Held, Failed };
        End end = End::Done;
        int written = 0;               // the books stored whole, from the first on
        std::optional<DbError> error;  // Failed: what the database said
        std::optional<HeldReceipt> held; // Held: the receipt another book holds
    };
    // Writes the books in order. proceed(i) is asked before book i (counted from 1);
    // false stops the run there. A book whose number another client stored meanwhile,
    // or one of whose receipts another client's book of the type holds, stops it too,
    // as does a failure, which leaves that book unwritten.
    Outcome generate(const Plan &plan, const std::function<bool(int book)> &proceed);

    // The serial 票据本起始编号 proposes under a prefix: one after the greatest stored
    // book number that is the prefix followed by digits, 1 when there is none.
    QString proposedSerial(const QString &prefix) const;

    // 票据终止号码: the last receipt number of the whole batch, as wide as the first
    // number; none while the first number is blank.
    static std::optional<QString> lastNumber(const QString &first, const QString &copies, const QString &books);

    // The numbers that come a second time in the books' order, letter case aside.
    static QStringList repeatedNumbers(const QList<Book> &books);

    // The numbers a list message names, before it gives their count.
    static constexpr int ListedNumbers = 10;

    // Book numbers in one duplicate query: well inside SQL Server's 2,100 parameters a
    // statement and the 999 of an old SQLite.
    static constexpr int NumbersPerQuery = 500;
    static_assert(NumbersPerQuery <= SqlDialect::MaxBoundValues && NumbersPerQuery <= 999);

    static QString notWholeMessage();
    static QString existingMessage(const QStringList &numbers);
    static QString repeatedMessage(const QStringList &numbers);
    static QString progressText(const QString &books, int book);
    static QString startText();
    static QString doneProgressText();
    static QString doneMessage();
    static QString doneTitle();
    // What a stopped run tells the user: why it stopped and which books it wrote.
    static QString stopMessage(const Plan &plan, const Outcome &outcome);

private:
    QStringList existing(const QList<Book> &books) const;

    Database &db_;
    int managerId_;
};
