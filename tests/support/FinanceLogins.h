#pragma once

#include "LoginContext.h"

#include <QString>

// A login of the finance office as the windows' status bars show it.
inline LoginFields financeLogin(const char *number, const char *name, const char *post)
{
    LoginFields f;
    f.gUserNo = QString::fromUtf8(number);
    f.gUserName = QString::fromUtf8(name);
    f.gDeptName = QStringLiteral("财务部");
    f.gPostName = QString::fromUtf8(post);
    return f;
}

// The demo company's cashier, accountant and finance manager.
inline LoginFields financeCashier() { return financeLogin("1001", "陈静", "出纳"); }
inline LoginFields financeAccountant() { return financeLogin("1002", "王海涛", "会计"); }
inline LoginFields financeManager() { return financeLogin("1003", "刘芳", "财务经理"); }
