#include "ReceiptRows.h"

#include "ColumnText.h"
#include "Database.h"
#include "SqlDialect.h"
#include "VbRules.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace {

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

const QStringList Columns{QStringLiteral("入库单编号"), QStringLiteral("票据编号"), QStringLiteral("金额")};

QVariant amountValue(std::optional<Money> amount)
{
    return amount ? QVariant(amount->toSqlText()) : QVariant();
}

// The receipt numbers of a range as runs of texts of one length each: those written
// with the range's width, then those wider (from 98 to 101: 98 to 99, then 100 to 101;
// from 100 to 101 written with two digits: 100 to 101 alone).
// Within a run, the order of the texts is that of their numbers.
struct TextRun {
    QString from, to;
    int length = 0;
};

std::vector<TextRun> textRuns(const ReceiptRange &range)
{
    std::vector<TextRun> runs;
    qint64 beyond = 1; // the first number too long for the run: at most 10^18
    for (int i = 0; i < range.width; ++i)
        beyond *= 10;
    // A range that starts beyond its width (a batch's later book) starts with wider texts.
    while (beyond <= range.first)
        beyond *= 10;
    for (qint64 from = range.first;; beyond *= 10) {
        const qint64 to = std::min(range.last, beyond - 1);
        runs.push_back({range.numberText(from), range.numberText(to), int(range.numberText(to).size())});
        if (to == range.last)
            return runs;
        from = to + 1;
    }
}

} // namespace

std::optional<QString> ReceiptRange::checkNumber(const QString &text)
{
    if (!allDigits(text))
        return notDigitsMessage();
    if (text.size() > MaxDigits)
        return tooLongMessage();
    return std::nullopt;
}

std::variant<ReceiptRange, QString> ReceiptRange::parse(const QString &firstText, const QString &lastText)
{
    for (const QString *text : {&firstText, &lastText})
        if (auto refusal = checkNumber(*text))
            return *refusal;
    ReceiptRange r{firstText.toLongLong(), lastText.toLongLong(), static_cast<int>(firstText.size())};
    if (r.last < r.first)
        return endBeforeStartMessage();
    return r;
}

QString ReceiptRange::numberText(qint64 k) const
{
    return vbZeroPad(k, width);
}

QList<ReceiptRange> ReceiptRange::without(const ReceiptRange &other) const
{
    qint64 from = std::max(first, other.first);
    const qint64 to = std::min(last, other.last);
    if (width != other.width) {
        // Texts of two widths agree only from the wider width's digits on.
        qint64 fullWidth = 1;
        for (int i = 1; i < std::max(width, other.width); ++i)
            fullWidth *= 10;
        from = std::max(from, fullWidth);
    }
    if (from > to)
        return {*this};
    QList<ReceiptRange> out;
    if (first < from)
        out << ReceiptRange{first, from - 1, width};
    if (to < last)
        out << ReceiptRange{to + 1, last, width};
    return out;
}

QString ReceiptRange::notDigitsMessage()
{
    return QStringLiteral("票据号码只能是数字");
}

QString ReceiptRange::tooLongMessage()
{
    return QStringLiteral("票据号码不能超过18位");
}

QString ReceiptRange::endBeforeStartMessage()
{
    return QStringLiteral("终止号码不能小于起始号码");
}

namespace ReceiptRows {

std::optional<HeldReceipt> firstHeld(Database &db, const QString &typeCode, const ReceiptRange &range, qint64 exceptBook)
{
    const SqlDialect &d = db.dialect();
    // The range of texts runs along the receipts' index; the length keeps out the
    // numbers of other widths that sort between its ends.
    const QString sql =
        QStringLiteral("SELECT r.\"票据编号\", b.\"入库单编号\" FROM \"票据\" r") + d.updateLockHint()
        + QStringLiteral(" JOIN \"票据入库单\" b ON %1 = %2 WHERE r.\"票据编号\" >= ? AND r.\"票据编号\" <= ? AND %3 = ?"
                         " AND b.\"票据类型编号\" = ? AND b.\"ID\" <> ? ORDER BY r.\"票据编号\"")
              .arg(d.keyOf(QStringLiteral("b.\"入库单编号\"")), d.keyOf(QStringLiteral("r.\"入库单编号\"")),
                   d.textLength(QStringLiteral("r.\"票据编号\"")));
    for (const TextRun &run : textRuns(range)) {
        QSqlQuery q = db.exec(sql, {run.from, run.to, run.length, typeCode, exceptBook});
        while (q.next()) {
            // Texts of the length with other characters than digits sort between the
            // ends too, but are no number of the range.
            const QString receipt = unpadded(q.value(0));
            if (!ReceiptRange::checkNumber(receipt)) {
                HeldReceipt held{receipt, unpadded(q.value(1))};
                q.finish();
                return held;
            }
        }
    }
    return std::nullopt;
}

QString heldMessage(const HeldReceipt &held)
{
    return QStringLiteral("票据号码%1已经在票据本%2中，请核对！").arg(held.receipt, held.book);
}

QString insertSql(int rows)
{
    return SqlDialect::insertRowsSql(QStringLiteral("票据"), Columns, rows);
}

int rowsPerStatement(const SqlDialect &dialect)
{
    return dialect.rowsPerInsert(int(Columns.size()));
}

void forEachChunk(const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount, int rowsPerStatement,
                  const std::function<void(int rows, const QVariantList &values)> &write)
{
    const qsizetype full = qsizetype(rowsPerStatement) * Columns.size();
    const QVariant money = amountValue(amount);
    QVariantList values;
    values.reserve(full);
    for (qint64 k = range.first;; ++k) {
        values << bookNumber << range.numberText(k) << money;
        const bool lastNumber = k == range.last;
        if (values.size() == full || lastNumber) {
            write(int(values.size() / Columns.size()), values);
            values.clear();
        }
        if (lastNumber) // before ++k, which would overflow at the greatest number
            break;
    }
}

void insert(Database &db, const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount)
{
    const int perStatement = rowsPerStatement(db.dialect());
    // A full chunk's statement is prepared once; the shorter last one gets its own.
    std::optional<Database::Statement> full;
    forEachChunk(bookNumber, range, amount, perStatement, [&](int rows, const QVariantList &values) {
        if (rows == perStatement) {
            if (!full)
                full.emplace(db.prepare(insertSql(rows)));
            full->exec(values);
        } else {
            db.prepare(insertSql(rows)).exec(values);
        }
    });
}

} // namespace ReceiptRows
