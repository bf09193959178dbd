#pragma once

#include "SystemInfoTool.h"

#include <QDialog>

#include <functional>

class Prompt;

// The program's title and version, and a button that starts the system information
// tool. A free-standing window, so log-off leaves it open.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    using Starter = std::function<bool(const QString &program)>;

    AboutWindow(Prompt &prompt, SystemInfoTool tool, Starter start, QWidget *parent = nullptr);

    void StartSysInfo();

private:
    Prompt &prompt_;
    SystemInfoTool tool_;
    Starter start_;
};
