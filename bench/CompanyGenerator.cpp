/*
 * Lays out a made-up company in one transaction: departments with staff, receipt types, manager
 * groups, then the books in order of their stock-in day with their issues and receipts. The steps
 * run in that order because each draws from the vectors the earlier ones filled. For every book a
 * group, a type and a fate are drawn, and the fate decides its status, dates and how many of its
 * receipts are written out. Issue records other than those of tax-control books stay open in their
 * group while books join them, and are inserted when full, outdated or at the end. All draws come
 * from one generator with a fixed seed, so an added or reordered draw changes everything after it.
 */
#include "CompanyGenerator.h"

#include "Database.h"
#include "Money.h"
#include "Transaction.h"
#include "VbRules.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace CompanyGenerator {

namespace {

// Ten years of stock-ins, the last two months before the day the company is seen on
// left for the issues that follow them.
const QDate FirstStockIn(2015, 1, 5);
// Leaves 57 days to Today. An issue comes at most 20 days after the stock-in, so even the last
// book goes out before Today.
const QDate LastStockIn(2026, 10, 31);
// A fixed day instead of the clock's, so that the data does not change with the day it is
// generated on. No date written lies after it.
const QDate Today(2026, 12, 27);

// What became of a book by today.
enum class Fate {
    InStock,    // never issued
    Out,        // issued, its line in use
    Returned,   // written off with return, back in stock with blank receipts left
    WrittenOff, // written off and returned, then closed (status 核销)
};

// Decides how a book goes out and what its receipts are worth: a tax-control book is tied to a
// machine and issued on its stock-in day, a fixed-amount one has a face value, and the other two
// kinds take their amounts from amounts_.
enum class Kind { TaxControl, Plain, FixedAmount };

// The face value is set for fixed-amount types and empty for the others; later code tests face,
// not kind, to decide whether a total can be worked out.
struct ReceiptType {
    QString code;
    Kind kind;
    std::optional<Money> face;
};

struct Department {
    QString code;
    QString name;
    QStringList staff;     // 工号
    QStringList staffName; // 姓名, position for position
};

// An issue of the issue window still taking books: the books of one group stocked in
// before its day go into it until it is full.
struct OpenRecord {
    // Number and serial are taken when the record is opened, since the lines need the number
    // before the record itself is inserted.
    QString number;
    qint64 serial = 0;
    QDateTime at;
    int department = 0;
    QString recipient;
    // The number of books at which the record is full, 1 to 4; lines counts those taken so far.
    int capacity = 0;
    int lines = 0;
    // Sum of the face values of the books taken; books of types without one add nothing.
    Money total;
};

struct Group {
    int id = 0;
    QList<int> departments; // indices into the department list; the first is its main office
    QString clerk;          // 工号 of the member who writes off
    QStringList machines;   // one a tax-control type, in type order
    std::optional<OpenRecord> open;
    // Books drawn for this group so far, counted to find the quietest group at the end.
    qint64 books = 0;
};

// Nulls that carry a type, one for each kind of column, so that a missing value is bound as NULL
// and not as an empty text, a zero or an invalid date.
const QVariant NullText{QMetaType::fromType<QString>()};
const QVariant NullInt{QMetaType::fromType<int>()};
const QVariant NullDate{QMetaType::fromType<QDate>()};

// An insert of `rows` rows at once.
QString insertSql(const QString &table, const QStringList &columns, int rows = 1)
{
    // For a table T with columns a and b and two rows this gives INSERT INTO "T" ("a","b") VALUES
    // (?,?),(?,?). The values are then bound row after row, columns times rows of them, which has
    // to stay within SQLite's limit on variables in a statement.
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << u'"' + c + u'"';
        marks << QStringLiteral("?");
    }
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES %3").arg(table, quoted.join(u','), values.join(u','));
}

