#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <variant>

class Database;
class SqlDialect;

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
// Null), in ascending order, as many to a statement as the dialect's rowsPerInsert allows.
void insert(Database &db, const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount);

// The first receipt number of the range that a stored book of the receipt type holds
// already, a book of any group but the one with the ID exceptBook (0: none); none
// when no such book holds one. Reads under the write lock, inside the caller's
// Transaction, so that no other client can store one of the numbers until it ends.
std::optional<HeldReceipt> firstHeld(Database &db, const QString &typeCode, const ReceiptRange &range,
                                     qint64 exceptBook = 0);
QString heldMessage(const HeldReceipt &held);

// How many receipts one insert of the dialect carries, and that insert's text.
int rowsPerStatement(const SqlDialect &dialect);
QString insertSql(int rows);

// Cuts the range into statements of at most rowsPerStatement receipts, in ascending
// order: each call gets the number of receipts it carries and their values, three per
// receipt.
void forEachChunk(const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount, int rowsPerStatement,
                  const std::function<void(int rows, const QVariantList &values)> &write);

} // namespace ReceiptRows
