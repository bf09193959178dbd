#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class Database;

// A file about to be stored with an attachment record: a fitted picture with its icon,
// or a document as it was chosen.
struct NewFile {
    QString suffix;     // 后缀: PictureSuffix for a picture, else the document's own
    QByteArray content; // J图片
    QByteArray icon;    // J图标; empty (stored as NULL) for a document
};

// The stored files of attachment records (报销附件图片). The lists read the small icon,
// never the file itself; a file is read whole only to be opened.
class AttachmentFiles {
public:
    // The suffix of every stored picture, exactly in this case: only rows that carry it
    // show their icon.
    static QString pictureSuffix() { return QStringLiteral("Jpg"); }

    struct Thumbnail {
        qint64 id = 0;
        QString suffix;
        QByteArray icon;
        bool showsIcon() const { return suffix == pictureSuffix(); }
    };
    struct Content {
        QString suffix;
        QByteArray bytes;
    };

    explicit AttachmentFiles(Database &db);

    // The files of one attachment record, in the order the database returns them.
    QList<Thumbnail> thumbnails(qint64 attachmentId) const;
    // One insert; inside a running transaction it joins it. Returns the new row's ID.
    qint64 store(qint64 attachmentId, const NewFile &file);
    void remove(qint64 fileId);
    std::optional<Content> content(qint64 fileId) const;

private:
    Database &db_;
};
