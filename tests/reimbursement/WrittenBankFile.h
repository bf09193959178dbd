#pragma once

#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// A bank file a window writes into the program's folder, by its name: gone before the
// test and after it.
class WrittenBankFile {
public:
    explicit WrittenBankFile(const QString &name) : path_(QDir(AppPaths::programFolder()).filePath(name))
    {
        QFile::remove(path_);
    }
    ~WrittenBankFile() { QFile::remove(path_); }
    WrittenBankFile(const WrittenBankFile &) = delete;
    WrittenBankFile &operator=(const WrittenBankFile &) = delete;

    const QString &path() const { return path_; }
    // Its text read in the bank's code page; empty when there is no file.
    QString text() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QStringDecoder("GBK").decode(file.readAll()) : QString();
    }

private:
    QString path_;
};
