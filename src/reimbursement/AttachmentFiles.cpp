/*
 * Reads, inserts and deletes the file rows of attachment records, one SQL statement per method,
 * over a database object that is held by reference and must outlive this one.
 */
#include "AttachmentFiles.h"

#include "Database.h"

#include <QSqlQuery>

AttachmentFiles::AttachmentFiles(Database &db) : db_(db) {}

QList<AttachmentFiles::Thumbnail> AttachmentFiles::thumbnails(qint64 attachmentId) const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"ID\", \"后缀\", \"J图标\" FROM \"报销附件图片\" WHERE \"附件ID\" = ?"),
                           {attachmentId});
    QList<Thumbnail> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toByteArray()});
    return out;
}

qint64 AttachmentFiles::store(qint64 attachmentId, const NewFile &file)
{
    // The values bound below follow the order of this column list, so both change together.
    const QString sql = db_.dialect().insertReturningId(
        QStringLiteral("报销附件图片"),
        {QStringLiteral("附件ID"), QStringLiteral("后缀"), QStringLiteral("J图片"), QStringLiteral("J图标")},
        QStringLiteral("ID"));
    // An empty icon goes in as NULL: a null QByteArray binds as a null blob.
    const QByteArray icon = file.icon.isEmpty() ? QByteArray() : file.icon;
    return db_.scalar(sql, {attachmentId, file.suffix, file.content, icon}).toLongLong();
}

// An ID that is already gone matches no row, which SQL does not treat as an error.
void AttachmentFiles::remove(qint64 fileId)
{
    db_.exec(QStringLiteral("DELETE FROM \"报销附件图片\" WHERE \"ID\" = ?"), {fileId});
}

std::optional<AttachmentFiles::Content> AttachmentFiles::content(qint64 fileId) const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"后缀\", \"J图片\" FROM \"报销附件图片\" WHERE \"ID\" = ?"), {fileId});
    if (!q.next())
        return std::nullopt;
    // The values are copied out before finish(), which releases the active result.
    Content c{q.value(0).toString(), q.value(1).toByteArray()};
    q.finish();
    return c;
}
