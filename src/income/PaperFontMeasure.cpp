#include "PaperFontMeasure.h"

#include "PageSurface.h"

#include <QFontMetricsF>

namespace {

// Sized in twips as the printed page is, then read back in millimetres.
constexpr double TwipsPerPoint = 20;
constexpr double TwipsPerMillimetre = 1440 / 25.4;

} // namespace

PaperFontMeasure::PaperFontMeasure() : font_(PageSurface::resolveFamily(font().name))
{
    font_.setPixelSize(int(font().points * TwipsPerPoint));
    font_.setBold(font().bold);
}

LayoutFont PaperFontMeasure::font()
{
    return {QStringLiteral("宋体"), 9, false};
}

double PaperFontMeasure::width(const QString &text) const
{
    return QFontMetricsF(font_).horizontalAdvance(text) / TwipsPerMillimetre;
}

double PaperFontMeasure::height(const QString &text) const
{
    const qsizetype lines = text.count(u'\n') + 1;
    return QFontMetricsF(font_).height() * double(lines) / TwipsPerMillimetre;
}
