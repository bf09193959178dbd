/*
 * Measures text in the voucher paper's font, working in twips and returning millimetres. The
 * public constructor builds the face once and hands it to the private one, so widths and line
 * height come from the same face.
 */
#include "PaperFontMeasure.h"

#include "PageSurface.h"

namespace {

// Sized in twips as the printed page is, then read back in millimetres.
constexpr double TwipsPerMillimetre = 1440 / 25.4;

PageSurface::Face paperFace()
{
    const LayoutFont font = PaperFontMeasure::font();
    return PageSurface::face(font.name, font.points, font.bold, VoucherLayout::OldFaceMetrics);
}

} // namespace

PaperFontMeasure::PaperFontMeasure() : PaperFontMeasure(paperFace()) {}

PaperFontMeasure::PaperFontMeasure(const PageSurface::Face &face)
    : font_(face.font), metrics_(font_), lineTwips_(face.lineTwips)
{
}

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
    // Only explicit line breaks count, with no wrapping; empty text is still one line high.
    const qsizetype lines = text.count(u'\n') + 1;
    return lineTwips_ * double(lines) / TwipsPerMillimetre;
}
