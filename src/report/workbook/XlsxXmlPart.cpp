/*
 * Edits XML as text: parsing records where each element lies, the editing calls queue changes
 * against those offsets, and toUtf8 splices them into the parsed text. Whatever no edit touches
 * therefore keeps its spacing, quotes and comments. Element numbers and offsets always refer to
 * the text as parsed, so they stay valid after an edit, but lookups find neither an added element
 * nor notice a removed one.
 */
#include "XlsxXmlPart.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

// Prefixes are ignored, so "id" finds r:id as well, whichever comes first. An absent attribute and
// an empty one both give an empty string.
QString XlsxXmlPart::Element::attribute(QStringView localName) const
{
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == localName)
            return a.value().toString();
    return {};
}

bool XlsxXmlPart::parse(const QByteArray &utf8, QString *error)
{
    text_ = QString::fromUtf8(utf8);
    elements_.clear();
    edits_.clear();
    // The reader counts offsets in characters of the text it is given, so they are
    // positions in text_.
    QXmlStreamReader reader(text_);
    std::vector<int> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype offset = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            Element e;
            e.name = reader.name().toString();
            e.qualifiedName = reader.qualifiedName().toString();
            e.attributes = reader.attributes();
            e.parent = open.empty() ? -1 : open.back();
            // The offset is just past the tag's '>', and a raw '<' cannot stand in an attribute
            // value, so the nearest '<' before it opens this tag.
            e.start = text_.lastIndexOf(u'<', offset - 1);
            e.startTagEnd = e.endTagStart = e.end = offset;
            if (open.size() >= MaxDepth) {
                *error = QStringLiteral("XML 嵌套超过 %1 层").arg(MaxDepth);
                return false;
            }
            open.push_back(static_cast<int>(elements_.size()));
            elements_.push_back(std::move(e));
        } else if (token == QXmlStreamReader::EndElement) {
            Element &e = elements_[static_cast<size_t>(open.back())];
            open.pop_back();
            // For <a/> the reader reports the end without moving on, so all three ends stay equal.
            // In <r><a/></r>, a keeps 7 for each, while r gets endTagStart 7 and end 11.
            if (offset != e.startTagEnd) {
                e.endTagStart = text_.lastIndexOf(u'<', offset - 1);
                e.end = offset;
            }
        }
    }
    if (reader.hasError()) {
        *error = reader.errorString();
        return false;
    }
    return true;
}

std::vector<int> XlsxXmlPart::children(int parent, QStringView name) const
{
    std::vector<int> out;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].parent == parent && elements_[i].name == name)
            out.push_back(static_cast<int>(i));
    return out;
}

int XlsxXmlPart::child(int parent, QStringView name) const
{
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].parent == parent && elements_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Start tags are recorded in document order, so the first element is the root.
int XlsxXmlPart::root(QStringView name) const
{
    return !elements_.empty() && elements_.front().name == name ? Root : -1;
}

// Gives new xml the prefix its parent is written with, so it must come without prefixes: under
// x:sheets, <sheet/> becomes <x:sheet/>. Without a prefix the sizes differ by 0, colon is -1 and
// xml stays as it is.
QString XlsxXmlPart::inNamespaceOf(int element, const QString &xml) const
{
    if (element < 0)
        return xml;
    const Element &e = elements_[static_cast<size_t>(element)];
    const qsizetype colon = e.qualifiedName.size() - e.name.size() - 1;
    if (colon <= 0)
        return xml;
    // Attribute values and text in xml are escaped, so every '<' starts a tag.
    static const QRegularExpression tagName(QStringLiteral("<(/?)(?=[A-Za-z_])"));
    QString out = xml;
    return out.replace(tagName, QStringLiteral("<\\1") + e.qualifiedName.left(colon + 1));
}

void XlsxXmlPart::insertBefore(int element, const QString &xml)
{
    const Element &e = elements_[static_cast<size_t>(element)];
    edit(e.start, e.start, inNamespaceOf(e.parent, xml));
}

