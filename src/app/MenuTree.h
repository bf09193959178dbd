#pragma once

#include <QList>
#include <QString>

// One entry of the main window's menu bar, in display order. Every name is also the
// entry's privilege key, top-level menus included.
struct MenuEntry {
    enum class Kind { TopMenu, Item, Separator };
    enum class Action { None, OpenWindow, Exit, LogOff, About, Contact };

    Kind kind = Kind::Item;
    QString name;
    QString caption;       // the name unless given
    Action action = Action::None;
    QString windowName;    // OpenWindow: the objectName of the window it opens
    bool waitCursor = false;

    bool isSeparator() const { return kind == Kind::Separator; }
};

namespace MenuTree {

// The whole menu tree: each top-level menu followed by its items.
const QList<MenuEntry> &entries();

// Items that no post privilege ever disables (separators are never disabled either).
bool isNeverDisabled(const MenuEntry &entry);

} // namespace MenuTree
