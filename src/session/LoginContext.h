#pragma once

#include <QString>

// The ten login values of the chosen post, in the order of the hand-over line and of
// the login window's post records.
struct LoginFields {
    QString gUserNo;            // 工号, or "超级用户" for the built-in super-user
    QString gUserName;          // 姓名
    QString gDeptCode;          // 职能部门编号 of the post's department
    QString gDeptName;          // 职能部门名称
    QString gPostCode;          // 岗位代号
    QString gPostName;          // 岗位名称
    QString gDeptCategoryCode;  // 部门类别代号
    QString gDeptCategoryName;  // 部门类别名称
    QString gPostCategoryCode;  // 岗位类别编号
    QString gPostCategoryName;  // 岗位类别名称

    static constexpr int Count = 10;
    static LoginFields fromList(const QStringList &values); // missing values stay empty
    QString &operator[](int i);
    const QString &operator[](int i) const;
    LoginFields trimmed() const;
    bool operator==(const LoginFields &) const = default;
};

// Who works, in which post, for which company. The connection itself is the
// session's Database.
struct LoginContext : LoginFields {
    QString gCompanyName;
    QString gCompanyNameEng;
    // The full name of the company the system serves, printed where a report's header
    // does not follow the login's company ("CompanyName"/"FullName"; else gCompanyName).
    QString companyFullName;

    static QString superUserNo() { return QStringLiteral("超级用户"); }
    bool isSuperUser() const { return gUserNo == superUserNo(); }
    // The name written where a row records who did it by name (确认人, 出纳): the
    // employee's name, and "超级用户" under the super-user, who has none.
    QString operatorName() const { return isSuperUser() ? superUserNo() : gUserName; }

    // An OK press in the login window starts from no login values at all, so no
    // operator column can carry the previous user's number or name.
    void clearLogin() { setFields(LoginFields()); }
    void setFields(const LoginFields &f) { static_cast<LoginFields &>(*this) = f; }
};
