#pragma once

#include "Money.h"

#include <array>
#include <iterator>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

// The external accounting program's voucher import row: 70 columns, one row per voucher
// entry. The grid of the upload window, the workbook export and the upload all read
// the columns through this one definition.
namespace VoucherImportLayout {

constexpr int ColumnCount = 70;

// The columns the conversion fills; the others stay empty.
enum Column {
    RowNumber = 0,       // 序
    Company = 1,         // 公司
    PostingDay = 2,      // 记账日起
    BusinessDate = 3,    // 业务日期
    Period = 4,          // 会计期间
    VoucherType = 5,     // 凭证类型
    VoucherNumber = 6,   // 凭证号
    EntryNumber = 7,     // 分录号
    Summary = 8,         // 摘要
    Account = 9,         // 科目代号
    Currency = 10,       // 币种
    ExchangeRate = 11,   // 汇率
    Direction = 12,      // 方向
    OriginalAmount = 13, // 原币金额
    Quantity = 14,       // 数量
    UnitPrice = 15,      // 单价
    Debit = 16,          // 借方金额
    Credit = 17,         // 贷方金额
    AttachmentCount = 21, // 附件数量
    PostedFlag = 22,     // 过账标记
    Reference = 27,      // 参考信息
    CashFlowMark = 29,   // 现金流量标记
    AuxSummary = 33,     // 辅助账摘要
    Item1Category = 34,  // 核算项目1
    Item1Code = 35,      // 编码1
    Item1Name = 36,      // 名称1
    Item2Category = 37,  // 核算项目2
    Item2Code = 38,      // 编码2
    Item2Name = 39,      // 名称2
    AuxDate = 66,        // 辅助账业务日期
    DueDate = 67,        // 到期日, the last column a reader sees
    Spare = 68,          // hidden, empty
    SourceId = 69,       // hidden: the source record's ID
};

// The last column shown and exported; the two after it stay hidden.
constexpr int LastVisibleColumn = DueDate;

// The grid's layout string: the 70 columns with their alignments and headings (every
// heading ends in a blank, as the import format's own headings do).
QString formatString();
// The 70 heading texts, trailing blanks included.
QStringList headings();

} // namespace VoucherImportLayout

// The 40-column cash-flow import row; only its heading row is ever written.
namespace CashFlowImportLayout {

constexpr int ColumnCount = 40;

QString formatString();
QStringList headings();

} // namespace CashFlowImportLayout

// Where the entries of one voucher come from: the source record as the conversion had
// it at hand.
struct VoucherSource {
    // The kind of the source record: "收入凭证" for every entry built from an income voucher.
    QString kind;
    // The source record's ID (收入凭证.ID); also in column SourceId.
    int id = 0;
    QString number;         // 收入凭证.凭证编号
    QDate voucherDate;      // 收入凭证.凭证日期
    QDateTime submitted;    // 收入凭证.交审日期
    QString receiptMethod;  // 收入凭证.收款方式
    QString departmentCode; // this system's department (收款部门编号)
    QString departmentName; // its name as the tree shows it
};

// One voucher entry: its row of the import layout and where it comes from. The entries
// of a voucher share one copy of their source until one of them changes it.
class VoucherEntry {
public:
    bool debitLine = false; // the voucher's one debit line, else a credit line
    Money amount;           // the line's amount: the debit total or the credit

    VoucherEntry();

    const VoucherSource &source() const { return source_->source; }
    void setSource(const VoucherSource &source) { source_->source = source; }

    QString value(int column) const { return values_.value(column); }
    void setValue(int column, const QString &text);
    // ColumnCount texts, column 0 to 69, or none while every column is empty.
    const QStringList &values() const { return values_; }
    void setValues(const QStringList &values) { values_ = values; }

private:
    struct Shared : QSharedData {
        VoucherSource source;
    };
    QSharedDataPointer<Shared> source_;
    QStringList values_;
};
Q_DECLARE_TYPEINFO(VoucherEntry, Q_RELOCATABLE_TYPE);

// The source kind of entries built from income vouchers.
QString incomeVoucherKind();

// The entries' rows for a grid or a sheet, column 0 to 69 each.
QList<QStringList> entryRows(const QList<VoucherEntry> &entries);
