/*
 * Writes an attachment's bytes to a temporary file and hands its path to the shell, after checking
 * the suffix against the permitted types. open() returns no value on success and a message
 * otherwise; the files live until discard() or destruction.
 */
#include "StoredFileOpener.h"

#include "Shell.h"
#include "StoredFilePreparation.h"

#include <QDir>
#include <QImage>
#include <QTemporaryFile>

namespace {

// The suffixes the window stores, in lower case.
QStringList lowerCase(const QStringList &suffixes)
{
    QStringList out;
    for (const QString &s : suffixes)
        out << s.toLower();
    return out;
}

} // namespace

StoredFileOpener::StoredFileOpener(Shell &shell) : shell_(shell) {}

StoredFileOpener::~StoredFileOpener() = default;

QString StoredFileOpener::refusedSuffix(const QString &suffix)
{
    return QStringLiteral("附件的文件类型“%1”不能打开。").arg(suffix);
}

std::optional<QString> StoredFileOpener::open(const QString &suffix, const QByteArray &bytes)
{
    // The name's suffix is the allow-list's own text, so the stored one only chooses it.
    const QString lower = suffix.toLower();
    // Both lists are lowered once, so a stored "PDF" is compared as "pdf".
    static const QStringList pictures = lowerCase(StoredFilePreparation::pictureTypes());
    static const QStringList documents = lowerCase(StoredFilePreparation::documentTypes());
    const bool picture = pictures.contains(lower);
    if (!picture && !documents.contains(lower))
        return refusedSuffix(suffix);
    // Pictures must decode before anything is written; documents are not decoded.
    if (picture && QImage::fromData(bytes).isNull())
        return brokenPicture();

    auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("norvane-附件-XXXXXX.") + lower));
    if (!file->open() || file->write(bytes) != bytes.size())
        return notWritten();
    // Closing flushes the bytes before another program reads them; the file itself remains.
    file->close();
    const QString path = file->fileName();
    // Kept even if the shell fails, since destroying a QTemporaryFile deletes its file.
    files_.push_back(std::move(file));
    if (!shell_.open(path))
        return noProgram();
    return std::nullopt;
}

void StoredFileOpener::discard()
{
    files_.clear();
}

QStringList StoredFileOpener::paths() const
{
    QStringList out;
    for (const auto &f : files_)
        out << f->fileName();
    return out;
}
