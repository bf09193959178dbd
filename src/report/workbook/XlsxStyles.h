#pragma once

#include "WorkbookFormat.h"
#include "XlsxXmlPart.h"

#include <QHash>

#include <vector>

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
    // Why a format could not be added (the part has no number format id left), or empty.
    const QString &error() const { return error_; }
    QByteArray toUtf8();

private:
    // Numbers for the canonical forms of style elements, so that entries that mean the
    // same compare equal: local names only, attributes and children sorted, default
    // values and empty border edges left out. Equal numbers, equal meaning.
    class CanonicalForms {
    public:
        // The number of every element of the part.
        std::vector<int> of(const XlsxXmlPart &part);
        int of(const QString &entryXml);

    private:
        QHash<QString, int> numbers_;
    };
    // One list of the styles part (fonts, cellXfs, ...): entries there and appended.
    struct List {
        List(QString listName, QString entryName) : name(std::move(listName)), entry(std::move(entryName)) {}
        QString name;
        QString entry;
        int element = -1;
        int existing = 0;
        int added = 0;
        QString xml;
        QHash<int, int> indexOf; // entries by canonical form, the first of equal ones
    };
    int add(List &list, const QString &entryXml);
    int fontOf(const WorkbookFormat &f);
    int fillOf(const WorkbookFormat &f);
    int borderOf(const WorkbookFormat &f);
    qint64 numberFormatOf(const WorkbookFormat &f);
    void write(List &list);

    XlsxXmlPart part_;
    List numFmts_{QStringLiteral("numFmts"), QStringLiteral("numFmt")};
    List fonts_{QStringLiteral("fonts"), QStringLiteral("font")};
    List fills_{QStringLiteral("fills"), QStringLiteral("fill")};
    List borders_{QStringLiteral("borders"), QStringLiteral("border")};
    List cellXfs_{QStringLiteral("cellXfs"), QStringLiteral("xf")};
    QString defaultFontName_ = QStringLiteral("Calibri");
    QString defaultFontSize_ = QStringLiteral("11");
    CanonicalForms forms_;
    QHash<QString, qint64> numberFormatIds_;
    qint64 nextNumberFormatId_ = 164; // the first id for formats of one's own
    QString error_;
};
