#pragma once

#include "WorkbookFormat.h"
#include "XlsxXmlPart.h"

#include <QHash>

// A workbook's styles part with cell formats added: fonts, fills, borders, number
// formats and cell formats already there keep their places, so every existing cell
// keeps its look. An entry equal to one already there (by its canonical form, so
// whichever program wrote it) is shared; only different ones are appended, so repeated
// exports into one workbook do not grow its styles.
class XlsxStyles {
public:
    bool parse(const QByteArray &xml, QString *error);
    // The index of the cell format for style, shared or appended.
    int cellFormatOf(const WorkbookFormat &style);
    QByteArray toUtf8();

private:
    // One list of the styles part (fonts, cellXfs, ...): entries there and appended.
    struct List {
        List(QString listName, QString entryName) : name(std::move(listName)), entry(std::move(entryName)) {}
        QString name;
        QString entry;
        int element = -1;
        int existing = 0;
        int added = 0;
        QString xml;
        QHash<QString, int> indexOf; // entries by canonical form, the first of equal ones
    };
    int add(List &list, const QString &entryXml);
    int fontOf(const WorkbookFormat &f);
    int fillOf(const WorkbookFormat &f);
    int borderOf(const WorkbookFormat &f);
    int numberFormatOf(const WorkbookFormat &f);
    void write(List &list);

    XlsxXmlPart part_;
    List numFmts_{QStringLiteral("numFmts"), QStringLiteral("numFmt")};
    List fonts_{QStringLiteral("fonts"), QStringLiteral("font")};
    List fills_{QStringLiteral("fills"), QStringLiteral("fill")};
    List borders_{QStringLiteral("borders"), QStringLiteral("border")};
    List cellXfs_{QStringLiteral("cellXfs"), QStringLiteral("xf")};
    QString defaultFontName_ = QStringLiteral("Calibri");
    QString defaultFontSize_ = QStringLiteral("11");
    QHash<QString, int> numberFormatIds_;
    int nextNumberFormatId_ = 164; // the first id for formats of one's own
};
