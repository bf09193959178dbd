#include "BannerStrip.h"

#include "AppInfo.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int KeptLeft = 8850;  // twips of the picture that stay as drawn
constexpr int Slice = 300;      // width of the repeated slice
constexpr int RightPart = 4000; // width given to the picture's right-hand part
constexpr int TwipsPerInch = 1440;

} // namespace

QList<BannerStrip::Piece> BannerStrip::layout(int innerWidth, int pictureWidth)
{
    QList<Piece> pieces;
    for (int i = 1; i <= 10000; ++i) {
        const int x = KeptLeft + Slice * i;
        if (x >= innerWidth - RightPart)
            break;
        pieces.append({KeptLeft, Slice, x, Slice});
    }
    pieces.append({KeptLeft, pictureWidth - KeptLeft, innerWidth - RightPart, RightPart});
    return pieces;
}

QImage BannerStrip::picture()
{
    // Shaded top to bottom only, so any slice of it repeats without a seam.
    QImage image(1028, 54, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, image.height());
    shade.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    shade.setColorAt(1, QColor(0x12, 0x30, 0x5a));
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(0xd9, 0xe6, 0xf5));
    p.drawLine(0, image.height() - 3, image.width(), image.height() - 3);
    QFont title(QStringLiteral("Noto Sans CJK SC"));
    title.setPixelSize(24);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(18, 0, 520, image.height()), Qt::AlignVCenter | Qt::AlignLeft, AppInfo::title());
    QFont note(QStringLiteral("Noto Sans CJK SC"));
    note.setPixelSize(13);
    p.setFont(note);
    p.setPen(QColor(0xd9, 0xe6, 0xf5));
    // The right-hand part is drawn narrowed into the strip's last 4000 twips; widen its
    // text here by as much so that it reads normally there.
    const double widen = (image.width() * 15.0 - KeptLeft) / RightPart;
    p.scale(widen, 1);
    p.drawText(QRectF(640 / widen, 0, 370 / widen, image.height()), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("票据 · 报销 · 凭证 · 薪资"));
    return image;
}

BannerStrip::BannerStrip(bool stretch, QWidget *parent)
    : QWidget(parent), picture_(picture()), stretch_(stretch)
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedHeight(picture_.height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BannerStrip::sizeHint() const
{
    return picture_.size();
}

void BannerStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    if (!stretch_)
        return;
    // Twips to pixels of this screen, for the picture and for the strip alike.
    const double perTwip = logicalDpiX() / double(TwipsPerInch);
    const int pictureWidth = int(picture_.width() / perTwip);
    const int innerWidth = int(width() / perTwip);
    for (const Piece &piece : layout(innerWidth, pictureWidth)) {
        const QRectF target(piece.targetX * perTwip, 0, piece.targetWidth * perTwip, height());
        const QRectF source(piece.sourceX * perTwip, 0, piece.sourceWidth * perTwip, picture_.height());
        p.drawImage(target, picture_, source);
    }
}
