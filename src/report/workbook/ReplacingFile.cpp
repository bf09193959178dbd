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

// errno is read right after the call that failed: the write, flush or rename.
void ReplacingFile::noteFailure(int errorNumber)
{
    if (errorNumber == ENOSPC)
        reason_ = QStringLiteral("磁盘已满");
    else if (errorNumber != 0)
        reason_ = QString::fromLocal8Bit(std::strerror(errorNumber));
    else
        reason_ = errorString();
}

QString ReplacingFile::failureText() const
{
    return QStringLiteral("无法保存“%1”：%2").arg(fileName(), failed() ? reason_ : errorString());
}
