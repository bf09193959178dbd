/*
 * Reads a chosen file whole into memory and returns either a NewFile to store or the text that
 * refuses it. picture() and document() both go through wholeFile() and pass its refusal on
 * unchanged. A picture is then decoded, reduced by fit() for the canvas and again for the icon,
 * and encoded by jpeg(); a document is matched by its suffix and its first bytes against
 * knownDocuments().
 */
#include "StoredFilePreparation.h"

#include "VbRules.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <variant>

namespace StoredFilePreparation {

namespace {

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The whole file, or why it is not stored: too large (found before a byte of it is
// read), unreadable or empty.
std::variant<QByteArray, QString> wholeFile(const QString &path)
{
    QFile file(path);
    // A missing file has size 0 here and goes on to open(), which supplies the reason. Exactly
    // 104857600 bytes still pass; one more is refused.
    if (file.size() > MaxFileBytes)
        return tooLarge();
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    QByteArray bytes = file.readAll();
    // Tested before emptiness, because a read that fails at once also returns no bytes and would
    // be reported as an empty file.
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    if (bytes.isEmpty())
        return emptyFile();
    return bytes;
}

// The document types, in the order the file dialog lists them, with the bytes their
// files start with: PDF, the compound file of the older Office formats, the zip package
// of the newer ones.
struct DocumentType {
    QString name;
    QByteArray signature;
};
// Doc and Xls share one signature, as do Docx and Xlsx, so only the suffix tells the two of a pair
// apart. The list is static, which keeps the iterator document() takes from it valid.
const QList<DocumentType> &knownDocuments()
{
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    static const QByteArray package("PK\x03\x04", 4);
    static const QList<DocumentType> types = {{QStringLiteral("Doc"), compound},
                                              {QStringLiteral("Docx"), package},
                                              {QStringLiteral("Xls"), compound},
                                              {QStringLiteral("Xlsx"), package},
                                              {QStringLiteral("Pdf"), QByteArrayLiteral("%PDF-")}};
    return types;
}

} // namespace

QStringList pictureTypes()
{
    return {QStringLiteral("Bmp"), QStringLiteral("Jpg")};
}

QStringList documentTypes()
{
    QStringList names;
    for (const DocumentType &type : knownDocuments())
        names << type.name;
    return names;
}

QString tooLarge()
{
    return QStringLiteral("附件文件大于100MB，不能保存。");
}

QString unreadable(const QString &reason)
{
    return QStringLiteral("所选文件不能读取，不能保存：%1").arg(reason);
}

QString emptyFile()
{
    return QStringLiteral("所选文件是空文件，不能保存。");
}

QString notAPicture()
{
    return QStringLiteral("所选文件不是能识别的图片，不能保存。");
}

QString notADocument(const QString &fileName)
{
    return QStringLiteral("只能添加%1文档，文件“%2”不能保存。").arg(documentTypes().join(u'、'), fileName);
}

QString notOfItsType(const QString &fileName, const QString &type)
{
    // One arg() call substitutes both values in a single pass; chained calls would also replace a
    // "%2" that is part of the file name.
    return QStringLiteral("文件“%1”不是能识别的%2文档，不能保存。").arg(fileName, type);
}

QString storedNotice(const NewFile &file)
{
    return file.suffix == AttachmentFiles::pictureSuffix() ? QStringLiteral("票据图片上传完成")
                                                           : QStringLiteral("文件上传完成");
}

QImage fit(const QImage &picture, QSizeF canvas)
{
    // A 2048 × 1000 picture on the 1024 × 768 canvas gives max(2, 1.30, 1) = 2, so it becomes 1024
    // × 500.
    const double factor =
        std::max({picture.width() / canvas.width(), picture.height() / canvas.height(), 1.0});
    // In a 10000 × 3 picture the factor is 9.77 and the height 0.31 would round to 0; a QImage
    // without height is null and could not be painted on.
    const QSize size(int(std::max<qint64>(1, vbRound(picture.width() / factor))),
                     int(std::max<qint64>(1, vbRound(picture.height() / factor))));
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    // QImage::scaled averages the pixels a reduction merges; drawing scaled would sample.
    painter.drawImage(0, 0,
                      size == picture.size() ? picture
                                             : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

Prepared picture(const QString &path)
{
    const auto read = wholeFile(path);
    if (const auto *refusal = std::get_if<QString>(&read))
        return {std::nullopt, *refusal};
    QBuffer buffer;
    buffer.setData(std::get<QByteArray>(read));
    QImageReader reader(&buffer);
    // Must be set before read(): it applies the orientation noted in a photo's metadata, so fit()
    // measures the sides as they are seen.
    reader.setAutoTransform(true);
    const QImage source = reader.read();
    if (source.isNull())
        return {std::nullopt, notAPicture()};
    const QImage fitted = fit(source, PictureCanvas);
    const QImage icon = fit(fitted, IconCanvas);
    return {NewFile{AttachmentFiles::pictureSuffix(), jpeg(fitted), jpeg(icon)}, {}};
}

Prepared document(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QList<DocumentType> &types = knownDocuments();
    const auto type = std::find_if(types.begin(), types.end(), [&](const DocumentType &t) {
        return t.name.compare(suffix, Qt::CaseInsensitive) == 0;
    });
    // Decided from the name alone, before the content is read; a name without a suffix also ends
    // here.
    if (type == types.end())
        return {std::nullopt, notADocument(info.fileName())};
    const auto read = wholeFile(path);
    if (const auto *refusal = std::get_if<QString>(&read))
        return {std::nullopt, *refusal};
    const QByteArray &bytes = std::get<QByteArray>(read);
    if (!bytes.startsWith(type->signature))
        return {std::nullopt, notOfItsType(info.fileName(), type->name)};
    return {NewFile{suffix, bytes, {}}, {}};
}

} // namespace StoredFilePreparation
