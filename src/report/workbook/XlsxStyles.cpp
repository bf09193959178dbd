/*
 * Extends a workbook's styles part with the fonts, fills, borders, number formats and cell formats
 * that are asked for, sharing entries that are already there. parse comes first: it loads the old
 * part and files its entries under numbers that are equal for equal content. cellFormatOf then
 * turns a WorkbookFormat into the index of an xf, asking one function per component; new entries
 * pass through add, which merely collects their XML in the lists. The part itself stays as parsed
 * until toUtf8 writes the lists into it.
 */
#include "XlsxStyles.h"

#include <algorithm>

namespace {

// The built-in number formats the exports use, by their fixed ids.
const QHash<QString, int> &builtInNumberFormats()
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("General"), 0},   {QStringLiteral("0"), 1},        {QStringLiteral("0.00"), 2},
        {QStringLiteral("#,##0"), 3},     {QStringLiteral("#,##0.00"), 4}, {QStringLiteral("0%"), 9},
        {QStringLiteral("0.00%"), 10},    {QStringLiteral("@"), 49},
    };
    return ids;
}

// The alpha comes first and is fixed at FF, so a colour's own transparency is ignored. Red 255,
// green 128, blue 0 gives FFFF8000.
QString argb(const QColor &c)
{
    return QStringLiteral("FF") + c.name(QColor::HexRgb).mid(1).toUpper();
}

// Without trailing zeros, 11 comes out as 11 and 10.5 as 10.5, so the text can match the size that
// an existing font states.
QString points(double size)
{
    return QString::number(size, 'g', 6);
}

const char *horizontalName(WorkbookHorizontal h)
{
    switch (h) {
    case WorkbookHorizontal::Left: return "left";
    case WorkbookHorizontal::Center: return "center";
    case WorkbookHorizontal::Right: return "right";
    case WorkbookHorizontal::Justify: return "justify";
    case WorkbookHorizontal::Distributed: return "distributed";
    }
    // Reached only by a value outside the enumerators; general is what a cell without a horizontal
    // alignment has.
    return "general";
}

const char *verticalName(WorkbookVertical v)
{
    switch (v) {
    case WorkbookVertical::Top: return "top";
    case WorkbookVertical::Center: return "center";
    case WorkbookVertical::Bottom: return "bottom";
    case WorkbookVertical::Justify: return "justify";
    case WorkbookVertical::Distributed: return "distributed";
    }
    return "bottom";
}

// The order of the lists in a styles part.
const QStringList &listOrder()
{
    // write looks up a list's name here and passes on the names after it when it has to create
    // that list, so each list it writes must be in here.
    static const QStringList order = {
        QStringLiteral("numFmts"), QStringLiteral("fonts"),      QStringLiteral("fills"),
        QStringLiteral("borders"), QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs"),
        QStringLiteral("cellStyles"), QStringLiteral("dxfs"),   QStringLiteral("tableStyles"),
        QStringLiteral("colors"),  QStringLiteral("extLst"),
    };
    return order;
}

const QStringList &booleanFontProperties()
{
    static const QStringList names = {
        QStringLiteral("b"),      QStringLiteral("i"),      QStringLiteral("strike"), QStringLiteral("outline"),
        QStringLiteral("shadow"), QStringLiteral("condense"), QStringLiteral("extend"),
    };
    return names;
}

// Attributes whose value is the one their absence means, as other programs write them.
bool sameAsAbsent(const XlsxXmlPart::Element &e, const QXmlStreamAttribute &a)
{
    const QStringView value = a.value();
    // A b element with val 1 means the same as the bare one that fontOf writes. Without this,
    // equal fonts saved by other programs would not match and would be added again. A val of 0 is
    // kept, since it switches the property off.
    if (a.name() == u"val" && booleanFontProperties().contains(e.name))
        return value == u"1" || value == u"true";
    if (e.name == u"xf" && (a.name() == u"quotePrefix" || a.name() == u"pivotButton"))
        return value == u"0" || value == u"false";
    return false;
}

// An edge of a border with no line drawn, which is the same as leaving it out.
bool isEmptyEdge(const XlsxXmlPart &part, const XlsxXmlPart::Element &e, const std::vector<int> &children)
{
    // Lets the border from borderOf, with its empty diagonal, match an existing one that has no
    // diagonal at all.
    return e.parent >= 0 && part.element(e.parent).name == u"border" && e.attributes.isEmpty() && children.empty();
}

} // namespace

