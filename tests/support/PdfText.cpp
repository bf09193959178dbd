#include "PdfText.h"

#include <QProcess>

#include <utility>

QString asRead(const QString &printed)
{
    QString text = printed.normalized(QString::NormalizationForm_KC);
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
    QStringList pages = pdfText(path).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}