// The load keeps its rollback journal in memory: the file is new, so a crash loses
// nothing a journal on disk would save, and writing it would cost a tenth of the time.
// DELETE is the embedded file's own mode, which Database never changes.
class MemoryJournal {
public:
    explicit MemoryJournal(Database &db) : db_(db) { db_.exec(QStringLiteral("PRAGMA journal_mode = MEMORY")); }
    ~MemoryJournal()
    {
        // A destructor must not let an exception out: during the unwinding after a failed load, a
        // second one would end the program.
        try {
            db_.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (const DbError &) {
            // A connection that broke during the load goes away with its file.
        }
    }
    MemoryJournal(const MemoryJournal &) = delete;
    MemoryJournal &operator=(const MemoryJournal &) = delete;

private:
    Database &db_;
};

class Generator {
public:
    Generator(Database &db, const Size &size) : db_(db), size_(size)
    {
        // Each bound is needed further on. With fewer departments than groups some group would
        // have no office; three types make sure of one of each kind; 20 receipts keep below(n -
        // 15) positive; and the second way of sharing needs a third group to take what the first
        // two leave.
        if (size.books < 1 || size.groups < 1 || size.departments < size.groups || size.types < 3
            || size.receiptsPerBook < 20 || (size.shares == Size::Shares::HalfAndOneInHundred && size.groups < 3))
            throw std::invalid_argument("company size cannot be laid out");
        // Entry 0 is the first stock-in day and the last is Today, without gaps, so day() can find
        // a date by its distance from the start.
        for (QDate d = FirstStockIn; d <= Today; d = d.addDays(1))
            days_ << db.dialect().toStored(d);
        // For i = 25 this is building 6, flat 202: 25 % 20 + 1, then (25 % 6 + 1) * 100 + 25 % 4 +
        // 1. The combinations repeat after 60.
        for (int i = 0; i < 120; ++i)
            payers_ << QStringLiteral("%1幢%2室").arg(i % 20 + 1).arg((i % 6 + 1) * 100 + i % 4 + 1);
        // Nine amounts in equal steps from 320 yuan, stored as text once so that no receipt has to
        // format its own.
        for (int i = 0; i < 9; ++i)
            amounts_ << (Money::fromYuan(320) + Money::fromUnits(955000) * i).toSqlText();
    }

    Company run()
    {
        // Must be declared before the transaction. SQLite does not change the journal mode inside
        // one, and as locals are destroyed in reverse order, the mode is put back after the commit
        // or rollback.
        MemoryJournal journal(db_);
        Transaction tx(db_);
        writeDepartmentsAndStaff();
        writeTypes();
        writeGroups();
        writeBooks();
        tx.commit();
        // The first group is the busiest because pickGroup() favours it, not by count; the
        // quietest is found by count, the earlier group winning a tie.
        const Group &busiest = groups_.front();
        const Group &quietest = *std::min_element(groups_.cbegin(), groups_.cend(),
                                                  [](const Group &a, const Group &b) { return a.books < b.books; });
        // Finds a type without a check, because at least three types exist and the second in the
        // cycle is a plain one.
        const auto plain = std::find_if(types_.cbegin(), types_.cend(),
                                        [](const ReceiptType &t) { return t.kind == Kind::Plain; });
        return {busiest.id, departments_[busiest.departments.front()].code, plain->code,
                busiest.machines.value(0), quietest.id, size_.books, receipts_, records_, lines_};
    }

private:
    // From 0 to n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // The date must lie between the first stock-in and Today, as the index is not checked here. An
    // invalid date has to be replaced by NullDate before this is called.
    const QVariant &day(QDate d) const { return days_[FirstStockIn.daysTo(d)]; }

