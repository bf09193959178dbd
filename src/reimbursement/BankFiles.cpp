#include "BankFiles.h"

#include "AppPaths.h"
#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"
#include "Money.h"

#include <QSqlQuery>
#include <QStringEncoder>

#include <algorithm>

namespace {

using Text = std::optional<QString>;

// A sheet that gives no file: the reason, in the information box.
[[noreturn]] void refuse(const QString &message)
{
    throw Refused({.message = message, .icon = Prompt::Icon::Information});
}

// The columns of a paid line as the cash and online files group them.
enum Column { Bank, Card, Name, Payee, ChequeNumber, Account, DepartmentName, ColumnCount };

// The paid lines of a sheet that reach their form and its department, in sheet order:
// the texts of Column, the amount and the form's number.
const QString PaidLinesSql = QStringLiteral(
    R"(SELECT l."银行", l."卡号", l."姓名", l."单位", l."支票号码", d."帐号", d."职能部门名称", l."金额",)"
    R"( f."报销单编号")"
    R"( FROM "报销支付确认清单" l)"
    R"( INNER JOIN "报销单表" f ON f."凭证编号" = l."凭证编号")"
    R"( INNER JOIN "职能部门new" d ON d."职能部门编号" = f."部门代号")"
    R"( WHERE l."报销支付单编号" = ? ORDER BY l."ID")");

const QByteArray Rule(125, '-');
const QString NoAccount(20, u'*');
const QString NoCard(19, u'*');
constexpr int AmountWidth = 20;

QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

Text textAt(const QSqlQuery &q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? Text() : Text(unpadded(v));
}

// The line's 金额; none for Null. A damaged amount is a DbError.
std::optional<Money> amountOf(const QSqlQuery &q)
{
    const QString column = QStringLiteral("金额");
    if (columnValue(q, column).isNull())
        return std::nullopt;
    return moneyColumn(q, column);
}

// A value, or the fill when it is Null or blank.
QString orFill(const Text &value, const QString &fill = {})
{
    return value && !value->trimmed().isEmpty() ? *value : fill;
}

// Lines agreeing in every grouped column make one line of the file, with their amounts
// summed; a group whose amounts are all Null has none. Grouped here rather than by the
// database: the texts compare exactly on both databases, and the sum is made in Money
// (the embedded file would sum its NUMERIC amounts as doubles). The group's first line
// names it when one of its texts cannot be written.
struct PaidGroup {
    QList<Text> columns;
    std::optional<Money> amount;
    QString form; // the first line's form number
    int line = 0; // the first line's place among those read, from 1
};

QList<PaidGroup> paidGroups(Database &db, const QString &sheetNumber, int groupedColumns)
{
    QList<PaidGroup> groups;
    QSqlQuery q = db.exec(PaidLinesSql, {sheetNumber});
    for (int line = 1; q.next(); ++line) {
        QList<Text> columns;
        for (int c = 0; c < ColumnCount; ++c)
            columns << textAt(q, c);
        const std::optional<Money> amount = amountOf(q);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const PaidGroup &g) {
            return std::equal(columns.begin(), columns.begin() + groupedColumns, g.columns.begin());
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), PaidGroup{columns, {}, orFill(textAt(q, ColumnCount + 1)), line});
        if (amount)
            group->amount = group->amount.value_or(Money()) + *amount;
    }
    return groups;
}

BankFiles::PaidTexts textsOf(const PaidGroup &g)
{
    return {.bank = orFill(g.columns[Bank]),
            .card = orFill(g.columns[Card]),
            .name = orFill(g.columns[Name]),
            .payee = orFill(g.columns[Payee]),
            .account = orFill(g.columns[Account]),
            .department = orFill(g.columns[DepartmentName])};
}

// "#0.00": at least one integer digit and two decimals; empty for no amount.
QString yuan(const std::optional<Money> &amount)
{
    return amount ? amount->toString(2) : QString();
}

