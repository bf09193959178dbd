/*
 * Picks a writable folder at the moment of the call and cleans file names one character at a time,
 * without touching the disk for the name.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString programFolder()
{
    const QString own = QCoreApplication::applicationDirPath();
    if (QFileInfo(own).isWritable())
        return own;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    return data;
}

QString safeFileName(const QString &name)
{
    static const QString Refused = QStringLiteral("\\/:*?\"<>|");
    QString safe = name;
    for (QChar &c : safe) {
        // One character replaces one, so "a/b:c" becomes "a_b_c"; different names can therefore
        // end up equal.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || Refused.contains(c))
            c = u'_';
    }
    // "." and ".." name folders, not files.
    if (safe == u"." || safe == u"..")
        safe.fill(u'_');
    return safe;
}

} // namespace AppPaths
