#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

// The banner along the top of the main window. Its picture's left part stays as
// drawn, a narrow slice from its middle repeats to fill the width, and its right-hand
// part is drawn into the last stretch of the strip.
class BannerStrip : public QWidget {
public:
    // One copy from the picture to the strip, in twips.
    struct Piece {
        int sourceX, sourceWidth, targetX, targetWidth;
        bool operator==(const Piece &) const = default;
    };
    // The copies drawn over the picture for a strip of the given inner width.
    static QList<Piece> layout(int innerWidth, int pictureWidth);

    // The program's banner picture, 1028 × 54 pixels.
    static QImage picture();

    // stretch: follow the window's width with the repeated slice; otherwise the
    // picture is drawn unchanged.
    BannerStrip(bool stretch, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool stretch_;
};
