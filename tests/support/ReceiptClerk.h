#pragma once

#include "LoginContext.h"

#include <QString>

// The receipt clerk of the finance office (1002) in a post of the window tests'
// companies.
inline LoginFields receiptClerk(const char *post = "CW04")
{
    LoginFields f;
    f.gUserNo = QStringLiteral("1002");
    f.gDeptName = QStringLiteral("财务部");
    f.gPostCode = QString::fromUtf8(post);
    f.gPostName = QStringLiteral("票据管理员");
    return f;
}
