#pragma once

#include <QString>

// Where the program writes the files it makes for the user to open (bank payment files,
// copies of stored attachments).
namespace AppPaths {

// The folder of the running program when the program may write there, else the
// per-user data folder (created when missing).
QString programFolder();

// A file name built from data, made safe to join to a folder: path separators, the
// characters no file system takes and control characters become "_", so the name can
// neither leave the folder nor fail to be created.
QString safeFileName(const QString &name);

} // namespace AppPaths
