#pragma once

#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of an income voucher (收入凭证明细). A Null text reads as empty, a Null
// amount as 0.
struct VoucherLine {
    QString summary;     // 摘要
    QString accountCode; // 科目代号
    QString accountName; // 科目名称
    Money debit;         // 借方金额
    Money credit;        // 贷方金额
};
// Moved bytewise when a list of thousands of lines grows.
Q_DECLARE_TYPEINFO(VoucherLine, Q_RELOCATABLE_TYPE);

// The header of an income voucher (收入凭证) as the audit shows and decides it.
struct VoucherHeader {
    int id = 0;
    QString number;         // 凭证编号
    QDateTime date;         // 凭证日期
    QString departmentName; // of 收款部门编号
    QString method;         // 收款方式
    QDateTime submitted;    // 交审日期
    QString maker;          // 制单人
    QDateTime audited;      // 审批日期; null while pending
    std::optional<bool> approved; // 审批同意
    bool transfer = false;  // 转帐
    QDateTime voided;       // 作废日期
    QDateTime uploaded;     // 上传日期

    bool isRejected() const { return audited.isValid() && approved == false; }
    bool isVoid() const { return voided.isValid(); }
    // Approve and reject are offered for every voucher that is neither rejected nor void.
    bool mayBeAudited() const { return !isRejected() && !isVoid(); }

    // The captions of the voucher panel.
    QString auditState() const; // empty while pending, else "通过审核" / "未通过审核"
    QString kindText() const;   // "该凭证为：收入凭证" / "该凭证为：转帐凭证"
    QString methodText() const; // empty for a transfer voucher
    QString makerText() const;  // "制单人：" and the maker
};

// A voucher's lines laid out as pages of seven, as on paper.
class VoucherPages {
public:
    static constexpr int LinesPerPage = 7;

    explicit VoucherPages(QList<VoucherLine> lines = {});

    // A voucher without lines has no page.
    int pageCount() const { return int((lines_.size() + LinesPerPage - 1) / LinesPerPage); }
    // The lines of page `page` (from 1), at most seven.
    QList<VoucherLine> page(int page) const;
    Money pageDebit(int page) const;
    Money pageCredit(int page) const;
    Money totalDebit() const;
    Money totalCredit() const;

    // The captions of the voucher panel.
    static QString numberText(const QString &number, int page); // "SR-1-01"; all digits from 100 on
    static QString counterText(int page, int pages);            // "第 1 张 共 2 张"
    QString creditTotalText() const;                            // "贷方总计：1234.50元"
    QString debitTotalText() const;                             // "借方总计：0.00元"
    // "合计：" and the page's credit total in capitals (nothing after it for 0).
    QString capitalsText(int page) const;
    // The line boxes of a page: seven rows of summary, code, name, debit, credit; a
    // slot without a line is empty, amounts with two decimals.
    QList<QStringList> pageRows(int page) const;

    static QString clearedCounterText();  // "第 0 张 共 0 张"
    static QString clearedTotalText();    // "总计：0.00"
    static QString clearedMakerText();    // "制单人"
    static QString clearedCapitalsText(); // "合计："

private:
    QList<VoucherLine> lines_;
};
