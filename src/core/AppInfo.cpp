/*
 * Answers each call with a constant: the names and address are literals, the version numbers come
 * from the NORVANE_VERSION macros.
 */
#include "AppInfo.h"

namespace AppInfo {

QString title() { return QStringLiteral("Norvane财务系统"); }
QString fileName() { return QStringLiteral("norvane-finance"); }
QString makerAddress() { return QStringLiteral("https://norvane.example.com/"); }
int versionMajor() { return NORVANE_VERSION_MAJOR; }
int versionMinor() { return NORVANE_VERSION_MINOR; }
int versionPatch() { return NORVANE_VERSION_PATCH; }

} // namespace AppInfo
