#include "PaperFontMeasure.h"

#include "PageSurface.h"


namespace {

// Sized in twips as the printed page is, then read back in millimetres.
constexpr double TwipsPerPoint = 20;
constexpr double TwipsPerMillimetre = 1440 / 25.4;

} // namespace

namespace {

QFont paperFont()
{
    QFont f(PageSurface::resolveFamily(PaperFontMeasure::font().name));
    f.setPixelSize(int(PaperFontMeasure::font().points * TwipsPerPoint));
    f.setBold(PaperFontMeasure::font().bold);
    return f;
}

} // namespace

PaperFontMeasure::PaperFontMeasure() : font_(paperFont()), metrics_(font_) {}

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
