/*
 * Shows one drawn page in a window and connects its toolbar and scroll bar to the preview logic. A
 * record window starts a request, which blanks the surface, then draws on it; each drawing makes
 * the page view repaint from the surface's image. Layout and scrolling are reckoned in twips and
 * turned into pixels only when widgets are placed. The print button asks the logic to print and
 * turns its outcome into a message where one is needed.
 */
#include "PrintPreviewWindow.h"

#include "AppInfo.h"
#include "ChosenPrinter.h"
#include "Controls.h"
#include "Prompt.h"
#include "Session.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

namespace {

// The viewport starts this far below the window's top, under the toolbar.
constexpr int ViewportTop = 450;

// Shows the page image at its size, inside the paper's outline: the page has the
// window's own colour, so without it nothing would show where the paper ends.
class PageView final : public QWidget {
public:
    PageView(const QImage &image, QWidget *parent) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), image_);
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom sides one pixel past the rectangle's size, so
        // without the -1 they would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // A reference, not a copy, so that each repaint shows what has been drawn since the view was
    // made; the image must outlive any painting.
    const QImage &image_;
};

} // namespace

// The surface gets the same logicalDpiX() that toPixels uses, so the page image and the widget
// showing it agree in size.
PrintPreviewWindow::PrintPreviewWindow(Session &session)
    : session_(session),
      surface_(pageTwips(), logicalDpiX(), palette().color(QPalette::Window), palette().color(QPalette::WindowText))
{
    setObjectName(QStringLiteral("frm打印预览"));
    setWindowTitle(QStringLiteral("打印预览"));

    toolbar_ = named<QToolBar>(this, QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The width only serves until layoutParts stretches the toolbar across the window.
    toolbar_->setGeometry(0, 0, 4000, toPixels(ViewportTop));
    QAction *printAction = namedAction(toolbar_, QStringLiteral("打印"), QStringLiteral("打印"),
                                       QStringLiteral("document-print"), QStyle::SP_FileIcon);
    QAction *closeAction = namedAction(toolbar_, QStringLiteral("CLOSE"), QStringLiteral("关闭"),
                                       QStringLiteral("window-close"), QStyle::SP_DialogCloseButton);
    connect(printAction, &QAction::triggered, this, &PrintPreviewWindow::print);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    viewport_ = named<QWidget>(this, QStringLiteral("Picture1"));
    pageView_ = named<PageView>(viewport_, QStringLiteral("Picture2"), surface_.image());
    pageView_->resize(toPixels(pageTwips().width()), toPixels(pageTwips().height()));
    scroll_ = named<QScrollBar>(viewport_, QStringLiteral("VScroll1"), Qt::Vertical);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(1);
    connect(scroll_, &QScrollBar::valueChanged, this, &PrintPreviewWindow::scrollPage);
    surface_.setOnChanged([this] { pageView_->update(); });
    // Resizing leads to layoutParts, which uses the toolbar, viewport, page view and scroll bar,
    // so all of them must exist before a resize is handled.
    resize(toPixels(12600), toPixels(9000));
}

PrintPreviewWindow &PrintPreviewWindow::instance(Session &session)
{
    return singleInstance<PrintPreviewWindow>(session);
}

// There are 1440 twips to an inch: at 96 dpi a pixel is 15 twips, so 450 twips become 30 pixels.
// Rounding means that going to twips and back may not be exact for other values.
int PrintPreviewWindow::toPixels(int twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

int PrintPreviewWindow::toTwips(int pixels) const
{
    return qRound(pixels * 1440.0 / logicalDpiX());
}

void PrintPreviewWindow::beginRequest(QObject *owner, PreviewSource *source, const QString &tag)
{
    surface_.clear(); // a second request must not draw over the first
    logic_.setRequest(tag, owner, source);
}

void PrintPreviewWindow::print()
{
    switch (logic_.print()) {
    case PrintPreview::Outcome::SourceClosed:
        session_.prompt().message(QStringLiteral("记录窗口已经关闭，无法打印。请重新打开记录窗口并预览后再打印。"),
                                  AppInfo::title(), Prompt::Icon::Warning);
        break;
    case PrintPreview::Outcome::Failed:
        showPrintFailure(session_.prompt(), logic_.failure());
        break;
    // A print the user cancelled also counts as Printed, since the source gives no reason for it,
    // and so stays silent.
    case PrintPreview::Outcome::Ignored:
    case PrintPreview::Outcome::Printed:
        break;
    }
}

void PrintPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

// Runs on every resize and always returns to the top of the page, whatever was scrolled to before.
void PrintPreviewWindow::layoutParts()
{
    const PreviewLayout l = PreviewLayout::of(QSize(toTwips(width()), toTwips(height())), ViewportTop, pageTwips(),
                                              toTwips(scroll_->sizeHint().width()));
    toolbar_->setGeometry(0, 0, width(), toPixels(ViewportTop));
    viewport_->setGeometry(toPixels(l.viewport.x()), toPixels(l.viewport.y()), toPixels(l.viewport.width()),
                           toPixels(l.viewport.height()));
    scroll_->setGeometry(toPixels(l.scrollBar.x()), 0, toPixels(l.scrollBar.width()), toPixels(l.scrollBar.height()));
    scroll_->setRange(0, l.scrollMax);
    scroll_->setValue(0);
    scroll_->setVisible(l.scrollVisible);
    // The bar and the page are siblings in the viewport and can overlap, so the bar is lifted
    // above the page.
    scroll_->raise();
    // Needed even after setValue(0), which emits nothing when the value is already 0; scrollPage
    // also keeps the old x, while pageLeft may have changed.
    pageView_->move(toPixels(l.pageLeft), 0); // back at the top of the page
}

// The value is in twips: at 96 dpi, 1500 moves the page up 100 pixels. At scrollMax the page's
// lower edge meets the viewport's.
void PrintPreviewWindow::scrollPage(int value)
{
    pageView_->move(pageView_->x(), -toPixels(value));
}
