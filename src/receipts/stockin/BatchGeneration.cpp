/*
 * Creates a run of consecutive receipt books from one form. plan() checks the input, works out
 * each book's number and receipt range, and compares them with the database without writing
 * anything; generate() then stores the planned books one transaction at a time. It can stop part
 * way, and the books committed by then stay. The Outcome it returns counts them, and stopMessage()
 * needs that Outcome together with the same Plan to say what was and was not made.
 */
#include "BatchGeneration.h"

#include "ColumnSizes.h"
#include "ColumnText.h"
#include "NumberAllocator.h"
#include "Refusal.h"
#include "StockIn.h"
#include "Transaction.h"
#include "VbRules.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace {

// The ten placeholders are filled by position in generate(), so a column added or moved here needs
// the same change in the value list there.
const QString BookInsert = QStringLiteral(
    "INSERT INTO \"票据入库单\" (\"管理人ID\", \"入库单编号\", \"票据类型编号\", \"份数\", \"起始编号\", \"终止编号\","
    " \"入库时间\", \"状态\", \"税控机编号\", \"税控\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// 每本份数 and 本数: a whole number of at least 1 that the 32-bit columns and counters
// hold; anything else is refused.
int count(const QString &text, const QString &blank, const QString &belowOne, const QString &field)
{
    if (text.trimmed().isEmpty())
        throw Refused(StockIn::notice(blank, field));
    const std::optional<qint64> n = StockIn::typedCount(text);
    // The upper limit makes the cast to int below lossless and bounds the product of books and
    // copies in plan().
    if (!n || *n > std::numeric_limits<int>::max())
        throw Refused(StockIn::notice(BatchGeneration::notWholeMessage(), field));
    if (*n < 1)
        throw Refused(StockIn::notice(belowOne, field));
    return int(*n);
}

bool onlyZeros(const QString &pattern)
{
    // An empty pattern passes too, since no character breaks the rule; batchBooks() then works
    // with a serial width of 0.
    return std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c == u'0'; });
}

// The books of a checked batch: book i starts where book i - 1 ended.
QList<BatchGeneration::Book> batchBooks(const BatchInput &in, qint64 first, int width, int copies, int count,
                                        qint64 serial)
{
    const int serialWidth = int(in.serialPattern.trimmed().size());
    // proposedSerial() passes the prefix through the same function, so the serial it proposes is
    // looked up under the prefix the books will really carry.
    const QString prefix = UniqueKey::typed(in.prefix);
    QList<BatchGeneration::Book> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The cast comes before the multiplication so that it is done in 64 bits. With first 1001
        // and 50 copies, book 0 covers 1001 to 1050 and book 1 covers 1051 to 1100.
        const qint64 start = first + qint64(i) * copies;
        const ReceiptRange receipts{start, start + copies - 1, width};
        // Under the serial rule the number counts books, rising by 1 each; otherwise it is the
        // book's first receipt number and rises by the copies per book.
        const QString tail = in.rule == BatchInput::Rule::Serial ? NumberAllocator::serialText(serial + i, serialWidth)
                                                                 : receipts.numberText(start);
        out << BatchGeneration::Book{prefix + tail, receipts};
    }
    return out;
}

} // namespace

BatchGeneration::BatchGeneration(Database &db, int managerId) : db_(db), managerId_(managerId) {}