    // Two employees a department, both in its one post. Department 001 gets E0001 and E0002 in
    // post P001. The number n runs on through all departments, so employee numbers do not repeat.
    void writeDepartmentsAndStaff()
    {
        static const QString Surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何林罗高");
        static const QString Given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");
        auto department = db_.prepare(insertSql(QStringLiteral("职能部门new"),
                                                {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称"),
                                                 QStringLiteral("职能部门类别代号"), QStringLiteral("起始日期"),
                                                 QStringLiteral("序号"), QStringLiteral("显示协调位置"),
                                                 QStringLiteral("发票领用")}));
        auto parent = db_.prepare(insertSql(QStringLiteral("上级部门new"),
                                            {QStringLiteral("职能部门编号"), QStringLiteral("上级部门编号"),
                                             QStringLiteral("起始日期")}));
        auto employee = db_.prepare(insertSql(QStringLiteral("员工档案"),
                                              {QStringLiteral("工号"), QStringLiteral("姓名"),
                                               QStringLiteral("帐号密码"), QStringLiteral("员工类别")}));
        auto post = db_.prepare(insertSql(QStringLiteral("岗位信息new"),
                                          {QStringLiteral("岗位代号"), QStringLiteral("岗位名称"),
                                           QStringLiteral("职能部门代号"), QStringLiteral("岗位类别代号"),
                                           QStringLiteral("工号")}));
        auto assignment = db_.prepare(insertSql(QStringLiteral("岗位员工new"),
                                                {QStringLiteral("员工代号"), QStringLiteral("岗位代号"),
                                                 QStringLiteral("主要岗位"), QStringLiteral("入岗日期")}));
        const QDate opened(2015, 1, 1);
        for (int i = 0; i < size_.departments; ++i) {
            Department d;
            d.code = vbZeroPad(i + 1, 3);
            d.name = QStringLiteral("第%1管理处").arg(i + 1);
            department.exec({d.code, d.name, QStringLiteral("03"), opened, i + 1, i + 1, 1});
            // No parent: every department stands at the top level.
            parent.exec({d.code, NullText, opened});
            const QString postCode = u'P' + d.code;
            for (int s = 0; s < 2; ++s) {
                const int n = 2 * i + s;
                const QString no = u'E' + vbZeroPad(n + 1, 4);
                // The surname changes with every employee and the given name after each round of
                // 20 surnames: n = 21 takes the second of both. That makes 400 names before one
                // comes twice.
                const QString name =
                    QString(Surnames.at(n % Surnames.size())) + Given.at(n / Surnames.size() % Given.size());
                employee.exec({no, name, QStringLiteral("123456"), QStringLiteral("正式员工")});
                assignment.exec({no, postCode, 1, opened});
                d.staff << no;
                d.staffName << name;
            }
            // Written after the loop because the post row names the first employee, who is known
            // only then.
            post.exec({postCode, QStringLiteral("收费员"), d.code, QStringLiteral("03"), d.staff.front()});
            departments_.push_back(d);
        }
    }

    void writeTypes()
    {
        // Plain receipts and fixed-amount tickets outnumber the invoices, as in the fee offices.
        static const Kind Cycle[] = {Kind::TaxControl, Kind::Plain, Kind::FixedAmount,
                                     Kind::Plain,      Kind::FixedAmount, Kind::Plain};
        static const int Faces[] = {5, 10, 20, 50};
        auto type = db_.prepare(insertSql(QStringLiteral("票据类型"),
                                          {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"),
                                           QStringLiteral("类别"), QStringLiteral("税控"), QStringLiteral("定额"),
                                           QStringLiteral("面值"), QStringLiteral("份数")}));
        // Each kind numbers its types on its own. Six types come out as FP01, SJ01, DE01, SJ02,
        // DE02, SJ03.
        int taxes = 0, plains = 0, fixed = 0;
        for (int i = 0; i < size_.types; ++i) {
            ReceiptType t{{}, Cycle[i % std::size(Cycle)], std::nullopt};
            QString name, category;
            switch (t.kind) {
            case Kind::TaxControl:
                t.code = QStringLiteral("FP") + vbZeroPad(++taxes, 2);
                name = QStringLiteral("增值税普通发票%1").arg(taxes);
                category = QStringLiteral("发票");
                break;
            case Kind::Plain:
                t.code = QStringLiteral("SJ") + vbZeroPad(++plains, 2);
                name = QStringLiteral("物业服务费收据%1").arg(plains);
                category = QStringLiteral("收据");
                break;
            case Kind::FixedAmount:
                // Uses the counter before the code below raises it, so DE01 is worth 5, DE02 10,
                // and DE05 starts again at 5.
                t.face = Money::fromYuan(Faces[fixed % std::size(Faces)]);
                t.code = QStringLiteral("DE") + vbZeroPad(++fixed, 2);
                name = QStringLiteral("停车费定额发票(%1元)").arg(t.face->toString(0));
                category = QStringLiteral("定额发票");
                break;
            }
            type.exec({t.code, name, category, t.kind == Kind::TaxControl ? 1 : 0, t.face ? 1 : 0,
                       t.face ? QVariant(t.face->toSqlText()) : NullText, size_.receiptsPerBook});
            types_.push_back(t);
            // Receipt numbers of the first type start at 1000000, of the second at 2000000. The
            // ranges stay apart as long as no type needs more than a million numbers.
            nextReceipt_.push_back(qint64(i + 1) * 1000000);
        }
    }

