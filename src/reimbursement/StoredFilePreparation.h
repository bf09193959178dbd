#pragma once

#include "AttachmentFiles.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// Turns a chosen file into what is stored: a picture fitted into at most 1024 × 768
// pixels plus a small icon, both JPEG; a document unchanged.
namespace StoredFilePreparation {

// The suffixes of the files that are chosen and stored: pictures, documents.
QStringList pictureTypes();
QStringList documentTypes();

// The largest file taken at all; a larger one is refused before anything is read.
inline constexpr qint64 MaxFileBytes = 100LL * 1024 * 1024;
QString tooLarge(); // the refusal of such a file

// The picture canvas, and the icon canvas (1125 × 845 twips: its height is not a whole
// number of pixels, and the reduction factor is figured on the exact height).
inline constexpr QSize PictureCanvas{1024, 768};
inline constexpr QSizeF IconCanvas{75.0, 845.0 / 15.0};

// Fits a picture into a canvas: the canvas takes the picture's size when the picture
// is not larger in its governing dimension (height for pictures less than one and a
// half times as wide as tall, else width); otherwise the picture is reduced by the
// whole factor that the governing dimension gives, rounded, and the canvas keeps that
// dimension while the other follows the factor. Because the factor is rounded, the
// reduced picture may fall short of the canvas (blank, white) or be cut off by it.
QImage fit(const QImage &picture, QSizeF canvas);

// The outcome of preparing a chosen file: the file to store, or a refusal to show
// (empty when the operation just ends, as for a picture that cannot be read).
struct Prepared {
    std::optional<NewFile> file;
    QString refusal;
};
Prepared picture(const QString &path);
// The suffix is the text after the last point of the path, in its own case.
Prepared document(const QString &path);

} // namespace StoredFilePreparation
