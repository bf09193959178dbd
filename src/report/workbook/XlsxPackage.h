#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct zip;
struct zip_source;
struct zip_stat;

// The parts of a zip package, held in memory. Parts read from an existing archive and
// left alone are copied into the new archive as they are, still compressed; parts put
// here are compressed anew.
class XlsxPackage {
public:
    XlsxPackage() = default;
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // Takes the bytes of an existing archive; false, with the reason, when they are
    // not a zip archive.
    bool open(QByteArray archive, QString *error);

    // Part names have no leading slash and compare without letter case, as in a package.
    bool contains(const QString &part) const { return find(part) >= 0; }
    // The content of a part; nullopt, with the reason, when it is missing, unreadable,
    // fails its checksum, or claims a size it cannot have or that is beyond any real part.
    std::optional<QByteArray> read(const QString &part, QString *error) const;
    void put(const QString &part, QByteArray content);
    void remove(const QString &part);

    // The whole archive; nullopt, with the reason, on failure.
    std::optional<QByteArray> save(QString *error) const;

private:
    struct Entry {
        QString name;
        qint64 sourceIndex = -1; // in the source archive, while unchanged
        QByteArray content;
    };
    int find(const QString &part) const;
    bool plausibleSize(const zip_stat &st) const;

    QByteArray sourceBytes_;
    zip *source_ = nullptr;
    std::vector<Entry> entries_;
};
