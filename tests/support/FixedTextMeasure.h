#pragma once

#include "TextMeasure.h"

// Every character the same width and every text one line high, so a test knows where a
// filler's fit test and line breaks fall.
class FixedTextMeasure final : public TextMeasure {
public:
    explicit FixedTextMeasure(double characterWidth = 3, double lineHeight = 4)
        : characterWidth_(characterWidth), lineHeight_(lineHeight) {}

    double width(const QString &text) const override { return characterWidth_ * text.size(); }
    double height(const QString &) const override { return lineHeight_; }

private:
    double characterWidth_;
    double lineHeight_;
};
