#include "IncomeVoucherConversion.h"

#include "ColumnText.h"
#include "Database.h"
#include "SqlDialect.h"
#include "SqlFragment.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <span>

namespace L = VoucherImportLayout;

namespace {

// A line of an income voucher with its voucher's header.
struct SourceLine {
    int voucherId = 0;
    QString number;
    QDate voucherDate;
    QDateTime submitted;
    QString receiptMethod;
    QString account, summary;
    Money credit;
};

// The mapping rows, read once per run by the codes they are joined on. A code that
// has several rows would repeat every line joined to it.
struct Mappings {
    struct Department {
        QString item1Code, item1Name, company;
    };
    struct Method {
        QString voucherType, debitAccount;
    };
    QHash<QString, QList<Department>> departments; // by MIS部门代号
    QHash<QString, QStringList> offices;           // gyd_dh by 对应部门代号
    QHash<QString, QList<Method>> methods;         // by 收款方式

    static Mappings read(Database &db)
    {
        Mappings m;
        for (Database::Rows d = db.read(QStringLiteral("SELECT \"MIS部门代号\", \"对应部门代号\", \"对应部门名称\","
                                                       " \"对应公司代码\" FROM \"财务部门第三方软件对照表\""));
             d.next();)
            m.departments[UniqueKey::folded(d.text(0))].append({d.text(1), d.text(2), d.text(3)});
        for (Database::Rows o = db.read(QStringLiteral("SELECT \"对应部门代号\", \"gyd_dh\" FROM \"设置管理处\"")); o.next();)
            m.offices[UniqueKey::folded(o.text(0))].append(o.text(1));
        for (Database::Rows r = db.read(QStringLiteral(
                 "SELECT \"收款方式\", \"对应凭证类型\", \"借方科目\" FROM \"财务部门对应第三方收款类型\""));
             r.next();)
            m.methods[UniqueKey::folded(r.text(0))].append({r.text(1), r.text(2)});
        return m;
    }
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
        QSet<QString> categories;
        QSqlQuery c = db.exec(QStringLiteral("SELECT DISTINCT \"核算项目2\" FROM \"财务部门对应第三方核算项目\""
                                             " WHERE \"核算项目2\" IS NOT NULL"));
        while (c.next())
            categories.insert(c.value(0).toString());
        AuxValues a;
        QSqlQuery v = db.exec(QStringLiteral("SELECT \"核算项目2\", \"编码2\", \"名称2\", \"对应公司代码\", \"方向\""
                                             " FROM \"财务部门对应第三方核算项目2详细\" ORDER BY \"ID\""));
        while (v.next()) {
            const AuxItem item{v.value(0).toString(), v.value(1).toString(), v.value(2).toString()};
            const QString company = v.value(3).toString();
            if (!item.name.isEmpty() && categories.contains(item.category))
                a.credit_[company].append(item);
            const std::pair key{company, item.name};
            if (v.value(4).toString() == QStringLiteral("借方") && !a.debit_.contains(key))
                a.debit_.insert(key, item);
        }
        return a;
    }

    AuxItem credit(const QString &summary, const QString &company) const
    {
        const auto values = credit_.constFind(company);
        if (values == credit_.cend())
            return {};
        for (const AuxItem &v : *values) {
            if (!summary.contains(v.name))
                continue;
            AuxItem item = v;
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
        return debit_.value({company, receiptMethod});
    }

private:
    QHash<QString, QList<AuxItem>> credit_;           // by company, in table order
    QHash<std::pair<QString, QString>, AuxItem> debit_; // by company and name
};

QString amountText(Money m)
{
    return m.toString(2);
}

// Writes one department's vouchers, each debit line first.
class VoucherWriter {
public:
    VoucherWriter(const AuxValues &aux, const IncomeVoucherConversion::Department &department,
                  const Mappings::Department &mapping, const QString &office)
        : aux_(aux), department_(department), mapping_(mapping), office_(office)
    {
    }

    void write(std::span<const SourceLine> lines, const Mappings::Method &method, QList<VoucherEntry> &out)
    {
        const SourceLine &head = lines.front();
        // Every type counts its own numbers, from 0001 for each department.
        const QString number = QStringLiteral("%1").arg(++counters_[method.voucherType], 4, 10, QChar(u'0'));
        Money total;
        for (const SourceLine &l : lines)
            total += l.credit;
        const VoucherEntry base = common(head, method, number);

        VoucherEntry debit = base;
        debit.debitLine = true;
        debit.amount = total;
        debit.setValue(L::EntryNumber, QStringLiteral("1"));
        const QString debitSummary = mapping_.item1Name + QStringLiteral("收费");
        debit.setValue(L::Summary, debitSummary);
        debit.setValue(L::AuxSummary, debitSummary);
        debit.setValue(L::Account, method.debitAccount);
        debit.setValue(L::Direction, QStringLiteral("1"));
        const QString totalText = amountText(total);
        debit.setValue(L::OriginalAmount, totalText);
        debit.setValue(L::Debit, totalText);
        setItem2(debit, aux_.debit(head.receiptMethod, mapping_.company));
        out << std::move(debit);

        for (size_t i = 0; i < lines.size(); ++i) {
            const SourceLine &l = lines[i];
            VoucherEntry credit = base;
            credit.amount = l.credit;
            const CreditTexts &texts = creditTexts(l.summary);
            credit.setValue(L::EntryNumber, entryNumber(i + 2));
            credit.setValue(L::Summary, texts.summary);
            credit.setValue(L::AuxSummary, texts.summary);
            credit.setValue(L::Account, l.account);
            credit.setValue(L::Direction, QStringLiteral("0"));
            const QString creditText = amountText(l.credit);
            credit.setValue(L::OriginalAmount, creditText);
            credit.setValue(L::Credit, creditText);
            setItem2(credit, texts.item2);
            out << std::move(credit);
        }
    }

private:
    // Entry numbers repeat over the vouchers: each text is made once and shared.
    const QString &entryNumber(size_t n)
    {
        while (size_t(entryNumbers_.size()) <= n)
            entryNumbers_ << QString::number(entryNumbers_.size());
        return entryNumbers_[qsizetype(n)];
    }

