#include "StockIn.h"

#include "AppInfo.h"
#include "ColumnSizes.h"
#include "ColumnText.h"
#include "DateText.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "ReceiptRows.h"
#include "Refusal.h"
#include "SqlDialect.h"
#include "Transaction.h"
#include "VbRules.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace {


const QString InStock = QStringLiteral("在库");
const QString WrittenOff = QStringLiteral("核销");
// Never stored: a written-off book with a tax cancellation date.
const QString TaxCancelled = QStringLiteral("税务注销");

// 每本份数: a whole number the column holds, empty for 0.
std::optional<int> copiesValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<qint64> n = StockIn::typedCount(text);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// The receipts of a type are worth its face value; a type without one leaves 金额 Null.
std::optional<Money> receiptAmount(const ReceiptTypes::ReceiptType &type)
{
    return type.faceValue.isZero() ? std::nullopt : std::optional<Money>(type.faceValue);
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A value the old runtime would format: the whole number nearest to a double, when
// one fits.
std::optional<qint64> wholeNumber(double value)
{
    if (!(std::fabs(value) < 9.0e18))
        return std::nullopt;
    return std::llround(value);
}

// The book row of an edit or a deletion, read under the write lock.
struct LockedBook {
    QString number; // as stored, to find its receipts and issue lines
    QString status;
    bool used = false;
    QString machine;
    QString typeCode;
    QString first, last; // 起始编号, 终止编号
};

std::optional<LockedBook> lockedBook(Database &db, qint64 id)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"入库单编号\", \"状态\", \"使用\", \"税控机编号\", \"票据类型编号\","
                                         " \"起始编号\", \"终止编号\" FROM \"票据入库单\"")
                              + db.dialect().updateLockHint() + QStringLiteral(" WHERE \"ID\" = ?"),
                          {id});
    if (!q.next())
        return std::nullopt;
    LockedBook b{q.value(0).toString(), unpadded(q.value(1)), q.value(2).toBool(), unpadded(q.value(3)),
                 unpadded(q.value(4)), unpadded(q.value(5)), unpadded(q.value(6))};
    q.finish();
    return b;
}

// The receipts an edit gives a book: the numbers of the new range that its stored range
// does not hold under the same type. Books stored before receipts were checked may share
// numbers with another book; they stay correctable as long as an edit adds none.
QList<ReceiptRange> addedReceipts(const LockedBook &book, const QString &typeCode, const ReceiptRange &range)
{
    if (book.typeCode != typeCode)
        return {range};
    const auto stored = ReceiptRange::parse(book.first, book.last);
    if (!std::holds_alternative<ReceiptRange>(stored))
        return {range};
    return range.without(std::get<ReceiptRange>(stored));
}

// The book's issue lines, locked so that no issue can start on it meanwhile, and the
// day of its latest issue.
struct Issues {
    int lines = 0;
    QDate latest;
};

Issues issuesOf(Database &db, const QString &bookNumber)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*), MAX(r.\"领用日期\") FROM \"票据领用清单\" l")
                              + db.dialect().updateLockHint()
                              + QStringLiteral(" LEFT JOIN \"票据领用记录\" r ON r.\"票据领用记录编号\" = l.\"领用记录编号\""
                                               " WHERE l.\"入库单编号\" = ?"),
                          {bookNumber});
    Issues out;
    if (q.next())
        out = {q.value(0).toInt(), db.dialect().storedDate(q.value(1))};
    q.finish();
    return out;
}

bool mayChange(const LockedBook &book, const Issues &issues)
{
    return book.status == InStock && !book.used && issues.lines == 0;
}

ReceiptRange checkedRange(const BookInput &in)
{
    return std::get<ReceiptRange>(ReceiptRange::parse(in.first, in.last));
}

// The row a save leaves in the list: a book still in stock, never issued.
BookRow savedRow(qint64 id, const QString &number, const QString &machine, const BookInput &in)
{
    BookRow row;
    row.id = id;
    row.number = number;
    row.typeCode = in.type->code;
    row.typeName = in.type->name;
    row.machine = machine;
    row.copies = *copiesValue(in.copies);
    row.first = in.first;
    row.last = in.last;
    row.stockInDate = in.stockInDate;
    row.remark = in.remark;
    row.status = InStock;
    return row;
}