// Kept apart from the other edits and joined per element, because a self-closing parent must be
// opened up only once, however many children it gets.
void XlsxXmlPart::appendChild(int element, const QString &xml)
{
    appended_[element] += inNamespaceOf(element, xml);
}

// For parents whose children have a fixed order: xml goes before the first child named in
// following, whose own order does not matter, or at the end when there is none.
void XlsxXmlPart::insertChild(int parent, const QString &xml, const QStringList &following)
{
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].parent == parent && following.contains(elements_[i].name)) {
            insertBefore(static_cast<int>(i), xml);
            return;
        }
    appendChild(parent, xml);
}

void XlsxXmlPart::remove(int element)
{
    const Element &e = elements_[static_cast<size_t>(element)];
    edit(e.start, e.end, QString());
}

namespace {

QRegularExpression attributePattern(const QString &name)
{
    // The leading space is part of the match, so removing an attribute leaves no gap, and id does
    // not match inside r:id.
    return QRegularExpression(QStringLiteral("\\s+") + QRegularExpression::escape(name)
                              + QStringLiteral("\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
}

} // namespace

void XlsxXmlPart::setAttribute(int element, const QString &name, const QString &value)
{
    const Element &e = elements_[static_cast<size_t>(element)];
    const QString written = u' ' + name + QStringLiteral("=\"") + escaped(value) + u'"';
    const QRegularExpressionMatch m =
        attributePattern(name).match(QStringView(text_).mid(e.start, e.startTagEnd - e.start));
    // A match counts from the start of the tag, hence e.start is added. A new attribute goes right
    // after the element name, which suits <calcPr/> and <calcPr> alike.
    if (m.hasMatch())
        edit(e.start + m.capturedStart(), e.start + m.capturedEnd(), written);
    else
        edit(e.start + 1 + e.qualifiedName.size(), e.start + 1 + e.qualifiedName.size(), written);
}

void XlsxXmlPart::removeAttribute(int element, const QString &name)
{
    const Element &e = elements_[static_cast<size_t>(element)];
    const QRegularExpressionMatch m =
        attributePattern(name).match(QStringView(text_).mid(e.start, e.startTagEnd - e.start));
    if (m.hasMatch())
        edit(e.start + m.capturedStart(), e.start + m.capturedEnd(), QString());
}

QByteArray XlsxXmlPart::toUtf8() const
{
    if (!changed())
        return text_.toUtf8();
    std::vector<Edit> sorted = edits_;
    for (const auto &[index, xml] : appended_) {
        const Element &e = elements_[static_cast<size_t>(index)];
        // In <a/> at 0 the edit replaces 2 to 4, the "/>", with ">", the children and "</a>".
        if (e.selfClosing()) // opened up: <a/> becomes <a>...</a>
            sorted.push_back({text_.lastIndexOf(u'/', e.startTagEnd - 1), e.startTagEnd,
                              u'>' + xml + QStringLiteral("</") + e.qualifiedName + u'>'});
        else
            sorted.push_back({e.endTagStart, e.endTagStart, xml});
    }
    // Edits at one place keep the order they were made in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Edit &a, const Edit &b) { return a.from < b.from; });
    QString out;
    out.reserve(text_.size() + 1024);
    qsizetype at = 0;
    for (const Edit &e : sorted) {
        if (e.from > at)
            out += QStringView(text_).mid(at, e.from - at);
        out += e.text;
        // An edit inside a range already replaced must not move the position back, or removed text
        // would be copied again.
        at = std::max(at, e.to);
    }
    out += QStringView(text_).mid(at);
    return out.toUtf8();
}

QString XlsxXmlPart::escaped(const QString &text)
{
    // The apostrophe comes second, as its "&" would otherwise be escaped too.
    QString out = text.toHtmlEscaped();
    out.replace(u'\'', QStringLiteral("&apos;"));
    return out;
}