BatchGeneration::Plan BatchGeneration::plan(const BatchInput &in) const
{
    // The checks run from the form alone to the database, and the first one that fails ends the
    // plan with its message and, where there is one, the field it concerns. Later steps lean on
    // earlier ones: the type, the counts and the first number are used below without being tested
    // again.
    if (!in.type)
        throw Refused(StockIn::notice(StockIn::noTypeMessage(), StockIn::TypeField));
    refuseUnstorableDay(in.stockInDate, QStringLiteral("入库日期"));
    const int copies = count(in.copies, QStringLiteral("请输入每本份数！"), QStringLiteral("每本份数必须大于0！"),
                             StockIn::CopiesField);
    if (in.first.trimmed().isEmpty())
        throw Refused(StockIn::notice(QStringLiteral("请输入起始编号！"), StockIn::FirstField));
    if (const auto refusal = ReceiptRange::checkNumber(in.first))
        throw Refused(StockIn::notice(*refusal, StockIn::FirstField));
    // The end number only has to be filled in; the range of the batch is worked out below from the
    // first number, the books and the copies.
    if (in.last.isEmpty())
        throw Refused(StockIn::notice(QStringLiteral("请输入终止编号！"), StockIn::LastField));
    const int books = count(in.books, QStringLiteral("请输入本数！"), QStringLiteral("本数必须大于0！"), BooksField);
    // At most 18 digits and 2^31 - 1 books of 2^31 - 1 receipts: no overflow below. A
    // number that outgrows the first one's width is written in full, as the single
    // stock-in writes it, as long as the receipts' 18 digits hold it.
    const int width = int(in.first.size());
    // The conversion drops leading zeros, which is why the width is taken from the text first:
    // "000123" gives the value 123 and the width 6.
    const qint64 first = in.first.toLongLong();
    // Three books of 50 from 1001 end at 1150. At the limits the product is about 4.6e18 and the
    // first number below 1e18, which together stay under the 9.2e18 a qint64 holds.
    const qint64 lastOfBatch = first + qint64(books) * copies - 1;
    if (QString::number(lastOfBatch).size() > ReceiptRange::MaxDigits)
        throw Refused(StockIn::notice(ReceiptRange::tooLongMessage(), StockIn::FirstField));
    if (in.type->taxControlled && !in.machineChosen)
        throw Refused({.message = QStringLiteral("请选择对应的税控机"), .field = StockIn::MachineField});
    if (in.rule == BatchInput::Rule::None)
        throw Refused({.message = QStringLiteral("请选择票据本编号规则")});
    qint64 serial = 0;
    if (in.rule == BatchInput::Rule::Serial) {
        const QString start = in.serialStart.trimmed();
        // Only whether the check objects matters here; its own text is replaced by one that speaks
        // of the book number instead of the receipt number.
        if (ReceiptRange::checkNumber(start))
            throw Refused({.message = QStringLiteral("请输入票据本起始编号")});
        if (!onlyZeros(in.serialPattern.trimmed()))
            throw Refused({.message = QStringLiteral("格式只能由0组成")});
        serial = start.toLongLong();
    }

    // An empty machine number stands for no machine, and generate() relies on that when it stores
    // Null and 0. A machine chosen for a type without tax control is kept in the plan as well.
    Plan out{*in.type, in.machineChosen ? in.machineNumber : QString(), copies, in.stockInDate,
             batchBooks(in, first, width, copies, books, serial)};
    // The prefix and the widest serial or first receipt number must fit the column.
    const auto widest = std::max_element(out.books.cbegin(), out.books.cend(), [](const Book &a, const Book &b) {
        return a.number.size() < b.number.size();
    });
    // There is at least one book, as count() refuses less, so the widest element exists and can be
    // dereferenced.
    if (auto tooLong = ColumnSizes::tooLong(QStringLiteral("票据入库单"), QStringLiteral("入库单编号"), widest->number,
                                            QStringLiteral("入库单编号")))
        throw Refused(StockIn::notice(*tooLong, PrefixField));
    // Two equal numbers in one batch cannot come from either rule with at least one
    // receipt a book; the check stays so that no rule change can slip one through.
    if (const QStringList repeated = repeatedNumbers(out.books); !repeated.isEmpty())
        throw Refused({.message = repeatedMessage(repeated)});
    if (const QStringList stored = existing(out.books); !stored.isEmpty())
        throw Refused({.message = existingMessage(stored)});
    // The books follow one another without gaps, so a single look at the whole range covers them
    // all.
    const ReceiptRange receipts{first, lastOfBatch, width};
    if (const std::optional<HeldReceipt> held = ReceiptRows::firstHeld(db_, in.type->code, receipts))
        throw Refused({.message = ReceiptRows::heldMessage(*held), .field = StockIn::FirstField});
    return out;
}