// Each element's form names its children by their numbers, so it is no longer than
// the element's own tag and the list of its children: the forms of a part take space
// and time in proportion to the part, however deeply it nests. Children follow their
// parent, so walking backwards numbers them first.
std::vector<int> XlsxStyles::CanonicalForms::of(const XlsxXmlPart &part)
{
    const std::vector<XlsxXmlPart::Element> &elements = part.elements();
    std::vector<std::vector<int>> children(elements.size());
    std::vector<int> numbers(elements.size());
    for (size_t i = elements.size(); i-- > 0;) {
        const XlsxXmlPart::Element &e = elements[i];
        QStringList attributes;
        for (const QXmlStreamAttribute &a : e.attributes)
            if (!sameAsAbsent(e, a))
                attributes << a.namespaceUri().toString() + u'|' + a.name().toString() + QStringLiteral("=\"")
                                  + XlsxXmlPart::escaped(a.value().toString()) + u'"';
        // Attributes are sorted here and child numbers below, so entries that differ only in the
        // order of these get the same form.
        attributes.sort();
        std::sort(children[i].begin(), children[i].end());
        QString form = u'<' + e.name + u' ' + attributes.join(u' ') + u'>';
        for (int child : children[i])
            form += QString::number(child) + u',';
        // numbers_ outlives the call, so a form seen in an earlier part gets its old number. That
        // is what makes an entry built later comparable with those read by parse. A new form takes
        // the current size, the next free number.
        auto number = numbers_.constFind(form);
        if (number == numbers_.constEnd())
            number = numbers_.insert(form, static_cast<int>(numbers_.size()));
        numbers[i] = number.value();
        // An empty edge still gets a number, but its parent is not told of it and so looks as if
        // the edge were absent.
        if (e.parent >= 0 && !isEmptyEdge(part, e, children[i]))
            children[static_cast<size_t>(e.parent)].push_back(numbers[i]);
        children[i] = {};
    }
    return numbers;
}

// Numbers a single entry by the same rules as a whole part. The root comes before its children, so
// the first number is the entry's own. entryXml must be well-formed, or there is no first number
// to take.
int XlsxStyles::CanonicalForms::of(const QString &entryXml)
{
    XlsxXmlPart entry;
    QString error;
    entry.parse(entryXml.toUtf8(), &error);
    return of(entry).front();
}

bool XlsxStyles::parse(const QByteArray &xml, QString *error)
{
    if (!part_.parse(xml, error))
        return false;
    if (part_.root(u"styleSheet") < 0) {
        *error = QStringLiteral("样式部分没有 styleSheet");
        return false;
    }
    const std::vector<int> forms = forms_.of(part_);
    for (List *list : {&numFmts_, &fonts_, &fills_, &borders_, &cellXfs_}) {
        list->element = part_.child(XlsxXmlPart::Root, list->name);
        // The list keeps a negative element, which tells write to create it if entries are added.
        if (list->element < 0)
            continue;
        for (int entry : part_.children(list->element, list->entry)) {
            const int form = forms[static_cast<size_t>(entry)];
            if (!list->indexOf.contains(form)) // the first of equal entries is the one shared
                list->indexOf.insert(form, list->existing);
            // Duplicates count too, because an index is a position in the file: for entries A, A,
            // B, A is shared as 0 and B is 2.
            ++list->existing;
        }
    }
    // Font 0 is the workbook's default. Its name and size fill in for a format that sets, say,
    // only bold; where the font lacks one of them, the preset value stays.
    if (fonts_.element >= 0 && fonts_.existing > 0) {
        const int font = part_.child(fonts_.element, u"font");
        const int name = part_.child(font, u"name");
        const int size = part_.child(font, u"sz");
        if (name >= 0)
            defaultFontName_ = part_.element(name).attribute(u"val");
        if (size >= 0)
            defaultFontSize_ = part_.element(size).attribute(u"val");
    }
    if (numFmts_.element >= 0) {
        for (int i : part_.children(numFmts_.element, u"numFmt")) {
            const qint64 id = part_.element(i).attribute(u"numFmtId").toLongLong();
            numberFormatIds_.insert(part_.element(i).attribute(u"formatCode"), id);
            // Number formats go by id, not position, so new ids start above the highest in use.
            // Capping the id before adding 1 prevents overflow; the result is at most MaxId + 1,
            // which numberFormatOf takes as used up.
            nextNumberFormatId_ = std::max(nextNumberFormatId_, std::min(id, XlsxXmlPart::MaxId) + 1);
        }
    }
    return true;
}

int XlsxStyles::add(List &list, const QString &entryXml)
{
    const int form = forms_.of(entryXml);
    const auto found = list.indexOf.constFind(form);
    if (found != list.indexOf.constEnd())
        return found.value();
    // Continues the numbering of the parsed entries: with 5 existing, the first new entry gets
    // index 5 and the second 6.
    const int index = list.existing + list.added++;
    list.xml += entryXml;
    list.indexOf.insert(form, index);
    return index;
}

