#pragma once

#include "WorkbookFormat.h"
#include "XlsxXmlPart.h"

#include <QHash>

#include <vector>

// A workbook's styles part with cell formats appended: fonts, fills, borders, number
// formats and cell formats already there keep their places, so every existing cell
// keeps its look; the new entries go after them.
class XlsxStyles {
public:
    bool parse(const QByteArray &xml, QString *error);
    // The index the next appended cell format gets.
    int nextCellFormat() const { return cellXfs_.existing + cellXfs_.added; }
    // Each style becomes one cell format, from nextCellFormat() on, in order.
    void append(const std::vector<WorkbookFormat> &styles);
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
        QHash<QString, int> indexOf; // appended entries, so equal ones are shared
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
