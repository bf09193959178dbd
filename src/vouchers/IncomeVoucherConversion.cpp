#include "IncomeVoucherConversion.h"

#include "Database.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace L = VoucherImportLayout;

namespace {

// One line of an income voucher with everything its mappings give it.
struct SourceLine {
    int voucherId = 0;
    QString number;
    QDate voucherDate;
    QDateTime submitted;
    QString account, summary;
    Money credit;
    QString receiptMethod;
    QString item1Code, item1Name, company;
    QString voucherType, debitAccount;
    QString office;
};

struct AuxItem {
    QString category, code, name;
};

// The values of auxiliary item 2, read once per run. A credit line takes the first
// value of a listed category, of its company, whose name occurs in the line's own
// summary; a debit line the first debit value of its company named as its receipt method.
class AuxValues {
public:
    static AuxValues read(Database &db)
    {
        AuxValues a;
        QSqlQuery c = db.exec(QStringLiteral("SELECT DISTINCT \"核算项目2\" FROM \"财务部门对应第三方核算项目\""
                                             " WHERE \"核算项目2\" IS NOT NULL"));
        while (c.next())
            a.categories_.insert(c.value(0).toString());
        QSqlQuery v = db.exec(QStringLiteral("SELECT \"核算项目2\", \"编码2\", \"名称2\", \"对应公司代码\", \"方向\""
                                             " FROM \"财务部门对应第三方核算项目2详细\" ORDER BY \"ID\""));
        while (v.next())
            a.values_.append({{v.value(0).toString(), v.value(1).toString(), v.value(2).toString()},
                              v.value(3).toString(), v.value(4).toString()});
        return a;
    }

    AuxItem credit(const QString &summary, const QString &company) const
    {
        for (const Value &v : values_) {
            if (v.item.name.isEmpty() || v.company != company || !categories_.contains(v.item.category)
                || !summary.contains(v.item.name))
                continue;
            AuxItem item = v.item;
            if (item.name == QStringLiteral("当年"))
                item.name = QStringLiteral("本年");
            else if (item.name == QStringLiteral("预收"))
                item.name = QStringLiteral("小业主");
            return item;
        }
        return {};
    }

    AuxItem debit(const QString &receiptMethod, const QString &company) const
    {
        for (const Value &v : values_)
            if (v.direction == QStringLiteral("借方") && v.company == company && v.item.name == receiptMethod)
                return v.item;
        return {};
    }

private:
    struct Value {
        AuxItem item;
        QString company, direction;
    };
    QSet<QString> categories_;
    QList<Value> values_;
};

QString amountText(Money m)
{
    return m.toString(2);
}

// Writes one voucher's entries, debit line first.
class VoucherWriter {
public:
    VoucherWriter(const AuxValues &aux, const IncomeVoucherConversion::Department &department)
        : aux_(aux), department_(department)
    {
    }

    void write(const QList<SourceLine> &lines, QList<VoucherEntry> &out)
    {
        const SourceLine &head = lines.first();
        // Every type counts its own numbers, from 0001 for each department.
        const QString number = QStringLiteral("%1").arg(++counters_[head.voucherType], 4, 10, QChar(u'0'));
        Money total;
        for (const SourceLine &l : lines)
            total += l.credit;

        VoucherEntry debit = common(head, number);
        debit.debitLine = true;
        debit.amount = total;
        QStringList &d = debit.values;
        d[L::EntryNumber] = QStringLiteral("1");
        d[L::Summary] = d[L::AuxSummary] = head.item1Name + QStringLiteral("收费");
        d[L::Account] = head.debitAccount;
        d[L::Direction] = QStringLiteral("1");
        d[L::OriginalAmount] = d[L::Debit] = amountText(total);
        setItem2(d, aux_.debit(head.receiptMethod, head.company));
        out << debit;

        for (qsizetype i = 0; i < lines.size(); ++i) {
            const SourceLine &l = lines[i];
            VoucherEntry credit = common(l, number);
            credit.amount = l.credit;
            QStringList &c = credit.values;
            c[L::EntryNumber] = QString::number(i + 2);
            c[L::Summary] = c[L::AuxSummary] = IncomeVoucherConversion::creditSummary(l.item1Name, l.summary);
            c[L::Account] = l.account;
            c[L::Direction] = QStringLiteral("0");
            c[L::OriginalAmount] = c[L::Credit] = amountText(l.credit);
            setItem2(c, aux_.credit(l.summary, l.company));
            out << credit;
        }
    }

private:
    static void setItem2(QStringList &values, const AuxItem &item)
    {
        values[L::Item2Category] = item.category;
        values[L::Item2Code] = item.code;
        values[L::Item2Name] = item.name;
    }

