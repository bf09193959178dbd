#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One voucher entry as the interface program of the external accounting program
// receives it: the 18 fields of a DATA message, typed. Texts go out exactly as they
// are; the amounts and the counts in the number form.
struct VoucherInterfaceLine {
    int lineNumber = 0;          // 1: the entry's position in the list, from 1
    QString kind;                // 2: "收入凭证", "转帐凭证" or "付款凭证"
    QString voucherNumber;       // 3: the source document's own number
    QDate date;                  // 4: "yyyy-MM-dd"
    QString summary;             // 5
    QString accountCode;         // 6: the account as the external program codes it
    QString accountName;         // 7: its name there
    Money debit;                 // 8
    Money credit;                // 9
    QString departmentCode;      // 10: this system's code
    QString departmentName;      // 11
    int attachments = 0;         // 12: the source document's attachment records
    QString externalDepartment;  // 13: the department's code in the external program
    QString settlementMethod;    // 14: "现金" is cash; empty when there is none
    QString settlementAccount;   // 15 when field 14 is "现金", else 16: code, a blank, name
    QString itemId;              // 17
    QString dealerId;            // 18
    int sourceId = 0;            // the income voucher it comes from; not sent

    static constexpr int FieldCount = 18;
    // The 18 field texts, in message order.
    QList<QString> fields() const;
    // The fields' captions, for naming the one an entry cannot send.
    static QString fieldCaption(int index);
    bool operator==(const VoucherInterfaceLine &) const = default;
};

// The income vouchers of a list of entries, each once, in list order: their IDs and
// their numbers, index for index.
struct EntryVouchers {
    QList<int> ids;
    QStringList numbers;
};
EntryVouchers vouchersOf(const QList<VoucherInterfaceLine> &lines);

// The messages and replies of the voucher interface protocol. A message is text in the
// Chinese Windows code page (GBK), sent as one block; character 22 ends its keyword and
// character 21 ends each field. There is no length prefix and no escaping.
namespace VoucherInterfaceMessages {

inline constexpr QChar KeywordEnd = QChar(22);
inline constexpr QChar FieldEnd = QChar(21);

// The number form of amounts and counts: the shortest decimal text, no grouping, no
// plus sign, "." as the point; zero is "0".
QString numberForm(Money amount);
QString numberForm(qint64 count);

QString data(const VoucherInterfaceLine &line);
// The closing message with its two totals.
QString closing(Money first, Money second);
QString farewell();

// The text in GBK; none when the code page cannot hold one of its characters.
std::optional<QByteArray> encoded(const QString &text);

// Why the entry cannot be sent: a field holding one of the two delimiters or a
// character GBK cannot hold breaks the message. None when it can be sent.
std::optional<QString> refusal(const VoucherInterfaceLine &line);
// The refusal of the first entry that cannot be sent, if any.
std::optional<QString> firstRefusal(const QList<VoucherInterfaceLine> &lines);

// The interface program's replies.
enum class Reply { Received, ReceiveFailed, AmountsDisagree, Saved, SaveFailed };
QString replyText(Reply reply);

} // namespace VoucherInterfaceMessages
