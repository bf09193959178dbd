/*
 * A payment file is built in memory first, then checked against what already stands at its path,
 * written, and opened. A sheet that cannot be built ends the run before the disk is touched. The
 * two entry points share the second half, and their result tells whether the file was written, not
 * whether it opened.
 */
#include "BankFileWriter.h"

#include "AppInfo.h"
#include "DbErrorBox.h"
#include "Prompt.h"
#include "ReplacingFile.h"
#include "Session.h"
#include "Shell.h"

#include <QDir>
#include <QFileInfo>

namespace BankFileWriter {

bool writeAndOpen(Session &session, const BankFiles::File &file, const QString &folder)
{
    Prompt &prompt = session.prompt();
    const QString path = QDir(folder).filePath(file.name);
    const QFileInfo existing(path);
    // Tested before exists(), which is also true for a folder and would lead to an offer to
    // replace it.
    if (existing.isDir()) {
        prompt.message(writeFailedMessage(path, QStringLiteral("已有同名的文件夹")), AppInfo::title(),
                       Prompt::Icon::Warning);
        return false;
    }
    if (existing.exists() && !prompt.question(replaceQuestion(path), AppInfo::title()))
        return false;
    QDir().mkpath(folder);
    // Written aside and moved into place, so a failed write leaves an earlier file whole.
    ReplacingFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(file.bytes);
    // A failed open skips replace(), and both failures end in the same message with the reason
    // held by the ReplacingFile.
    if (!out.isOpen() || !out.replace()) {
        prompt.message(writeFailedMessage(path, out.failureReason()), AppInfo::title(), Prompt::Icon::Warning);
        return false;
    }
    openWrittenFile(session.shell(), prompt, path);
    return true;
}

bool writeSheet(Session &session, const BankFiles &files, const QString &sheetNumber, PaymentMethod method,
                const QString &stamp, const QString &folder)
{
    BankFiles::File made;
    // The lambda fills made by reference, so it is used only once attempt reports success.
    if (!attempt(session.prompt(), [&] { made = files.file(sheetNumber, method, stamp); }))
        return false;
    return writeAndOpen(session, made, folder);
}

QString replaceQuestion(const QString &path)
{
    return QStringLiteral("文件%1已存在，是否替换？").arg(QDir::toNativeSeparators(path));
}

QString writeFailedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("文件%1写入失败：%2").arg(QDir::toNativeSeparators(path), reason);
}


} // namespace BankFileWriter
