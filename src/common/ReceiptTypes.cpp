/*
 * Presents the standard receipt types and the custom formats enabled for receipt management as one
 * list with the same columns. ReceiptTypeSql joins the two as a fragment that other queries can
 * embed, with its values in the order of its question marks; LoadReceiptTypes runs it directly.
 * standardTypes reads the standard half alone. Rows become ReceiptType values in typeAt, which
 * finds columns by name, so a caller may select any subset of the known columns.
 */
#include "ReceiptTypes.h"

#include "ColumnValues.h"
#include "ColumnText.h"
#include "Database.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ReceiptTypes {

namespace {

// Serves both as the tail of allColumns and as the flags typeAt collects, so a name added here
// becomes selectable and is read back as a line field.
const QStringList LineFields = {QStringLiteral("品名"), QStringLiteral("规格"), QStringLiteral("项目"),
                                QStringLiteral("摘要"), QStringLiteral("单位"), QStringLiteral("数量"),
                                QStringLiteral("单价"), QStringLiteral("金额")};

// What a custom format puts in each column of the list. Its class is a bound text: the
// server would read a literal through the database's code page, which may lack it.
SqlFragment customValue(const QString &column)
{
    static const QHash<QString, SqlFragment> values = {
        {QStringLiteral("票据类型代号"), {QStringLiteral("\"编号字\""), {}}},
        {QStringLiteral("票据类型"), {QStringLiteral("\"格式名称\""), {}}},
        {QStringLiteral("类别"), {QStringLiteral("?"), {QStringLiteral("Z收据")}}},
        {QStringLiteral("份数"), {QStringLiteral("\"份数\""), {}}},
        {QStringLiteral("项目"), {QStringLiteral("1"), {}}},
        {QStringLiteral("摘要"), {QStringLiteral("1"), {}}},
        {QStringLiteral("数量"), {QStringLiteral("1"), {}}},
        {QStringLiteral("单价"), {QStringLiteral("1"), {}}},
        {QStringLiteral("金额"), {QStringLiteral("1"), {}}},
    };
    // A column not named above reads as 0 for a custom format: it is not tax-controlled, has no
    // fixed amount or face value, and shows no 品名, 规格 or 单位.
    return values.value(column, {QStringLiteral("0"), {}});
}

// Holds one question mark; each use of it needs its own copy of the group's id among the values.
const QString GroupTypes =
    QStringLiteral("SELECT \"票据类型代号\" FROM \"票据管理人票据类型\" WHERE \"管理人ID\" = ?");

// The part of the list from 票据类型, optionally restricted to one manager group's types.
SqlFragment standardSql(const QStringList &columns, std::optional<int> managerId)
{
    QStringList standard;
    for (const QString &c : columns) {
        // Column names come from the code's own list, never from input.
        Q_ASSERT(allColumns().contains(c));
        standard << SqlDialect::quoted(c);
    }
    SqlFragment f;
    f.sql = QStringLiteral("SELECT ") + standard.join(QStringLiteral(", ")) + QStringLiteral(" FROM \"票据类型\"");
    // Tests whether an id was given, not its value: an id of 0 also restricts the list.
    if (managerId) {
        f.sql += QStringLiteral(" WHERE \"票据类型代号\" IN (") + GroupTypes + u')';
        f.params << *managerId;
    }
    return f;
}

// The rows of a query of the list.
QList<ReceiptType> readTypes(Database &db, const SqlFragment &f)
{
    QSqlQuery q = db.exec(f.sql, f.params);
    QList<ReceiptType> out;
    while (q.next())
        out << typeAt(q);
    return out;
}

} // namespace

const QStringList &allColumns()
{
    static const QStringList all = QStringList{QStringLiteral("票据类型代号"), QStringLiteral("票据类型"),
                                               QStringLiteral("类别"),        QStringLiteral("无票据编号"),
                                               QStringLiteral("税控"),        QStringLiteral("定额"),
                                               QStringLiteral("面值"),        QStringLiteral("份数")}
        + LineFields;
    return all;
}

// The values follow the text from left to right: the standard half's group, the custom columns,
// then the custom half's group. For the columns 票据类型代号 and 类别 with group 5 they are 5, "Z收据", 5.
SqlFragment ReceiptTypeSql(const QStringList &columns, std::optional<int> managerId)
{
    SqlFragment f = standardSql(columns, managerId);
    QStringList custom;
    // Walks the columns in the same order as the standard half, because a UNION matches columns by
    // position and not by name.
    for (const QString &c : columns) {
        const SqlFragment value = customValue(c);
        custom << value.sql + QStringLiteral(" AS ") + SqlDialect::quoted(c);
        f.params += value.params;
    }
    // UNION ALL keeps every row, so a code found in both tables comes twice.
    f.sql += QStringLiteral(" UNION ALL SELECT ") + custom.join(QStringLiteral(", "))
        + QStringLiteral(" FROM \"票据自定义格式\" WHERE (\"票据管理\" = 1)");
    if (managerId) {
        f.sql += QStringLiteral(" AND \"编号字\" IN (") + GroupTypes + u')';
        f.params << *managerId;
    }
    return f;
}

ReceiptType typeAt(const QSqlQuery &q)
{
    const QSqlRecord rec = q.record();
    // Gives -1 for a column the query did not select; the readers below turn that into an empty
    // text, false or zero instead of reading the row.
    auto at = [&rec](const char *name) { return rec.indexOf(QString::fromUtf8(name)); };
    auto text = [&q](int i) { return i < 0 ? QString() : q.value(i).toString(); };
    auto flag = [&q](int i) { return i >= 0 && q.value(i).toInt() != 0; };
    const int code = at("票据类型代号"), perBook = at("份数");
    ReceiptType t;
    t.code = code < 0 ? QString() : unpadded(q.value(code));
    t.name = text(at("票据类型"));
    t.category = text(at("类别"));
    t.noNumbers = flag(at("无票据编号"));
    t.taxControlled = flag(at("税控"));
    t.fixedAmount = flag(at("定额"));
    t.faceValue = at("面值") < 0 ? Money() : moneyColumn(q, QStringLiteral("面值"));
    t.perBook = perBook < 0 ? 0 : q.value(perBook).toInt();
    // The fields come out in the order of LineFields, whatever order the query selected them in.
    for (const QString &field : LineFields)
        if (flag(rec.indexOf(field)))
            t.lineFields << field;
    return t;
}

QList<ReceiptType> LoadReceiptTypes(Database &db, const QStringList &columns, std::optional<int> managerId)
{
    return readTypes(db, ReceiptTypeSql(columns, managerId));
}

QList<ReceiptType> standardTypes(Database &db, CodeOrder order)
{
    const QString code = QStringLiteral("票据类型代号");
    // Only these three columns are selected, so the other members of each ReceiptType keep the
    // defaults of typeAt, and no custom format is included.
    SqlFragment f = standardSql({code, QStringLiteral("票据类型"), QStringLiteral("税控")}, std::nullopt);
    f.sql += QStringLiteral(" ORDER BY ");
    // The length goes first in the ORDER BY, so code 9 comes before 10; otherwise the codes sort
    // as plain text.
    if (order == CodeOrder::ShortestFirst)
        f.sql += db.dialect().textLength(SqlDialect::quoted(code)) + QStringLiteral(", ");
    f.sql += SqlDialect::quoted(code);
    return readTypes(db, f);
}

} // namespace ReceiptTypes
