/*
 * Builds the demo database file when needed and reuses it as long as its user_version equals a
 * hash of the embedded schema and demo scripts. ensure() drives this: on a mismatch it fills a
 * neighbouring file through populate(), stamps the version and renames it into place.
 */
#include "DemoDatabase.h"

#include "Database.h"
#include "Schema.h"
#include "Transaction.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QDir>
#include <QFile>

namespace DemoDatabase {

namespace {

QString demoScript() { return Schema::resourceText(QStringLiteral(":/demo/demo.sql")); }

// Identifies the schema and demo rows a file was made from, kept in its user_version.
int contentVersion()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(Schema::resourceText(QStringLiteral(":/schema/sqlite.sql")).toUtf8());
    hash.addData(demoScript().toUtf8());
    // The first four hash bytes, with the sign bit cleared so that the number is never negative:
    // ff 00 00 01 gives 0x7f000001.
    return static_cast<int>(qFromBigEndian<quint32>(hash.result().constData()) & 0x7fffffff);
}

} // namespace

QString companyName() { return QStringLiteral("滨江物业总公司"); }

void populate(Database &db)
{
    Transaction tx(db);
    for (const QString &statement : Schema::statements(demoScript()))
        db.exec(statement);
    tx.commit();
}

QString ensure(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("无法创建示范数据库的文件夹 ") + folder);
    const QString path = QDir(folder).filePath(QStringLiteral("demo.sqlite"));
    const int version = contentVersion();
    if (QFile::exists(path)) {
        Database existing(ConnectionTarget::sqlite(path));
        if (existing.open() && existing.scalar(QStringLiteral("PRAGMA user_version")).toInt() == version)
            return path;
    }
    // Build beside the old file and swap it in only when complete.
    const QString building = path + QStringLiteral(".new");
    // A leftover from an interrupted build would be opened as an existing file and could get the
    // demo rows a second time.
    QFile::remove(building);
    {
        Database db(ConnectionTarget::sqlite(building));
        if (!db.open())
            throw DbError(db.lastError());
        populate(db);
        // Stamped only after the rows are committed, so a half-filled file does not pass for a
        // current one.
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(building, path))
        throw DbError(QStringLiteral("无法写入示范数据库 ") + path);
    return path;
}

} // namespace DemoDatabase
