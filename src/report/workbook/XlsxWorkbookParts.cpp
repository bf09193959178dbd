#include "XlsxWorkbookParts.h"

#include "XlsxFormulaResults.h"
#include "XlsxMinimalWorkbook.h"
#include "XlsxPackage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString ContentTypesPart = QStringLiteral("[Content_Types].xml");
const QString RelationshipBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString WorksheetType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
// The children of a workbook that come after <calcPr>, in their order.
const QStringList ElementsAfterCalculation = {
    QStringLiteral("oleSize"),       QStringLiteral("customWorkbookViews"), QStringLiteral("pivotCaches"),
    QStringLiteral("smartTagPr"),    QStringLiteral("smartTagTypes"),       QStringLiteral("webPublishing"),
    QStringLiteral("fileRecoveryPr"), QStringLiteral("webPublishObjects"),  QStringLiteral("extLst"),
};

const QString RelationshipsFolder = QStringLiteral("_rels/");
const QString PackageRelationshipsPart = RelationshipsFolder + QStringLiteral(".rels");

// A relationship target as a part name: relative to the folder of the part that holds
// the relationships, or from the package root when it starts with a slash.
QString resolve(const QString &folder, const QString &target)
{
    return QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : folder + target);
}

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// The part a relationship names, its target taken from the folder of the part whose
// relationships relationshipsPart holds; empty, with the reason, when it names none:
// it has no target, or one that is no part of the package (a folder, say).
QString targetPart(const XlsxPackage &package, const QString &relationshipsPart, const QString &id,
                   const QString &target, QString *error)
{
    if (target.isEmpty()) {
        *error = QStringLiteral("%1 中的关系“%2”没有目标").arg(relationshipsPart, id);
        return {};
    }
    const QString folder = folderOf(relationshipsPart).chopped(RelationshipsFolder.size());
    const QString part = resolve(folder, target);
    if (part.isEmpty() || part.endsWith(u'/') || !package.contains(part)) {
        *error = QStringLiteral("%1 中的关系“%2”的目标“%3”不是包中的部分").arg(relationshipsPart, id, target);
        return {};
    }
    return part;
}

QString relationshipsOf(const QString &part)
{
    return folderOf(part) + RelationshipsFolder + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
}

// The part, parsed; false, with the reason, when it is missing, unreadable or its
// root element is not the one the part must have (what is added goes into the root).
bool readPart(XlsxPackage &package, const QString &name, QStringView rootName, XlsxXmlPart &part, QString *error)
{
    const std::optional<QByteArray> bytes = package.read(name, error);
    if (!bytes)
        return false;
    if (!part.parse(*bytes, error)) {
        *error = name + QStringLiteral(": ") + *error;
        return false;
    }
    if (part.root(rootName) < 0) {
        *error = QStringLiteral("%1 的根元素不是 %2").arg(name, rootName.toString());
        return false;
    }
    return true;
}

// The relationship types end alike in transitional and strict packages.
bool hasType(const QString &type, QStringView kind)
{
    return type.endsWith(u'/' + kind.toString());
}

QString relationshipId(const XlsxXmlPart::Element &e, QString *namespaceUri = nullptr)
{
    for (const QXmlStreamAttribute &a : e.attributes)
        if (a.name() == u"id" && !a.namespaceUri().isEmpty()) {
            if (namespaceUri)
                *namespaceUri = a.namespaceUri().toString();
            return a.value().toString();
        }
    return {};
}

} // namespace

