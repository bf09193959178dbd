#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;
class Session;

// The work windows the main window can open, keyed by the name of the menu item that
// opens them. An item whose window is not registered stays disabled.
class WindowRegistry {
public:
    using Factory = std::function<QWidget *(Session &session)>;

    void add(const QString &menuItem, Factory factory) { factories_.insert(menuItem, std::move(factory)); }
    bool contains(const QString &menuItem) const { return factories_.contains(menuItem); }
    QWidget *create(const QString &menuItem, Session &session) const { return factories_.value(menuItem)(session); }

private:
    QHash<QString, Factory> factories_;
};

// Registers every work window of the program.
void registerWorkWindows(WindowRegistry &registry);
