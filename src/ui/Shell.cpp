/*
 * Hands files and web addresses to the desktop, and warns the user when a written file cannot be
 * opened.
 */
#include "Shell.h"

#include "Prompt.h"

#include <QDir>
#include <QDesktopServices>
#include <QUrl>

bool DesktopShell::open(const QString &target)
{
    // Parsed as a URL, a Windows path's drive letter would become the scheme.
    const QUrl url = target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://"))
        ? QUrl(target)
        : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

void openWrittenFile(Shell &shell, Prompt &prompt, const QString &path)
{
    if (!shell.open(path))
        prompt.message(QStringLiteral("文件%1已生成，但无法打开").arg(QDir::toNativeSeparators(path)), QString(),
                       Prompt::Icon::Warning);
}