// The day of a book's latest issue: the latest 领用日期 of the records its lines belong
// to. `b` is the book's alias in the enclosing query; `n` keeps the aliases apart
// where the text is used twice in one statement.
QString latestIssueDay(const SqlDialect &d, const QString &n)
{
    const QString line = QStringLiteral("il") + n, record = QStringLiteral("ir") + n;
    return QStringLiteral("(SELECT MAX(%2.\"领用日期\") FROM \"票据领用清单\" %1 JOIN \"票据领用记录\" %2 ON %3 = %4"
                          " WHERE %1.\"入库单编号\" = b.\"入库单编号\")")
        .arg(line, record, d.keyOf(record + QStringLiteral(".\"票据领用记录编号\"")),
             d.keyOf(line + QStringLiteral(".\"领用记录编号\"")));
}

// The ID of a book's latest issue line: of its lines on its latest issue day, the last
// written, so that a book issued twice on that day is listed once.
QString latestIssueLine(const SqlDialect &d)
{
    return QStringLiteral("(SELECT MAX(il.\"ID\") FROM \"票据领用清单\" il JOIN \"票据领用记录\" ir ON %1 = %2"
                          " WHERE il.\"入库单编号\" = b.\"入库单编号\" AND ir.\"领用日期\" = %3)")
        .arg(d.keyOf(QStringLiteral("ir.\"票据领用记录编号\"")), d.keyOf(QStringLiteral("il.\"领用记录编号\"")),
             latestIssueDay(d, QStringLiteral("2")));
}

QString orderBy(const SqlDialect &d, BookFilter::Order order)
{
    switch (order) {
    case BookFilter::Order::Number:
        // Shorter numbers first, so that the numbers of one pattern come in numeric order.
        return QStringLiteral(" ORDER BY %1, b.\"入库单编号\", b.\"入库时间\"")
            .arg(d.textLength(QStringLiteral("b.\"入库单编号\"")));
    case BookFilter::Order::StockInDate:
        return QStringLiteral(" ORDER BY b.\"入库时间\", b.\"入库单编号\"");
    case BookFilter::Order::IssueDate:
        // Both engines sort a NULL first: never issued books lead.
        return QStringLiteral(" ORDER BY \"领用日期\", b.\"入库时间\", b.\"入库单编号\"");
    case BookFilter::Order::WriteOffDate:
        return QStringLiteral(" ORDER BY l.\"核销日期\", b.\"入库时间\", \"领用日期\", b.\"入库单编号\"");
    }
    return {};
}

} // namespace

QString BookRow::statusText() const
{
    return status == WrittenOff && !taxCancelDate.isNull() ? TaxCancelled : status;
}

bool BookRow::editable() const
{
    return issueDate.isNull() && statusText() == InStock && !used;
}

StockIn::StockIn(Database &db) : db_(db) {}

Refusal StockIn::notice(const QString &message, const QString &field)
{
    return {.message = message, .field = field, .title = AppInfo::fileName(), .icon = Prompt::Icon::Information};
}

std::optional<Refusal> StockIn::check(const BookInput &in)
{
    // A typed number is the text without the blanks around it; the placeholder of an
    // automatic number is no number either.
    if (!in.autoNumber && (UniqueKey::typed(in.number).isEmpty() || in.number == autoNumberPlaceholder()))
        return notice(QStringLiteral("请输入入库单编号"), NumberField);
    if (in.first.isEmpty())
        return notice(QStringLiteral("请输入起始编号"), FirstField);
    if (in.last.isEmpty())
        return notice(QStringLiteral("请输入终止编号"), LastField);
    if (!in.type)
        return notice(noTypeMessage(), TypeField);
    if (in.type->taxControlled && !in.machineChosen)
        return Refusal{.message = QStringLiteral("请选择对应的税控机"), .field = MachineField};
    if (auto refusal = ReceiptRange::checkNumber(in.first))
        return notice(*refusal, FirstField);
    if (auto refusal = ReceiptRange::checkNumber(in.last))
        return notice(*refusal, LastField);
    if (const auto range = ReceiptRange::parse(in.first, in.last); std::holds_alternative<QString>(range))
        return notice(std::get<QString>(range), LastField);
    if (!copiesValue(in.copies))
        return notice(QStringLiteral("每本份数只能是整数"), CopiesField);
    const QString books = QStringLiteral("票据入库单");
    if (!in.autoNumber) {
        if (auto tooLong = ColumnSizes::tooLong(books, QStringLiteral("入库单编号"), UniqueKey::typed(in.number),
                                                QStringLiteral("入库单编号")))
            return notice(*tooLong, NumberField);
    }
    if (auto tooLong = ColumnSizes::tooLong(books, QStringLiteral("备注"), in.remark, QStringLiteral("备注")))
        return notice(*tooLong, RemarkField);
    return unstorableDay(in.stockInDate, QStringLiteral("入库日期"));
}

