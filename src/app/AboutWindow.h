#pragma once

#include "FreeStandingWindow.h"
#include "SystemInfoTool.h"

#include <functional>

class Prompt;

// The program's title and version, and a button that starts the system information
// tool. A free-standing window, so log-off leaves it open. Enter and Esc close it.
class AboutWindow : public FreeStandingWindow {
    Q_OBJECT
public:
    using Starter = std::function<bool(const QString &program)>;

    AboutWindow(Prompt &prompt, SystemInfoTool tool, Starter start);

    // The program's one About window, on this machine's tool, made on first use;
    // closing it discards it.
    static AboutWindow &instance(Prompt &prompt);

    void StartSysInfo();

private:
    Prompt &prompt_;
    SystemInfoTool tool_;
    Starter start_;
};
