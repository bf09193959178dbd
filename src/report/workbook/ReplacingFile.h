#pragma once

#include <QSaveFile>

// A file written under a temporary name beside it and renamed over the old one only
// when every byte reached the disk (a QSaveFile), which knows why when not. QSaveFile
// takes a short write (the disk filling up part-way through a block) for a whole one,
// and then names no reason ("Unknown error"); here the first short or failed write
// abandons the file and keeps the system's reason, a full disk said as such.
class ReplacingFile final : public QSaveFile {
public:
    explicit ReplacingFile(const QString &path) : QSaveFile(path) {}

    bool open(OpenMode mode) override;
    // Renames the written file over the old one. False when that or any write failed;
    // the temporary file is then gone and the old file as it was.
    bool replace();
    bool failed() const { return !reason_.isEmpty(); }
    // Why the file failed to open, be written or replace, in words for the user.
    QString failureReason() const;
    // "无法保存“file”：reason".
    QString failureText() const;

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    void noteFailure(int errorNumber);

    QString reason_;
};