StockIn::SaveResult StockIn::addBook(const BookInput &in)
{
    if (auto refusal = check(in))
        throw Refused(*refusal);
    const ReceiptRange range = checkedRange(in);
    Transaction tx(db_);
    const NumberAllocator numbers = bookNumbers(db_);
    QString number;
    QVariant serial;
    if (in.autoNumber) {
        const NumberAllocator::Number n = numbers.next(in.savingDay.toString(QStringLiteral("yyyy")) + u'-');
        number = n.text;
        serial = n.serial;
    } else {
        number = UniqueKey::typed(in.number);
        if (numbers.isTaken(number))
            throw Refused({.message = duplicateMessage(number), .field = NumberField});
    }
    if (const std::optional<HeldReceipt> held = ReceiptRows::firstHeld(db_, in.type->code, range))
        throw Refused({.message = ReceiptRows::heldMessage(*held), .field = FirstField});
    const QString machine = in.machineChosen ? in.machineNumber : QString();
    const QStringList columns = {QStringLiteral("管理人ID"), QStringLiteral("入库单编号"), QStringLiteral("票据类型编号"),
                                 QStringLiteral("份数"),     QStringLiteral("起始编号"),   QStringLiteral("终止编号"),
                                 QStringLiteral("入库时间"), QStringLiteral("备注"),       QStringLiteral("税控机编号"),
                                 QStringLiteral("状态"),     QStringLiteral("流水号"),     QStringLiteral("税控")};
    qint64 id = 0;
    try {
        id = db_.scalar(db_.dialect().insertReturningId(QStringLiteral("票据入库单"), columns, QStringLiteral("ID")),
                        {in.managerId, number, in.type->code, *copiesValue(in.copies), in.first, in.last,
                         in.stockInDate, textOrNull(in.remark), textOrNull(machine), InStock, serial,
                         in.type->taxControlled ? 1 : 0})
                 .toLongLong();
    } catch (const DbError &e) {
        // Our own schema's unique index, should another program have stored it unlocked.
        if (e.isUniqueViolation() && !in.autoNumber)
            throw Refused({.message = duplicateMessage(number), .field = NumberField});
        throw;
    }
    ReceiptRows::insert(db_, number, range, receiptAmount(*in.type));
    tx.commit();
    return {savedRow(id, number, machine, in), in.type->taxControlled};
}

StockIn::SaveResult StockIn::editBook(qint64 id, const BookInput &in)
{
    if (auto refusal = check(in))
        throw Refused(*refusal);
    const ReceiptRange range = checkedRange(in);
    Transaction tx(db_);
    const std::optional<LockedBook> book = lockedBook(db_, id);
    if (!book)
        throw Refused(notice(goneMessage()));
    if (!mayChange(*book, issuesOf(db_, book->number)))
        throw Refused(notice(notEditableMessage(unpadded(book->number))));
    for (const ReceiptRange &added : addedReceipts(*book, in.type->code, range))
        if (const std::optional<HeldReceipt> held = ReceiptRows::firstHeld(db_, in.type->code, added, id))
            throw Refused({.message = ReceiptRows::heldMessage(*held), .field = FirstField});
    db_.exec(QStringLiteral("UPDATE \"票据入库单\" SET \"票据类型编号\" = ?, \"份数\" = ?, \"起始编号\" = ?,"
                            " \"终止编号\" = ?, \"入库时间\" = ?, \"备注\" = ? WHERE \"ID\" = ?"),
             {in.type->code, *copiesValue(in.copies), in.first, in.last, in.stockInDate, textOrNull(in.remark), id});
    // The receipts follow the new range and type: nobody has used one of them yet.
    db_.exec(QStringLiteral("DELETE FROM \"票据\" WHERE \"入库单编号\" = ?"), {book->number});
    ReceiptRows::insert(db_, book->number, range, receiptAmount(*in.type));
    tx.commit();
    return {savedRow(id, unpadded(book->number), book->machine, in), in.type->taxControlled};
}

void StockIn::deleteBook(qint64 id)
{
    Transaction tx(db_);
    const std::optional<LockedBook> book = lockedBook(db_, id);
    if (!book)
        throw Refused({.message = goneMessage(), .icon = Prompt::Icon::Warning});
    const Issues issues = issuesOf(db_, book->number);
    if (!mayChange(*book, issues))
        throw Refused({.message = notDeletableMessage(issues.latest), .icon = Prompt::Icon::Warning});
    db_.exec(QStringLiteral("DELETE FROM \"票据\" WHERE \"入库单编号\" = ?"), {book->number});
    db_.exec(QStringLiteral("DELETE FROM \"票据入库单\" WHERE \"ID\" = ?"), {id});
    tx.commit();
}

