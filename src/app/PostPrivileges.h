#pragma once

#include "MenuTree.h"

#include <QList>
#include <QString>

#include <variant>

class Database;

// Which menu items a post may use: the privilege groups granted to the post, each
// listing menu items by name with an enable flag.
namespace PostPrivileges {

struct Grant {
    QString formName;
    bool enabled = false;
};

// A failure, shown as "错误号：n" / "错误描述：text" under the title "提示".
struct Failure {
    QString number;
    QString description;
    QString text() const;
};

// The grants of the post's granted groups, the disabling ones first. A flag that is
// not a truth value (a null, a word) is a failure.
std::variant<QList<Grant>, Failure> load(Database &db, const QString &postCode);

// The enabled state of every entry: all disabled but the never-disabled ones, then each
// grant sets the first entry of its name, in order. Names match exactly.
QList<bool> apply(const QList<MenuEntry> &entries, const QList<Grant> &grants);

} // namespace PostPrivileges
