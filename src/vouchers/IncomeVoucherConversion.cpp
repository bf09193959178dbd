#include "IncomeVoucherConversion.h"

#include "ColumnText.h"
#include "DateText.h"
#include "Database.h"
#include "NumberAllocator.h"
#include "SqlDialect.h"
#include "SqlFragment.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace L = VoucherImportLayout;

namespace {

// A line of an income voucher; its header is the voucher's VoucherSource.
struct SourceLine {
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
        for (Database::Rows c = db.read(QStringLiteral("SELECT DISTINCT \"核算项目2\" FROM \"财务部门对应第三方核算项目\""
                                                       " WHERE \"核算项目2\" IS NOT NULL"));
             c.next();)
            categories.insert(c.text(0));
        AuxValues a;
        // Categories, companies and directions repeat over the values.
        Database::Rows::SharedTexts categoryTexts, companies, directions;
        for (Database::Rows v = db.read(QStringLiteral("SELECT \"核算项目2\", \"编码2\", \"名称2\", \"对应公司代码\", \"方向\""
                                                       " FROM \"财务部门对应第三方核算项目2详细\" ORDER BY \"ID\""));
             v.next();) {
            const AuxItem item{v.text(0, categoryTexts), v.text(1), v.text(2)};
            const QString company = v.text(3, companies);
            if (!item.name.isEmpty() && categories.contains(item.category))
                a.credit_[company].append(item);
            const std::pair key{company, item.name};
            if (v.text(4, directions) == QStringLiteral("借方") && !a.debit_.contains(key))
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

// Writes one department's vouchers, each debit line first.
class VoucherWriter {
public:
    VoucherWriter(const AuxValues &aux, const Mappings::Department &mapping, const QString &office)
        : aux_(aux), mapping_(mapping), office_(office), debitSummary_(mapping.item1Name + QStringLiteral("收费"))
    {
    }

    void write(const VoucherSource &voucher, std::span<const SourceLine> lines, const Mappings::Method &method,
               QList<VoucherEntry> &out)
    {
        // Every type counts its own numbers, from 0001 for each department.
        const QString number = NumberAllocator::serialText(++counters_[method.voucherType], 4);
        Money total;
        for (const SourceLine &l : lines)
            total += l.credit;
        const VoucherEntry base = common(voucher, method, number);

        VoucherEntry debit = base;
        debit.debitLine = true;
        debit.amount = total;
        debit.setValue(L::EntryNumber, entryNumber(1));
        debit.setValue(L::Summary, debitSummary_);
        debit.setValue(L::AuxSummary, debitSummary_);
        debit.setValue(L::Account, method.debitAccount);
        debit.setValue(L::Direction, QStringLiteral("1"));
        const QString totalText = total.toString(2);
        debit.setValue(L::OriginalAmount, totalText);
        debit.setValue(L::Debit, totalText);
        setItem2(debit, aux_.debit(voucher.receiptMethod, mapping_.company));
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
            const QString creditText = l.credit.toString(2);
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
    VoucherEntry common(const VoucherSource &voucher, const Mappings::Method &method, const QString &number)
    {
        VoucherEntry e;
        e.setSource(voucher);
        QStringList v(L::ColumnCount);
        const QDate day = voucher.submitted.date();
        const QString isoDay = DateText::day(day); // yyyy-MM-dd, empty for no day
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
        v[L::SourceId] = QString::number(voucher.id);
        e.setValues(v);
        return e;
    }

    const AuxValues &aux_;
    Mappings::Department mapping_;
    QString office_;
    QString debitSummary_;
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

// What a run makes of one department: where its entries are among the run's, and the
// mappings that left vouchers out, in the order met.
struct DepartmentEntries {
    const IncomeVoucherConversion::Department *department = nullptr;
    std::optional<VoucherWriter> writer; // none while a mapping of the department repeats
    // [first, end) of the run's entries; one range each time the department's lines
    // start again (codes that fold to one can come apart in the statement's order).
    QList<std::pair<qsizetype, qsizetype>> ranges;
    QStringList leftOut;
};

void addOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list << text;
}

// One run of the conversion: the lines come in the statement's order, each voucher's
// together, and each voucher is written as soon as its last line is read, after the
// entries written so far; its department notes where they are.
class ConversionRun {
public:
    using Department = IncomeVoucherConversion::Department;

    ConversionRun(const QList<Department> &departments, const Mappings &mappings, const AuxValues &aux)
        : departments_(departments), mappings_(mappings), aux_(aux), made_(size_t(departments.size()))
    {
        for (qsizetype i = departments.size() - 1; i >= 0; --i) // the first of equal codes stays
            positions_.insert(UniqueKey::folded(departments[i].code), i);
        voucher_.kind = incomeVoucherKind();
    }

    void read(Database &db, const QDateTime &from, const QDateTime &until)
    {
        QVariantList codes;
        for (const Department &department : departments_)
            codes << department.code;
        const SqlDialect &dialect = db.dialect();
        const SqlFragment pending = IncomeVoucherConversion::pendingCondition(QStringLiteral("v"));
        for (const SqlFragment &ticked : SqlFragment::inBatches(QStringLiteral("v.\"收款部门编号\""), codes)) {
            Database::Rows q = db.read(LinesQuery.arg(pending.sql, ticked.sql),
                                       pending.params + ticked.params + QVariantList{from, until});
            // Codes, receipt methods, accounts and summaries repeat over the lines.
            Database::Rows::SharedTexts codeTexts, methods, accounts, summaries;
            QString code;
            while (q.next()) {
                if (const QString read = q.text(0, codeTexts); department_ == nullptr || read != code) {
                    finishVoucher();
                    code = read;
                    department_ = entriesOf(code);
                    if (department_) {
                        voucher_.departmentCode = department_->department->code;
                        voucher_.departmentName = department_->department->name;
                    }
                }
                if (!department_ || !department_->writer)
                    continue;
                const int id = int(q.number(1).value_or(0));
                if (!lines_.isEmpty() && id != voucher_.id)
                    finishVoucher();
                if (lines_.isEmpty()) { // the voucher's header, read once for its lines
                    voucher_.id = id;
                    voucher_.number = q.text(2);
                    voucher_.voucherDate = dialect.storedDate(q.value(3));
                    voucher_.submitted = dialect.storedDateTime(q.value(4));
                    voucher_.receiptMethod = q.text(5, methods);
                }
                lines_.append({q.text(6, accounts), q.text(7, summaries), q.money(8)});
            }
            finishVoucher();
            department_ = nullptr;
        }
    }

    // The entries in the order of the departments given, numbered.
    IncomeVoucherConversion::Result result()
    {
        IncomeVoucherConversion::Result result;
        QList<std::pair<qsizetype, qsizetype>> order;
        for (const std::optional<DepartmentEntries> &made : made_) {
            if (!made)
                continue;
            for (const QString &text : made->leftOut)
                addOnce(result.leftOut, text);
            order += made->ranges;
        }
        // Departments are mostly given in the order of their codes, as the lines come.
        if (std::is_sorted(order.cbegin(), order.cend())) {
            result.entries = std::move(entries_);
        } else {
            result.entries.reserve(entries_.size());
            for (const auto &[first, end] : order)
                for (qsizetype i = first; i < end; ++i)
                    result.entries.append(std::move(entries_[i]));
        }
        for (qsizetype i = 0; i < result.entries.size(); ++i)
            result.entries[i].setValue(L::RowNumber, QString::number(i + 1));
        return result;
    }

private:
    // The entries of the department of the code, made on its first line; null for a
    // code none of the departments has.
    DepartmentEntries *entriesOf(const QString &code)
    {
        const QString key = UniqueKey::folded(code);
        const auto position = positions_.constFind(key);
        if (position == positions_.cend())
            return nullptr;
        std::optional<DepartmentEntries> &made = made_[size_t(*position)];
        if (made)
            return &*made;
        const Department &department = departments_[*position];
        made.emplace().department = &department;
        // Lines came, so the department has its mapping and office rows; more than one
        // of either would repeat every line: such vouchers are named instead.
        const QList<Mappings::Department> mapping = mappings_.departments.value(key);
        const QStringList office = mappings_.offices.value(key);
        if (mapping.size() > 1)
            made->leftOut << QStringLiteral("部门 ") + department.code + u' ' + department.name;
        if (office.size() > 1)
            made->leftOut << QStringLiteral("管理处 ") + department.code + u' ' + department.name;
        if (mapping.size() == 1 && office.size() == 1)
            made->writer.emplace(aux_, mapping.first(), office.first());
        return &*made;
    }

    // Writes the voucher read so far, if any, and notes its entries with its department.
    void finishVoucher()
    {
        if (lines_.isEmpty())
            return;
        const QList<Mappings::Method> method = mappings_.methods.value(UniqueKey::folded(voucher_.receiptMethod));
        if (method.size() == 1) {
            const qsizetype first = entries_.size();
            department_->writer->write(voucher_, lines_, method.first(), entries_);
            if (!department_->ranges.isEmpty() && department_->ranges.last().second == first)
                department_->ranges.last().second = entries_.size();
            else
                department_->ranges.append({first, entries_.size()});
        } else
            addOnce(department_->leftOut, QStringLiteral("收款方式 ") + voucher_.receiptMethod);
        lines_.clear();
    }

    const QList<Department> &departments_;
    const Mappings &mappings_;
    const AuxValues &aux_;
    QHash<QString, qsizetype> positions_; // the first department of each folded code
    std::vector<std::optional<DepartmentEntries>> made_; // by position in departments_
    QList<VoucherEntry> entries_;             // in the order written
    DepartmentEntries *department_ = nullptr; // of the lines being read
    VoucherSource voucher_;                   // the voucher being read …
    QList<SourceLine> lines_;                 // … and its lines so far
};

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
    const QDate start = startMonthDay(range.startMonth);
    // A start month that is no month lets nothing through rather than everything.
    if (!start.isValid() || !range.from.isValid() || !range.to.isValid())
        return {};
    const QDateTime from(std::max(range.from, start), QTime(0, 0));
    const QDateTime until(range.to.addDays(1), QTime(0, 0));
    const Mappings mappings = Mappings::read(db_);
    const AuxValues aux = AuxValues::read(db_);
    ConversionRun conversion(departments, mappings, aux);
    conversion.read(db_, from, until);
    return conversion.result();
}
