#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF file as an independent reader (pdftotext, keeping the layout) sees
// it, folded back to the characters that were printed: the CJK fonts share glyphs
// between some characters and radicals, and the PDF's text map names the radical. NFKC
// folds the Kangxi radicals back; the simplified-form radicals (页 read as ⻚) are
// folded here. Empty when the file cannot be read.
QString pdfText(const QString &path);

// The same, one entry per page.
QStringList pdfPages(const QString &path);

// A printed text as pdfText reads it back (the full-width "：" as ":").
QString asRead(const QString &printed);