    // What a credit line takes from its own summary; lines repeat a few summaries, so
    // each is worked out once per department.
    struct CreditTexts {
        QString summary;
        AuxItem item2;
    };
    const CreditTexts &creditTexts(const QString &lineSummary)
    {
        auto known = creditTexts_.constFind(lineSummary);
        if (known == creditTexts_.cend())
            known = creditTexts_.insert(lineSummary, {IncomeVoucherConversion::creditSummary(mapping_.item1Name, lineSummary),
                                                      aux_.credit(lineSummary, mapping_.company)});
        return *known;
    }

    static void setItem2(VoucherEntry &entry, const AuxItem &item)
    {
        entry.setValue(L::Item2Category, item.category);
        entry.setValue(L::Item2Code, item.code);
        entry.setValue(L::Item2Name, item.name);
    }

    // What every entry of the voucher shares.
    VoucherEntry common(const SourceLine &l, const Mappings::Method &method, const QString &number) const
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
        const QString isoDay = day.toString(Qt::ISODate); // yyyy-MM-dd
        v[L::Company] = mapping_.company;
        v[L::BusinessDate] = v[L::AuxDate] = isoDay;
        v[L::Period] = QString::number(day.month());
        v[L::VoucherType] = method.voucherType;
        v[L::VoucherNumber] = number;
        v[L::Currency] = QStringLiteral("BB01");
        v[L::ExchangeRate] = QStringLiteral("1");
        v[L::Quantity] = v[L::UnitPrice] = QStringLiteral("0");
        v[L::AttachmentCount] = QStringLiteral("1");
        v[L::PostedFlag] = QStringLiteral("FALSE");
        QString compactDay = isoDay; // yyyyMMdd
        compactDay.remove(u'-');
        v[L::Reference] = office_ + u'-' + compactDay + u'-' + method.voucherType + number;
        v[L::CashFlowMark] = QStringLiteral("6");
        v[L::Item1Category] = QStringLiteral("项目核算");
        v[L::Item1Code] = mapping_.item1Code;
        v[L::Item1Name] = mapping_.item1Name;
        v[L::SourceId] = QString::number(l.voucherId);
        e.setVoucherValues(v);
        return e;
    }

    const AuxValues &aux_;
    IncomeVoucherConversion::Department department_;
    Mappings::Department mapping_;
    QString office_;
    QHash<QString, int> counters_;
    QStringList entryNumbers_; // "0", "1", "2" …
    QHash<QString, CreditTexts> creditTexts_; // by the line's summary
};

// The lines of the departments' vouchers; the joins leave out what has no mapping,
// whose values the run has read already. %1 is the condition on the vouchers' state,
// %2 the condition on the departments.
const QString LinesQuery = QStringLiteral(
    "SELECT v.\"收款部门编号\", v.\"ID\", v.\"凭证编号\", v.\"凭证日期\", v.\"交审日期\", v.\"收款方式\","
    " l.\"科目代号\", l.\"摘要\", l.\"贷方金额\""
    " FROM \"收入凭证\" v"
    " JOIN \"收入凭证明细\" l ON v.\"ID\" = l.\"凭证ID\""
    " JOIN \"财务部门第三方软件对照表\" m ON v.\"收款部门编号\" = m.\"MIS部门代号\""
    " JOIN \"财务部门对应第三方收款类型\" r ON v.\"收款方式\" = r.\"收款方式\""
    " JOIN \"设置管理处\" o ON v.\"收款部门编号\" = o.\"对应部门代号\""
    " WHERE %1 AND %2 AND v.\"交审日期\" >= ? AND v.\"交审日期\" < ?"
    // Each department's rows together; within one the voucher's ID keeps vouchers with
    // equal dates apart, the line's ID keeps the lines in the order they were written.
    " ORDER BY v.\"收款部门编号\", m.\"对应公司代码\", v.\"凭证日期\", v.\"交审日期\", v.\"ID\", l.\"ID\"");

// Departments asked for in one statement: well below the servers' limits on parameters.
constexpr qsizetype DepartmentsPerStatement = 500;