bool XlsxWorkbookParts::load(XlsxPackage &package, QString *error)
{
    package_ = &package;
    XlsxXmlPart packageRelationships;
    if (!readPart(package, ContentTypesPart, u"Types", contentTypes_, error)
        || !readPart(package, PackageRelationshipsPart, u"Relationships", packageRelationships, error))
        return false;
    for (int i : packageRelationships.children(XlsxXmlPart::Root, u"Relationship")) {
        const XlsxXmlPart::Element &e = packageRelationships.element(i);
        if (!hasType(e.attribute(u"Type"), u"officeDocument"))
            continue;
        workbookPart_ =
            targetPart(package, PackageRelationshipsPart, e.attribute(u"Id"), e.attribute(u"Target"), error);
        if (workbookPart_.isEmpty())
            return false;
    }
    if (workbookPart_.isEmpty()) {
        *error = QStringLiteral("没有工作簿部分");
        return false;
    }
    workbookFolder_ = folderOf(workbookPart_);
    relationshipsPart_ = relationshipsOf(workbookPart_);
    if (!readPart(package, workbookPart_, u"workbook", workbook_, error)
        || !readPart(package, relationshipsPart_, u"Relationships", relationships_, error))
        return false;
    sheetsElement_ = workbook_.child(XlsxXmlPart::Root, u"sheets");
    if (sheetsElement_ < 0) {
        *error = QStringLiteral("工作簿没有工作表列表");
        return false;
    }
    relationshipNamespace_ = RelationshipBase.chopped(1);
    for (int i : workbook_.children(sheetsElement_, u"sheet")) {
        const XlsxXmlPart::Element &e = workbook_.element(i);
        sheets_.push_back({e.attribute(u"name"), relationshipId(e, &relationshipNamespace_), i});
        nextSheetId_ = std::max(nextSheetId_, std::min(e.attribute(u"sheetId").toLongLong(), XlsxXmlPart::MaxId) + 1);
    }
    for (int i : relationships_.children(XlsxXmlPart::Root, u"Relationship")) {
        const XlsxXmlPart::Element &e = relationships_.element(i);
        rels_.push_back({e.attribute(u"Id"), e.attribute(u"Type"), e.attribute(u"Target"), i});
    }
    // The sheets' parts are read only when replaced, but a workbook naming a sheet part
    // that is not there is not sound enough to write into.
    for (const Sheet &sheet : sheets_) {
        const Relationship *rel = relationship(sheet.relationshipId);
        if (rel && hasType(rel->type, u"worksheet") && partOf(*rel, error).isEmpty())
            return false;
    }
    if (const Relationship *styles = relationshipOfType(u"styles")) {
        stylesPart_ = partOf(*styles, error);
        if (stylesPart_.isEmpty())
            return false;
    } else {
        stylesPart_ = workbookFolder_ + QStringLiteral("styles.xml");
        for (int n = 2; package.contains(stylesPart_); ++n)
            stylesPart_ = workbookFolder_ + QStringLiteral("styles%1.xml").arg(n);
        package.put(stylesPart_, XlsxMinimalWorkbook::styles());
        addRelationship(RelationshipBase + QStringLiteral("styles"), stylesPart_.mid(workbookFolder_.size()));
        addOverride(stylesPart_, QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"));
    }
    return true;
}

QString XlsxWorkbookParts::partOf(const Relationship &r, QString *error) const
{
    return targetPart(*package_, relationshipsPart_, r.id, r.target, error);
}

const XlsxWorkbookParts::Relationship *XlsxWorkbookParts::relationship(const QString &id) const
{
    const auto at = std::find_if(rels_.begin(), rels_.end(), [&](const Relationship &r) { return r.id == id; });
    return at == rels_.end() ? nullptr : &*at;
}

const XlsxWorkbookParts::Relationship *XlsxWorkbookParts::relationshipOfType(QStringView type) const
{
    const auto at = std::find_if(rels_.begin(), rels_.end(), [&](const Relationship &r) { return hasType(r.type, type); });
    return at == rels_.end() ? nullptr : &*at;
}

QString XlsxWorkbookParts::addRelationship(const QString &type, const QString &target)
{
    QString id;
    for (int n = static_cast<int>(rels_.size()) + 1; id.isEmpty() || relationship(id); ++n)
        id = QStringLiteral("rId%1").arg(n);
    relationships_.appendChild(XlsxXmlPart::Root,
                               QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                                   .arg(id, XlsxXmlPart::escaped(type), XlsxXmlPart::escaped(target)));
    rels_.push_back({id, type, target, -1});
    return id;
}

void XlsxWorkbookParts::addOverride(const QString &part, const QString &contentType)
{
    contentTypes_.appendChild(XlsxXmlPart::Root,
                              QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                                  .arg(XlsxXmlPart::escaped(part), contentType));
}

QString XlsxWorkbookParts::newSheetPart() const
{
    for (int n = 1;; ++n) {
        const QString part = workbookFolder_ + QStringLiteral("worksheets/sheet%1.xml").arg(n);
        if (!package_->contains(part))
            return part;
    }
}

// The calculation chain lists the formula cells of every sheet; once a sheet is
// replaced it may name cells that hold no formula any more, which a spreadsheet reports
// as damage. Without it, the chain is rebuilt on the next calculation.
void XlsxWorkbookParts::dropCalculationChain()
{
    const Relationship *chain = relationshipOfType(u"calcChain");
    if (calculationChainDropped_ || !chain)
        return;
    calculationChainDropped_ = true;
    relationships_.remove(chain->element);
    if (chain->target.isEmpty()) // names no part
        return;
    const QString part = resolve(workbookFolder_, chain->target);
    // A part that another relationship names too (a sheet, say) is not the chain's.
    if (std::any_of(rels_.begin(), rels_.end(), [&](const Relationship &r) {
            return &r != chain && resolve(workbookFolder_, r.target).compare(part, Qt::CaseInsensitive) == 0;
        }))
        return;
    package_->remove(part);
    for (int i : contentTypes_.children(XlsxXmlPart::Root, u"Override"))
        if (contentTypes_.element(i).attribute(u"PartName").compare(u'/' + part, Qt::CaseInsensitive) == 0)
            contentTypes_.remove(i);
}

// The old sheet's cells, merges, comments, tables and hyperlinks go; its drawings and
// page settings stay, with the relationships they name.
void XlsxWorkbookParts::replaceSheet(const QString &part,
                                     const std::function<QByteArray(const XlsxKeptSheet &)> &xmlOf)
{
    const QString relationshipsPart = relationshipsOf(part);
    QString ignored;
    const QByteArray oldRelationships =
        package_->contains(relationshipsPart) ? package_->read(relationshipsPart, &ignored).value_or(QByteArray())
                                              : QByteArray();
    const XlsxKeptSheet kept(package_->read(part, &ignored).value_or(QByteArray()), oldRelationships);
    package_->put(part, xmlOf(kept));
    if (!kept.relationships())
        package_->remove(relationshipsPart);
    else if (*kept.relationships() != oldRelationships)
        package_->put(relationshipsPart, *kept.relationships());
}

bool XlsxWorkbookParts::putSheet(const QString &name, const std::function<QByteArray(const XlsxKeptSheet &)> &xmlOf,
                                 QString *error)
{
    for (Sheet &sheet : sheets_) {
        if (sheet.name == name) {
            const Relationship *rel = relationship(sheet.relationshipId);
            if (!rel || !hasType(rel->type, u"worksheet")) {
                *error = QStringLiteral("“%1”不是普通工作表，不能替换").arg(name);
                return false;
            }
            replaceSheet(resolve(workbookFolder_, rel->target), xmlOf);
            if (sheet.element >= 0)
                workbook_.removeAttribute(sheet.element, QStringLiteral("state")); // shown again if hidden
            dropCalculationChain();
            sheet.written = sheetReplaced_ = true;
            return true;
        }
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0) {
            *error = QStringLiteral("工作簿中已有工作表“%1”，名称只差大小写").arg(sheet.name);
            return false;
        }
    }
    if (nextSheetId_ > XlsxXmlPart::MaxId) {
        *error = QStringLiteral("工作簿的工作表编号已用尽，不能再添加工作表“%1”").arg(name);
        return false;
    }
    const QString part = newSheetPart();
    package_->put(part, xmlOf(XlsxKeptSheet()));
    const QString id = addRelationship(RelationshipBase + QStringLiteral("worksheet"), part.mid(workbookFolder_.size()));
    addOverride(part, WorksheetType);
    workbook_.appendChild(sheetsElement_, QStringLiteral("<sheet xmlns:r=\"%1\" name=\"%2\" sheetId=\"%3\" r:id=\"%4\"/>")
                                              .arg(relationshipNamespace_, XlsxXmlPart::escaped(name))
                                              .arg(nextSheetId_++)
                                              .arg(id));
    sheets_.push_back({name, id, -1, true});
    return true;
}

