#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class ReplacingFile;

// The surface that printed layouts draw on, with the semantics of the old printer
// object: lengths in twips (or millimetres), a current position, text drawn from its
// top-left corner that moves the position on, measures in the current font, lines,
// pages. Fonts are chosen by name, size in points and bold; a name that is not
// installed, such as 宋体, maps to an installed face that can show Chinese. A layout
// that lines up its columns with blanks and counts its lines to the page asks for the
// old faces' metrics: an old Chinese face (宋体) then maps to a fixed-pitch face whose
// blanks, digits and letters are half a Chinese character wide, and a line is as high
// as the font's size, its text centred on it, as the old faces measured.
//
// A surface whose device fails (no printer, a file that cannot be written) keeps the
// reason, draws nothing more, and reports it from failed() and errorText().
class PageSurface {
public:
    enum class ScaleMode { Twips, Millimetres };

    virtual ~PageSurface() = default;

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode);

    void setFont(const QString &name, double points, bool bold = false);
    void setFontName(const QString &name) { fontName_ = name; }
    void setFontSize(double points) { fontSize_ = points; }
    void setFontBold(bool bold) { fontBold_ = bold; }
    QString fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    bool fontBold() const { return fontBold_; }
    void setOldFaceMetrics(bool on) { oldFaceMetrics_ = on; }
    bool oldFaceMetrics() const { return oldFaceMetrics_; }

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    // Measures in the current font and scale; a text's height is one line of the font.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text = QStringLiteral("中")) const;
    // The printable area.
    double scaleWidth() const { return widthTwips() / unitTwips(); }
    double scaleHeight() const { return heightTwips() / unitTwips(); }

    // Draws the text at the current position, then goes to the start of the next line
    // (x = 0, y one line lower). An empty text only moves to the next line.
    void printLine(const QString &text = {});
    // Draws the text at the current position and moves x past it.
    void printInline(const QString &text);
    void line(double x1, double y1, double x2, double y2);
    // The width of the lines drawn from now on, in dots of the device; 0 is the
    // device's own thin line.
    void setLineWidth(int dots) { lineWidth_ = std::max(dots, 0); }
    int lineWidth() const { return lineWidth_; }
    void newPage();
    // Ends the document; true when everything reached the device.
    bool endDoc();

    bool failed() const { return !error_.isEmpty(); }
    QString errorText() const { return error_; }

    // The installed face that stands for a font name.
    static QString resolveFamily(const QString &name, bool fixedPitch = false);

    // A font as a surface draws it, in twips: the installed face sized in twips, the
    // height of one line and where the baseline stands below the top of the line (the
    // face's own line centred on it). Screens that show a printed layout draw with it,
    // so that they show what prints.
    struct Face {
        QFont font;
        double lineTwips = 0;
        double ascentTwips = 0;
    };
    static Face face(const QString &name, double points, bool bold, bool oldFaceMetrics);
    // Only the font of that face, for measuring widths.
    static QFont faceFont(const QString &name, double points, bool bold, bool oldFaceMetrics);

protected:
    // Device side, all in twips; `font` has its pixel size in twips. A text's baseline
    // stands `ascent` below the top of its line.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;
    virtual void drawText(const QPointF &topLeft, double ascent, const QString &text, const QFont &font) = 0;
    virtual void drawLine(const QPointF &from, const QPointF &to) = 0;
    virtual bool startPage() = 0;
    virtual bool finish() = 0;
    void setError(const QString &reason);
    // The current font as drawn.
    Face deviceFace() const { return face(fontName_, fontSize_, fontBold_, oldFaceMetrics_); }

    // Coordinates as recorded by the caller (in the current scale).
    double unitTwips() const;

private:
    void drawTextHere(const QString &text);

    ScaleMode scaleMode_ = ScaleMode::Twips;
    QString fontName_ = QStringLiteral("宋体");
    double fontSize_ = 9;
    bool fontBold_ = false;
    bool oldFaceMetrics_ = false;
    int lineWidth_ = 0;
    double x_ = 0;
    double y_ = 0;
    QString error_;
};

// A real printer or a PDF file. The document starts with the first drawing, so a
// layout that draws nothing starts none. A PDF file is written beside the old one
// and replaces it only when the document is complete, so a failed print (a full
// disk) leaves the old file as it was and says why.
class PrinterSurface final : public PageSurface {
public:
    explicit PrinterSurface(QPrinter &printer);
    ~PrinterSurface() override;

protected:
    double widthTwips() const override;
    double heightTwips() const override;
    void drawText(const QPointF &topLeft, double ascent, const QString &text, const QFont &font) override;
    void drawLine(const QPointF &from, const QPointF &to) override;
    bool startPage() override;
    bool finish() override;

private:
    bool begin();
    bool beginPdfFile();
    QPagedPaintDevice &device();
    bool pdfFileFailed();

    QPrinter &printer_;
    std::unique_ptr<ReplacingFile> pdfFile_; // when printing to a PDF file
    std::unique_ptr<QPdfWriter> pdfWriter_;  // draws into pdfFile_ as the printer would
    QPainter painter_;
    bool started_ = false;
};

// One page kept as an image, as the preview shows it: what is drawn stays, what lies
// below the page's lower edge is cut. It has a single page: newPage does nothing.
class ImageSurface final : public PageSurface {
public:
    ImageSurface(const QSizeF &pageTwips, double dpi, const QColor &paper, const QColor &ink);

    const QImage &image() const { return image_; }
    // Blank paper again, the position back at the top.
    void clear();
    // Called after every drawing, so that a view can repaint.
    void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

protected:
    double widthTwips() const override { return page_.width(); }
    double heightTwips() const override { return page_.height(); }
    void drawText(const QPointF &topLeft, double ascent, const QString &text, const QFont &font) override;
    void drawLine(const QPointF &from, const QPointF &to) override;
    bool startPage() override { return true; }
    bool finish() override { return true; }

private:
    void beginPainting(QPainter &painter);

    QSizeF page_;
    double dpi_;
    QColor paper_;
    QColor ink_;
    QImage image_;
    std::function<void()> onChanged_;
};