    void writeGroups()
    {
        auto group = db_.prepare(insertSql(QStringLiteral("票据管理人组"),
                                           {QStringLiteral("管理人ID"), QStringLiteral("名称")}));
        auto member = db_.prepare(insertSql(QStringLiteral("票据管理人员"),
                                            {QStringLiteral("管理人ID"), QStringLiteral("部门"), QStringLiteral("岗位"),
                                             QStringLiteral("姓名"), QStringLiteral("开始日期"), QStringLiteral("入库"),
                                             QStringLiteral("领用"), QStringLiteral("核销"),
                                             QStringLiteral("凭证审核")}));
        auto managed = db_.prepare(insertSql(QStringLiteral("票据管理人管理部门"),
                                             {QStringLiteral("管理人ID"), QStringLiteral("部门")}));
        auto handled = db_.prepare(insertSql(QStringLiteral("票据管理人票据类型"),
                                             {QStringLiteral("管理人ID"), QStringLiteral("票据类型代号")}));
        auto machine = db_.prepare(insertSql(QStringLiteral("票据税控机"),
                                             {QStringLiteral("税控机编号"), QStringLiteral("对应票据类型"),
                                              QStringLiteral("使用单位"), QStringLiteral("启用日期")}));
        for (int g = 0; g < size_.groups; ++g) {
            Group gr;
            gr.id = g + 1;
            // Cuts the departments into neighbouring runs that differ by at most one in length and
            // leave none out. Ten departments in four groups give 0-1, 2-4, 5-6 and 7-9; no run is
            // empty, as there are at least as many departments as groups.
            const int from = g * size_.departments / size_.groups, to = (g + 1) * size_.departments / size_.groups;
            for (int d = from; d < to; ++d)
                gr.departments << d;
            const Department &main = departments_[from];
            // The same person as the member inserted below, kept by employee number here because
            // the receipts record the number of whoever wrote them off.
            gr.clerk = main.staff.front();
            group.exec({gr.id, QStringLiteral("票据组%1").arg(gr.id, 2, 10, QLatin1Char('0'))});
            member.exec({gr.id, main.code + u' ' + main.name, u'P' + main.code, main.staffName.front(),
                         FirstStockIn, 1, 1, 1, 1});
            for (int d : std::as_const(gr.departments))
                managed.exec({gr.id, departments_[d].code});
            for (const ReceiptType &t : types_) {
                handled.exec({gr.id, t.code});
                if (t.kind != Kind::TaxControl)
                    continue;
                // One machine for each tax-control type, such as SK01-FP01, added in type order.
                // writeBook() finds a machine by its position, so this order must stay that of
                // types_.
                gr.machines << QStringLiteral("SK%1-%2").arg(gr.id, 2, 10, QLatin1Char('0')).arg(t.code);
                machine.exec({gr.machines.back(), t.code, main.code, FirstStockIn});
            }
            groups_.push_back(gr);
        }
    }

