#include "PaperFontMeasure.h"

#include "PageSurface.h"

#include <QFontMetricsF>

namespace {

// Sized in twips as the printed page is, then read back in millimetres.
constexpr double TwipsPerPoint = 20;
constexpr double TwipsPerMillimetre = 1440 / 25.4;

} // namespace

namespace {

QFont paperFont()
{
    const LayoutFont paper = PaperFontMeasure::font();
    QFont f(PageSurface::resolveFamily(paper.name));
    f.setPixelSize(int(paper.points * TwipsPerPoint));
    f.setBold(paper.bold);
    return f;
}

} // namespace

PaperFontMeasure::PaperFontMeasure() : metrics_(paperFont()) {}

LayoutFont PaperFontMeasure::font()
{
    return {QStringLiteral("宋体"), 9, false};
}

double PaperFontMeasure::width(const QString &text) const
{
    return metrics_.horizontalAdvance(text) / TwipsPerMillimetre;
}

double PaperFontMeasure::height(const QString &text) const
{
    const qsizetype lines = text.count(u'\n') + 1;
    return metrics_.height() * double(lines) / TwipsPerMillimetre;
}