// The amount in whole fen, half a fen rounded away from zero; empty for no amount.
QString fen(const std::optional<Money> &amount)
{
    if (!amount)
        return {};
    constexpr std::int64_t UnitsPerFen = Money::Scale / 100;
    const std::int64_t units = amount->units();
    const std::int64_t half = units < 0 ? -UnitsPerFen / 2 : UnitsPerFen / 2;
    return QString::number((units + half) / UnitsPerFen);
}

// A text right-aligned in a field of the given width: blanks on the left, and only its
// last characters when it is longer.
QString rightAligned(const QString &text, int width)
{
    return text.size() >= width ? text.right(width) : QString(width - text.size(), u' ') + text;
}

// Lines laid out by tab stops. Columns count from 1 in bytes of the code page, which is
// how wide a text prints in a fixed-width font (a Chinese character takes two). A text
// placed at a column the line has already reached starts at that column of a new line.
class TabbedLines {
public:
    void at(int column, const QString &text)
    {
        if (current_.size() >= column)
            endLine();
        current_.append(column - 1 - current_.size(), ' ');
        current_ += gbk(text);
    }
    void line(const QByteArray &bytes)
    {
        current_ += bytes;
        endLine();
    }
    void endLine()
    {
        lines_ << current_;
        current_.clear();
    }
    QList<QByteArray> lines() const { return lines_; }

private:
    QList<QByteArray> lines_;
    QByteArray current_;
};

} // namespace

BankFiles::BankFiles(Database &db, BankFileSettings settings) : db_(db), settings_(std::move(settings)) {}

BankFiles::File BankFiles::file(const QString &sheetNumber, PaymentMethod method, const QString &stamp) const
{
    if (const auto setting = BankFileText::firstUnwritable(settings_.fieldsOf(method)))
        refuse(BankFileText::settingRefusal(*setting));
    QList<QByteArray> lines;
    switch (method) {
    case PaymentMethod::Cash:
        lines = cashLines(sheetNumber);
        break;
    case PaymentMethod::Online:
        lines = onlineLines(sheetNumber);
        break;
    case PaymentMethod::Cheque:
        lines = chequeLines(sheetNumber);
        break;
    }
    if (lines.isEmpty())
        refuse(noLinesMessage(sheetNumber));
    File f{fileName(method, stamp, sheetNumber), {}};
    for (const QByteArray &line : lines)
        f.bytes += line + "\r\n";
    return f;
}

QList<BankFileText::Field> BankFiles::fieldsOf(PaymentMethod method, const PaidTexts &line)
{
    const QString account = QStringLiteral("部门帐号");
    const QString payee = QStringLiteral("对方单位名称");
    switch (method) {
    case PaymentMethod::Cash:
        return {{account, line.account}, {QStringLiteral("银行卡号"), line.card}, {QStringLiteral("报销人"), line.name}};
    case PaymentMethod::Online:
        return {{QStringLiteral("部门名称"), line.department},
                {account, line.account},
                {QStringLiteral("对方帐号"), line.card},
                {payee, line.payee},
                {QStringLiteral("对方银行"), line.bank}};
    case PaymentMethod::Cheque:
        return {{payee, line.payee}, {QStringLiteral("用途"), line.purpose}};
    }
    Q_UNREACHABLE();
}

QList<QByteArray> BankFiles::cashLines(const QString &sheetNumber) const
{
    QList<QByteArray> lines;
    for (const PaidGroup &g : paidGroups(db_, sheetNumber, DepartmentName)) {
        if (const auto caption = BankFileText::firstUnwritable(fieldsOf(PaymentMethod::Cash, textsOf(g))))
            refuse(BankFileText::sheetRefusal(sheetNumber, g.form, g.line, *caption));
        const QStringList fields = {yuan(g.amount),
                                    orFill(g.columns[Account], NoAccount),
                                    orFill(g.columns[Card], NoCard),
                                    orFill(g.columns[Name]),
                                    settings_.cashBranch,
                                    settings_.cashCode};
        lines << gbk(fields.join(u'|'));
    }
    return lines;
}

