#include "PaperView.h"

#include "PageSurface.h"
#include "VoucherLayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwipsPerMillimetre = 1440 / 25.4;

// A layout font as the printed page draws it.
PageSurface::Face printedFace(const LayoutFont &font)
{
    return PageSurface::face(font.name, font.points, font.bold, VoucherLayout::OldFaceMetrics);
}

// Disabled while there is nothing to scroll, as a scroll bar that stays in place is.
void enableWhileScrolling(QScrollBar *bar)
{
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setEnabled(max > min); });
    bar->setEnabled(bar->maximum() > bar->minimum());
}

} // namespace

// Draws the page from the model: no widget per element, so a page of many lines and
// fields costs one paint.
class PaperView::Paper : public QWidget {
public:
    explicit Paper(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture2"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

    const VoucherLayout *page = nullptr;

    QPointF perMillimetre() const { return {logicalDpiX() / 25.4, logicalDpiY() / 25.4}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!page)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor ink = palette().color(QPalette::Text);
        for (const RuledLine &line : page->lines) {
            QPen pen(ink, std::max(line.width, 1));
            pen.setCosmetic(true);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(at(line.from), at(line.to));
        }
        p.setPen(ink);
        // Texts in the printed page's faces and twips, so that they stand as they print.
        const QPointF scale = perMillimetre() / TwipsPerMillimetre;
        p.scale(scale.x(), scale.y());
        for (const FixedText &text : page->texts)
            drawLabel(p, text.text, text.topLeft, text.font);
        for (const KeywordField &field : page->fields)
            if (field.visible)
                drawLabel(p, field.text, field.topLeft, field.font);
        for (const auto &[name, array] : page->cells())
            for (const auto &[number, cell] : array)
                if (cell.visible)
                    drawCell(p, cell);
    }

private:
    QPointF at(const QPointF &mm) const
    {
        const QPointF scale = perMillimetre();
        return {mm.x() * scale.x(), mm.y() * scale.y()};
    }

    // A label's text runs on from its top left corner on one line, as it prints.
    static void drawLabel(QPainter &p, const QString &text, const QPointF &topLeft, const LayoutFont &font)
    {
        const PageSurface::Face face = printedFace(font);
        p.setFont(face.font);
        p.drawText(topLeft * TwipsPerMillimetre + QPointF(0, face.ascentTwips), text);
    }

    // A text box wraps its text within its width, its lines as high as on paper, down
    // to its height where it has one.
    void drawCell(QPainter &p, const PageCell &cell) const
    {
        if (!cell.wraps || cell.box.width() <= 0) {
            drawLabel(p, cell.text, cell.box.topLeft(), cell.font);
            return;
        }
        const PageSurface::Face face = printedFace(cell.font);
        const QPointF topLeft = cell.box.topLeft() * TwipsPerMillimetre;
        const double width = cell.box.width() * TwipsPerMillimetre;
        const double height = (cell.box.height() > 0 ? cell.box.height() : page->paper.height() - cell.box.top())
            * TwipsPerMillimetre;
        QTextLayout lines(cell.text, face.font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAnywhere);
        lines.setTextOption(wrap);
        lines.beginLayout();
        for (double top = 0;; top += face.lineTwips) {
            QTextLine line = lines.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, top + face.ascentTwips - line.ascent()));
        }
        lines.endLayout();
        p.save();
        p.setClipRect(QRectF(topLeft, QSizeF(width, height)));
        lines.draw(&p, topLeft);
        p.restore();
    }
};

PaperView::PaperView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    auto *content = new QWidget;
    paper_ = new Paper(content);
    strip_ = new QWidget(content);
    strip_->setObjectName(QStringLiteral("Picture4"));
    strip_->setAutoFillBackground(true); // over the paper's foot while it stands in view
    setWidget(content);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    enableWhileScrolling(horizontalScrollBar());
    enableWhileScrolling(verticalScrollBar());
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &PaperView::keepStripInView);
    placeContent();
}

void PaperView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    keepStripInView();
}

void PaperView::setPage(const VoucherLayout *page)
{
    paper_->page = page;
    placeContent();
    refresh();
}

void PaperView::refresh()
{
    paper_->update();
}

void PaperView::setStripPanel(QWidget *panel)
{
    delete panel_;
    panel_ = panel;
    panel_->setParent(strip_);
    panel_->show();
    placeContent();
}

QWidget *PaperView::paper() const
{
    return paper_;
}

QPointF PaperView::pixelsPerMillimetre() const
{
    return paper_->perMillimetre();
}

// The paper at the top left of the content, the strip directly under it as wide as the
// paper, the panel centred in the strip.
void PaperView::placeContent()
{
    const QPointF scale = pixelsPerMillimetre();
    const QSizeF mm = paper_->page ? paper_->page->paper : QSizeF();
    const QSize paperPixels(int(std::lround(mm.width() * scale.x())), int(std::lround(mm.height() * scale.y())));
    paper_->setGeometry(QRect(QPoint(0, 0), paperPixels));
    const QSize panelSize = panel_ ? panel_->sizeHint().expandedTo(panel_->minimumSize()) : QSize(0, 0);
    strip_->setGeometry(0, paperPixels.height(), paperPixels.width(), panelSize.height());
    if (panel_)
        panel_->setGeometry((paperPixels.width() - panelSize.width()) / 2, 0, panelSize.width(), panelSize.height());
    widget()->resize(paperPixels.width(), paperPixels.height() + panelSize.height());
    keepStripInView();
}

// A paper taller than the viewport would take the strip, and the page buttons with it,
// out of view: the strip then stands at the viewport's foot over the paper until the
// paper's end is scrolled to, and the panel stays in view across.
void PaperView::keepStripInView()
{
    const QSize view = viewport()->size();
    const int paperHeight = paper_->height();
    const int top = std::min(paperHeight, verticalScrollBar()->value() + view.height() - strip_->height());
    strip_->move(0, std::max(0, top));
    if (!panel_)
        return;
    const int centred = (strip_->width() - panel_->width()) / 2;
    const int left = horizontalScrollBar()->value();
    const int inView = std::clamp(centred, left, std::max(left, left + view.width() - panel_->width()));
    panel_->move(std::max(0, inView), 0);
}