    // Draws the group of a book with the chosen weights. With threefold shares and 8 groups, r
    // runs from 0 to 9: 0 to 2 give the first group, 3 the second and 9 the eighth. Otherwise 50
    // in 100 go to the first group, one to the second, and the remaining 49 are spread evenly over
    // the others.
    Group &pickGroup()
    {
        if (size_.shares == Size::Shares::FirstThreeFold) {
            const int r = below(size_.groups + 2);
            return groups_[r < 3 ? 0 : r - 2];
        }
        const int r = below(100);
        return groups_[r < 50 ? 0 : r == 50 ? 1 : 2 + below(size_.groups - 2)];
    }

    // Older books are mostly written off; of the last years' many are still out or in stock.
    Fate pickFate(int book)
    {
        // One draw is compared with running totals. Of the first 70% of books, 85% are closed, 5%
        // returned and 10% out; of the later ones 45% are in stock, 45% out and 10% returned, none
        // closed.
        const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (book < size_.books * 7 / 10)
            return u < 0.85 ? Fate::WrittenOff : u < 0.90 ? Fate::Returned : Fate::Out;
        return u < 0.45 ? Fate::InStock : u < 0.90 ? Fate::Out : Fate::Returned;
    }

    QString nextRecordNumber(qint64 &serial)
    {
        // One series for all groups and for both ways of issuing, so a number is never given
        // twice. The serial goes back through the reference because the record stores it beside
        // the text.
        serial = ++recordSerial_;
        return QStringLiteral("PL-") + vbZeroPad(serial, 8);
    }

    // Inserts the group's open record, if it has one. It waits until now because the count and
    // total are final only when no further book can join, so a record's lines are in the database
    // before the record.
    void closeRecord(Group &g)
    {
        if (!g.open)
            return;
        const OpenRecord &r = *g.open;
        record_->exec({r.number, r.serial, g.id, r.at, departments_[r.department].code, r.recipient, r.lines,
                       r.total.toSqlText(), 0});
        ++records_;
        // Last, because r refers to the record held in open.
        g.open.reset();
    }

    // The issue record the book goes out under: the group's open one when it can take the
    // book, else a new one a few days after the book came in.
    OpenRecord &recordFor(Group &g, QDate stockIn)
    {
        // Books arrive in order of stock-in day, so a record dated before this book can take no
        // later one either. One dated on the stock-in day itself still takes the book.
        if (g.open && (g.open->at.date() < stockIn || g.open->lines == g.open->capacity))
            closeRecord(g);
        if (!g.open) {
            OpenRecord r;
            r.number = nextRecordNumber(r.serial);
            // One to 20 days after the stock-in, between 9:00 and 16:59.
            r.at = QDateTime(stockIn.addDays(1 + below(20)), QTime(9 + below(8), below(60)));
            // The main office directly in 40% of cases, otherwise any department of the group, the
            // main office among them.
            r.department = chance(0.4) ? g.departments.front() : g.departments[below(int(g.departments.size()))];
            const Department &d = departments_[r.department];
            r.recipient = d.staff[below(int(d.staff.size()))];
            r.capacity = 1 + below(4);
            g.open = r;
        }
        // Refers into the group, so it holds only until the record is closed. The caller adds the
        // book to lines and total; without that the record would never fill up.
        return *g.open;
    }

