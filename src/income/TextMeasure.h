#pragma once

#include <QString>

// How wide and how high a text stands on the voucher paper, in millimetres, in the
// paper's own font. The fillers decide with it whether a cell's text fits its column
// and where an approval line ends; the window measures with the paper's real font
// metrics, tests with fixed widths.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(const QString &text) const = 0;
    virtual double height(const QString &text) const = 0;
};
