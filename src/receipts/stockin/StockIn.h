#pragma once

#include "NumberAllocator.h"
#include "ReceiptTypes.h"
#include "Refusal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class Database;
class SqlDialect;

// A receipt book as the stock-in window lists it (票据入库单 with its latest issue).
struct BookRow {
    qint64 id = 0;
    QString number;   // 入库单编号
    QString typeCode; // 票据类型编号
    QString typeName;
    QString machine;  // 税控机编号, empty when none
    int copies = 0;   // 份数
    QString first, last; // 起始编号, 终止编号 as typed
    QDate stockInDate;
    QDate issueDate;     // of the latest issue; null when never issued
    QDate writeOffDate;  // of that issue
    QDate taxCancelDate; // 税务注销日期
    QString remark;
    QString status;      // 状态 as stored
    bool used = false;   // 使用

    // The status shown: "税务注销" for a written-off book cancelled for tax.
    QString statusText() const;
    // Only a book in stock, never issued and not used may be edited or deleted.
    bool editable() const;
    bool operator==(const BookRow &) const = default;
};

// What the entry fields hold when a book is saved.
struct BookInput {
    int managerId = 0;
    bool autoNumber = true;
    QString number; // a typed book number; an edit names its book by id instead
    std::optional<ReceiptTypes::ReceiptType> type;
    bool machineChosen = false; // an entry below "[无]" is chosen
    QString machineNumber;
    QString copies; // 每本份数; empty means 0
    QString first, last;
    QDate stockInDate;
    QString remark; // empty stores Null
    QDate savingDay; // its year leads an automatic number
};

// What the book query asks for: a group's books of one type, narrowed by the filters
// that are set, or, when a receipt number is given, the group's books of any standard
// type that hold that receipt (the other filters then play no part).
struct BookFilter {
    enum class Order { Number, StockInDate, IssueDate, WriteOffDate };
    int managerId = 0;
    std::optional<ReceiptTypes::ReceiptType> type; // the type chosen in the tree
    std::optional<std::pair<QDate, QDate>> stockInDays; // first and last day, both whole
    std::optional<QString> machine;                     // 税控机编号; empty when none is chosen
    std::optional<std::pair<QString, QString>> numbers; // 起始编号 and 终止编号, exactly as stored
    // A 状态, or "税务注销" for the written-off books cancelled for tax; empty matches none.
    std::optional<QString> status;
    std::optional<QString> receiptNumber;
    Order order = Order::Number;
};

// The single stock-in of receipt books: new books with their receipts, the edit and
// the deletion of a book that never left the stock. Every write is one Transaction, and
// every number and state it depends on is read inside it under the write lock.
class StockIn {
public:
    explicit StockIn(Database &db);

    // The refusals' field keys: the inputs the window puts the focus on.
    static inline const QString NumberField = QStringLiteral("number");
    static inline const QString FirstField = QStringLiteral("first");
    static inline const QString LastField = QStringLiteral("last");
    static inline const QString CopiesField = QStringLiteral("copies");
    static inline const QString TypeField = QStringLiteral("type");
    static inline const QString MachineField = QStringLiteral("machine");
    static inline const QString RemarkField = QStringLiteral("remark");
    // A refusal in the box titled with the program's name, with the information icon.
    static Refusal notice(const QString &message, const QString &field = QString());

    struct SaveResult {
        BookRow book; // as stored
        // The stored book is a tax-control one, which may be issued to its machine's
        // department at once.
        bool taxControlled = false;
    };

    // The checks of a save, in the order the window shows them.
    static std::optional<Refusal> check(const BookInput &in);

    // A new book in stock with one blank receipt per number. An automatic number is the
    // year, "-" and the next free serial; a typed one must not be a book number yet.
    // Throws Refused, with nothing written, for a failed check.
    SaveResult addBook(const BookInput &in);
    // Rewrites a book that is still in stock, never issued and unused, with its receipts
    // renumbered to the new range and valued at the type's face value. The group, the
    // machine, the status and the number stay. Only the receipt numbers the edit adds to
    // the book are checked against the other books of the type. Throws Refused as
    // addBook does.
    SaveResult editBook(qint64 id, const BookInput &in);
    // Deletes a book with its receipts, receipts first, while it may still be deleted;
    // throws Refused, with nothing deleted, when it may not.
    void deleteBook(qint64 id);

    // Why a book query does not run: no type chosen, no receipt number to look for, or
    // (without a message) the machine filter set without a machine.
    static std::optional<Refusal> checkQuery(const BookFilter &f);
    // The books the filter asks for, each once, with its latest issue: the issue line of
    // its latest issue date, the last written of them when there are several.
    QList<BookRow> books(const BookFilter &f) const;
    // The statuses the query offers, in their order: the three stored ones, and the
    // written-off books cancelled for tax.
    static const QStringList &queryStatuses();
    // The statement of books() with its values, for reading its plan.
    static SqlFragment booksStatement(const SqlDialect &dialect, const BookFilter &f);

    // The allocator of book numbers (入库单编号, the automatic ones with their 流水号).
    static NumberAllocator bookNumbers(Database &db);
    // A typed count (每本份数, 本数): the whole number the text holds, blanks around it
    // aside, when it is a sign and digits that fit 64 bits; "2.5", "1e3" and "1,000" are
    // none, and neither is an empty text.
    static std::optional<qint64> typedCount(const QString &text);

    // The columns of the receipt types the stock-in works with.
    static const QStringList &typeColumns();
    // A receipt type by its code, whichever groups handle it; none when it is gone.
    std::optional<ReceiptTypes::ReceiptType> receiptType(const QString &code) const;

    // The number the entry proposes when it is typed: the next serial, eight digits,
    // no year.
    QString proposedTypedNumber() const;

    // The last receipt number from the first and the copies per book, as wide as the
    // first; none while the first is empty.
    static std::optional<QString> proposedLast(const QString &first, const QString &copies);
    // The first receipt number after the last one entered, at least eight digits.
    static QString nextFirst(const QString &last);

    static QString autoNumberPlaceholder();
    static QString duplicateMessage(const QString &typed);
    // Refused deletion of a book issued (on the given day, none when never) or used.
    static QString notDeletableMessage(const QDate &issueDay);
    static QString noTypeMessage();
    static QString noReceiptNumberMessage();
    static QString deleteQuestion(const QString &number);
    static QString goneMessage();
    static QString notEditableMessage(const QString &number);

private:
    Database &db_;
};