    VoucherEntry common(const SourceLine &l, const QString &number) const
    {
        VoucherEntry e;
        e.sourceKind = incomeVoucherKind();
        e.sourceId = l.voucherId;
        e.sourceNumber = l.number;
        e.voucherDate = l.voucherDate;
        e.submitted = l.submitted;
        e.receiptMethod = l.receiptMethod;
        e.departmentCode = department_.code;
        e.departmentName = department_.name;
        QStringList v(L::ColumnCount);
        const QDate day = l.submitted.date();
        v[L::Company] = l.company;
        v[L::BusinessDate] = v[L::AuxDate] = day.toString(QStringLiteral("yyyy-MM-dd"));
        v[L::Period] = QString::number(day.month());
        v[L::VoucherType] = l.voucherType;
        v[L::VoucherNumber] = number;
        v[L::Currency] = QStringLiteral("BB01");
        v[L::ExchangeRate] = QStringLiteral("1");
        v[L::Quantity] = v[L::UnitPrice] = QStringLiteral("0");
        v[L::Debit] = v[L::Credit] = QString();
        v[L::AttachmentCount] = QStringLiteral("1");
        v[L::PostedFlag] = QStringLiteral("FALSE");
        v[L::Reference] = l.office + u'-' + day.toString(QStringLiteral("yyyyMMdd")) + u'-' + l.voucherType + number;
        v[L::CashFlowMark] = QStringLiteral("6");
        v[L::Item1Category] = QStringLiteral("项目核算");
        v[L::Item1Code] = l.item1Code;
        v[L::Item1Name] = l.item1Name;
        v[L::SourceId] = QString::number(l.voucherId);
        e.values = std::move(v);
        return e;
    }

    const AuxValues &aux_;
    IncomeVoucherConversion::Department department_;
    QHash<QString, int> counters_;
};

const QString LinesQuery = QStringLiteral(
    "SELECT v.\"ID\", v.\"凭证编号\", v.\"凭证日期\", v.\"交审日期\", l.\"科目代号\", l.\"摘要\", l.\"贷方金额\","
    " v.\"收款方式\", m.\"对应部门代号\", m.\"对应部门名称\", m.\"对应公司代码\", r.\"对应凭证类型\", r.\"借方科目\","
    " o.\"gyd_dh\""
    " FROM \"收入凭证\" v"
    " JOIN \"收入凭证明细\" l ON v.\"ID\" = l.\"凭证ID\""
    " JOIN \"财务部门第三方软件对照表\" m ON v.\"收款部门编号\" = m.\"MIS部门代号\""
    " JOIN \"财务部门对应第三方收款类型\" r ON v.\"收款方式\" = r.\"收款方式\""
    " JOIN \"设置管理处\" o ON v.\"收款部门编号\" = o.\"对应部门代号\""
    " WHERE v.\"转帐\" = 0 AND v.\"交审日期\" IS NOT NULL AND v.\"审批同意\" = 1"
    " AND v.\"作废日期\" IS NULL AND v.\"上传日期\" IS NULL"
    " AND v.\"收款部门编号\" = ? AND v.\"交审日期\" >= ? AND v.\"交审日期\" < ?"
    // The voucher's ID keeps vouchers with equal dates apart; the line's ID keeps the
    // lines in the order they were written.
    " ORDER BY m.\"对应公司代码\", v.\"凭证日期\", v.\"交审日期\", v.\"ID\", l.\"ID\"");

QList<SourceLine> readLines(Database &db, const QString &department, const QDateTime &from, const QDateTime &until)
{
    QList<SourceLine> lines;
    QSqlQuery q = db.exec(LinesQuery, {department, from, until});
    const SqlDialect &dialect = db.dialect();
    while (q.next()) {
        SourceLine l;
        l.voucherId = q.value(0).toInt();
        l.number = q.value(1).toString();
        l.voucherDate = dialect.storedDate(q.value(2));
        l.submitted = dialect.storedDateTime(q.value(3));
        l.account = q.value(4).toString();
        l.summary = q.value(5).toString();
        l.credit = Money::fromVariant(q.value(6));
        l.receiptMethod = q.value(7).toString();
        l.item1Code = q.value(8).toString();
        l.item1Name = q.value(9).toString();
        l.company = q.value(10).toString();
        l.voucherType = q.value(11).toString();
        l.debitAccount = q.value(12).toString();
        l.office = q.value(13).toString();
        lines << std::move(l);
    }
    return lines;
}

int countRows(Database &db, const QString &table, const QString &column, const QString &value)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(table, column), {value})
        .toInt();
}

