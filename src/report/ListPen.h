#pragma once

#include "PageSurface.h"

#include <QString>

// The pen of a list page as the old printer object moved it: a text is drawn from its
// top-left corner and leaves the pen at the start of the next line; a rule across the
// page leaves it at the rule's right end. While it draws, the surface measures as the
// old faces did, so that columns lined up with blanks and 50 lines to a page hold.
class ListPen {
public:
    explicit ListPen(PageSurface &s) : s_(s), oldMetricsBefore_(s.oldFaceMetrics()) { s.setOldFaceMetrics(true); }
    ~ListPen() { s_.setOldFaceMetrics(oldMetricsBefore_); }
    ListPen(const ListPen &) = delete;
    ListPen &operator=(const ListPen &) = delete;

    void write(double x, double y, const QString &text)
    {
        s_.setCurrentX(x);
        s_.setCurrentY(y);
        s_.printLine(text);
    }
    // The text ends where the anchor text, written from `left`, ends.
    void writeEndingAt(const QString &anchor, double y, const QString &text, double left = 0)
    {
        write(left + width(anchor) - width(text), y, text);
    }
    void rule(double y)
    {
        s_.line(0, y, s_.scaleWidth(), y);
        s_.setCurrentX(s_.scaleWidth());
        s_.setCurrentY(y);
    }
    double width(const QString &text) const { return s_.textWidth(text); }
    double y() const { return s_.currentY(); }

private:
    PageSurface &s_;
    bool oldMetricsBefore_;
};
