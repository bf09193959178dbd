#include "TaxCancellation.h"

#include "AppInfo.h"
#include "ColumnSizes.h"
#include "ColumnText.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "PrefixedSerials.h"
#include "Refusal.h"
#include "SqlDialect.h"
#include "SqlFragment.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace TaxCancellation {

namespace {

// The window's refusals: plain boxes under the program's title.
Refused refused(const QString &message)
{
    return Refused({.message = message, .title = AppInfo::title()});
}

const NumberAllocator::Table Records{QStringLiteral("票据税务注销记录"), QStringLiteral("注销记录编号"),
                                     QStringLiteral("流水号")};

// The latest issue line of book b: of the issue records on its latest issue date, the
// line entered last, so that a book is listed once even when two records share that date.
const QString LatestIssueLine = QStringLiteral(
    "(SELECT MAX(l2.\"ID\") FROM \"票据领用清单\" l2"
    " INNER JOIN \"票据领用记录\" i2 ON i2.\"票据领用记录编号\" = l2.\"领用记录编号\""
    " WHERE l2.\"入库单编号\" = b.\"入库单编号\" AND i2.\"领用日期\" = (SELECT MAX(i3.\"领用日期\")"
    " FROM \"票据领用清单\" l3 INNER JOIN \"票据领用记录\" i3 ON i3.\"票据领用记录编号\" = l3.\"领用记录编号\""
    " WHERE l3.\"入库单编号\" = b.\"入库单编号\"))");
// The latest write-off line of book b, the same way: of its write-off records on their
// latest date, the line entered last. Ties are broken on the line's ID, not on the
// record number, which the server's collation orders otherwise than the embedded file.
const QString LatestWriteOffLine = QStringLiteral(
    "(SELECT MAX(w2.\"ID\") FROM \"票据核销\" w2"
    " INNER JOIN \"票据核销记录\" r2 ON r2.\"核销记录编号\" = w2.\"核销记录编号\""
    " WHERE w2.\"入库单编号\" = b.\"入库单编号\" AND r2.\"核销日期\" = (SELECT MAX(r3.\"核销日期\")"
    " FROM \"票据核销\" w3 INNER JOIN \"票据核销记录\" r3 ON r3.\"核销记录编号\" = w3.\"核销记录编号\""
    " WHERE w3.\"入库单编号\" = b.\"入库单编号\"))");

// The state the list shows a book in, over the book (its table or alias): written off
// for good and not yet cancelled. Such a book is issued no more, so its issue line
// cannot move either.
SqlFragment cancellable(const QString &book)
{
    return {book + QStringLiteral(".\"税务注销日期\" IS NULL AND ") + book + QStringLiteral(".\"状态\" = ?"),
            {QStringLiteral("核销")}};
}

// The serial a typed number carries: the digits after the proposal's prefix; none when
// the number has another shape.
std::optional<qint64> serialOf(const QString &number, const QString &prefix)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!number.startsWith(prefix, Qt::CaseInsensitive) || !digits.match(number.mid(prefix.size())).hasMatch())
        return std::nullopt;
    return number.mid(prefix.size()).toLongLong();
}

} // namespace

QList<Book> list(Database &db, const std::optional<QString> &typeCode)
{
    // The standard types only (票据类型): a custom format's books are not cancelled here.
    const SqlFragment state = cancellable(QStringLiteral("b"));
    QString sql = QStringLiteral("SELECT b.\"ID\", b.\"入库单编号\", t.\"票据类型\", b.\"起始编号\", b.\"终止编号\","
                                 " b.\"份数\", b.\"入库时间\", i.\"领用日期\", d.\"职能部门名称\", e.\"姓名\","
                                 " l.\"归还日期\", l.\"核销日期\", r.\"核销说明\""
                                 " FROM \"票据入库单\" b"
                                 " INNER JOIN \"票据领用清单\" l ON l.\"ID\" = ")
        + LatestIssueLine
        + QStringLiteral(" INNER JOIN \"票据领用记录\" i ON i.\"票据领用记录编号\" = l.\"领用记录编号\""
                         " INNER JOIN \"票据核销\" w ON w.\"ID\" = ")
        + LatestWriteOffLine
        + QStringLiteral(" INNER JOIN \"票据核销记录\" r ON r.\"核销记录编号\" = w.\"核销记录编号\""
                         " INNER JOIN \"职能部门new\" d ON d.\"职能部门编号\" = i.\"领用部门代号\""
                         " INNER JOIN \"员工档案\" e ON e.\"工号\" = i.\"领用人代号\""
                         " INNER JOIN \"票据类型\" t ON b.\"票据类型编号\" = t.\"票据类型代号\""
                         " WHERE l.\"归还日期\" IS NOT NULL AND l.\"核销日期\" IS NOT NULL AND ")
        + state.sql;
    QVariantList params = state.params;
    if (typeCode) {
        sql += QStringLiteral(" AND b.\"票据类型编号\" = ?");
        params << *typeCode;
    }
    sql += QStringLiteral(" ORDER BY b.\"票据类型编号\", ") + db.dialect().textLength(QStringLiteral("b.\"入库单编号\""))
        + QStringLiteral(", b.\"入库单编号\"");
    QSqlQuery q = db.exec(sql, params);
    QList<Book> out;
    const SqlDialect &dialect = db.dialect();
    while (q.next()) {
        Book b;
        b.id = q.value(0).toLongLong();
        b.number = unpadded(q.value(1));
        b.typeName = q.value(2).toString();
        b.firstNumber = unpadded(q.value(3));
        b.lastNumber = unpadded(q.value(4));
        b.receipts = q.value(5).toInt();
        b.storedOn = dialect.storedDate(q.value(6));
        b.issuedOn = dialect.storedDate(q.value(7));
        b.department = q.value(8).toString();
        b.recipient = q.value(9).toString();
        b.returnedOn = dialect.storedDate(q.value(10));
        b.writtenOffOn = dialect.storedDate(q.value(11));
        b.writeOffNote = q.value(12).toString();
        out << b;
    }
    return out;
}