// Formulas of other sheets may read the sheets written; their stored results are
// stale until the spreadsheet calculates again, which the flag makes it do on opening.
void XlsxWorkbookParts::markForFullCalculation()
{
    const int calculation = workbook_.child(XlsxXmlPart::Root, u"calcPr");
    if (calculation >= 0)
        workbook_.setAttribute(calculation, QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
    else
        workbook_.insertChild(XlsxXmlPart::Root, QStringLiteral("<calcPr fullCalcOnLoad=\"1\"/>"), ElementsAfterCalculation);
}

// The results the other sheets store for their formulas may have been computed over
// the replaced sheet, and a spreadsheet that shows stored results as they are would
// show them stale: without them, every reader calculates the formulas on opening.
// Sheets without a formula are copied as they are.
void XlsxWorkbookParts::dropStoredResults()
{
    for (const Sheet &sheet : sheets_) {
        const Relationship *rel = sheet.written ? nullptr : relationship(sheet.relationshipId);
        if (!rel || !hasType(rel->type, u"worksheet"))
            continue;
        const QString part = resolve(workbookFolder_, rel->target);
        QString ignored; // an unreadable sheet is copied as it is
        const std::optional<QByteArray> xml = package_->read(part, &ignored);
        if (!xml)
            continue;
        if (std::optional<QByteArray> calculated = XlsxFormulaResults::withoutStoredResults(*xml))
            package_->put(part, std::move(*calculated));
    }
}

void XlsxWorkbookParts::store()
{
    if (sheetReplaced_)
        dropStoredResults();
    markForFullCalculation();
    const auto putChanged = [this](const QString &name, const XlsxXmlPart &part) {
        if (part.changed())
            package_->put(name, part.toUtf8());
    };
    putChanged(workbookPart_, workbook_);
    putChanged(relationshipsPart_, relationships_);
    putChanged(ContentTypesPart, contentTypes_);
}