// The departments' lines, by department (joinKey of the code), each in the order read.
QHash<QString, QList<SourceLine>> readLines(Database &db, const QStringList &departments, const QDateTime &from,
                                            const QDateTime &until)
{
    QHash<QString, QList<SourceLine>> lines;
    const SqlDialect &dialect = db.dialect();
    for (qsizetype first = 0; first < departments.size(); first += DepartmentsPerStatement) {
        const QStringList codes = departments.mid(first, DepartmentsPerStatement);
        const SqlFragment ticked =
            SqlFragment::in(QStringLiteral("v.\"收款部门编号\""), QVariantList(codes.cbegin(), codes.cend()));
        const SqlFragment pending = IncomeVoucherConversion::pendingCondition(QStringLiteral("v"));
        Database::Rows q =
            db.read(LinesQuery.arg(pending.sql, ticked.sql), pending.params + ticked.params + QVariantList{from, until});
        // Codes, receipt methods, accounts and summaries repeat over the lines.
        Database::Rows::SharedTexts codeTexts, methods, accounts, summaries;
        QList<SourceLine> *department = nullptr;
        QString departmentCode;
        while (q.next()) {
            const QString code = q.text(0, codeTexts);
            if (!department || code != departmentCode) {
                departmentCode = code;
                department = &lines[UniqueKey::folded(code)]; // valid until the next insertion
            }
            SourceLine l;
            l.voucherId = q.value(1).toInt();
            // The lines of a voucher come together: its header is read once.
            if (!department->isEmpty() && department->last().voucherId == l.voucherId) {
                const SourceLine &previous = department->last();
                l.number = previous.number;
                l.voucherDate = previous.voucherDate;
                l.submitted = previous.submitted;
                l.receiptMethod = previous.receiptMethod;
            } else {
                l.number = q.text(2);
                l.voucherDate = dialect.storedDate(q.value(3));
                l.submitted = dialect.storedDateTime(q.value(4));
                l.receiptMethod = q.text(5, methods);
            }
            l.account = q.text(6, accounts);
            l.summary = q.text(7, summaries);
            l.credit = q.money(8);
            department->append(std::move(l));
        }
    }
    return lines;
}

void addOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list << text;
}

} // namespace

IncomeVoucherConversion::IncomeVoucherConversion(Database &db) : db_(db) {}

SqlFragment IncomeVoucherConversion::pendingCondition(const QString &table)
{
    return {QStringLiteral(R"(%1."转帐" = 0 AND %1."交审日期" IS NOT NULL AND %1."审批同意" = 1)"
                           R"( AND %1."作废日期" IS NULL AND %1."上传日期" IS NULL)")
                .arg(table),
            {}};
}

QDate IncomeVoucherConversion::startMonthDay(const QString &startMonth)
{
    const QString month = startMonth.trimmed();
    if (month.size() != 6 || !std::all_of(month.cbegin(), month.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    // Read by hand: a parse by format would cost a good part of a month's list.
    return QDate(QStringView(month).left(4).toInt(), QStringView(month).mid(4).toInt(), 1);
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
    const Mappings mappings = Mappings::read(db_);
    const AuxValues aux = AuxValues::read(db_);

    QStringList codes;
    for (const Department &department : departments)
        codes << department.code;
    const QHash<QString, QList<SourceLine>> linesOf = readLines(db_, codes, from, until);
    qsizetype lineCount = 0;
    for (const QList<SourceLine> &lines : linesOf)
        lineCount += lines.size();
    result.entries.reserve(lineCount * 2); // at most a debit line per credit line

    for (const Department &department : departments) {
        const QList<SourceLine> lines = linesOf.value(UniqueKey::folded(department.code));
        if (lines.isEmpty())
            continue;
        // Lines came, so the department has its mapping and office rows; more than one
        // of either would repeat every line: such vouchers are named instead.
        const QString code = UniqueKey::folded(department.code);
        const QList<Mappings::Department> mapping = mappings.departments.value(code);
        const QStringList office = mappings.offices.value(code);
        if (mapping.size() > 1)
            addOnce(result.leftOut, QStringLiteral("部门 ") + department.code + u' ' + department.name);
        if (office.size() > 1)
            addOnce(result.leftOut, QStringLiteral("管理处 ") + department.code + u' ' + department.name);
        if (mapping.size() != 1 || office.size() != 1)
            continue;

        VoucherWriter writer(aux, department, mapping.first(), office.first());
        for (qsizetype i = 0; i < lines.size();) {
            qsizetype end = i;
            while (end < lines.size() && lines[end].voucherId == lines[i].voucherId)
                ++end;
            const QList<Mappings::Method> method = mappings.methods.value(UniqueKey::folded(lines[i].receiptMethod));
            if (method.size() == 1)
                writer.write(std::span(lines.constData() + i, size_t(end - i)), method.first(), result.entries);
            else
                addOnce(result.leftOut, QStringLiteral("收款方式 ") + lines[i].receiptMethod);
            i = end;
        }
    }
    for (qsizetype i = 0; i < result.entries.size(); ++i)
        result.entries[i].setValue(L::RowNumber, QString::number(i + 1));
    return result;
}
