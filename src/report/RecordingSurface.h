#pragma once

#include "PageSurface.h"

#include <QList>
#include <QStringList>

// A surface that draws nothing and records everything, for checking layouts: every
// text with its position (top-left, in the scale of the caller), font and page, every
// line, and how the document ended. Its page size is given, so page arithmetic can be
// driven to its boundaries; measures are the real fonts'.
class RecordingSurface final : public PageSurface {
public:
    struct Text {
        int page;
        double x;
        double y;
        QString text;
        QString fontName;
        double fontSize;
        bool bold;
    };
    struct Line {
        int page;
        double x1, y1, x2, y2;
        int width; // in dots, as set when drawn
    };

    // The printable area of an A4 sheet with 6.35 mm margins by default.
    explicit RecordingSurface(double widthTwips = 11186, double heightTwips = 16121);

    const QList<Text> &texts() const { return texts_; }
    const QList<Line> &lines() const { return lines_; }
    QStringList textsOnPage(int page) const;
    // Pages begun: 1 once anything is drawn, one more for each new page.
    int pages() const { return page_; }
    bool ended() const { return ended_; }
    // Makes the n-th new page from now fail, as a printer fault would.
    void failNewPage(int n) { failNewPageAt_ = n; }

protected:
    double widthTwips() const override { return width_; }
    double heightTwips() const override { return height_; }
    void drawText(const QPointF &topLeft, double ascent, const QString &text, const QFont &font) override;
    void drawLine(const QPointF &from, const QPointF &to) override;
    bool startPage() override;
    bool finish() override;

private:
    void touch() { page_ = std::max(page_, 1); }

    double width_;
    double height_;
    QList<Text> texts_;
    QList<Line> lines_;
    int page_ = 0;
    bool ended_ = false;
    int failNewPageAt_ = 0;
};
