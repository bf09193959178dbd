#pragma once

#include "CodeAndName.h"
#include "Money.h"
#include "SqlFragment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;
class QSqlQuery;

// The receipt types: the standard types of 票据类型 and the custom formats of
// 票据自定义格式 that are kept as receipts (票据管理 = 1), as one list.
namespace ReceiptTypes {

// The columns a window may ask for, in its order.
const QStringList &allColumns();

// The list's query text with the wanted columns, optionally restricted to the types
// assigned to one manager group. No ORDER BY, so that it can stand in a derived table.
SqlFragment ReceiptTypeSql(const QStringList &columns, std::optional<int> managerId = std::nullopt);

// One row of the list; columns not asked for keep their defaults.
struct ReceiptType {
    QString code;     // 票据类型代号
    QString name;     // 票据类型
    QString category; // 类别
    bool noNumbers = false, taxControlled = false, fixedAmount = false;
    Money faceValue;  // 面值, Null read as 0
    int perBook = 0;  // 份数, Null read as 0
    // The invoice-line fields the type's lines carry, by column name (品名, 规格, …).
    QStringList lineFields;
    // As a pick list shows the type: the code, a blank and the name.
    QString text() const { return codeAndName(code, name); }
};

// The list's columns of a query's current row, read by name: a query that joins the
// list as a derived table may select columns of its own besides. Columns it does not
// select keep their defaults.
ReceiptType typeAt(const QSqlQuery &q);

QList<ReceiptType> LoadReceiptTypes(Database &db, const QStringList &columns,
                                    std::optional<int> managerId = std::nullopt);

// The order of the standard types: shortest codes first and codes of equal length in
// text order, or plain text order of the codes.
enum class CodeOrder { ShortestFirst, Text };

// The standard types of 票据类型 alone, without the custom formats, for the windows that
// offer only those: code, name and the tax-control flag.
QList<ReceiptType> standardTypes(Database &db, CodeOrder order = CodeOrder::ShortestFirst);

} // namespace ReceiptTypes