std::optional<Refusal> StockIn::checkQuery(const BookFilter &f)
{
    if (!f.type)
        return Refusal{.message = noTypeMessage(), .field = TypeField};
    if (f.receiptNumber) {
        if (f.receiptNumber->isEmpty())
            return Refusal{.message = noReceiptNumberMessage()};
        return std::nullopt;
    }
    if (f.machine && f.machine->isEmpty())
        return Refusal{.field = MachineField}; // stops without a word
    return std::nullopt;
}

const QStringList &StockIn::queryStatuses()
{
    static const QStringList statuses = {InStock, QStringLiteral("领用"), WrittenOff, TaxCancelled};
    return statuses;
}

SqlFragment StockIn::booksStatement(const SqlDialect &d, const BookFilter &f)
{
    SqlFragment q;
    q.sql = QStringLiteral("SELECT b.\"ID\", b.\"入库单编号\", b.\"票据类型编号\", %1, b.\"税控机编号\", b.\"份数\","
                           " b.\"起始编号\", b.\"终止编号\", b.\"入库时间\", %2 AS \"领用日期\", l.\"核销日期\","
                           " b.\"税务注销日期\", b.\"备注\", b.\"状态\", b.\"使用\" FROM ")
                .arg(f.receiptNumber ? QStringLiteral("t.\"票据类型\"") : QStringLiteral("NULL"), latestIssueDay(d, {}));
    if (f.receiptNumber) {
        // The books that hold the receipt, found through the receipt's index whatever the
        // size of the group, and each once however often it holds the number. Only the
        // standard types have a name to show: books of the custom formats are not found.
        q.sql += QStringLiteral("(SELECT DISTINCT %1 AS \"本\" FROM \"票据\" r WHERE r.\"票据编号\" = ?) f"
                                " JOIN \"票据入库单\" b ON %2 = f.\"本\""
                                " JOIN \"票据类型\" t ON t.\"票据类型代号\" = b.\"票据类型编号\"")
                     .arg(d.keyOf(QStringLiteral("r.\"入库单编号\"")), d.keyOf(QStringLiteral("b.\"入库单编号\"")));
        q.params << *f.receiptNumber;
    } else {
        q.sql += QStringLiteral("\"票据入库单\" b");
    }
    q.sql += QStringLiteral(" LEFT JOIN \"票据领用清单\" l ON l.\"ID\" = ") + latestIssueLine(d)
             + QStringLiteral(" WHERE b.\"管理人ID\" = ?");
    q.params << f.managerId;
    if (!f.receiptNumber) {
        q.sql += QStringLiteral(" AND b.\"票据类型编号\" = ?");
        q.params << f.type->code;
        if (f.stockInDays) {
            // Whole days, whatever time of day a stock-in carries.
            q.sql += QStringLiteral(" AND b.\"入库时间\" >= ? AND b.\"入库时间\" < ?");
            q.params << QDateTime(f.stockInDays->first, QTime(0, 0))
                     << QDateTime(f.stockInDays->second.addDays(1), QTime(0, 0));
        }
        if (f.machine) {
            q.sql += QStringLiteral(" AND ") + d.sameKey(QStringLiteral("b.\"税控机编号\""));
            q.params << *f.machine;
        }
        if (f.numbers) {
            q.sql += QStringLiteral(" AND b.\"起始编号\" = ? AND b.\"终止编号\" = ?");
            q.params << f.numbers->first << f.numbers->second;
        }
        if (f.status == TaxCancelled) {
            q.sql += QStringLiteral(" AND b.\"状态\" = ? AND b.\"税务注销日期\" IS NOT NULL");
            q.params << WrittenOff;
        } else if (f.status) {
            q.sql += QStringLiteral(" AND b.\"状态\" = ?");
            q.params << *f.status;
        }
    }
    q.sql += orderBy(d, f.order);
    return q;
}