    void writeBooks()
    {
        // The four statements are prepared once here and run again for every book; each list of
        // columns fixes the order in which the values are bound later.
        book_.emplace(db_.prepare(insertSql(
            QStringLiteral("票据入库单"),
            {QStringLiteral("入库单编号"), QStringLiteral("流水号"), QStringLiteral("管理人ID"),
             QStringLiteral("票据类型编号"), QStringLiteral("份数"), QStringLiteral("起始编号"),
             QStringLiteral("终止编号"), QStringLiteral("入库时间"), QStringLiteral("状态"),
             QStringLiteral("税控机编号"), QStringLiteral("税控"), QStringLiteral("使用"),
             QStringLiteral("税务注销日期")})));
        // Takes a whole book in one execution, so it needs exactly receiptsPerBook rows of 14
        // values.
        receipt_.emplace(db_.prepare(insertSql(
            QStringLiteral("票据"),
            {QStringLiteral("入库单编号"), QStringLiteral("票据编号"), QStringLiteral("金额"),
             QStringLiteral("开票日期"), QStringLiteral("开票部门编号"), QStringLiteral("开票人"),
             QStringLiteral("付款人"), QStringLiteral("收款人"), QStringLiteral("收款日期"), QStringLiteral("预开"),
             QStringLiteral("作废日期"), QStringLiteral("作废原因"), QStringLiteral("核销日期"),
             QStringLiteral("核销人")},
            size_.receiptsPerBook)));
        record_.emplace(db_.prepare(insertSql(
            QStringLiteral("票据领用记录"),
            {QStringLiteral("票据领用记录编号"), QStringLiteral("流水号"), QStringLiteral("管理人ID"),
             QStringLiteral("领用日期"), QStringLiteral("领用部门代号"), QStringLiteral("领用人代号"),
             QStringLiteral("领用数量"), QStringLiteral("领用票面金额合计"), QStringLiteral("领用时核销")})));
        line_.emplace(db_.prepare(insertSql(
            QStringLiteral("票据领用清单"),
            {QStringLiteral("领用记录编号"), QStringLiteral("入库单编号"), QStringLiteral("领用份数"),
             QStringLiteral("起始编号"), QStringLiteral("金额"), QStringLiteral("核销日期"),
             QStringLiteral("归还日期")})));
        // Spreads the books evenly and in date order, which the open records depend on. The span
        // is 4317 days: of 1,000 books, number 500 comes in on day 2158. The 64-bit span keeps the
        // product from overflowing.
        const qint64 span = FirstStockIn.daysTo(LastStockIn);
        for (int i = 0; i < size_.books; ++i)
            writeBook(i, FirstStockIn.addDays(span * i / size_.books));
        // Records still open after the last book are inserted now; otherwise their lines would
        // point to records that do not exist.
        for (Group &g : groups_)
            closeRecord(g);
    }

