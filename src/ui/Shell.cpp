#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopShell::open(const QString &target)
{
    const QUrl url = target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://"))
        ? QUrl(target)
        : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}
