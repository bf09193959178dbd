#pragma once

#include "XlsxSheetWriter.h"
#include "XlsxXmlPart.h"

#include <QString>

#include <functional>
#include <vector>

class XlsxPackage;

// The parts of a workbook package that name its sheets: the workbook part, its
// relationships and the content types. Replaces a worksheet in place or registers a
// new one after the last sheet, and touches nothing else of the package but the
// workbook's flag to calculate every formula again when it is opened and, once a sheet
// is replaced, the stored results of the other sheets' formulas, which may have read it.
class XlsxWorkbookParts {
public:
    // False, with the reason, when the package is not a workbook, or a relationship to
    // the workbook, a sheet or the styles names no part of it.
    bool load(XlsxPackage &package, QString *error);
    // The styles part; a workbook without one gets the minimal one registered.
    const QString &stylesPart() const { return stylesPart_; }
    // The sheet of that name gets the xml made of what it keeps as its content, or a
    // new sheet is added, keeping nothing. False, with the reason, when the workbook
    // cannot take the name.
    bool putSheet(const QString &name, const std::function<QByteArray(const XlsxKeptSheet &)> &xmlOf,
                  QString *error);
    // Puts the changed parts back into the package.
    void store();

private:
    struct Sheet {
        QString name;
        QString relationshipId;
        int element; // in workbook_, -1 for a sheet added here
        bool written = false; // here, replaced or added
    };
    struct Relationship {
        QString id;
        QString type;
        QString target;
        int element;
    };
    // The part the relationship names; empty, with the reason, when it names none.
    QString partOf(const Relationship &r, QString *error) const;
    const Relationship *relationship(const QString &id) const;
    const Relationship *relationshipOfType(QStringView type) const;
    QString addRelationship(const QString &type, const QString &target);
    void addOverride(const QString &part, const QString &contentType);
    QString newSheetPart() const;
    void replaceSheet(const QString &part, const std::function<QByteArray(const XlsxKeptSheet &)> &xmlOf);
    void dropCalculationChain();
    void dropStoredResults();
    void markForFullCalculation();

    XlsxPackage *package_ = nullptr;
    QString workbookPart_;
    QString workbookFolder_; // with a trailing slash, or empty
    QString relationshipsPart_;
    QString stylesPart_;
    XlsxXmlPart workbook_;
    XlsxXmlPart relationships_;
    XlsxXmlPart contentTypes_;
    int sheetsElement_ = -1;
    QString relationshipNamespace_;
    std::vector<Sheet> sheets_;
    std::vector<Relationship> rels_;
    qint64 nextSheetId_ = 1;
    bool calculationChainDropped_ = false;
    bool sheetReplaced_ = false;
};
