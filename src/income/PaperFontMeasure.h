#pragma once

#include "TextMeasure.h"
#include "VoucherLayout.h"

#include <QFont>

// Measures in the voucher paper's own font, 宋体 at 9 points as the installed face that
// stands for it, in millimetres and at the resolution the printed page is measured
// in, so a text fits its column on screen exactly when it does on paper.
class PaperFontMeasure final : public TextMeasure {
public:
    PaperFontMeasure();

    double width(const QString &text) const override;
    double height(const QString &text) const override;

    // The paper's font as the layout tables name fonts.
    static LayoutFont font();

private:
    QFont font_;
};
