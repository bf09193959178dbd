#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// The rule for the texts of forms that go into the bank payment files. The bank's
// programs read a file as lines ended by CR LF, their fields joined by "|", in GBK and
// without any escaping: a text holding the separator would shift the fields, a line
// break would add a payment line of its own, another control character (a NUL) would be
// written as it is and a character GBK lacks would become "?". Such a text is never
// altered: the form that holds it is refused, before it is paid and again before a
// file is written, and so is a file whose fixed fields (settings) hold one.
namespace BankFileText {

inline constexpr QChar Separator = u'|';

// Whether the text can be written as one field: no separator, no control character or
// line break of any kind, and every character held by GBK.
bool writable(const QString &text);

// One text of a form that a bank file takes, with the caption that names it.
struct Field {
    QString caption;
    QString text;
};
// The caption of the first field that cannot be written; none when all can.
std::optional<QString> firstUnwritable(const QList<Field> &fields);

// The refusal of a payment whose form holds such a text.
QString formRefusal(const QString &formNumber, const QString &caption);
// The refusal of a stored sheet's file: the line is named by its form's number, or by
// its place among the sheet's lines (from 1) when it reaches no form.
QString sheetRefusal(const QString &sheetNumber, const QString &formNumber, int line, const QString &caption);
// The refusal of a file whose fixed field, a setting named "[section]/key", holds such a
// text.
QString settingRefusal(const QString &setting);

} // namespace BankFileText