QList<BookRow> StockIn::books(const BookFilter &f) const
{
    // A typed number longer than its column is no match.
    const QString table = QStringLiteral("票据入库单");
    if ((f.receiptNumber && !ColumnSizes::canMatch(QStringLiteral("票据"), QStringLiteral("票据编号"), *f.receiptNumber))
        || (f.numbers
            && (!ColumnSizes::canMatch(table, QStringLiteral("起始编号"), f.numbers->first)
                || !ColumnSizes::canMatch(table, QStringLiteral("终止编号"), f.numbers->second))))
        return {};
    const SqlDialect &d = db_.dialect();
    const SqlFragment statement = booksStatement(d, f);
    // Read through read(), whose statement stays prepared: the query by receipt number is
    // sent again and again, and its statement is long.
    Database::Rows q = db_.read(statement.sql, statement.params);
    QList<BookRow> rows;
    while (q.next()) {
        BookRow b;
        b.id = q.value(0).toLongLong();
        b.number = unpadded(q.value(1));
        b.typeCode = unpadded(q.value(2));
        // The name as the type has it, blanks and all.
        b.typeName = f.receiptNumber ? unpadded(q.value(3)) : f.type->name;
        b.machine = unpadded(q.value(4));
        b.copies = q.value(5).toInt();
        b.first = unpadded(q.value(6));
        b.last = unpadded(q.value(7));
        b.stockInDate = d.storedDate(q.value(8));
        b.issueDate = d.storedDate(q.value(9));
        b.writeOffDate = d.storedDate(q.value(10));
        b.taxCancelDate = d.storedDate(q.value(11));
        b.remark = q.value(12).toString();
        b.status = unpadded(q.value(13));
        b.used = q.value(14).toBool();
        rows << b;
    }
    return rows;
}

NumberAllocator StockIn::bookNumbers(Database &db)
{
    return NumberAllocator(db, {QStringLiteral("票据入库单"), QStringLiteral("入库单编号"), QStringLiteral("流水号")});
}

std::optional<qint64> StockIn::typedCount(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    bool fits = false;
    const qint64 n = t.toLongLong(&fits);
    return whole.match(t).hasMatch() && fits ? std::optional(n) : std::nullopt;
}

const QStringList &StockIn::typeColumns()
{
    static const QStringList columns = {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("类别"),
                                        QStringLiteral("无票据编号"),   QStringLiteral("税控"),     QStringLiteral("定额"),
                                        QStringLiteral("面值"),         QStringLiteral("份数")};
    return columns;
}

std::optional<ReceiptTypes::ReceiptType> StockIn::receiptType(const QString &code) const
{
    for (const ReceiptTypes::ReceiptType &t : ReceiptTypes::LoadReceiptTypes(db_, typeColumns()))
        if (t.code == code)
            return t;
    return std::nullopt;
}

QString StockIn::proposedTypedNumber() const
{
    return NumberAllocator::serialText(bookNumbers(db_).greatestSerial() + 1);
}

std::optional<QString> StockIn::proposedLast(const QString &first, const QString &copies)
{
    if (first.isEmpty())
        return std::nullopt;
    // As wide as the first number, up to the 69 digits the old format pattern took.
    const int width = static_cast<int>(std::min<qsizetype>(first.size(), 69));
    bool wholeFirst = false, wholeCopies = false;
    const qint64 a = vbValText(first).toLongLong(&wholeFirst);
    const qint64 b = vbValText(copies).toLongLong(&wholeCopies);
    qint64 sum = 0;
    if (wholeFirst && wholeCopies && !__builtin_add_overflow(a, b, &sum) && !__builtin_sub_overflow(sum, 1, &sum))
        return vbZeroPad(sum, width);
    const std::optional<qint64> n = wholeNumber(vbVal(first) + vbVal(copies) - 1);
    return n ? std::optional<QString>(vbZeroPad(*n, width)) : std::nullopt;
}

QString StockIn::nextFirst(const QString &last)
{
    bool whole = false;
    const qint64 v = vbValText(last).toLongLong(&whole);
    if (whole && v < std::numeric_limits<qint64>::max())
        return vbZeroPad(v + 1, 8);
    const std::optional<qint64> n = wholeNumber(vbVal(last) + 1);
    return n ? vbZeroPad(*n, 8) : QString();
}

QString StockIn::autoNumberPlaceholder()
{
    return QStringLiteral("<保存时自动生成>");
}

QString StockIn::duplicateMessage(const QString &typed)
{
    return typed + QStringLiteral("入库单编号已经存在，请输入新的编号");
}

QString StockIn::notDeletableMessage(const QDate &issueDay)
{
    return QStringLiteral("已经") + DateText::day(issueDay) + QStringLiteral("或者已经使用，不能删除");
}

QString StockIn::noTypeMessage()
{
    return QStringLiteral("请选择票据类型！");
}

QString StockIn::noReceiptNumberMessage()
{
    return QStringLiteral("请输入查询的票据编号");
}

QString StockIn::deleteQuestion(const QString &number)
{
    return QStringLiteral("确认是否要删除") + number + QStringLiteral("票据本?");
}

QString StockIn::goneMessage()
{
    return QStringLiteral("该票据本已经不存在，可能已被其他用户删除");
}

QString StockIn::notEditableMessage(const QString &number)
{
    return QStringLiteral("票据本") + number + QStringLiteral("已经领用或者已经使用，不能修改");
}
