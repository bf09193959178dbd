#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <variant>

class Database;

// The receipt numbers of a book: every whole number from the first to the last, each
// written with at least as many digits as the first number was typed with (leading
// zeros kept, a wider number written in full).
struct ReceiptRange {
    qint64 first = 0;
    qint64 last = 0;
    int width = 0;

    // The longest number a range takes: 18 digits always fit a 64-bit integer.
    static constexpr int MaxDigits = 18;

    // The refusal of one typed number: it must be digits only, at most 18 of them.
    static std::optional<QString> checkNumber(const QString &text);
    // The range of two typed numbers, or the refusal to show: each number as
    // checkNumber wants it, and the last not below the first.
    static std::variant<ReceiptRange, QString> parse(const QString &firstText, const QString &lastText);

    qint64 count() const { return last - first + 1; }
    QString numberText(qint64 k) const;
    // The parts of this range, in ascending order, whose number texts `other` does not
    // write: a number is the same text in both only where both widths give it alike.
    QList<ReceiptRange> without(const ReceiptRange &other) const;

    static QString notDigitsMessage();
    static QString tooLongMessage();
    static QString endBeforeStartMessage();
};

// A receipt number that a stored book holds.
struct HeldReceipt {
    QString receipt; // 票据编号
    QString book;    // 入库单编号
    bool operator==(const HeldReceipt &) const = default;
};

// The one writer of a book's receipt rows (票据: 入库单编号, 票据编号, 金额), for the
// single stock-in and the batch generation alike. Runs inside the caller's Transaction.
namespace ReceiptRows {

// Writes one blank receipt per number of the range, all with the given amount (none:
// Null). On the embedded file one prepared statement runs once per receipt; on the
// server multi-row INSERTs carry up to ServerRowsPerStatement receipts each.
void insert(Database &db, const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount);

// The first receipt number of the range that a stored book of the receipt type holds
// already, a book of any group but the one with the ID exceptBook (0: none); none
// when no such book holds one. Reads under the write lock, inside the caller's
// Transaction, so that no other client can store one of the numbers until it ends.
std::optional<HeldReceipt> firstHeld(Database &db, const QString &typeCode, const ReceiptRange &range,
                                     qint64 exceptBook = 0);
QString heldMessage(const HeldReceipt &held);

// SQL Server takes at most 2,100 parameters a statement; three a receipt.
constexpr int ServerParameterLimit = 2100;
constexpr int ServerRowsPerStatement = 600;
static_assert(ServerRowsPerStatement * 3 <= ServerParameterLimit);

// The INSERT of `rows` receipts in one statement: "INSERT INTO "票据" (…) VALUES (?, ?, ?), (?, ?, ?)…".
QString multiRowInsertSql(int rows);

// Cuts the range into the server's statements, in ascending order: each call gets the
// number of receipts it carries and their values, three per receipt.
void forEachServerChunk(const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount,
                        const std::function<void(int rows, const QVariantList &values)> &write);

} // namespace ReceiptRows
