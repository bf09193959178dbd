/*
 * Texts bound for a bank file are tested here one by one or as a captioned list, and the refusal
 * messages are worded for a form, a stored sheet or a setting.
 */
#include "BankFileText.h"

#include "Gbk.h"

namespace BankFileText {

bool writable(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        // Tab, CR, LF and NUL are all Other_Control; U+2028 and U+2029 have the two separator
        // categories.
        if (c == Separator || category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
        // One non-ASCII character settles the flag, but the loop runs on because a later one may
        // still be forbidden, as in "中|".
        ascii = ascii && c.unicode() < 0x80;
    }
    // GBK holds all of ASCII; sparing the encoder keeps a confirmation of many forms fast.
    return ascii || Gbk::encoded(text).has_value();
}

std::optional<QString> firstUnwritable(const QList<Field> &fields)
{
    for (const Field &field : fields) {
        if (!writable(field.text))
            return field.caption;
    }
    return std::nullopt;
}

QString formRefusal(const QString &formNumber, const QString &caption)
{
    // Both values go into one arg call, so a "%2" inside the form number is not taken for a
    // placeholder.
    return QStringLiteral("报销单%1的%2含有银行文件不能写入的字符，请修改后再支付").arg(formNumber, caption);
}

QString sheetRefusal(const QString &sheetNumber, const QString &formNumber, int line, const QString &caption)
{
    const QString where =
        formNumber.isEmpty() ? QStringLiteral("第%1条明细").arg(line) : QStringLiteral("报销单") + formNumber;
    return QStringLiteral("支付确认单%1中%2的%3含有银行文件不能写入的字符，未生成文件").arg(sheetNumber, where, caption);
}

QString settingRefusal(const QString &setting)
{
    return QStringLiteral("设置%1含有银行文件不能写入的字符，未生成文件").arg(setting);
}

} // namespace BankFileText
