#include "StoredFilePreparation.h"

#include "VbRules.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace StoredFilePreparation {

namespace {

// The reduced size ⌈W / k⌉ × ⌈H / k⌉.
QSize reduced(QSize size, qint64 k)
{
    return {int((size.width() + k - 1) / k), int((size.height() + k - 1) / k)};
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The refusal of a file too large to store, found before a byte of it is read.
std::optional<QString> sizeRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (info.size() > MaxFileBytes)
        return tooLarge();
    return std::nullopt;
}

} // namespace

QStringList pictureTypes()
{
    return {QStringLiteral("Bmp"), QStringLiteral("Jpg")};
}

QStringList documentTypes()
{
    return {QStringLiteral("Doc"), QStringLiteral("Docx"), QStringLiteral("Xls"), QStringLiteral("Xlsx"),
            QStringLiteral("Pdf")};
}

QString tooLarge()
{
    return QStringLiteral("附件文件大于100MB，不能保存。");
}

QImage fit(const QImage &picture, QSizeF canvas)
{
    const double w = picture.width();
    const double h = picture.height();
    const bool byHeight = vbRound(w / h) <= 1;
    const double governing = byHeight ? h : w;
    const double limit = byHeight ? canvas.height() : canvas.width();
    QSize target = picture.size();
    qint64 k = 1;
    if (governing > limit) {
        k = std::max<qint64>(1, vbRound(governing / limit));
        target = byHeight ? QSize(int(vbRound(w / double(k))), int(std::floor(canvas.height())))
                          : QSize(int(std::floor(canvas.width())), int(vbRound(h / double(k))));
    }
    QImage out(target, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    if (k == 1)
        painter.drawImage(0, 0, picture);
    else
        painter.drawImage(0, 0,
                          picture.scaled(reduced(picture.size(), k), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

Prepared picture(const QString &path)
{
    if (const auto refusal = sizeRefusal(path))
        return {std::nullopt, *refusal};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage source = reader.read();
    if (source.isNull())
        return {};
    const QImage fitted = fit(source, PictureCanvas);
    const QImage icon = fit(fitted, IconCanvas);
    return {NewFile{AttachmentFiles::pictureSuffix(), jpeg(fitted), jpeg(icon)}, {}};
}

Prepared document(const QString &path)
{
    if (const auto refusal = sizeRefusal(path))
        return {std::nullopt, *refusal};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    const qsizetype point = path.lastIndexOf(u'.');
    const QString suffix = point < 0 ? path : path.mid(point + 1);
    return {NewFile{suffix, bytes, {}}, {}};
}

} // namespace StoredFilePreparation
