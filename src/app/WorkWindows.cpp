#include "WindowRegistry.h"

// Each subsystem's windows are added here, by the menu item that opens them.
void registerWorkWindows(WindowRegistry &)
{
}