    // Draws and writes one book: its number and receipt range, its fate and issue, then the book
    // row, the issue line and the receipts, in that order. A book that stays in stock has no issue
    // line.
    void writeBook(int index, QDate stockIn)
    {
        const int n = size_.receiptsPerBook;
        const qint64 serial = index + 1;
        Group &g = pickGroup();
        ++g.books;
        const int typeIndex = below(size_.types);
        const ReceiptType &type = types_[typeIndex];
        // About one book in 50 has a number typed by hand, such as G03-17, and no serial; the
        // others are numbered by year and serial, such as 2015-00000017.
        const bool typed = chance(0.02);
        const QString number = typed ? QStringLiteral("G%1-%2").arg(g.id, 2, 10, QLatin1Char('0')).arg(serial)
                                     : QString::number(stockIn.year()) + u'-' + vbZeroPad(serial, 8);
        const qint64 first = nextReceipt_[typeIndex];
        // Books of a type take consecutive ranges: after 1000000 to 1000099, the next book starts
        // at 1000100.
        nextReceipt_[typeIndex] += n;
        const QString firstText = vbZeroPad(first, 8);
        const bool tax = type.kind == Kind::TaxControl;
        // Counts the tax-control types before this one, which is the position of its machine in
        // the group. For FP02 as the seventh type, one comes before it, so the machine is at 1.
        const QString machine = tax ? g.machines[int(std::count_if(types_.cbegin(), types_.cbegin() + typeIndex,
                                                                   [](const ReceiptType &t) {
                                                                       return t.kind == Kind::TaxControl;
                                                                   }))]
                                    : QString();

        Fate fate = pickFate(index);
        // The issue: a tax-control book straight to its machine's office on its stock-in
        // day, any other through the issue window.
        QDate issued;
        int department = g.departments.front();
        QString recordNumber;
        if (fate != Fate::InStock) {
            if (tax) {
                // Each tax-control book has a record to itself, complete at once and inserted
                // directly, with no total. The group's open record is left as it is.
                qint64 recordSerial = 0;
                recordNumber = nextRecordNumber(recordSerial);
                issued = stockIn;
                record_->exec({recordNumber, recordSerial, g.id, day(stockIn), departments_[department].code,
                               QStringLiteral("电脑自动"), 1, NullText, NullInt});
                ++records_;
            } else {
                OpenRecord &r = recordFor(g, stockIn);
                recordNumber = r.number;
                issued = r.at.date();
                department = r.department;
                ++r.lines;
                // Receipts without a face value have no worth until they are written out, so they
                // leave the total unchanged.
                if (type.face)
                    r.total += *type.face * n;
            }
        }
        QDate returned;
        if (fate == Fate::Returned || fate == Fate::WrittenOff) {
            // The write-off comes 120 to 419 days after the issue, but not after Today. Receipts
            // are dated from the day after the issue to the day before the return, so at least two
            // days must lie between; a book without them counts as still out.
            returned = std::min(issued.addDays(120 + below(300)), Today);
            if (returned <= issued.addDays(1))
                fate = Fate::Out;
        }
        // writeReceipts() takes a valid return date as the sign of a write-off, so a book that is
        // out must not have one.
        if (fate == Fate::Out)
            returned = QDate();

        QVariant cancelled = NullDate;
        // Seven in ten closed books also have a tax cancellation date, 30 to 89 days after the
        // return and no later than Today.
        if (fate == Fate::WrittenOff && chance(0.7))
            cancelled = day(std::min(returned.addDays(30 + below(60)), Today));
        // A returned book has the same status as one never issued; the 1 stored for it further
        // along in the row is what tells them apart.
        const QString status = fate == Fate::Out          ? QStringLiteral("领用")
                               : fate == Fate::WrittenOff ? QStringLiteral("核销")
                                                          : QStringLiteral("在库");
        book_->exec({number, typed ? NullInt : QVariant(serial), g.id, type.code, n, firstText,
                     vbZeroPad(first + n - 1, 8), day(stockIn), status, tax ? QVariant(machine) : NullText,
                     tax ? 1 : 0, fate == Fate::Returned ? 1 : 0, cancelled});
        if (!recordNumber.isEmpty()) {
            // Write-off and return fall on the same day, so this value fills both columns of the
            // line.
            const QVariant back = returned.isValid() ? day(returned) : NullDate;
            // A tax-control line keeps the padded start number and no amount. Others store the
            // number without leading zeros, 2000100 for receipt 02000100, and an amount that is
            // zero when the type has no face value.
            line_->exec({recordNumber, number, n, tax ? firstText : QString::number(first),
                         tax ? NullText : QVariant((type.face ? *type.face * n : Money()).toSqlText()), back, back});
            ++lines_;
        }
        writeReceipts(number, first, type, fate, issued, returned, departments_[department], g.clerk);
    }

