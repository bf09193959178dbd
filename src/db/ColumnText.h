#pragma once

#include <QString>
#include <QVariant>

// A text without its trailing blanks, and nothing else taken off.
inline QString withoutTrailingBlanks(QString s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    return s;
}

// A text column as the server compares it: fixed-width CHAR columns come back padded
// with blanks that its comparisons ignore. Where the program compares codes and names
// itself (exactly, case included), it drops that padding and nothing else.
inline QString unpadded(const QVariant &value)
{
    return withoutTrailingBlanks(value.toString());
}

// A name or number that a user types and that must be unique (a manager group's name,
// a tax machine's, a book's or a record's number). SQL Server's collation takes two
// keys for one when they differ only in letter case or trailing blanks; every
// uniqueness check, and the embedded schema's unique indexes on upper(rtrim(column)),
// compare the same way, so both databases hold the same keys. The SQL condition is
// SqlDialect::sameKey.
namespace UniqueKey {

// The key as it is stored: as typed, without the blanks around it. A leading blank
// counts in every comparison but cannot be seen in any list, so it is never stored.
inline QString typed(const QString &text)
{
    return text.trimmed();
}

// Whether two stored keys are one, as the server compares them.
inline bool same(const QString &a, const QString &b)
{
    return withoutTrailingBlanks(a).compare(withoutTrailingBlanks(b), Qt::CaseInsensitive) == 0;
}

// The one text of all the keys that are the same, for looking keys up in a hash as
// the server's joins match them.
inline QString folded(const QString &text)
{
    return withoutTrailingBlanks(text).toCaseFolded();
}

} // namespace UniqueKey