QStringList BatchGeneration::repeatedNumbers(const QList<Book> &books)
{
    QSet<QString> seen;
    QStringList repeated;
    // Numbers that differ only in case count as equal. The first one seen is not listed, so a
    // number that occurs three times is reported twice.
    for (const Book &b : books)
        if (const QString key = b.number.toUpper(); seen.contains(key))
            repeated << b.number;
        else
            seen.insert(key);
    return repeated;
}

QStringList BatchGeneration::existing(const QList<Book> &books) const
{
    // One query a chunk, each number compared as the server compares keys.
    QStringList found;
    // Chunks bound the number of parameters in one statement. If a chunk held 100 numbers, 250
    // books would take three queries of 100, 100 and 50.
    for (qsizetype from = 0; from < books.size(); from += NumbersPerQuery) {
        const qsizetype n = std::min<qsizetype>(NumbersPerQuery, books.size() - from);
        // The same comparison is repeated once for each number, so the terms and the values bound
        // to them must both number n.
        const QStringList terms(n, db_.dialect().sameKey(SqlDialect::quoted(QStringLiteral("入库单编号"))));
        QVariantList numbers;
        numbers.reserve(n);
        for (qsizetype i = from; i < from + n; ++i)
            numbers << books[i].number;
        QSqlQuery q = db_.exec(QStringLiteral("SELECT \"入库单编号\" FROM \"票据入库单\" WHERE ")
                                   + terms.join(QStringLiteral(" OR ")),
                               numbers);
        while (q.next())
            found << unpadded(q.value(0));
    }
    return found;
}

BatchGeneration::Outcome BatchGeneration::generate(const Plan &plan, const std::function<bool(int)> &proceed)
{
    const NumberAllocator numbers = StockIn::bookNumbers(db_);
    const std::optional<Money> amount = plan.type.faceValue; // 0 for a type without face value, never Null
    const QVariant machine = plan.machine.isEmpty() ? QVariant() : QVariant(plan.machine);
    Outcome out;
    try {
        // Prepared once and executed again for each book, inside that book's own transaction.
        Database::Statement insertBook = db_.prepare(BookInsert);
        for (const Book &book : plan.books) {
            // The callback gets the book's number counted from 1. It is asked before the
            // transaction opens, so a slow answer holds no database lock and a cancellation leaves
            // no half-written book.
            if (!proceed(out.written + 1)) {
                out.end = Outcome::End::Cancelled;
                return out;
            }
            Transaction tx(db_);
            // Another client may have stored the number since the duplicate check.
            if (numbers.isTaken(book.number)) {
                out.end = Outcome::End::Taken;
                return out;
            }
            // The assignment is intended: the receipt found and its book stay in the outcome,
            // where stopMessage() reads them. The check repeats the one in plan() because receipts
            // may have been stored since.
            if ((out.held = ReceiptRows::firstHeld(db_, plan.type.code, book.receipts))) {
                out.end = Outcome::End::Held;
                return out;
            }
            insertBook.exec({managerId_, book.number, plan.type.code, plan.copies,
                             book.receipts.numberText(book.receipts.first), book.receipts.numberText(book.receipts.last),
                             plan.stockInDate, QStringLiteral("在库"), machine, plan.machine.isEmpty() ? 0 : 1});
            // The book and its receipts share one transaction, so neither is stored without the
            // other.
            ReceiptRows::insert(db_, book.number, book.receipts, amount);
            tx.commit();
            // Raised only after the commit, so it is both the number of finished books and the
            // index in the plan of the book being worked on, which stopMessage() depends on.
            ++out.written;
        }
    } catch (const DbError &e) {
        // Our own schema's unique index, should another program have stored it unlocked.
        out.end = e.isUniqueViolation() ? Outcome::End::Taken : Outcome::End::Failed;
        // The error is kept only for a real failure; a number already taken is told by its own
        // message.
        if (out.end == Outcome::End::Failed)
            out.error = e;
    }
    return out;
}

QString BatchGeneration::proposedSerial(const QString &prefix) const
{
    // A greatest serial of 41 gives "42", without leading zeros; the width comes later from the
    // pattern.
    return QString::number(StockIn::bookNumbers(db_).greatestWrittenSerial(UniqueKey::typed(prefix)) + 1);
}