QString Proposal::text() const
{
    return prefix + NumberAllocator::serialText(serial, 5);
}

Proposal propose(Database &db)
{
    const std::optional<PrefixedSerials::Next> next = PrefixedSerials::next(
        db, {Records.name, QStringLiteral("字"), Records.serialColumn, QStringLiteral("注销日期")});
    if (!next)
        return {};
    return {next->prefix, next->serial};
}

std::optional<Refusal> check(const Input &in)
{
    if (std::optional<QString> tooLong = ColumnSizes::firstTooLong(
            QStringLiteral("票据税务注销记录"),
            {{QStringLiteral("注销记录编号"), in.number.trimmed(), QStringLiteral("注销记录编号")},
             {QStringLiteral("注销说明"), in.note, QStringLiteral("注销说明")}}))
        return Refusal{.message = std::move(*tooLong)};
    return unstorableDay(in.date, QStringLiteral("注销日期"));
}

Saved save(Database &db, const Input &in)
{
    if (in.books.isEmpty())
        throw refused(nothingMarkedMessage());
    QList<Book> books;
    QSet<QString> seen;
    for (const Book &b : in.books)
        if (!seen.contains(b.number.toUpper())) {
            seen.insert(b.number.toUpper());
            books << b;
        }
    // The write lock is held from here, so the number found free stays free.
    Transaction tx(db);
    const QString number = in.number.trimmed();
    if (NumberAllocator(db, Records).isTaken(number))
        throw refused(numberTakenMessage());
    const std::optional<qint64> serial = serialOf(number, in.proposal.prefix);
    const QVariant nullText{QMetaType(QMetaType::QString)};
    db.exec(QStringLiteral("INSERT INTO \"票据税务注销记录\" (\"注销记录编号\", \"字\", \"流水号\", \"注销日期\","
                           " \"注销数量\", \"注销人\", \"注销说明\", \"CzyDH\", \"updatedate\")"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {number, in.proposal.prefix.isEmpty() ? nullText : QVariant(in.proposal.prefix),
             serial ? QVariant(*serial) : QVariant(QMetaType(QMetaType::LongLong)), in.date, int(books.size()),
             in.userNo, in.note.isEmpty() ? nullText : QVariant(in.note), in.userNo, in.today});
    // Each book is stamped only while it is as listed; one cancelled meanwhile leaves
    // nothing of the record, the transaction rolling back on the way out.
    const SqlFragment state = cancellable(QStringLiteral("\"票据入库单\""));
    Database::Statement stamp = db.prepare(
        QStringLiteral("UPDATE \"票据入库单\" SET \"税务注销日期\" = ? WHERE \"ID\" = ? AND ") + state.sql);
    Database::Statement line = db.prepare(QStringLiteral(
        "INSERT INTO \"票据税务注销清单\" (\"注销记录编号\", \"入库单编号\", \"注销份数\") VALUES (?, ?, ?)"));
    for (const Book &b : books) {
        if (stamp.exec(QVariantList{in.date, b.id} + state.params) != 1)
            throw refused(takenMessage(b.number));
        line.exec({number, b.number, b.receipts});
    }
    tx.commit();
    return Saved{serial ? Proposal{in.proposal.prefix, *serial + 1} : in.proposal.next()};
}

QString question()
{
    return QStringLiteral("您确定当前选择的票据本要做税务注销处理吗？");
}

QString numberTakenMessage()
{
    return QStringLiteral("你输入的注销记录编号已经存在，请输入新的编号");
}

QString nothingMarkedMessage()
{
    return QStringLiteral("请先选择要注销的票据本");
}

QString takenMessage(const QString &book)
{
    return QStringLiteral("票据本 %1 已被他人注销，本次注销未保存").arg(book);
}

QString doneMessage()
{
    return QStringLiteral("票据注销处理成功！");
}

} // namespace TaxCancellation
