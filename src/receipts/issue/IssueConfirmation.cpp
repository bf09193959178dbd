/*
 * Issues a list of books under one record in one transaction, and supplies the texts shown around
 * it. confirm() repeats the static checks, settles the record number, takes each book from stock
 * and counts its blank receipts, writes the record and lines from those counts, and stamps the
 * receipts last if asked. Counting must come before stamping, since a stamped receipt is no longer
 * blank. allocateRecordNumber() and takeFromStock() are static and open no transaction, so that
 * DirectIssue can call them inside its own.
 */
#include "IssueConfirmation.h"

#include "ColumnSizes.h"
#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {

// Automatic numbers are drawn from, and typed ones looked up in, this same table and column.
const NumberAllocator::Table Records{QStringLiteral("票据领用记录"), QStringLiteral("票据领用记录编号"),
                                     QStringLiteral("流水号")};

// Book statuses.
const QString InStockStatus = QStringLiteral("在库");
const QString IssuedStatus = QStringLiteral("领用");

// The receipts of the book whose number is bound, found through the book row so that
// the number compares as the server compares keys.
QString ofBook(const Database &db)
{
    // The text from sameKey() holds one placeholder, so a caller binds the book number at the
    // position where this condition stands in its statement.
    return QStringLiteral("\"入库单编号\" IN (SELECT b.\"入库单编号\" FROM \"票据入库单\" b WHERE ")
        + db.dialect().sameKey(QStringLiteral("b.\"入库单编号\"")) + u')';
}

// A receipt still to be written out: no issuing department, issue date or void date.
const QString Blank = QStringLiteral(" AND \"开票部门编号\" IS NULL AND \"开票日期\" IS NULL AND \"作废日期\" IS NULL");

} // namespace

IssueConfirmation::IssueConfirmation(Database &db) : db_(db) {}

std::optional<Refusal> IssueConfirmation::checkReceiver(const Input &in)
{
    if (in.departmentCode.isEmpty())
        return Refusal{.message = QStringLiteral("请确定领用部门"), .field = DepartmentField};
    if (in.recipient.isEmpty())
        return Refusal{.message = QStringLiteral("请确定领用人"), .field = RecipientField};
    return std::nullopt;
}

std::optional<Refusal> IssueConfirmation::checkBooksAndNumber(const Input &in)
{
    if (in.books.isEmpty())
        return Refusal{.message = QStringLiteral("您没有选择任何的票据本！"), .field = BooksField};
    // One book with an empty or all-space type name refuses the whole issue, and the message names
    // the first such book.
    for (const Book &b : in.books) {
        if (b.typeName.trimmed().isEmpty())
            return Refusal{.message = QStringLiteral("票据本 ") + b.number
                                      + QStringLiteral(" 的票据类型不属于本管理组，不能领用"),
                           .field = BooksField};
    }
    if (!in.automaticNumber) {
        // confirm() stores the result of the same typed() call, so what is checked here is what
        // gets written. The placeholder text of the number box counts as no number.
        const QString typed = UniqueKey::typed(in.typedNumber);
        if (typed.isEmpty() || typed == automaticNumberText())
            return Refusal{.message = QStringLiteral("请输入领用记录编号"), .field = NumberField};
        if (auto tooLong = ColumnSizes::tooLong(QStringLiteral("票据领用记录"), QStringLiteral("票据领用记录编号"),
                                                typed, QStringLiteral("领用记录编号")))
            return Refusal{.message = *tooLong, .field = NumberField};
    }
    return std::nullopt;
}

IssueConfirmation::Issued IssueConfirmation::confirm(const Input &in, const QDateTime &now)
{
    if (auto refusal = checkReceiver(in))
        throw Refused(*refusal);
    if (auto refusal = checkBooksAndNumber(in))
        throw Refused(*refusal);
    // Done before the transaction opens, so a refused day takes no number and no book.
    refuseUnstorableDay(in.issuedAt.date(), QStringLiteral("领用日期"));
    Transaction tx(db_);
    Issued issued;
    if (in.automaticNumber) {
        issued.number = allocateRecordNumber(db_);
    } else {
        // A typed number is written with serial 0; only an automatic one brings a serial of its
        // own.
        issued.number = {UniqueKey::typed(in.typedNumber), 0};
        if (NumberAllocator(db_, Records).isTaken(issued.number.text))
            throw Refused({.message = duplicateNumberMessage(), .field = NumberField});
    }
    // Each book is taken from stock before its receipts are counted, so a book another
    // client issued meanwhile stops the whole issue.
    for (const Book &b : in.books) {
        if (!takeFromStock(db_, b.number))
            throw Refused({.message = notInStockMessage(b.number), .field = BooksField});
        issued.lines << blankReceipts(b.number);
        // The total grows line by line: books with blank receipts worth 500 and 300 give 800.
        issued.faceValueTotal += issued.lines.last().faceValue;
    }
    // A number can still be inserted by another client after the isTaken() test. The unique key
    // then rejects the insert, which is reported as the same refusal; other database errors pass
    // on unchanged.
    try {
        writeRecord(in, issued);
    } catch (const DbError &e) {
        if (e.isUniqueViolation())
            throw Refused({.message = duplicateNumberMessage(), .field = NumberField});
        throw;
    }
    // Runs after the lines are written and skips books without a fixed amount, whose receipts stay
    // blank.
    if (in.writeOffAtIssue) {
        for (const Book &b : in.books) {
            if (b.fixedAmount)
                stampWrittenOut(b.number, in.departmentCode, now);
        }
    }
    tx.commit();
    return issued;
}

