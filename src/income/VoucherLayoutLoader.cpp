#include "VoucherLayoutLoader.h"

#include "Database.h"
#include "DbErrorBox.h"
#include "Prompt.h"
#include "Refusal.h"
#include "VbRules.h"

#include <QStringList>

#include <limits>

namespace {

const QString LayoutTable = QStringLiteral("凭证自定义格式");
const QString LineTable = QStringLiteral("凭证自定义格式线");
const QString TextTable = QStringLiteral("凭证自定义格式文字");
const QString FieldTable = QStringLiteral("凭证自定义格式内容");

// Detail line i of a page is written below horizontal line i + 1, for i = 1 to 7.
constexpr int RowLinesNeeded = 8;

// What a keyword fills of the grid: the highest column (0 for a header keyword; column
// c needs vertical lines c and c + 1) and whether it fills the seven detail lines. The
// total line is placed at its own field's top, beside the debit, credit or tax and
// line-total columns.
struct GridUse {
    int column = 0;
    bool detailRows = false;
};

GridUse gridUse(const QString &keyword)
{
    static const QList<std::pair<QString, GridUse>> uses = {
        {QStringLiteral("摘要"), {1, true}},     {QStringLiteral("科目代码"), {2, true}},
        {QStringLiteral("科目名称"), {3, true}}, {QStringLiteral("借方金额"), {4, true}},
        {QStringLiteral("贷方金额"), {5, true}}, {QStringLiteral("税额"), {6, true}},
        {QStringLiteral("合计"), {7, true}},     {QStringLiteral("合计(大写)"), {7, false}},
    };
    for (const auto &[name, use] : uses)
        if (name == keyword)
            return use;
    return {};
}

// The columns each read selects, the row's ID first, and the places of the values in
// them. The reads of texts and fields end with the font's name, size and bold flag.
const QStringList LayoutColumns = {QStringLiteral("ID"), QStringLiteral("高"), QStringLiteral("宽")};
namespace LayoutAt {
enum { Height = 1, Width, Lines, Texts, Fields }; // then the counts of its rows in the other tables
}
const QStringList LineColumns = {QStringLiteral("ID"), QStringLiteral("X1"), QStringLiteral("Y1"),
                                 QStringLiteral("X2"), QStringLiteral("Y2"), QStringLiteral("W")};
namespace LineAt {
enum { X1 = 1, Y1, X2, Y2, Width };
}
const QStringList TextColumns = {QStringLiteral("ID"), QStringLiteral("内容"), QStringLiteral("L"),
                                 QStringLiteral("T"),  QStringLiteral("字体"), QStringLiteral("字号"),
                                 QStringLiteral("粗体")};
namespace TextAt {
enum { Content = 1, Left, Top, Font };
}
const QStringList FieldColumns = {QStringLiteral("ID"), QStringLiteral("内容"), QStringLiteral("L"),
                                  QStringLiteral("T"),  QStringLiteral("W"),    QStringLiteral("字体"),
                                  QStringLiteral("字号"), QStringLiteral("粗体")};
namespace FieldAt {
enum { Content = 1, Left, Top, Width, Font };
}

// The font names of a layout's rows, which are a few: as read, and the last one found
// not blank.
struct FontNames {
    Database::Rows::SharedTexts read;
    QString accepted;
};

// The columns of one row of a layout table, each turned into what the page needs; the
// first value that cannot be refuses the layout, naming the row by its ID and the
// column by its name. Values are read by their place in the statement's columns with
// the typed reads of the plain forward read: a layout has thousands of rows, and a
// QVariant or a name lookup per value would cost many times the read itself.
class LayoutRow {
public:
    LayoutRow(const Database::Rows &rows, const QStringList &columns, const QString &table)
        : rows_(rows), columns_(columns), table_(table)
    {
    }

    // The row's ID, read only when the layout or a message needs it; invalid when the
    // row has none.
    QVariant id() const
    {
        const std::optional<double> id = rows_.number(0);
        if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max())
            return {};
        return int(*id);
    }

    double number(int at, bool positive = false) const
    {
        const std::optional<double> n = rows_.number(at);
        if (!n || (positive && *n <= 0))
            refuse(at);
        return *n;
    }

