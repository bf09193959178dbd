#pragma once

#include "Shell.h"

#include <QStringList>

// The shell of the tests: records what it was asked to open.
class RecordingShell final : public Shell {
public:
    bool open(const QString &target) override
    {
        opened << target;
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};
