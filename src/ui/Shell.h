#pragma once

#include <QString>

class Prompt;

// Opens a file or a web address with the program the desktop associates with it.
class Shell {
public:
    virtual ~Shell() = default;
    // A local file path or an http(s) address; false when nothing could open it.
    virtual bool open(const QString &target) = 0;
};

class DesktopShell final : public Shell {
public:
    bool open(const QString &target) override;
};

// Opens a file the program has just written for the user with its program; where
// nothing can open it (no desktop launcher), tells the user where it was written.
void openWrittenFile(Shell &shell, Prompt &prompt, const QString &path);
