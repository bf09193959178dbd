/*
 * Looks up the path of the system information tool through two injected functions, one reading the
 * registry and one testing for a file, so the search itself touches neither directly.
 */
#include "SystemInfoTool.h"

#include <QFileInfo>
#include <QSettings>

SystemInfoTool SystemInfoTool::ofThisMachine()
{
    const RegistryRead read = [](const QString &key, const QString &value) -> std::optional<QString> {
#ifdef Q_OS_WIN
        QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat);
        const QVariant v = registry.value(value);
        // Values of another type count as absent, as do missing ones.
        if (v.isValid() && v.typeId() == QMetaType::QString)
            return v.toString();
#else
        Q_UNUSED(key)
        Q_UNUSED(value)
#endif
        return std::nullopt;
    };
    return SystemInfoTool(read, [](const QString &path) { return QFileInfo::exists(path); });
}

std::optional<QString> SystemInfoTool::path() const
{
    // A recorded full path wins and is returned as it stands; the folder is consulted only without
    // one.
    if (auto full = read_(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH")))
        return full;
    if (auto folder = read_(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"))) {
        // A folder of C:\Tools gives C:\Tools\MSINFO32.EXE, returned only if that file exists.
        const QString file = *folder + QStringLiteral("\\MSINFO32.EXE");
        if (exists_(file))
            return file;
    }
    return std::nullopt;
}
