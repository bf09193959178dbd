#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QTemporaryFile;
class Shell;

// Opens stored attachment files with the desktop's program for them. Each goes into a
// private temporary file of the per-user temporary folder, named by the program, never
// by the data: only the picture and document suffixes the window stores are taken, and
// a picture must decode first, so nothing else read from the database reaches the
// shell. The files live as long as the opener (or until discard()).
class StoredFileOpener {
public:
    explicit StoredFileOpener(Shell &shell);
    ~StoredFileOpener();

    // Writes the bytes and hands the file to the shell; the refusal to show otherwise.
    std::optional<QString> open(const QString &suffix, const QByteArray &bytes);
    // Removes every file written so far.
    void discard();
    QStringList paths() const;

    static QString refusedSuffix(const QString &suffix);
    static QString brokenPicture() { return QStringLiteral("附件图片已损坏，不能打开。"); }
    static QString notWritten() { return QStringLiteral("附件的临时文件不能写入，不能打开。"); }
    static QString noProgram() { return QStringLiteral("没有能打开该附件的程序。"); }

private:
    Shell &shell_;
    std::vector<std::unique_ptr<QTemporaryFile>> files_;
};
