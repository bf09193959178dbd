#include "VoucherLayoutLoader.h"

#include "Database.h"
#include "DbErrorBox.h"
#include "Prompt.h"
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

// A layout that cannot be used, with the message that says why.
struct Refused {
    QString message;
};

// The columns of one row of a layout table, each turned into what the page needs; the
// first value that cannot be refuses the layout, naming the row by its ID. Values are
// found by their place among the columns the query selected, on the database's plain
// forward read: looking names up in a driver record for every value would cost many
// times the read itself.
class LayoutRow {
public:
    LayoutRow(const Database::Rows &rows, const QStringList &columns, const QString &table)
        : rows_(rows), columns_(columns), table_(table)
    {
        bool ok = false;
        id_ = value(QStringLiteral("ID"));
        id_.toInt(&ok);
        if (id_.isNull() || !ok)
            throw Refused{VoucherLayoutLoader::missingValueMessage(table_, {}, QStringLiteral("ID"))};
    }

    QVariant id() const { return id_; }
    int wholeId() const { return id_.toInt(); }

    double number(const QString &column, bool positive = false) const
    {
        bool ok = false;
        const QVariant v = value(column);
        const double n = v.toDouble(&ok);
        if (v.isNull() || !ok || (positive && n <= 0))
            refuse(column);
        return n;
    }

    // A whole number as the line width takes it: rounded half to even, 16 bits.
    int whole(const QString &column) const
    {
        const double n = number(column);
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            refuse(column);
        return int(vbRound(n));
    }

    QString text(const QString &column, bool nonBlank = false) const
    {
        const QVariant v = value(column);
        if (v.isNull() || (nonBlank && v.toString().trimmed().isEmpty()))
            refuse(column);
        return v.toString();
    }

    // True or non-zero.
    bool flag(const QString &column) const
    {
        const QVariant v = value(column);
        if (v.typeId() == QMetaType::Bool && !v.isNull())
            return v.toBool();
        return number(column) != 0;
    }

    QPointF point(const QString &x, const QString &y) const { return {number(x), number(y)}; }
    LayoutFont font() const
    {
        return {text(QStringLiteral("字体"), true), number(QStringLiteral("字号"), true), flag(QStringLiteral("粗体"))};
    }

private:
    QVariant value(const QString &column) const
    {
        const qsizetype at = columns_.indexOf(column);
        if (at < 0)
            throw DbError(QStringLiteral("查询结果中没有“%1”列").arg(column));
        return rows_.value(int(at));
    }

    [[noreturn]] void refuse(const QString &column) const
    {
        throw Refused{VoucherLayoutLoader::missingValueMessage(table_, id_, column)};
    }

    const Database::Rows &rows_;
    const QStringList &columns_;
    QString table_;
    QVariant id_;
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

// The first keyword field that needs more ruled lines than the layout has, if any.
std::optional<QString> gridRefusal(const VoucherLayout &layout, const QList<QVariant> &fieldIds)
{
    const qsizetype verticals = layout.grid.columnX.size();
    const qsizetype horizontals = layout.grid.rowY.size();
    for (qsizetype i = 0; i < layout.fields.size(); ++i) {
        const QString &keyword = layout.fields.at(i).keyword;
        const GridUse use = gridUse(keyword);
        if (use.detailRows && horizontals < RowLinesNeeded)
            return VoucherLayoutLoader::tooFewLinesMessage(fieldIds.at(i), keyword, false, RowLinesNeeded,
                                                           horizontals);
        if (use.column > 0 && verticals < use.column + 1)
            return VoucherLayoutLoader::tooFewLinesMessage(fieldIds.at(i), keyword, true, use.column + 1,
                                                           verticals);
    }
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
        const QStringList columns = {QStringLiteral("ID"), QStringLiteral("高"), QStringLiteral("宽")};
        int id = 0;
        double height = 0, width = 0;
        {
            Database::Rows q = db_.read(QStringLiteral("SELECT \"ID\", \"高\", \"宽\" FROM \"凭证自定义格式\" ORDER BY \"ID\""));
            if (!q.next())
                return {std::nullopt, noLayoutMessage()};
            const LayoutRow row(q, columns, LayoutTable);
            id = row.wholeId();
            height = row.number(QStringLiteral("高"), true);
            width = row.number(QStringLiteral("宽"), true);
        }
        return {read(id, height, width), {}};
    } catch (const Refused &refused) {
        return {std::nullopt, refused.message};
    }
}

VoucherLayout VoucherLayoutLoader::read(int id, double height, double width) const
{
    VoucherLayout layout;
    layout.id = id;
    layout.paper = QSizeF(width, height);

    const QStringList lineColumns = {QStringLiteral("ID"), QStringLiteral("X1"), QStringLiteral("Y1"),
                                     QStringLiteral("X2"), QStringLiteral("Y2"), QStringLiteral("W")};
    for (Database::Rows lines = rowsOf(db_, LineTable, lineColumns, id); lines.next();) {
        const LayoutRow row(lines, lineColumns, LineTable);
        layout.lines << RuledLine{row.point(QStringLiteral("X1"), QStringLiteral("Y1")),
                                  row.point(QStringLiteral("X2"), QStringLiteral("Y2")), row.whole(QStringLiteral("W"))};
    }
    layout.grid = LayoutGrid::of(layout.lines);

    const QStringList textColumns = {QStringLiteral("ID"), QStringLiteral("内容"), QStringLiteral("L"),
                                     QStringLiteral("T"),  QStringLiteral("字体"), QStringLiteral("字号"),
                                     QStringLiteral("粗体")};
    for (Database::Rows texts = rowsOf(db_, TextTable, textColumns, id); texts.next();) {
        const LayoutRow row(texts, textColumns, TextTable);
        layout.texts << FixedText{row.text(QStringLiteral("内容")), row.point(QStringLiteral("L"), QStringLiteral("T")),
                                  row.font()};
    }

    const QStringList fieldColumns = {QStringLiteral("ID"), QStringLiteral("内容"), QStringLiteral("L"),
                                      QStringLiteral("T"),  QStringLiteral("W"),    QStringLiteral("字体"),
                                      QStringLiteral("字号"), QStringLiteral("粗体")};
    QList<QVariant> fieldIds;
    for (Database::Rows fields = rowsOf(db_, FieldTable, fieldColumns, id); fields.next();) {
        const LayoutRow row(fields, fieldColumns, FieldTable);
        const QString keyword = row.text(QStringLiteral("内容"));
        layout.fields << KeywordField{keyword, keyword, row.point(QStringLiteral("L"), QStringLiteral("T")),
                                      row.number(QStringLiteral("W")), row.font(), true};
        fieldIds << row.id();
    }

    if (const auto refusal = gridRefusal(layout, fieldIds))
        throw Refused{*refusal};
    return layout;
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
