/*
 * Gives the login fields a position as well as a name, through one table of member pointers behind
 * the indexing, filling and trimming.
 */
#include "LoginContext.h"

#include <QStringList>

#include <array>

namespace {

using Member = QString LoginFields::*;
// The order is the index: f[2] is gDeptCode. Too few entries would leave null member pointers at
// the end.
constexpr std::array<Member, LoginFields::Count> members = {
    &LoginFields::gUserNo,           &LoginFields::gUserName,         &LoginFields::gDeptCode,
    &LoginFields::gDeptName,         &LoginFields::gPostCode,         &LoginFields::gPostName,
    &LoginFields::gDeptCategoryCode, &LoginFields::gDeptCategoryName, &LoginFields::gPostCategoryCode,
    &LoginFields::gPostCategoryName,
};

} // namespace

LoginFields LoginFields::fromList(const QStringList &values)
{
    LoginFields f;
    // Values beyond Count are ignored.
    for (int i = 0; i < Count && i < values.size(); ++i)
        f[i] = values[i];
    return f;
}

// i must lie in 0 to Count - 1.
QString &LoginFields::operator[](int i) { return this->*members[static_cast<size_t>(i)]; }
const QString &LoginFields::operator[](int i) const { return this->*members[static_cast<size_t>(i)]; }

LoginFields LoginFields::trimmed() const
{
    LoginFields f;
    for (int i = 0; i < Count; ++i)
        f[i] = (*this)[i].trimmed();
    return f;
}