int XlsxStyles::fontOf(const WorkbookFormat &f)
{
    // Tests whether a setting is present, not its value: bold set to false still builds a font,
    // and add then shares an equal one if there is any.
    if (!f.fontName && !f.fontSize && !f.bold && !f.fontColor)
        return 0;
    QString xml = QStringLiteral("<font>");
    if (f.bold.value_or(false))
        xml += QStringLiteral("<b/>");
    xml += QStringLiteral("<sz val=\"%1\"/>").arg(f.fontSize ? points(*f.fontSize) : defaultFontSize_);
    if (f.fontColor)
        xml += QStringLiteral("<color rgb=\"%1\"/>").arg(argb(*f.fontColor));
    xml += QStringLiteral("<name val=\"%1\"/></font>").arg(XlsxXmlPart::escaped(f.fontName.value_or(defaultFontName_)));
    return add(fonts_, xml);
}

int XlsxStyles::fillOf(const WorkbookFormat &f)
{
    if (!f.fillColor)
        return 0;
    // A solid pattern is painted in its foreground colour, so the fill colour goes there.
    return add(fills_, QStringLiteral("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"%1\"/>"
                                      "<bgColor indexed=\"64\"/></patternFill></fill>")
                           .arg(argb(*f.fillColor)));
}

int XlsxStyles::borderOf(const WorkbookFormat &f)
{
    if (!f.borders.value_or(false))
        return 0;
    return add(borders_, QStringLiteral("<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/>"
                                        "<bottom style=\"thin\"/><diagonal/></border>"));
}

qint64 XlsxStyles::numberFormatOf(const WorkbookFormat &f)
{
    if (!f.numberFormat)
        return 0;
    const QString &code = *f.numberFormat;
    if (const auto builtIn = builtInNumberFormats().constFind(code); builtIn != builtInNumberFormats().constEnd())
        return builtIn.value();
    if (const auto known = numberFormatIds_.constFind(code); known != numberFormatIds_.constEnd())
        return known.value();
    if (nextNumberFormatId_ > XlsxXmlPart::MaxId) {
        // The return value has no room for a failure, so the reason is stored in error_ and the
        // format falls back to id 0, General.
        error_ = QStringLiteral("工作簿的数字格式编号已用尽，不能再添加数字格式“%1”").arg(code);
        return 0;
    }
    const qint64 id = nextNumberFormatId_++;
    numberFormatIds_.insert(code, id);
    // The index from add is not used, since a cell format names its number format by id. The code
    // goes in with the last arg call, so a percent sign in it is not taken for a place marker.
    add(numFmts_, QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(id).arg(XlsxXmlPart::escaped(code)));
    return id;
}

int XlsxStyles::cellFormatOf(const WorkbookFormat &f)
{
    // The components are settled first because the xf refers to them by number.
    const qint64 numFmt = numberFormatOf(f);
    const int font = fontOf(f);
    const int fill = fillOf(f);
    const int border = borderOf(f);
    QString xf = QStringLiteral("<xf numFmtId=\"%1\" fontId=\"%2\" fillId=\"%3\" borderId=\"%4\" xfId=\"0\"")
                     .arg(numFmt).arg(font).arg(fill).arg(border);
    // Decided by presence, so an explicitly requested General, id 0, is still marked as applied.
    // The flags below go by index instead: a font that turns out equal to font 0 gets none.
    if (f.numberFormat)
        xf += QStringLiteral(" applyNumberFormat=\"1\"");
    if (font)
        xf += QStringLiteral(" applyFont=\"1\"");
    if (fill)
        xf += QStringLiteral(" applyFill=\"1\"");
    if (border)
        xf += QStringLiteral(" applyBorder=\"1\"");
    if (f.horizontal || f.vertical) {
        xf += QStringLiteral(" applyAlignment=\"1\"><alignment");
        if (f.horizontal)
            xf += QStringLiteral(" horizontal=\"%1\"").arg(QLatin1String(horizontalName(*f.horizontal)));
        if (f.vertical)
            xf += QStringLiteral(" vertical=\"%1\"").arg(QLatin1String(verticalName(*f.vertical)));
        xf += QStringLiteral("/></xf>");
    } else {
        xf += QStringLiteral("/>");
    }
    return add(cellXfs_, xf);
}

void XlsxStyles::write(List &list)
{
    // A list without additions is left as it was parsed.
    if (list.added == 0)
        return;
    const int count = list.existing + list.added;
    if (list.element >= 0) {
        part_.setAttribute(list.element, QStringLiteral("count"), QString::number(count));
        part_.appendChild(list.element, list.xml);
        return;
    }
    // The collected XML is filled in last, so percent signs in its format codes are not mistaken
    // for place markers.
    const QString whole = QStringLiteral("<%1 count=\"%2\">%3</%1>").arg(list.name).arg(count).arg(list.xml);
    part_.insertChild(XlsxXmlPart::Root, whole, listOrder().mid(listOrder().indexOf(list.name) + 1));
}

// To be called once, after the last cellFormatOf: the lists keep their collected XML, so another
// call would append the same entries again.
QByteArray XlsxStyles::toUtf8()
{
    for (List *list : {&numFmts_, &fonts_, &fills_, &borders_, &cellXfs_})
        write(*list);
    return part_.toUtf8();
}
