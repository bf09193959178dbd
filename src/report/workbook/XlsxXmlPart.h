#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <limits>

#include <map>
#include <vector>

// The XML text of one package part, read for its elements and changed only by splicing
// text in at their positions: every character outside an edit stays exactly as it was,
// whichever program wrote the part. Meant for the small parts that name sheets and
// styles, not for sheets themselves.
class XlsxXmlPart {
public:
    struct Element {
        QString name; // local name
        QString qualifiedName;
        QXmlStreamAttributes attributes;
        int parent = -1;
        qsizetype start = 0; // the start tag is [start, startTagEnd)
        qsizetype startTagEnd = 0;
        qsizetype endTagStart = 0; // the end tag is [endTagStart, end); empty when self-closing
        qsizetype end = 0;

        bool selfClosing() const { return endTagStart == end; }
        QString attribute(QStringView localName) const;
    };

    // Deeper nesting than any workbook part has; a part nested deeper is refused.
    static constexpr int MaxDepth = 256;
    // The index of the root element.
    static constexpr int Root = 0;
    // The largest id a workbook may number its sheets and number formats with: the
    // format allows 32 unsigned bits, but spreadsheet programs read them as signed.
    static constexpr qint64 MaxId = std::numeric_limits<qint32>::max();

    // False, with the parser's reason, when the text is not well-formed XML or is
    // nested deeper than MaxDepth.
    bool parse(const QByteArray &utf8, QString *error);

    const std::vector<Element> &elements() const { return elements_; }
    const Element &element(int index) const { return elements_[static_cast<size_t>(index)]; }
    // Indexes of the children of parent (-1: the root) with that local name.
    std::vector<int> children(int parent, QStringView name) const;
    // The first such child, or -1.
    int child(int parent, QStringView name) const;
    // Root when the root element has that local name, else -1.
    int root(QStringView name) const;

    // Inserted elements go into the namespace of the element they are put in: written
    // with the prefix of its qualified name, or unprefixed when it has none, so a part
    // that spells its namespace with a prefix (<x:sheets>) gets <x:sheet>, not an
    // element of no namespace. The xml is written unprefixed.
    void insertBefore(int element, const QString &xml);
    // Before the element's end tag; a self-closing element is opened up.
    void appendChild(int element, const QString &xml);
    // A child of parent in its place in the parent's element order: before the first
    // child named in following (the names that come after it), else last.
    void insertChild(int parent, const QString &xml, const QStringList &following);
    void remove(int element);
    void setAttribute(int element, const QString &name, const QString &value);
    void removeAttribute(int element, const QString &name);

    bool changed() const { return !edits_.empty() || !appended_.empty(); }
    QByteArray toUtf8() const;

    static QString escaped(const QString &text); // for attribute values and text

private:
    struct Edit {
        qsizetype from;
        qsizetype to;
        QString text;
    };
    void edit(qsizetype from, qsizetype to, const QString &text) { edits_.push_back({from, to, text}); }
    // xml with the prefix of element's name on each of its element names.
    QString inNamespaceOf(int element, const QString &xml) const;

    QString text_;
    std::vector<Element> elements_;
    std::vector<Edit> edits_;
    std::map<int, QString> appended_; // children to append, by element
};
