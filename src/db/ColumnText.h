#pragma once

#include <QString>
#include <QVariant>

// A text column as the server compares it: fixed-width CHAR columns come back padded
// with blanks that its comparisons ignore. Where the program compares codes and names
// itself (exactly, case included), it drops that padding and nothing else.
inline QString unpadded(const QVariant &value)
{
    QString s = value.toString();
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    return s;
}
