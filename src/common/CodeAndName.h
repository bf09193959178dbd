#pragma once

#include <QString>

// How lists show a department, a receipt type or a post: its code, a blank and its
// name. The code itself travels apart from this text, in item data.
inline QString codeAndName(const QString &code, const QString &name)
{
    return code + u' ' + name;
}