    // A whole number as the line width takes it: rounded half to even, 16 bits.
    int whole(int at) const
    {
        const double n = number(at);
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            refuse(at);
        return int(vbRound(n));
    }

    QString text(int at) const
    {
        if (rows_.isNull(at))
            refuse(at);
        return rows_.text(at);
    }
    // A text of the few that most rows repeat, such as a keyword.
    QString sharedText(int at, Database::Rows::SharedTexts &texts) const
    {
        if (rows_.isNull(at))
            refuse(at);
        return rows_.text(at, texts);
    }

    // A count of rows, for sizing a list: anything but a count is taken as none.
    qsizetype count(int at) const
    {
        const std::optional<double> n = rows_.number(at);
        return n && *n > 0 && *n <= std::numeric_limits<int>::max() ? qsizetype(*n) : 0;
    }

    // True or non-zero.
    bool flag(int at) const { return number(at) != 0; }

    QPointF point(int xAt) const { return {number(xAt), number(xAt + 1)}; }
    // The font's name, size and bold flag, from its name's column on.
    LayoutFont font(int nameAt, FontNames &names) const
    {
        const QString name = sharedText(nameAt, names.read);
        if (name != names.accepted) {
            if (name.trimmed().isEmpty())
                refuse(nameAt);
            names.accepted = name;
        }
        return {name, number(nameAt + 1, true), flag(nameAt + 2)};
    }

private:
    [[noreturn]] void refuse(int at) const
    {
        throw Refused({VoucherLayoutLoader::missingValueMessage(table_, id(), columns_.at(at))});
    }

    const Database::Rows &rows_;
    const QStringList &columns_;
    const QString &table_;
};

// The rows of one layout in one table, in the order of their IDs.
Database::Rows rowsOf(Database &db, const QString &table, const QStringList &columns, int layoutId)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << SqlDialect::quoted(c);
    return db.read(QStringLiteral("SELECT %1 FROM %2 WHERE \"格式ID\" = ? ORDER BY \"ID\"")
                       .arg(quoted.join(QStringLiteral(", ")), SqlDialect::quoted(table)),
                   {layoutId});
}

// Why a keyword field needs more ruled lines than the layout has, if it does.
std::optional<QString> gridRefusal(const LayoutGrid &grid, const LayoutRow &field, const QString &keyword)
{
    const qsizetype verticals = grid.columnX.size();
    const qsizetype horizontals = grid.rowY.size();
    const GridUse use = gridUse(keyword);
    if (use.detailRows && horizontals < RowLinesNeeded)
        return VoucherLayoutLoader::tooFewLinesMessage(field.id(), keyword, false, RowLinesNeeded, horizontals);
    if (use.column > 0 && verticals < use.column + 1)
        return VoucherLayoutLoader::tooFewLinesMessage(field.id(), keyword, true, use.column + 1, verticals);
    return std::nullopt;
}

const QString LineBreak = QStringLiteral("\r\n");

QString idText(const QVariant &id)
{
    return QString::number(id.toInt());
}

} // namespace

VoucherLayoutLoader::VoucherLayoutLoader(Database &db) : db_(db) {}

VoucherLayoutLoader::Result VoucherLayoutLoader::load() const
{
    // The program only reads these tables; a database without them has no layout yet.
    for (const QString &table : {LayoutTable, LineTable, TextTable, FieldTable})
        if (!db_.scalar(db_.dialect().tableExists(), {table}).isValid())
            return {std::nullopt, missingTableMessage(table)};
    try {
        VoucherLayout layout;
        {
            Database::Rows q = db_.read(layoutStatement());
            if (!q.next())
                return {std::nullopt, noLayoutMessage()};
            const LayoutRow row(q, LayoutColumns, LayoutTable);
            const QVariant id = row.id();
            if (!id.isValid())
                throw Refused({missingValueMessage(LayoutTable, {}, LayoutColumns.at(0))});
            layout.id = id.toInt();
            layout.paper = QSizeF(row.number(LayoutAt::Width, true), row.number(LayoutAt::Height, true));
            // The lists are made at their size at once: growing them row by row would
            // move a layout of thousands of rows to new memory again and again.
            layout.lines.reserve(row.count(LayoutAt::Lines));
            layout.texts.reserve(row.count(LayoutAt::Texts));
            layout.fields.reserve(row.count(LayoutAt::Fields));
        }
        read(layout);
        return {std::move(layout), {}};
    } catch (const Refused &refused) {
        return {std::nullopt, refused.message()};
    }
}

