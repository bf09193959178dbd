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

// The refusals of a chosen file.
QString tooLarge();
QString unreadable(const QString &reason); // the system's reason
QString emptyFile();
QString notAPicture();
QString notADocument(const QString &fileName);
// A document whose content does not start as its type's files do (type as documentTypes()
// spells it).
QString notOfItsType(const QString &fileName, const QString &type);

// The notice once a chosen file is stored.
QString storedNotice(const NewFile &file);

// The picture canvas, and the icon canvas (1125 × 845 twips: its height is not a whole
// number of pixels).
inline constexpr QSize PictureCanvas{1024, 768};
inline constexpr QSizeF IconCanvas{75.0, 845.0 / 15.0};

// The whole picture fitted into the canvas, its aspect kept: reduced by the real factor
// max(W / canvas width, H / canvas height, 1), each side then rounded (never below one
// pixel), so a picture that fits is kept at its own size. Transparent parts turn white.
QImage fit(const QImage &picture, QSizeF canvas);

// The outcome of preparing a chosen file: the file to store, or the refusal to show.
struct Prepared {
    std::optional<NewFile> file;
    QString refusal;
};
// Any picture that decodes; it is stored as JPEG, whatever it was.
Prepared picture(const QString &path);
// A file of one of documentTypes(), by the suffix of its name (after its last point,
// in its own case), stored as it is; its content must start with its type's signature
// (a PDF "%PDF-", a Doc or Xls the compound file's, a Docx or Xlsx the zip package's), so
// that no other file is stored, and opened later, as a document.
Prepared document(const QString &path);

} // namespace StoredFilePreparation
