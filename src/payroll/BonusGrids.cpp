/*
 * Builds the heading strings of the bonus grids. Each function hands its list of columns to
 * layout(), which makes one segment per column and joins them with "|". The order of the entries
 * is the order of the segments, so inserting one shifts the position of those after it.
 */
#include "BonusGrids.h"

#include <QStringList>

namespace BonusGrids {

// A segment is the alignment mark, if there is one, and the heading padded with blanks to its
// width: '<', 序 and 4 give "<序" and three blanks. The mark is not counted in the width, and a
// heading longer than its width is kept whole, not cut.
QString layout(std::initializer_list<Column> columns)
{
    QStringList segments;
    // The null test is needed because a QString made from a null QChar is not empty: it holds one
    // zero character, which would end up in the heading.
    for (const Column &c : columns)
        segments << (c.align.isNull() ? QString() : QString(c.align)) + c.heading.leftJustified(c.characters, u' ');
    return segments.join(u'|');
}

// The last entry has neither heading nor width, so the string ends in "|<", a seventh segment with
// a mark alone.
QString paymentList()
{
    return layout({{u'<', QStringLiteral("序"), 4},
                   {u'<', QStringLiteral("员工编号"), 12},
                   {u'<', QStringLiteral("姓名"), 11},
                   {u'>', QStringLiteral("金额"), 14},
                   {u'<', QStringLiteral("银行"), 37},
                   {u'<', QStringLiteral("卡号"), 32},
                   {u'<', QString(), 0}});
}

// The first column has no mark, so the string starts with 序 itself and one blank.
QString issues()
{
    return layout({{QChar(), QStringLiteral("序"), 2},
                   {u'<', QStringLiteral("发放编号"), 19},
                   {u'<', QStringLiteral("发放日期"), 8},
                   {u'<', QStringLiteral("经办人"), 4},
                   {u'<', QStringLiteral("支付方式"), 4}});
}

QString sheets()
{
    return layout({{QChar(), QStringLiteral("序"), 3},
                   {u'<', QStringLiteral("编号"), 24},
                   {u'<', QStringLiteral("标题"), 27},
                   {u'<', QStringLiteral("制单部门"), 19},
                   {u'<', QStringLiteral("日期"), 13},
                   {u'>', QStringLiteral("总金额"), 19},
                   {u'>', QStringLiteral("总人数"), 4},
                   {QChar(), QStringLiteral("奖金项目"), 22},
                   {u'<', QStringLiteral("经费渠道"), 7},
                   {u'>', QStringLiteral("额度"), 10},
                   {u'>', QStringLiteral("基数"), 11},
                   {u'<', QStringLiteral("计税方式"), 15},
                   {u'<', QStringLiteral("审批日期"), 15},
                   {u'<', QStringLiteral("科目名称"), 15},
                   {u'^', QStringLiteral("查看"), 3}});
}

QString sheetEmployees()
{
    return layout({{u'<', QStringLiteral("序"), 3},
                   {u'<', QStringLiteral("所在部门"), 40},
                   {u'<', QStringLiteral("岗位"), 44},
                   {u'<', QStringLiteral("工号"), 11},
                   {u'<', QStringLiteral("姓名"), 19},
                   {u'>', QStringLiteral("金额"), 16}});
}

// Compared with sheetEmployees(), 员工类别 stands before 工号 and 身份证 closes the list. 工号 is thus the
// fifth segment here but the fourth there, and 金额 the seventh instead of the sixth; positions
// cannot be shared between the two.
QString issueEmployees()
{
    return layout({{u'<', QStringLiteral("序"), 3},
                   {u'<', QStringLiteral("所在部门"), 40},
                   {u'<', QStringLiteral("岗位"), 44},
                   {u'<', QStringLiteral("员工类别"), 17},
                   {u'<', QStringLiteral("工号"), 11},
                   {u'<', QStringLiteral("姓名"), 19},
                   {u'>', QStringLiteral("金额"), 16},
                   {u'<', QStringLiteral("身份证"), 50}});
}

} // namespace BonusGrids
