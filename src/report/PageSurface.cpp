/*
 * Draws text and lines at a moving pen and turns the caller's units into twips for the device
 * underneath. PageSurface keeps the pen, font, scale mode and first error, and passes the drawing
 * on to drawText, drawLine, startPage and finish. PrinterSurface starts its document at the first
 * drawing or page change, and sends PDF output through a file that replaces the old one at the
 * end. ImageSurface paints into an image and reports each change. After an error nothing more is
 * drawn, though the pen still moves.
 */
#include "PageSurface.h"

#include "ReplacingFile.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPrinter>

namespace {

constexpr double TwipsPerPoint = 20;
constexpr double TwipsPerMillimetre = 1440 / 25.4;
const QString SerifFace = QStringLiteral("Noto Serif CJK SC");
const QString SansFace = QStringLiteral("Noto Sans CJK SC");
const QString FixedPitchFace = QStringLiteral("Noto Sans Mono CJK SC");

// The list of families is read once, so a font installed while the program runs is not seen.
bool installed(const QString &family)
{
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

} // namespace

// --- PageSurface -------------------------------------------------------------------

void PageSurface::setScaleMode(ScaleMode mode)
{
    // The pen stays at the same place on the paper: 1440 twips become 25.4 millimetres.
    const double before = unitTwips();
    scaleMode_ = mode;
    x_ = x_ * before / unitTwips();
    y_ = y_ * before / unitTwips();
}

double PageSurface::unitTwips() const
{
    return scaleMode_ == ScaleMode::Twips ? 1.0 : TwipsPerMillimetre;
}

void PageSurface::setFont(const QString &name, double points, bool bold)
{
    fontName_ = name;
    fontSize_ = points;
    fontBold_ = bold;
}

// The listed serif names go to the fixed-pitch face if that is asked for and installed, then to
// the serif face, then to the sans one. For other names fixedPitch has no effect: they are used if
// installed, else the sans face is.
QString PageSurface::resolveFamily(const QString &name, bool fixedPitch)
{
    static const QStringList serif = {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("仿宋"),
                                      QStringLiteral("楷体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")};
    if (serif.contains(name, Qt::CaseInsensitive)) {
        if (fixedPitch && installed(FixedPitchFace))
            return FixedPitchFace;
        return installed(SerifFace) ? SerifFace : SansFace;
    }
    return installed(name) ? name : SansFace;
}

QFont PageSurface::faceFont(const QString &name, double points, bool bold, bool oldFaceMetrics)
{
    QFont font(resolveFamily(name, oldFaceMetrics));
    // A font pixel stands for one twip, so 9 points give 180 pixels and the metrics come out in
    // twips whatever the device's resolution. Qt needs a size above 0, hence the lower bound.
    font.setPixelSize(std::max(1, qRound(points * TwipsPerPoint)));
    font.setBold(bold);
    return font;
}

PageSurface::Face PageSurface::face(const QString &name, double points, bool bold, bool oldFaceMetrics)
{
    Face f{faceFont(name, points, bold, oldFaceMetrics)};
    const QFontMetricsF metrics(f.font);
    // With the old metrics a line of the fixed-pitch face is exactly as high as its font size. The
    // ascent then loses half of the height cut off, which keeps the glyphs centred: height 260,
    // ascent 200 and size 180 give an ascent of 160. Otherwise the correction is zero.
    f.lineTwips = oldFaceMetrics && f.font.family() == FixedPitchFace ? f.font.pixelSize() : metrics.height();
    f.ascentTwips = metrics.ascent() - (metrics.height() - f.lineTwips) / 2;
    return f;
}

double PageSurface::textWidth(const QString &text) const
{
    return QFontMetricsF(faceFont(fontName_, fontSize_, fontBold_, oldFaceMetrics_)).horizontalAdvance(text)
        / unitTwips();
}

double PageSurface::textHeight(const QString &text) const
{
    // An empty text counts as one line, so printing it still moves the pen down.
    const qsizetype lines = text.count(u'\n') + 1;
    return deviceFace().lineTwips * double(lines) / unitTwips();
}

void PageSurface::drawTextHere(const QString &text)
{
    if (text.isEmpty() || failed())
        return;
    const Face f = deviceFace();
    drawText(QPointF(x_ * unitTwips(), y_ * unitTwips()), f.ascentTwips, text, f.font);
}

void PageSurface::printLine(const QString &text)
{
    drawTextHere(text);
    x_ = 0;
    y_ += textHeight(text);
}

void PageSurface::printInline(const QString &text)
{
    drawTextHere(text);
    x_ += textWidth(text);
}

void PageSurface::line(double x1, double y1, double x2, double y2)
{
    if (!failed())
        drawLine(QPointF(x1, y1) * unitTwips(), QPointF(x2, y2) * unitTwips());
}

void PageSurface::newPage()
{
    // The second failed() lets a more exact reason set inside startPage stand; endDoc does the
    // same with finish.
    if (!failed() && !startPage() && !failed())
        setError(QStringLiteral("无法换页"));
    x_ = 0;
    y_ = 0;
}

bool PageSurface::endDoc()
{
    if (!failed() && !finish() && !failed())
        setError(QStringLiteral("打印文档未能完成"));
    x_ = 0;
    y_ = 0;
    return !failed();
}

void PageSurface::setError(const QString &reason)
{
    // The first reason is kept, as later errors may only follow from it.
    if (error_.isEmpty())
        error_ = reason;
}

// --- PrinterSurface ----------------------------------------------------------------

PrinterSurface::PrinterSurface(QPrinter &printer) : printer_(printer) {}

PrinterSurface::~PrinterSurface()
{
    // A painter still active here was not ended by finish, because endDoc was not called or an
    // earlier error made it skip finish.
    if (!painter_.isActive())
        return;
    if (failed() && !pdfFile_)
        printer_.abort(); // no half document reaches the printer
    // Ending the painter completes the PDF, so it must come before the file is replaced.
    painter_.end();
    if (pdfFile_ && !failed())
        pdfFile_->replace(); // a half PDF file is dropped with pdfFile_
}

QPagedPaintDevice &PrinterSurface::device()
{
    if (pdfWriter_)
        return *pdfWriter_;
    return printer_;
}

double PrinterSurface::widthTwips() const
{
    // Taken from the page layout, not the painter, so a page can be measured before any document
    // is started.
    return printer_.pageLayout().paintRect(QPageLayout::Inch).width() * 1440;
}

double PrinterSurface::heightTwips() const
{
    return printer_.pageLayout().paintRect(QPageLayout::Inch).height() * 1440;
}

// The printer's PDF output goes straight into the file it names, destroying the old
// one on the first page; a PDF writer with the printer's page and resolution writes
// the same document into a file that replaces the old one only when complete.
bool PrinterSurface::beginPdfFile()
{
    pdfFile_ = std::make_unique<ReplacingFile>(printer_.outputFileName());
    if (!pdfFile_->open(QIODevice::WriteOnly))
        return false;
    pdfWriter_ = std::make_unique<QPdfWriter>(pdfFile_.get());
    pdfWriter_->setPageLayout(printer_.pageLayout());
    // Must equal the printer's resolution, from which begin works out the painter's scale.
    pdfWriter_->setResolution(printer_.resolution());
    pdfWriter_->setPdfVersion(printer_.pdfVersion());
    pdfWriter_->setTitle(printer_.docName());
    pdfWriter_->setCreator(printer_.creator());
    return true;
}

bool PrinterSurface::begin()
{
    // A start that failed is not tried again, and after finish the inactive painter makes this
    // return false.
    if (started_)
        return painter_.isActive();
    started_ = true;
    const bool toPdfFile = printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
    // beginPdfFile has to run first, since device() gives the PDF writer only once that exists.
    if ((toPdfFile && !beginPdfFile()) || !painter_.begin(&device())) {
        setError(QStringLiteral("无法开始打印，请检查打印机或输出文件"));
        return false;
    }
    // One painter unit is one twip; fonts are sized in twips to match.
    const double scale = printer_.resolution() / 1440.0;
    painter_.scale(scale, scale);
    painter_.setPen(QPen(Qt::black, 10)); // a hairline of 10 twips unless a line width is set
    return true;
}

// A PDF file whose writing failed takes no more pages.
bool PrinterSurface::pdfFileFailed()
{
    if (!pdfFile_ || !pdfFile_->failed())
        return false;
    setError(pdfFile_->failureText());
    return true;
}

void PrinterSurface::drawText(const QPointF &topLeft, double ascent, const QString &text, const QFont &font)
{
    if (!begin())
        return;
    painter_.setFont(font);
    // Qt places text by its baseline, so the ascent is added to the top edge.
    painter_.drawText(topLeft + QPointF(0, ascent), text);
}

void PrinterSurface::drawLine(const QPointF &from, const QPointF &to)
{
    if (!begin())
        return;
    // A painter unit is a twip; a dot of the device is resolution-th of an inch.
    const double twips = lineWidth() > 0 ? lineWidth() * 1440.0 / printer_.resolution() : 10;
    // A set line width counts device dots: 2 dots at 600 dpi are 4.8 twips.
    painter_.setPen(QPen(Qt::black, twips));
    painter_.drawLine(from, to);
}

bool PrinterSurface::startPage()
{
    // If nothing has been drawn yet, begin opens page 1 and newPage then leaves it blank.
    return begin() && !pdfFileFailed() && device().newPage();
}

bool PrinterSurface::finish()
{
    if (!started_)
        return true; // nothing drawn, no document
    if (!painter_.isActive() || !painter_.end())
        return false;
    // The painter has ended by now, so the destructor returns early and does not replace the file
    // a second time.
    if (pdfFile_ && !pdfFile_->replace()) {
        setError(pdfFile_->failureText());
        return false;
    }
    return true;
}

// --- ImageSurface ------------------------------------------------------------------

ImageSurface::ImageSurface(const QSizeF &pageTwips, double dpi, const QColor &paper, const QColor &ink)
    : page_(pageTwips), dpi_(dpi), paper_(paper), ink_(ink),
      image_(qRound(pageTwips.width() * dpi / 1440), qRound(pageTwips.height() * dpi / 1440), QImage::Format_RGB32)
{
    // The pixels of a new QImage are undefined until it is filled.
    image_.fill(paper_);
}

void ImageSurface::clear()
{
    image_.fill(paper_);
    setCurrentX(0);
    setCurrentY(0);
    if (onChanged_)
        onChanged_();
}

void ImageSurface::beginPainting(QPainter &painter)
{
    painter.begin(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi_ / 1440, dpi_ / 1440);
    // Width 0 makes a cosmetic pen, one pixel wide whatever the scale.
    painter.setPen(QPen(ink_, 0));
}

void ImageSurface::drawText(const QPointF &topLeft, double ascent, const QString &text, const QFont &font)
{
    QPainter painter;
    beginPainting(painter);
    painter.setFont(font);
    painter.drawText(topLeft + QPointF(0, ascent), text);
    // The painter ends before onChanged_ runs, so the callback finds a finished image that no
    // painter holds.
    painter.end();
    if (onChanged_)
        onChanged_();
}

void ImageSurface::drawLine(const QPointF &from, const QPointF &to)
{
    QPainter painter;
    beginPainting(painter);
    if (lineWidth() > 0)
        painter.setPen(QPen(ink_, lineWidth() * 1440.0 / dpi_));
    painter.drawLine(from, to);
    painter.end();
    if (onChanged_)
        onChanged_();
}