void VoucherLayoutLoader::read(VoucherLayout &layout) const
{
    const int id = layout.id;

    for (Database::Rows lines = rowsOf(db_, LineTable, LineColumns, id); lines.next();) {
        const LayoutRow row(lines, LineColumns, LineTable);
        layout.lines << RuledLine{row.point(LineAt::X1), row.point(LineAt::X2), row.whole(LineAt::Width)};
    }
    layout.grid = LayoutGrid::of(layout.lines);

    FontNames fontNames;
    Database::Rows::SharedTexts keywords;
    for (Database::Rows texts = rowsOf(db_, TextTable, TextColumns, id); texts.next();) {
        const LayoutRow row(texts, TextColumns, TextTable);
        layout.texts << FixedText{row.text(TextAt::Content), row.point(TextAt::Left),
                                  row.font(TextAt::Font, fontNames)};
    }

    for (Database::Rows fields = rowsOf(db_, FieldTable, FieldColumns, id); fields.next();) {
        const LayoutRow row(fields, FieldColumns, FieldTable);
        const QString keyword = row.sharedText(FieldAt::Content, keywords);
        // The lines come first, so a field is checked against the grid as it is read.
        if (const auto refusal = gridRefusal(layout.grid, row, keyword))
            throw Refused({*refusal});
        layout.fields << KeywordField{keyword, keyword, row.point(FieldAt::Left), row.number(FieldAt::Width),
                                      row.font(FieldAt::Font, fontNames), true};
    }
}

std::optional<VoucherLayout> VoucherLayoutLoader::loadForWindow(Prompt &prompt) const
{
    Result result;
    if (!attempt(prompt, [&] { result = load(); }))
        return std::nullopt;
    if (!result.layout)
        prompt.message(result.refusal, title(), Prompt::Icon::Information);
    return result.layout;
}

QString VoucherLayoutLoader::layoutStatement()
{
    return QStringLiteral(
        "SELECT \"ID\", \"高\", \"宽\","
        " (SELECT COUNT(*) FROM \"凭证自定义格式线\" WHERE \"格式ID\" = \"凭证自定义格式\".\"ID\"),"
        " (SELECT COUNT(*) FROM \"凭证自定义格式文字\" WHERE \"格式ID\" = \"凭证自定义格式\".\"ID\"),"
        " (SELECT COUNT(*) FROM \"凭证自定义格式内容\" WHERE \"格式ID\" = \"凭证自定义格式\".\"ID\")"
        " FROM \"凭证自定义格式\" ORDER BY \"ID\"");
}

QString VoucherLayoutLoader::title()
{
    return QStringLiteral("系统提示");
}

QString VoucherLayoutLoader::missingTableMessage(const QString &table)
{
    return QStringLiteral("数据库中【%1】表没有建立!").arg(table) + LineBreak
        + QStringLiteral("请先创建凭证自定义格式的相关数据表!");
}

QString VoucherLayoutLoader::noLayoutMessage()
{
    return QStringLiteral("您还没有设置凭证自定义格式!") + LineBreak + QStringLiteral("请先进行凭证自定义格式设置!");
}

QString VoucherLayoutLoader::missingValueMessage(const QString &table, const QVariant &id, const QString &column)
{
    const QString row = id.isValid() ? QStringLiteral("ID为%1的记录").arg(idText(id)) : QStringLiteral("有一条记录");
    return QStringLiteral("%1中%2缺少有效的%3值!").arg(table, row, column) + LineBreak
        + QStringLiteral("请先完善凭证自定义格式设置!");
}

QString VoucherLayoutLoader::tooFewLinesMessage(const QVariant &fieldId, const QString &keyword, bool vertical,
                                                int needed, qsizetype present)
{
    return QStringLiteral("凭证自定义格式内容中ID为%1的“%2”需要至少%3条%4，该格式只有%5条!")
               .arg(idText(fieldId), keyword, QString::number(needed),
                    vertical ? QStringLiteral("竖线") : QStringLiteral("水平线"), QString::number(present))
        + LineBreak + QStringLiteral("请先完善凭证自定义格式设置!");
}
