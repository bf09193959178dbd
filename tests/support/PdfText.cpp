/*
 * Reads PDFs back through the external pdftotext, once as laid-out text and once as words with
 * their boxes. Both ways pass what they read through the same character folding, so a test can
 * compare either with a printed text folded likewise. A reader that fails, or needs over 30
 * seconds, gives an empty result.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTextDocumentFragment>

#include <utility>

// The order matters: ⼾ is replaced before NFKC can turn it into 戶, and the table then folds the
// listed radicals still left.
QString asRead(const QString &printed)
{
    QString text = printed;
    text.replace(u'⼾', u'户'); // its compatibility form is the traditional 戶
    text = text.normalized(QString::NormalizationForm_KC);
    static const std::pair<char16_t, char16_t> radicals[] = {
        {u'⻅', u'见'}, {u'⻋', u'车'}, {u'⻓', u'长'}, {u'⻔', u'门'}, {u'⻚', u'页'}, {u'⻛', u'风'},
        {u'⻜', u'飞'}, {u'⻢', u'马'}, {u'⻥', u'鱼'}, {u'⻦', u'鸟'}, {u'⻨', u'麦'}, {u'⻬', u'齐'},
        {u'⻮', u'齿'}, {u'⻰', u'龙'}, {u'⻳', u'龟'}};
    for (const auto &[radical, character] : radicals)
        text.replace(QChar(radical), QChar(character));
    return text;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return asRead(QString::fromUtf8(p.readAllStandardOutput()));
}

QStringList pdfPages(const QString &path)
{
    // Two pages come as "A\fB\f" and split into A, B and an empty last entry, which is dropped.
    // Unreadable files split into one empty entry, so they end as an empty list.
    QStringList pages = pdfText(path).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

QList<PdfWord> pdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Groups 1 and 2 are filled by a page tag, 3 to 7 by a word tag; a page's size therefore holds
    // for the words after it.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> out;
    int page = 0;
    QSizeF size;
    for (const QRegularExpressionMatch &m : tag.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
        if (!m.captured(1).isEmpty()) {
            ++page;
            size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        // The word is still escaped markup, so "&amp;" is turned into "&" before folding.
        out << PdfWord{page, asRead(QTextDocumentFragment::fromHtml(m.captured(7)).toPlainText()),
                       QRectF(topLeft, bottomRight), size.height(), size.width()};
    }
    return out;
}