std::optional<QString> BatchGeneration::lastNumber(const QString &first, const QString &copies, const QString &books)
{
    if (first.trimmed().isEmpty())
        return std::nullopt;
    // The receipts of the whole batch, exactly while they fit, else as the old
    // runtime's double.
    bool wholeCopies = false, wholeBooks = false;
    const qint64 c = vbValText(copies).toLongLong(&wholeCopies);
    const qint64 b = vbValText(books).toLongLong(&wholeBooks);
    qint64 receipts = 0;
    // The product is used only when both values are whole and do not overflow: 3 books of 50 give
    // "150". Otherwise doubles are multiplied and written with four decimals, so 2.5 and 50 give
    // "125.0000".
    const QString all = wholeCopies && wholeBooks && !__builtin_mul_overflow(b, c, &receipts)
        ? QString::number(receipts)
        : QString::number(vbVal(books) * vbVal(copies), 'f', 4);
    return StockIn::proposedLast(first, all);
}

QString BatchGeneration::notWholeMessage()
{
    return QStringLiteral("请输入整数！");
}

namespace {

// The heading and the numbers, one a line; of a long list the first few and the count,
// so that the message stays smaller than the screen.
QString numberList(const QString &heading, const QStringList &numbers)
{
    const QString lineBreak = QStringLiteral("\r\n");
    if (numbers.size() <= BatchGeneration::ListedNumbers)
        return heading + lineBreak + numbers.join(lineBreak);
    // The count at the end is that of the whole list, including the numbers shown above it.
    return heading + lineBreak + numbers.first(BatchGeneration::ListedNumbers).join(lineBreak) + lineBreak
        + QStringLiteral("…等%1本").arg(numbers.size());
}

} // namespace

QString BatchGeneration::existingMessage(const QStringList &numbers)
{
    return numberList(QStringLiteral("下列编号已经存在，请核对！"), numbers);
}

QString BatchGeneration::repeatedMessage(const QStringList &numbers)
{
    return numberList(QStringLiteral("下列编号在本批中重复，请核对！"), numbers);
}

QString BatchGeneration::progressText(const QString &books, int book)
{
    // The first value is the text typed in the form, the second the number from 1 that generate()
    // passes to its callback.
    return QStringLiteral("共%1本票据：正在生成第%2本票据...").arg(books.trimmed()).arg(book);
}

QString BatchGeneration::startText()
{
    return QStringLiteral("进度：");
}

QString BatchGeneration::doneProgressText()
{
    return QStringLiteral("票据已生成！");
}

QString BatchGeneration::doneMessage()
{
    return QStringLiteral("票据生成完毕！");
}

QString BatchGeneration::doneTitle()
{
    return QStringLiteral("提示");
}

QString BatchGeneration::stopMessage(const Plan &plan, const Outcome &outcome)
{
    QString why;
    // A finished run returns at once; the other cases set only the opening words, which end in a
    // colon and are completed below with what was stored.
    switch (outcome.end) {
    case Outcome::End::Done: return doneMessage();
    case Outcome::End::Cancelled: why = QStringLiteral("票据生成已取消："); break;
    case Outcome::End::Taken:
        // With two books written, index 2 is the third book, the one whose number was found taken.
        why = QStringLiteral("编号%1已经存在，票据生成已停止：").arg(plan.books[outcome.written].number);
        break;
    case Outcome::End::Held:
        why = QStringLiteral("票据号码%1已经在票据本%2中，票据生成已停止：").arg(outcome.held->receipt, outcome.held->book);
        break;
    case Outcome::End::Failed: why = QStringLiteral("票据生成已停止："); break;
    }
    // This return must come before the lines below, which read the book at index written - 1.
    if (outcome.written == 0)
        return why + QStringLiteral("没有生成票据本。");
    // Of 5 planned books with 2 written, the text names books 0 and 1 as the range and gives 3 as
    // not made; a single written book is named alone.
    const QString first = plan.books.first().number, last = plan.books[outcome.written - 1].number;
    return why
        + QStringLiteral("已生成%1本（%2），未生成%3本。")
              .arg(outcome.written)
              .arg(outcome.written == 1 ? first : first + QStringLiteral(" 至 ") + last)
              .arg(plan.books.size() - outcome.written);
}