NumberAllocator::Number IssueConfirmation::allocateRecordNumber(Database &db)
{
    return NumberAllocator(db, Records).next(QStringLiteral("PL-"));
}

bool IssueConfirmation::takeFromStock(Database &db, const QString &bookNumber)
{
    // Test and change are one statement, so two clients cannot both take a book: the first changes
    // one row, and the second finds the status already "领用", changes none and gets false. The
    // bound values follow the text: new status, book number, old status.
    return db.change(QStringLiteral("UPDATE \"票据入库单\" SET \"状态\" = ? WHERE ")
                         + db.dialect().sameKey(QStringLiteral("\"入库单编号\""))
                         + QStringLiteral(" AND \"状态\" = ?"),
                     {IssuedStatus, bookNumber, InStockStatus})
        == 1;
}

IssueConfirmation::Line IssueConfirmation::blankReceipts(const QString &bookNumber)
{
    // The lowest is compared and written as a number, so "00001001" gives 1001 and "1000"
    // comes after "999"; a number that is not all digits (another program's) is passed over.
    const SqlDialect &dialect = db_.dialect();
    // An aggregate without grouping returns one row even when nothing matches. A book with no
    // blank receipts thus gives a count of 0 and a null minimum, which leaves lowestReceipt unset,
    // and the issue goes on.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COUNT(*) AS \"份数\", ")
                               + dialect.exactInteger(QStringLiteral("MIN(")
                                                      + dialect.digitsAsNumber(QStringLiteral("\"票据编号\"")) + u')')
                               + QStringLiteral(" AS \"起始编号\", SUM(\"金额\") AS \"金额\" FROM \"票据\" WHERE ")
                               + ofBook(db_) + Blank,
                           {bookNumber});
    Line line;
    line.bookNumber = bookNumber;
    if (q.next()) {
        line.receipts = columnValue(q, QStringLiteral("份数")).toInt();
        const QVariant lowest = columnValue(q, QStringLiteral("起始编号"));
        if (!lowest.isNull())
            line.lowestReceipt = lowest.toLongLong();
        line.faceValue = moneyColumn(q, QStringLiteral("金额"));
    }
    // Closes the result before further statements run in the same transaction.
    q.finish();
    return line;
}

void IssueConfirmation::writeRecord(const Input &in, const Issued &issued)
{
    // The quantity is the number of lines, one per book, not of receipts: two books of 50 give 2.
    // The receipts are counted on the lines.
    db_.exec(QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"管理人ID\", \"领用日期\","
                            " \"领用部门代号\", \"领用人代号\", \"领用数量\", \"领用票面金额合计\", \"领用时核销\")"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {issued.number.text, issued.number.serial, in.managerGroupId, in.issuedAt, in.departmentCode,
              in.recipient, int(issued.lines.size()), issued.faceValueTotal.toSqlText(), in.writeOffAtIssue ? 1 : 0});
    // Prepared once and run for each line. The record goes in first because the lines refer to its
    // number.
    Database::Statement insertLine = db_.prepare(QStringLiteral(
        "INSERT INTO \"票据领用清单\" (\"领用记录编号\", \"入库单编号\", \"领用份数\", \"起始编号\", \"金额\")"
        " VALUES (?, ?, ?, ?, ?)"));
    for (const Line &line : issued.lines) {
        // The number goes in as text without leading zeros, so 1001 is written "1001". With no
        // blank receipt a null of string type is bound, which keeps "none" apart from receipt 0.
        const QVariant lowest = line.lowestReceipt ? QVariant(QString::number(*line.lowestReceipt))
                                                   : QVariant(QMetaType(QMetaType::QString));
        insertLine.exec({issued.number.text, line.bookNumber, line.receipts, lowest, line.faceValue.toSqlText()});
    }
}

// The department code is never empty here, because confirm() has run checkReceiver(). Issue and
// payment dates get the same moment, and a stamped receipt no longer meets the blank condition, so
// a second run would change nothing.
void IssueConfirmation::stampWrittenOut(const QString &bookNumber, const QString &departmentCode, const QDateTime &now)
{
    // Only the blank receipts: those written out or voided before keep their dates.
    db_.exec(QStringLiteral("UPDATE \"票据\" SET \"开票日期\" = ?, \"收款日期\" = ?, \"开票部门编号\" = ? WHERE ")
                 + ofBook(db_) + Blank,
             {now, now, departmentCode, bookNumber});
}

QString IssueConfirmation::question(bool writeOffAtIssue)
{
    // Both end in one blank.
    return writeOffAtIssue ? QStringLiteral("您已选择【领用票据时核销】，是否确定进行此操作？ ")
                           : QStringLiteral("您已选择【领用票据时不核销】，是否确定进行此操作？ ");
}

QString IssueConfirmation::questionTitle()
{
    return QStringLiteral("提示！");
}

QString IssueConfirmation::doneMessage()
{
    return QStringLiteral("票据领用处理完成！");
}

QString IssueConfirmation::doneTitle()
{
    return QStringLiteral("提醒");
}

QString IssueConfirmation::automaticNumberText()
{
    // checkBooksAndNumber() compares the typed number with this text, so the number box must show
    // exactly this string for it to be recognised as no number.
    return QStringLiteral("<保存时自动生成>");
}

QString IssueConfirmation::duplicateNumberMessage()
{
    return QStringLiteral("领用记录编号已经存在，请输入新的编号");
}

QString IssueConfirmation::notInStockMessage(const QString &bookNumber)
{
    // Also used by DirectIssue for the same refusal.
    return QStringLiteral("票据本 ") + bookNumber + QStringLiteral(" 已不在库，领用未完成");
}
