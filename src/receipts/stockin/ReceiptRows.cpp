#include "ReceiptRows.h"

#include "Database.h"
#include "SqlDialect.h"
#include "VbRules.h"

#include <algorithm>

namespace {

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

const QString InsertHead = QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\") VALUES ");
const QString RowMarks = QStringLiteral("(?, ?, ?)");

QVariant amountValue(std::optional<Money> amount)
{
    return amount ? QVariant(amount->toSqlText()) : QVariant();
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

QString multiRowInsertSql(int rows)
{
    QStringList marks(rows, RowMarks);
    return InsertHead + marks.join(QStringLiteral(", "));
}

void forEachServerChunk(const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount,
                        const std::function<void(int rows, const QVariantList &values)> &write)
{
    const QVariant money = amountValue(amount);
    QVariantList values;
    values.reserve(ServerRowsPerStatement * 3);
    for (qint64 k = range.first;; ++k) {
        values << bookNumber << range.numberText(k) << money;
        const bool lastNumber = k == range.last;
        if (values.size() == ServerRowsPerStatement * 3 || lastNumber) {
            write(static_cast<int>(values.size() / 3), values);
            values.clear();
        }
        if (lastNumber) // before ++k, which would overflow at the greatest number
            break;
    }
}

void insert(Database &db, const QString &bookNumber, const ReceiptRange &range, std::optional<Money> amount)
{
    if (db.dialect().kind() == SqlDialect::Kind::Sqlite) {
        Database::Statement insert = db.prepare(multiRowInsertSql(1));
        // One list of values for every row; only the number changes.
        QVariantList row{bookNumber, QString(), amountValue(amount)};
        for (qint64 k = range.first;; ++k) {
            row[1] = range.numberText(k);
            insert.exec(row);
            if (k == range.last)
                break;
        }
        return;
    }
    // A full chunk's statement is prepared once; the shorter last one gets its own.
    std::optional<Database::Statement> full;
    forEachServerChunk(bookNumber, range, amount, [&](int rows, const QVariantList &values) {
        if (rows == ServerRowsPerStatement) {
            if (!full)
                full.emplace(db.prepare(multiRowInsertSql(rows)));
            full->exec(values);
        } else {
            db.prepare(multiRowInsertSql(rows)).exec(values);
        }
    });
}

} // namespace ReceiptRows
