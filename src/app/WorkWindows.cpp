#include "WindowRegistry.h"

#include "ManagerGroupWindow.h"

// Each subsystem's windows are added here, by the menu item that opens them.
void registerWorkWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("票据管理人员设置"), [](Session &s) { return new ManagerGroupWindow(s); });
}