QList<QByteArray> BankFiles::onlineLines(const QString &sheetNumber) const
{
    // The bank's format starts a line with a line number; every line carries 1.
    const QString lineNumber = QStringLiteral("001");
    QList<QByteArray> lines;
    for (const PaidGroup &g : paidGroups(db_, sheetNumber, ColumnCount)) {
        if (const auto caption = BankFileText::firstUnwritable(fieldsOf(PaymentMethod::Online, textsOf(g))))
            refuse(BankFileText::sheetRefusal(sheetNumber, g.form, g.line, *caption));
        const QStringList fields = {lineNumber,
                                    orFill(g.columns[DepartmentName]),
                                    orFill(g.columns[Account], NoAccount),
                                    settings_.onlineBankCode,
                                    orFill(g.columns[Card]),
                                    orFill(g.columns[Payee]),
                                    QString(),
                                    orFill(g.columns[Bank]),
                                    QString(),
                                    QString(),
                                    settings_.onlineField11,
                                    fen(g.amount),
                                    settings_.onlineField13,
                                    settings_.onlineField14};
        lines << gbk(fields.join(u'|'));
    }
    return lines;
}

QList<QByteArray> BankFiles::chequeLines(const QString &sheetNumber) const
{
    // Every line is listed; the number of the form it reaches, if any, names it.
    QSqlQuery q = db_.exec(QStringLiteral(R"(SELECT l."单位", l."用途", l."金额",)"
                                          R"( (SELECT MIN(f."报销单编号") FROM "报销单表" f WHERE f."凭证编号" = l."凭证编号"))"
                                          R"( FROM "报销支付确认清单" l WHERE l."报销支付单编号" = ? ORDER BY l."ID")"),
                           {sheetNumber});
    TabbedLines list;
    list.line(gbk(QStringLiteral("支票开票清单")));
    list.endLine();
    list.at(80, QStringLiteral("编号：") + sheetNumber);
    list.endLine();
    list.line(Rule);
    list.at(1, QStringLiteral("单位"));
    list.at(50, QStringLiteral("用途"));
    list.at(100, rightAligned(QStringLiteral("金额"), AmountWidth));
    list.at(125, QStringLiteral("支票编号"));
    list.endLine();
    list.line(Rule);
    bool anyRow = false;
    for (int line = 1; q.next(); ++line) {
        anyRow = true;
        const PaidTexts texts{.payee = orFill(textAt(q, 0)), .purpose = orFill(textAt(q, 1))};
        if (const auto caption = BankFileText::firstUnwritable(fieldsOf(PaymentMethod::Cheque, texts)))
            refuse(BankFileText::sheetRefusal(sheetNumber, orFill(textAt(q, 3)), line, *caption));
        list.at(1, texts.payee);
        list.at(50, texts.purpose);
        list.at(100, rightAligned(yuan(amountOf(q)), AmountWidth));
        list.endLine();
    }
    list.line(Rule);
    return anyRow ? list.lines() : QList<QByteArray>();
}

QString BankFiles::confirmationStamp(const QDateTime &paymentDate)
{
    return paymentDate.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString BankFiles::sheetDateStamp(const QDate &paymentDay)
{
    return paymentDay.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<PaymentMethod> BankFiles::methodOfSheet(const QString &sheetMethod)
{
    for (PaymentMethod m : {PaymentMethod::Cash, PaymentMethod::Cheque, PaymentMethod::Online}) {
        if (sheetMethod == ReimbursementForm::sheetMethod(m))
            return m;
    }
    return std::nullopt;
}

QString BankFiles::fileName(PaymentMethod method, const QString &stamp, const QString &sheetNumber)
{
    QString prefix;
    switch (method) {
    case PaymentMethod::Cash:
        prefix = QStringLiteral("现金_");
        break;
    case PaymentMethod::Online:
        prefix = QStringLiteral("转账_");
        break;
    case PaymentMethod::Cheque:
        prefix = QStringLiteral("支票_");
        break;
    }
    return AppPaths::safeFileName(prefix + stamp + u'_' + sheetNumber + QStringLiteral(".TXT"));
}

QString BankFiles::noLinesMessage(const QString &sheetNumber)
{
    return QStringLiteral("支付确认单%1没有可写入的明细，未生成文件").arg(sheetNumber);
}
