/*
 * Turns voucher entries into the text messages of the interface protocol and checks beforehand
 * that they can be sent. fields() fixes the order of the texts; data() joins them, and refusal()
 * tests the same list and names a bad one through fieldCaption(). As nothing is escaped, the check
 * has to come before the sending.
 */
#include "VoucherInterfaceLine.h"

#include "Gbk.h"

#include <QSet>

#include <array>

namespace {

const QString Cash = QStringLiteral("现金");

} // namespace

EntryVouchers vouchersOf(const QList<VoucherInterfaceLine> &lines)
{
    EntryVouchers v;
    // Repeated entries of a voucher are passed over: source IDs 7, 7, 9 give the IDs 7, 9, with
    // each number taken from the voucher's first entry.
    QSet<int> seen;
    for (const VoucherInterfaceLine &line : lines) {
        if (!seen.contains(line.sourceId)) {
            seen.insert(line.sourceId);
            v.ids << line.sourceId;
            v.numbers << line.voucherNumber;
        }
    }
    return v;
}

QList<QString> VoucherInterfaceLine::fields() const
{
    using VoucherInterfaceMessages::numberForm;
    // The one settlement account goes into field 15 for cash and field 16 otherwise, an empty
    // method included. The other field is sent empty, so the later fields keep their places.
    const bool cash = settlementMethod == Cash;
    return {numberForm(lineNumber),
            kind,
            voucherNumber,
            date.toString(QStringLiteral("yyyy-MM-dd")),
            summary,
            accountCode,
            accountName,
            numberForm(debit),
            numberForm(credit),
            departmentCode,
            departmentName,
            numberForm(attachments),
            externalDepartment,
            settlementMethod,
            cash ? settlementAccount : QString(),
            cash ? QString() : settlementAccount,
            itemId,
            dealerId};
}

QString VoucherInterfaceLine::fieldCaption(int index)
{
    // The order must follow fields(), since refusal() uses one index for both. The index counts
    // from 0, so 4 is 摘要, and at() throws for one outside the array.
    static const std::array<const char16_t *, FieldCount> captions = {
        u"序号", u"凭证类型", u"凭证编号", u"凭证日期", u"摘要", u"科目代号", u"科目名称", u"借方金额", u"贷方金额",
        u"部门代号", u"部门名称", u"附件张数", u"对应部门代号", u"结算方式", u"现金科目", u"银行科目", u"itemid",
        u"dealerid"};
    return QString::fromUtf16(captions.at(index));
}

namespace VoucherInterfaceMessages {

QString numberForm(Money amount)
{
    return amount.plainText();
}

QString numberForm(qint64 count)
{
    return QString::number(count);
}

QString data(const VoucherInterfaceLine &line)
{
    QString message = QStringLiteral("DATA") + KeywordEnd;
    // The last field gets its end character too, and an empty field consists of nothing else, so a
    // DATA message carries 18 of them.
    for (const QString &field : line.fields())
        message += field + FieldEnd;
    return message;
}

QString closing(Money first, Money second)
{
    return QStringLiteral("CHKJD") + KeywordEnd + numberForm(first) + FieldEnd + numberForm(second) + FieldEnd;
}

QString farewell()
{
    return QStringLiteral("Bye") + KeywordEnd;
}

std::optional<QByteArray> encoded(const QString &text)
{
    return Gbk::encoded(text);
}

std::optional<QString> refusal(const VoucherInterfaceLine &line)
{
    const QList<QString> fields = line.fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        // Either delimiter inside a text would end the keyword or field early and shift what
        // follows. The voucher number and the caption are filled in by one arg call, so a "%3"
        // within the number is not taken for a placeholder.
        if (field.contains(KeywordEnd) || field.contains(FieldEnd) || !encoded(field))
            return QStringLiteral("第 %1 条凭证(%2)的%3含有接口程序不能接收的字符,请修改后再上传!")
                .arg(line.lineNumber)
                .arg(line.voucherNumber, VoucherInterfaceLine::fieldCaption(i));
    }
    return std::nullopt;
}

std::optional<QString> firstRefusal(const QList<VoucherInterfaceLine> &lines)
{
    // Stops at the first refusal, so the user is told of one entry at a time.
    for (const VoucherInterfaceLine &line : lines) {
        if (auto why = refusal(line))
            return why;
    }
    return std::nullopt;
}

QString replyText(Reply reply)
{
    switch (reply) {
    case Reply::Received:
        return QStringLiteral("已接收");
    case Reply::ReceiveFailed:
        return QStringLiteral("接收失败");
    case Reply::AmountsDisagree:
        return QStringLiteral("金额不一致");
    case Reply::Saved:
        return QStringLiteral("已保存");
    case Reply::SaveFailed:
        return QStringLiteral("保存失败");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

} // namespace VoucherInterfaceMessages