    // The receipts as the fee office and the write-off left them: the first ones written
    // out, day by day from the issue; in a book still out the last few of them pre-issued
    // and now and then one voided; in a returned book all written off, and in a closed
    // one the blanks voided at the write-off.
    void writeReceipts(const QString &book, qint64 first, const ReceiptType &type, Fate fate, QDate issued,
                       QDate returned, const Department &office, const QString &clerk)
    {
        const int n = size_.receiptsPerBook;
        int written = 0;
        switch (fate) {
        case Fate::InStock:
            break;
        case Fate::Out:
            written = below(n + 1);
            break;
        case Fate::Returned:
            // From 10 to n - 6, so a returned book keeps at least six blanks: with 100 receipts,
            // 10 to 94 are written.
            written = 10 + below(n - 15);
            break;
        case Fate::WrittenOff:
            // A quarter of the closed books have 1 to 10 blanks left, which are voided below; the
            // rest are used up.
            written = chance(0.25) ? n - 1 - below(10) : n;
            break;
        }
        const int preIssued = fate == Fate::Out ? std::min(written, below(3)) : 0;
        // The middle receipt, from five written ones on. It never falls on a pre-issued one: with
        // five written it is index 2, while the pre-issued begin at 3 or later.
        const int voidedAt = fate == Fate::Out && written >= 5 && chance(0.1) ? written / 2 : -1;
        const QDate lastDay = returned.isValid() ? returned.addDays(-1) : std::min(issued.addDays(365), Today);
        // A book never issued has no valid issue date, so the distance is taken only when
        // something was written.
        const qint64 spread = written > 0 ? issued.daysTo(lastDay) - 1 : 0;
        const QVariant face = type.face ? QVariant(type.face->toSqlText()) : NullText;
        const QVariant closed = returned.isValid() ? day(returned) : NullDate;
        const QVariant closer = returned.isValid() ? QVariant(clerk) : NullText;
        // One member of the office's staff writes out the whole book, picked by its first receipt
        // number.
        const QVariant writer = office.staffName.value(int(first % office.staffName.size()));
        for (int j = 0; j < n; ++j) {
            const qint64 k = first + j;
            const QString numberText = vbZeroPad(k, 8);
            if (j >= written) {
                const bool voided = fate == Fate::WrittenOff;
                // Blanks keep the face value and have no writer, payer or payment. Those of a
                // closed book are voided and written off on the return day; those in other books
                // stay open. As below, the 14 values must follow the column order in writeBooks().
                values_ << book << numberText << face << NullDate << NullText << NullText << NullText << NullText
                        << NullDate << 0 << (voided ? closed : NullDate)
                        << (voided ? QVariant(QStringLiteral("核销时作废")) : NullText) << (voided ? closed : NullDate)
                        << (voided ? closer : NullText);
                continue;
            }
            // Dates rise evenly with the receipt number and stay before lastDay, or on it when the
            // spread is zero. With a spread of 99 days and 100 written, receipt 0 falls on day 1
            // after the issue, 50 on day 50 and 99 on day 99.
            const QDate on = issued.addDays(1 + spread * j / written);
            const bool pre = j >= written - preIssued;
            const bool voided = j == voidedAt;
            // A pre-issued or voided receipt has neither a payee nor a payment date.
            const bool paid = !pre && !voided;
            // Amount and payer follow from the receipt number, not from a draw: neighbouring
            // receipts differ, and the random sequence is not touched.
            values_ << book << numberText << (type.face ? face : QVariant(amounts_[int(k % amounts_.size())]))
                    << day(on) << office.code << writer << payers_[int(k % payers_.size())]
                    << (paid ? writer : NullText) << (paid ? day(on) : NullDate) << (pre ? 1 : 0)
                    << (voided ? day(on) : NullDate) << (voided ? QVariant(QStringLiteral("填写错误")) : NullText)
                    << closed << closer;
        }
        receipt_->exec(values_);
        // Emptied for the next book, whose values would otherwise be added behind these and no
        // longer fit the statement.
        values_.clear();
        receipts_ += n;
    }

    Database &db_;
    Size size_;
    // The seed is fixed, so with the same standard library the same size gives the same company.
    std::mt19937 rng_{20261227};
    QVariantList days_; // every day from the first stock-in to today, as stored: bound millions of times
    std::vector<Department> departments_;
    std::vector<ReceiptType> types_;
    // The next free receipt number of each type, position for position with types_.
    std::vector<qint64> nextReceipt_;
    std::vector<Group> groups_;
    QStringList payers_;  // flats that pay, picked by receipt number
    QStringList amounts_; // what a receipt without face value is written out for
    // Empty until writeBooks() prepares them, so the functions that write books and records must
    // not run before it.
    std::optional<Database::Statement> book_, receipt_, record_, line_;
    QVariantList values_; // a book's receipts, row after row
    qint64 recordSerial_ = 0;
    qint64 receipts_ = 0, records_ = 0, lines_ = 0;
};

} // namespace

// Uses a new Generator each time, so seed and counters start afresh and a second call would
// produce the same numbers again; the database should not hold a generated company yet.
Company generate(Database &db, const Size &size) { return Generator(db, size).run(); }

} // namespace CompanyGenerator
