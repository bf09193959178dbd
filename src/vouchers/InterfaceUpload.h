#pragma once

#include "VoucherImportLayout.h"
#include "VoucherInterfaceLine.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;
class VoucherUploadClaim;

// What the upload panel reads and writes: the interface program's host setting and
// the marking of the uploaded income vouchers once the interface program saved them.
class InterfaceUpload {
public:
    explicit InterfaceUpload(Database &db);

    // The SystemSetup value of 财务凭证接口IP, empty when it is Null; none without
    // the row.
    std::optional<QString> interfaceHostSetting() const;

    // The DATA fields of the listed entries, in list order. The layout leaves most of
    // their sources open; they are: the income voucher's 凭证编号, the 业务日期 (its
    // submission day), the entry's 摘要, its account as 财务科目第三方软件对照表 maps it,
    // the amounts, the department converted, the voucher's rows in 收入凭证附件清单,
    // 编码1, the receipt method, and as settlement account the voucher's debit account
    // (code, a blank, name, as mapped). Fields 17 and 18 stay empty. Throws DbError.
    QList<VoucherInterfaceLine> lines(const QList<VoucherEntry> &entries) const;

    // Marks the income vouchers of the entries, which the claim holds, as uploaded on
    // the day by the user and ends the claim, in one transaction, each voucher once
    // however many entries it has. Marks none when a statement fails (DbError) or a
    // voucher is no longer the claim's (Refused); either message is notMarkedText's.
    void markUploaded(VoucherUploadClaim &claim, const QList<VoucherInterfaceLine> &lines, const QDate &day,
                      const QString &userNo);

    static QString confirmAccountsText() { return QStringLiteral("请确保第三方财务软件所需会计科目已建立科目对照表！"); }
    static QString noHostText() { return QStringLiteral("第三方财务软件接口地址没有设置,请先设置接口IP地址!"); }
    static QString emptyHostText() { return QStringLiteral("接口程序IP地址为空,请先设置接口IP地址!"); }
    static QString notConnectedText() { return QStringLiteral("凭证接口程序连接失败！"); }
    static QString startQuestion() { return QStringLiteral("您确定要开始上传凭证吗?"); }
    static QString markedText() { return QStringLiteral("凭证上传成功，并且已被保存！"); }
    // The interface program saved the vouchers but this system could not mark them:
    // they must not be uploaded again.
    static QString notMarkedText(const QList<VoucherInterfaceLine> &lines, const QString &reason);

private:
    void mark(VoucherUploadClaim &claim, const QList<VoucherInterfaceLine> &lines, const QDate &day,
              const QString &userNo);

    Database &db_;
};
