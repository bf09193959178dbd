#pragma once

#include <QString>

#include <functional>
#include <optional>

// Finds the system information tool the way Windows records it: the tool's full path
// under the MSINFO key, or its folder under the shared tools' locations.
class SystemInfoTool {
public:
    // Reads a string value of a key under HKEY_LOCAL_MACHINE; nothing when absent.
    using RegistryRead = std::function<std::optional<QString>(const QString &key, const QString &value)>;
    using FileExists = std::function<bool(const QString &path)>;

    SystemInfoTool(RegistryRead read, FileExists exists) : read_(std::move(read)), exists_(std::move(exists)) {}

    // The machine's own registry and file system (no registry off Windows).
    static SystemInfoTool ofThisMachine();

    std::optional<QString> path() const;

private:
    RegistryRead read_;
    FileExists exists_;
};
