/*
 * Keeps one list of column lengths and measures texts against it. tooLong and canMatch both take
 * their limit from characters(), which searches all(), and firstTooLong applies tooLong to several
 * texts of one table. A text that is too long comes back as a message or false, but a column
 * without an entry throws, so it must be listed before a check names it.
 */
#include "ColumnSizes.h"

#include <stdexcept>

namespace ColumnSizes {

const QList<Column> &all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<Column> columns = {
        {QStringLiteral("票据管理人组"), QStringLiteral("名称"), 50},
        {QStringLiteral("票据税控机"), QStringLiteral("税控机编号"), 50},
        {QStringLiteral("票据税控机"), QStringLiteral("税控码"), 50},
        {QStringLiteral("票据税控机"), QStringLiteral("税务登记号"), 50},
        {QStringLiteral("票据税控机"), QStringLiteral("开户银行"), 100},
        {QStringLiteral("票据税控机"), QStringLiteral("银行帐号"), 50},
        {QStringLiteral("票据入库单"), QStringLiteral("入库单编号"), 50},
        {QStringLiteral("票据入库单"), QStringLiteral("备注"), 200},
        {QStringLiteral("票据领用记录"), QStringLiteral("票据领用记录编号"), 50},
        {QStringLiteral("票据核销记录"), QStringLiteral("核销记录编号"), 50},
        {QStringLiteral("票据核销记录"), QStringLiteral("字"), 20},
        {QStringLiteral("票据核销记录"), QStringLiteral("核销说明"), 100},
        {QStringLiteral("票据税务注销记录"), QStringLiteral("注销记录编号"), 50},
        {QStringLiteral("票据税务注销记录"), QStringLiteral("注销说明"), 100},
        {QStringLiteral("报销单表"), QStringLiteral("出纳退回原因"), 500},
        {QStringLiteral("报销附件"), QStringLiteral("附件类型"), 50},
        {QStringLiteral("报销附件"), QStringLiteral("签报号"), 50},
        {QStringLiteral("报销附件"), QStringLiteral("票据编号"), 50},
        {QStringLiteral("报销附件"), QStringLiteral("合同编号"), 50},
        {QStringLiteral("报销附件"), QStringLiteral("备注"), 500},
        {QStringLiteral("奖金出纳记录清单"), QStringLiteral("银行"), 100},
        {QStringLiteral("奖金出纳记录清单"), QStringLiteral("卡号"), 50},
        {QStringLiteral("银行卡设置"), QStringLiteral("银行"), 100},
        {QStringLiteral("银行卡设置"), QStringLiteral("卡号"), 50},
        // Looked up by what the user types.
        {QStringLiteral("员工档案"), QStringLiteral("工号"), 20},
        {QStringLiteral("职能部门new"), QStringLiteral("职能部门名称"), 100},
        {QStringLiteral("票据入库单"), QStringLiteral("起始编号"), 30},
        {QStringLiteral("票据入库单"), QStringLiteral("终止编号"), 30},
        {QStringLiteral("票据"), QStringLiteral("入库单编号"), 50},
        {QStringLiteral("票据"), QStringLiteral("票据编号"), 30},
        {QStringLiteral("票据领用清单"), QStringLiteral("入库单编号"), 50},
        {QStringLiteral("报销支付确认单"), QStringLiteral("报销支付单编号"), 50},
    };
    return columns;
}

int characters(const QString &table, const QString &column)
{
    // Table and column must both match exactly, since one column name can have several sizes: 备注
    // holds 200 in 票据入库单 and 500 in 报销附件.
    for (const Column &c : all())
        if (c.table == table && c.column == column)
            return c.characters;
    throw std::logic_error(QStringLiteral("no size for %1.%2").arg(table, column).toStdString());
}

std::optional<QString> tooLong(const QString &table, const QString &column, const QString &text, const QString &field)
{
    const int size = characters(table, column);
    // A text of exactly the limit passes. QString counts UTF-16 units, so a character outside the
    // basic plane counts as two.
    if (text.size() <= size)
        return std::nullopt;
    return QStringLiteral("%1不能超过%2个字符（现有%3个）").arg(field).arg(size).arg(text.size());
}

bool canMatch(const QString &table, const QString &column, const QString &text)
{
    // A value longer than its column cannot be stored there, so false rules out an equal row; true
    // says only that the length fits.
    return text.size() <= characters(table, column);
}

std::optional<QString> firstTooLong(const QString &table, const QList<Typed> &texts)
{
    // The order of the list decides which message is returned when several texts are too long; an
    // empty list gives none.
    for (const Typed &t : texts)
        if (auto refusal = tooLong(table, t.column, t.text, t.field))
            return refusal;
    return std::nullopt;
}

} // namespace ColumnSizes
