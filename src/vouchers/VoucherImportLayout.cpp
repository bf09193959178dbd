/*
 * Holds the column layouts of the two import tables as grid format strings and derives the plain
 * headings from them, so the two cannot drift apart. VoucherEntry stores its texts by the same
 * column numbers, and entryRows hands them on as rows.
 */
#include "VoucherImportLayout.h"

namespace {

// Headings from a layout string: each segment without its alignment mark.
QStringList headingsOf(const QString &format)
{
    // Empty segments are kept, so the headings stay index for index with the columns. "^序 "
    // becomes "序 ", while "参考信息 " has no mark and stays whole.
    QStringList out = format.split(u'|');
    for (QString &h : out)
        if (h.startsWith(u'<') || h.startsWith(u'^') || h.startsWith(u'>'))
            h.remove(0, 1);
    return out;
}

} // namespace

namespace VoucherImportLayout {

QString formatString()
{
    // The order of the segments must match the Column enum, which indexes the same row. The two
    // closing bars add the empty headings of columns 68 and 69, Spare and SourceId.
    return QStringLiteral(
               "^序 |<公司 |<记账日起 |<业务日期 |<会计期间 |<凭证类型 |<凭证号 |<分录号 |<摘要 |<科目代号 |<币种 "
               "|<汇率 |<方向 |<原币金额 |<数量 |<单价 |<借方金额 |<贷方金额 |<制单人 |<过账人 |<审核人 ")
        + QStringLiteral("|<附件数量 |<过账标记 |<机制凭证模块 |<删除标记 |<凭证序号 |<单位 |参考信息 |<是否有现金流量 "
                         "|<现金流量标记 |<业务流量 |<结算方式 |<结算号 |<辅助账摘要 ")
        + QStringLiteral("|<核算项目1 |<编码1 |<名称1 |<核算项目2 |<编码2 |<名称2 |<核算项目3 |<编码3 |<名称3 "
                         "|<核算项目4 |<编码4 |<名称4 |<核算项目5 |<编码5 |<名称5 |<核算项目6 |<编码6 |<名称6 "
                         "|<核算项目7 |<编码7 |<名称7 ")
        + QStringLiteral("|<核算项目8 |<编码8 |<名称8  |<发票号 |<换票证号 |<客户 |<费用类别 |<收款人 |<物料 "
                         "|<财务组织 |<供应商 ")
        + QStringLiteral("|<辅助账业务日期 |<到期日 ||");
}

QStringList headings()
{
    return headingsOf(formatString());
}

} // namespace VoucherImportLayout

namespace CashFlowImportLayout {

QString formatString()
{
    // Sixteen columns and eight item groups of three give 16 + 24 = 40, the ColumnCount of this
    // layout; no bar follows the last one.
    return QStringLiteral(
        "<公司 |<记账日期 |<会计期间 |<凭证类型 |<凭证号 |<币种 |<分录号 |<对方分录号 |<主表信息 |<附表信息 "
        "|<原币 |<本位币 |<报告币 |<主表金额系数 |<附表金额系数 |<性质 |<核算项目1 |<编码1 |<名称1 |<核算项目2 "
        "|<编码2 |<名称2 |<核算项目3 |<编码3 |<名称3 |<核算项目4 |<编码4 |<名称4 |<核算项目5 |<编码5 |<名称5 "
        "|<核算项目6 |<编码6 |<名称6 |<核算项目7 |<编码7 |<名称7 |<核算项目8 |<编码8 |<名称8");
}

QStringList headings()
{
    return headingsOf(formatString());
}

} // namespace CashFlowImportLayout

QString incomeVoucherKind()
{
    return QStringLiteral("收入凭证");
}

// An entry without any value set gives an empty row, not one of 70 empty texts.
QList<QStringList> entryRows(const QList<VoucherEntry> &entries)
{
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const VoucherEntry &e : entries)
        rows << e.values();
    return rows;
}

// The shared block is allocated at once because source() and setSource() dereference it without a
// test.
VoucherEntry::VoucherEntry() : source_(new Shared) {}

void VoucherEntry::setValue(int column, const QString &text)
{
    // The first value set widens the row to all 70 columns, so the index below exists. The column
    // must lie within 0 to 69.
    if (values_.isEmpty())
        values_ = QStringList(VoucherImportLayout::ColumnCount);
    values_[column] = text;
}
