#include "ReplacingFile.h"

#include <cerrno>
#include <cstring>

qint64 ReplacingFile::writeData(const char *data, qint64 len)
{
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, len);
    if (written != len && !failed()) {
        noteFailure(errno);
        cancelWriting(); // a file with a gap must not replace the old one
    }
    return written;
}

bool ReplacingFile::replace()
{
    errno = 0;
    if (commit())
        return true;
    if (!failed())
        noteFailure(errno);
    return false;
}

bool ReplacingFile::open(OpenMode mode)
{
    errno = 0;
    if (QSaveFile::open(mode))
        return true;
    noteFailure(errno);
    return false;
}

namespace {

// The system's reasons a user meets when saving, in the office's words; others as the
// system says them.
QString reasonText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return QStringLiteral("磁盘已满");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入的权限");
    case EROFS: return QStringLiteral("磁盘是只读的");
    case ENOENT: return QStringLiteral("文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有同名的文件");
    case EISDIR: return QStringLiteral("已有同名的文件夹");
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

} // namespace

// errno is read right after the call that failed: the open, write, flush or rename.
void ReplacingFile::noteFailure(int errorNumber)
{
    reason_ = errorNumber != 0 ? reasonText(errorNumber) : errorString();
}

QString ReplacingFile::failureReason() const
{
    return failed() ? reason_ : errorString();
}

QString ReplacingFile::failureText() const
{
    return QStringLiteral("无法保存“%1”：%2").arg(fileName(), failureReason());
}
