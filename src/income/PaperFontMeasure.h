#pragma once

#include "PageSurface.h"
#include "TextMeasure.h"
#include "VoucherLayout.h"

#include <QFont>
#include <QFontMetricsF>

// Measures in the voucher paper's own font, 宋体 at 9 points as the printed page draws
// it (with the old faces' metrics), in millimetres and at the
// resolution the printed page is measured in, so a text fits its column on screen
// exactly when it does on paper.
class PaperFontMeasure final : public TextMeasure {
public:
    PaperFontMeasure();

    double width(const QString &text) const override;
    double height(const QString &text) const override;

    // The paper's font as the layout tables name fonts.
    static LayoutFont font();

private:
    explicit PaperFontMeasure(const PageSurface::Face &face);

    QFont font_;
    QFontMetricsF metrics_;
    double lineTwips_;
};
