#include "PaperView.h"

#include "PageSurface.h"
#include "VoucherLayout.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

QFont screenFont(const LayoutFont &font)
{
    QFont f(PageSurface::resolveFamily(font.name));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    return f;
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
    void drawLabel(QPainter &p, const QString &text, const QPointF &topLeft, const LayoutFont &font)
    {
        const QFont f = screenFont(font);
        p.setFont(f);
        p.drawText(at(topLeft) + QPointF(0, QFontMetricsF(f, this).ascent()), text);
    }

    // A text box wraps its text within its width, down to its height where it has one.
    void drawCell(QPainter &p, const PageCell &cell)
    {
        if (!cell.wraps || cell.box.width() <= 0) {
            drawLabel(p, cell.text, cell.box.topLeft(), cell.font);
            return;
        }
        const QPointF topLeft = at(cell.box.topLeft());
        const QPointF bottomRight = at(cell.box.bottomRight());
        const double bottom = cell.box.height() > 0 ? bottomRight.y() : height();
        p.setFont(screenFont(cell.font));
        p.drawText(QRectF(topLeft, QPointF(bottomRight.x(), bottom)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, cell.text);
    }
};

PaperView::PaperView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    auto *content = new QWidget;
    paper_ = new Paper(content);
    strip_ = new QWidget(content);
    strip_->setObjectName(QStringLiteral("Picture4"));
    setWidget(content);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    enableWhileScrolling(horizontalScrollBar());
    enableWhileScrolling(verticalScrollBar());
    placeContent();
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
}