QSet<QString> repeatedReceiptMethods(Database &db)
{
    QSet<QString> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"收款方式\" FROM \"财务部门对应第三方收款类型\""
                                         " GROUP BY \"收款方式\" HAVING COUNT(*) > 1"));
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

void addOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list << text;
}

} // namespace

IncomeVoucherConversion::IncomeVoucherConversion(Database &db) : db_(db) {}

QDate IncomeVoucherConversion::startMonthDay(const QString &startMonth)
{
    const QString month = startMonth.trimmed();
    if (month.size() != 6)
        return {};
    return QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

QString IncomeVoucherConversion::creditSummary(const QString &departmentName, const QString &lineSummary)
{
    if (lineSummary == QStringLiteral("增值税额"))
        return departmentName + QStringLiteral("收增值税销项税额");
    if (lineSummary.contains(u'收'))
        return departmentName + lineSummary;
    return departmentName + u'收' + lineSummary;
}

QString IncomeVoucherConversion::leftOutText(const QStringList &leftOut)
{
    return QStringLiteral("以下对照设置不止一行，其凭证没有列出，请先修正对照表：\n") + leftOut.join(u'\n');
}

IncomeVoucherConversion::Result IncomeVoucherConversion::run(const QList<Department> &departments, const Range &range)
{
    Result result;
    const QDate start = startMonthDay(range.startMonth);
    // A start month that is no month lets nothing through rather than everything.
    if (!start.isValid() || !range.from.isValid() || !range.to.isValid())
        return result;
    const QDateTime from(std::max(range.from, start), QTime(0, 0));
    const QDateTime until(range.to.addDays(1), QTime(0, 0));
    const AuxValues aux = AuxValues::read(db_);
    const QSet<QString> repeatedMethods = repeatedReceiptMethods(db_);

    for (const Department &department : departments) {
        const QList<SourceLine> lines = readLines(db_, department.code, from, until);
        if (lines.isEmpty())
            continue;
        // A repeated mapping row would repeat every line: such vouchers are named instead.
        const bool repeatedDepartment =
            countRows(db_, QStringLiteral("财务部门第三方软件对照表"), QStringLiteral("MIS部门代号"), department.code) > 1;
        const bool repeatedOffice =
            countRows(db_, QStringLiteral("设置管理处"), QStringLiteral("对应部门代号"), department.code) > 1;
        if (repeatedDepartment)
            addOnce(result.leftOut, QStringLiteral("部门 ") + department.code + u' ' + department.name);
        if (repeatedOffice)
            addOnce(result.leftOut, QStringLiteral("管理处 ") + department.code + u' ' + department.name);
        if (repeatedDepartment || repeatedOffice)
            continue;

        VoucherWriter writer(aux, department);
        for (qsizetype i = 0; i < lines.size();) {
            qsizetype end = i;
            while (end < lines.size() && lines[end].voucherId == lines[i].voucherId)
                ++end;
            if (repeatedMethods.contains(lines[i].receiptMethod))
                addOnce(result.leftOut, QStringLiteral("收款方式 ") + lines[i].receiptMethod);
            else
                writer.write(lines.mid(i, end - i), result.entries);
            i = end;
        }
    }
    for (qsizetype i = 0; i < result.entries.size(); ++i)
        result.entries[i].values[L::RowNumber] = QString::number(i + 1);
    return result;
}
