/*
 * Writes off marked books in one transaction, from a normalised and checked input to a committed
 * record. The input is checked before the transaction opens, so a refusal there takes no lock and
 * writes nothing. Inside it the record number is settled first, then the record goes in with
 * totals over all books, and then each batch gets its lines followed by its receipt and book
 * updates. That order matters: the lines are written only while a book still looks held, and the
 * later updates are what end that state. Leaving the transaction by an exception undoes every
 * batch written so far.
 */
#include "WriteOffConfirmation.h"

#include "ColumnSizes.h"
#include "ColumnText.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "Refusal.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QRegularExpression>

namespace {

const NumberAllocator::Table Records{QStringLiteral("票据核销记录"), QStringLiteral("核销记录编号"),
                                     QStringLiteral("流水号")};
constexpr int SerialWidth = 5;

// "?, ?, …" for n values.
QString placeholders(qsizetype n)
{
    // Three values give "?, ?, ?". Zero would give an empty list and so an invalid IN (), which
    // cannot arise here because a confirmation without books is refused and every batch holds at
    // least one.
    QString out;
    for (qsizetype i = 0; i < n; ++i)
        out += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return out;
}

// The serial of a number: the digits after the prefix; none when the number is not the
// prefix followed by digits only.
std::optional<qint64> serialOf(const QString &number, const QString &prefix)
{
    // Case is ignored, so with prefix "A" the number "a00012" passes and yields serial 12.
    if (!number.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    // At least one digit is required, so a number equal to its prefix has no serial. Eighteen
    // digits at most keep the value within qint64, so the conversion below cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString rest = number.mid(prefix.size());
    if (!digits.match(rest).hasMatch())
        return std::nullopt;
    return rest.toLongLong();
}

// The number and its 字 as they are checked and stored: without the blanks typed around
// them.
WriteOffConfirmation::Input typedNumbers(WriteOffConfirmation::Input in)
{
    in.prefix = UniqueKey::typed(in.prefix);
    in.number = UniqueKey::typed(in.number);
    return in;
}

} // namespace

WriteOffConfirmation::WriteOffConfirmation(Database &db) : db_(db) {}

// For 30 issued, 5 voided and 15 blank receipts this gives 35, or 50 when the blanks are voided
// too.
int WriteOffConfirmation::receiptsWrittenOff(const WriteOffBooks::HeldBook &book, const Options &options)
{
    // The unpaid pre-issued receipts are among the issued ones already.
    return book.issued + book.voided + (options.voidBlank ? book.blank : 0);
}

std::optional<Refusal> WriteOffConfirmation::check(const Input &typedIn)
{
    // Normalised the same way as in confirm(), so what passes here is exactly what gets stored.
    const Input in = typedNumbers(typedIn);
    if (in.books.isEmpty())
        return Refusal{nothingMarkedMessage()};
    if (!in.options.voidUnpaid) {
        // Stops at the first such book, so the item points to one row even if several have unpaid
        // receipts.
        for (qsizetype i = 0; i < in.books.size(); ++i)
            if (in.books[i].unpaid > 0)
                return Refusal{.message = unpaidMessage(), .item = int(i)};
    }
    if (!serialOf(in.number, in.prefix))
        return Refusal{badNumberMessage()};
    // A number of the right shape, the prefix and a serial of some 18 digits, fits its
    // 50 characters once the prefix fits its 20.
    if (auto tooLong = ColumnSizes::firstTooLong(QStringLiteral("票据核销记录"),
                                                 {{QStringLiteral("核销说明"), in.reason, QStringLiteral("核销原因")},
                                                  {QStringLiteral("字"), in.prefix, QStringLiteral("编号字")}}))
        return Refusal{*tooLong};
    return unstorableDay(in.date, QStringLiteral("核销日期"));
}

WriteOffConfirmation::Done WriteOffConfirmation::confirm(const Input &typedIn)
{
    if (auto refusal = check(typedIn))
        throw Refused(*refusal);
    const Input in = typedNumbers(typedIn);
    // The write lock is held from here, so the number found free stays free.
    Transaction tx(db_);
    Done done;
    // Dereferencing is sound because check() has already refused any number without a serial under
    // this prefix.
    done.serial = *serialOf(in.number, in.prefix);
    done.number = in.number;
    // A free number is stored as typed, so "A12" stays "A12". If it is taken, the replacement is
    // built with at least five digits, so the search starts at "A00013".
    if (NumberAllocator(db_, Records).isTaken(in.number)) {
        done.serial = freeSerial(in, done.serial + 1);
        done.number = WriteOffBooks::numberText(in.prefix, done.serial);
    }
    writeRecord(in, done);
    // With 2500 books the batches start at 0, 1000 and 2000, the last holding 500. Positions
    // within a batch are therefore shifted by its start to name a book in the whole input.
    for (qsizetype from = 0; from < in.books.size(); from += BatchSize) {
        const QList<WriteOffBooks::HeldBook> batch = in.books.mid(from, BatchSize);
        // A book taken since it was listed leaves nothing of the record: the transaction
        // rolls back on the way out.
        if (const std::optional<qsizetype> taken = writeLines(done.number, in.options, batch))
            throw Refused({.message = takenMessage(batch[*taken].number), .item = int(from + *taken)});
        writeMoves(in, batch);
        ++done.batches;
    }
    tx.commit();
    return done;
}

qint64 WriteOffConfirmation::freeSerial(const Input &in, qint64 serial) const
{
    const NumberAllocator allocator(db_, Records);
    // Takes the first gap after the typed serial, not the number after the highest one stored.
    while (allocator.isTaken(WriteOffBooks::numberText(in.prefix, serial)))
        ++serial;
    return serial;
}

void WriteOffConfirmation::writeRecord(const Input &in, const Done &done)
{
    const WriteOffBooks::Totals t = WriteOffBooks::totalsOf(in.books);
    // An empty prefix is stored as a typed NULL, not as an empty string.
    const QVariant prefix = in.prefix.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(in.prefix);
    db_.exec(QStringLiteral("INSERT INTO \"票据核销记录\" (\"核销记录编号\", \"字\", \"流水号\", \"管理人ID\", \"核销部门代号\","
                            " \"核销日期\", \"核销人\", \"核销数量\", \"已开数量\", \"作废数量\", \"未用数\", \"预开数量\","
                            " \"开票金额\", \"预开金额\", \"空白作废\", \"预开作废\", \"核销说明\")"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {done.number, prefix, done.serial, in.managerId, in.departmentCode, in.date, in.userNo, t.books, t.issued,
              t.voided, t.blank, t.unpaid, t.issuedAmount.toSqlText(), t.unpaidAmount.toSqlText(),
              in.options.voidBlank ? 1 : 0, in.options.voidUnpaid ? 1 : 0, in.reason});
}

std::optional<qsizetype> WriteOffConfirmation::writeLines(const QString &number, const Options &options,
                                                         const QList<WriteOffBooks::HeldBook> &books)
{
    // Read under the update lock, so that on the server a second client's line for the
    // same book waits for this transaction and then finds the book taken.
    const QString lock = db_.dialect().updateLockHint();
    const SqlFragment held = WriteOffBooks::heldCondition();
    // Selecting bound constants from the joined line and book makes the insert conditional: one
    // row if the book is still held with the same count of write-off lines, none otherwise. Check
    // and write are thus a single statement, prepared once and run per book.
    Database::Statement line = db_.prepare(
        QStringLiteral("INSERT INTO \"票据核销\" (\"核销记录编号\", \"入库单编号\", \"核销份数\", \"开票份数\", \"作废份数\","
                       " \"未用份数\", \"开票金额合计\", \"预开份数\", \"预开金额合计\")"
                       " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? FROM \"票据领用清单\" l")
        + lock + QStringLiteral(" INNER JOIN \"票据入库单\" b") + lock
        + QStringLiteral(" ON b.\"入库单编号\" = l.\"入库单编号\" WHERE l.\"ID\" = ? AND ")
        + db_.dialect().sameKey(QStringLiteral("b.\"入库单编号\"")) + QStringLiteral(" AND ") + held.sql
        + QStringLiteral(" AND ") + WriteOffBooks::writeOffLinesOf(lock) + QStringLiteral(" = ?"));
    for (qsizetype i = 0; i < books.size(); ++i) {
        const WriteOffBooks::HeldBook &b = books[i];
        // The order follows the placeholders: nine column values, then the issue line and book
        // number, with the held state and the listed line count appended last.
        const QVariantList values{number, b.number, receiptsWrittenOff(b, options), b.issued, b.voided, b.blank,
                                  b.issuedAmount.toSqlText(), b.unpaid, b.unpaidAmount.toSqlText(),
                                  b.issueLineId, b.number};
        if (line.exec(values + held.params + QVariantList{b.writeOffLines}) != 1)
            return i;
    }
    return std::nullopt;
}

void WriteOffConfirmation::writeMoves(const Input &in, const QList<WriteOffBooks::HeldBook> &books)
{
    QVariantList numbers, lineIds;
    for (const WriteOffBooks::HeldBook &b : books) {
        numbers << b.number;
        lineIds << b.issueLineId;
    }
    // Starts with AND, so each statement using it needs a condition before it; the book update
    // supplies 1 = 1 for that.
    const QString ofBooks = QStringLiteral(" AND \"入库单编号\" IN (") + placeholders(numbers.size()) + u')';
    const QString voiding = QStringLiteral("UPDATE \"票据\" SET \"作废日期\" = ?, \"作废原因\" = ?, \"核销日期\" = ?,"
                                           " \"核销人\" = ? WHERE \"作废日期\" IS NULL AND ");
    const QVariantList voidValues{in.date, QStringLiteral("核销时作废"), in.date, in.userNo};
    // Receipts voided before keep their own void date and reason.
    if (in.options.voidBlank)
        db_.exec(voiding + QStringLiteral("\"开票日期\" IS NULL") + ofBooks, voidValues + numbers);
    if (in.options.voidUnpaid)
        db_.exec(voiding + QStringLiteral("\"开票日期\" IS NOT NULL AND \"预开\" = 1 AND \"收款日期\" IS NULL") + ofBooks,
                 voidValues + numbers);
    // Receipts stamped by the voiding carry a write-off date already.
    db_.exec(QStringLiteral("UPDATE \"票据\" SET \"核销日期\" = ?, \"核销人\" = ? WHERE \"金额\" IS NOT NULL"
                            " AND \"核销日期\" IS NULL AND \"核销人\" IS NULL AND \"开票日期\" IS NOT NULL")
                 + ofBooks,
             QVariantList{in.date, in.userNo} + numbers);
    if (in.options.returnBooks) {
        db_.exec(QStringLiteral("UPDATE \"票据领用清单\" SET \"核销日期\" = ?, \"归还日期\" = ? WHERE \"ID\" IN (")
                     + placeholders(lineIds.size()) + u')',
                 QVariantList{in.date, in.date} + lineIds);
        // Must run after the voiding above, since it looks for blank receipts as they now stand. A
        // book with 15 blanks becomes "核销" if they were just voided, and "在库" if they were left.
        db_.exec(QStringLiteral("UPDATE \"票据入库单\" SET \"状态\" = CASE WHEN EXISTS (SELECT 1 FROM \"票据\" r"
                                " WHERE r.\"入库单编号\" = \"票据入库单\".\"入库单编号\" AND r.\"开票日期\" IS NULL"
                                " AND r.\"作废日期\" IS NULL) THEN ? ELSE ? END WHERE 1 = 1")
                     + ofBooks,
                 QVariantList{QStringLiteral("在库"), QStringLiteral("核销")} + numbers);
    }
}

QString WriteOffConfirmation::voidBlankQuestion()
{
    return QStringLiteral("是否确认剩余票据做作废处理？");
}

QString WriteOffConfirmation::voidUnpaidQuestion()
{
    return QStringLiteral("是否确认未收款票据做作废处理？");
}

QString WriteOffConfirmation::unpaidMessage()
{
    return QStringLiteral("存在未收款的预开票据，不能核销，请核对");
}

QString WriteOffConfirmation::nothingMarkedMessage()
{
    return QStringLiteral("请先选择要核销的票据本");
}

QString WriteOffConfirmation::takenMessage(const QString &book)
{
    return QStringLiteral("票据本 %1 已被他人核销或归还，本次核销未保存").arg(book);
}

QString WriteOffConfirmation::badNumberMessage()
{
    return QStringLiteral("核销记录编号应为编号字加数字，请核对");
}

QString WriteOffConfirmation::doneMessage()
{
    return QStringLiteral("票据核销处理完成！");
}

QString WriteOffConfirmation::doneTitle()
{
    return QStringLiteral("提醒");
}
