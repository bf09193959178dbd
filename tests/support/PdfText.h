#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// The text of a PDF file as an independent reader (pdftotext, keeping the layout) sees
// it, folded back to the characters that were printed: the CJK fonts share glyphs
// between some characters and radicals, and the PDF's text map names the radical. NFKC
// folds the Kangxi radicals back (but ⼾ to the traditional 戶, so it is folded to 户
// here), and the simplified-form radicals (页 read as ⻚) are folded here. Empty when the file cannot be read.
QString pdfText(const QString &path);

// The same, one entry per page.
QStringList pdfPages(const QString &path);

// A printed text as pdfText reads it back (the full-width "：" as ":").
QString asRead(const QString &printed);

// A word of a PDF file where the reader found it: its page (from 1), its box in points
// from the page's top-left corner, and the page's height and width.
struct PdfWord {
    int page;
    QString text;
    QRectF box;
    double pageHeight;
    double pageWidth;
};

// Every word of a PDF file, page by page; empty when the file cannot be read.
QList<PdfWord> pdfWords(const QString &path);
