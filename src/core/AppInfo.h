#pragma once

#include <QString>

// The program's own names, shown in titles and used as message-box captions.
namespace AppInfo {

// The program's title: window titles and the caption of validation messages.
QString title();
// The executable's name without extension: the caption of unexpected-error messages.
QString fileName();
// The maker's web page, opened by 联系我们.
QString makerAddress();
int versionMajor();
int versionMinor();
int versionPatch();

} // namespace AppInfo
