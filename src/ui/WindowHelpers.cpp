#include "WindowHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for the window's first show, then centres it once and goes away.
class FirstShowCentring : public QObject {
public:
    FirstShowCentring(QWidget *window, std::function<QMdiArea *()> area)
        : QObject(window), window_(window), area_(std::move(area))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, window_, [window = window_, area = area_] {
                if (area)
                    CenterInMDI(window, area());
                else
                    CenterInMDI(window);
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<QMdiArea *()> area_;
};

// Waits for the window's first show, when it sits in its child frame, then maximises
// the frame whenever it becomes active.
class ActivationMaximiser : public QObject {
public:
    explicit ActivationMaximiser(QWidget *window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window_->parentWidget())) {
                connect(sub, &QMdiSubWindow::windowStateChanged, this,
                        [this, sub](Qt::WindowStates before, Qt::WindowStates now) {
                            if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                                maximiseLater(sub);
                        });
                if (sub->isActiveWindow() && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
                    maximiseLater(sub);
            }
        }
        return false;
    }

private:
    // After the activation has run its course (the main window sizes a new frame after
    // showing it), and only if the frame is still the active one: maximising a frame
    // activates it, so one left behind by a later activation (two windows opened in one
    // go) would take activation back, and the two would take it from each other endlessly.
    void maximiseLater(QMdiSubWindow *sub)
    {
        QTimer::singleShot(0, sub, [sub] {
            if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
                sub->showMaximized();
        });
    }

    QWidget *window_;
};

// Changes a child frame's normal geometry. Qt maximises a frame shown beside a maximised
// one before the frame is sized, so that restored it would shrink to its title bar, and a
// maximised frame moved or resized no longer fills the area: a maximised frame is
// restored for the change and, when `maximiseAgain`, maximised again afterwards.
void changeNormalGeometry(QMdiSubWindow *frame, bool maximiseAgain, const std::function<void()> &change)
{
    const bool maximised = frame->isMaximized();
    if (maximised)
        frame->showNormal();
    change();
    if (maximised && maximiseAgain)
        frame->showMaximized();
}

// The area's viewport in global coordinates: where work windows stand, below the main
// window's menus and banner.
QRect workAreaRect(const QMdiArea *area)
{
    return QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
}

} // namespace

void maximiseWhenActivated(QWidget *window)
{
    new ActivationMaximiser(window);
}

void CenterInMDI(QWidget *window, QMdiArea *area)
{
    if (!window || !area)
        return;
    const QSize client = area->viewport()->size();
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (sub->widget() == window || sub == window) {
            // One larger than the area keeps its title bar and left edge in view.
            changeNormalGeometry(sub, true, [sub, client] {
                sub->move(qMax(0, (client.width() - sub->width()) / 2), qMax(0, (client.height() - sub->height()) / 2));
            });
            return;
        }
    }
    const QRect work = workAreaRect(area);
    // The window system's frame (title bar, borders) around the window's own geometry.
    const QSize margins = window->frameGeometry().size() - window->size();
    const QSize size = window->size().boundedTo(work.size() - margins).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QSize framed = size + margins;
    const QPoint at(qMax(work.left(), work.left() + (work.width() - framed.width()) / 2),
                    qMax(work.top(), work.top() + (work.height() - framed.height()) / 2));
    window->move(at); // move() places the frame's top-left corner
}

void CenterInMDI(QWidget *window)
{
    CenterInMDI(window, workAreaOf(window));
}

QMdiArea *workAreaOf(const QWidget *window)
{
    if (!window)
        return nullptr;
    // The main window's own area, for a main window other than the window itself.
    const auto areaOfMainWindow = [window](const QWidget *top) -> QMdiArea * {
        return top && top != window && top->isWindow() ? top->findChild<QMdiArea *>() : nullptr;
    };
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<const QMdiSubWindow *>(w))
            return sub->mdiArea();
        if (QMdiArea *area = areaOfMainWindow(w))
            return area;
    }
    if (window->parentWidget())
        return nullptr; // opened by a window outside any main window
    if (QMdiArea *area = areaOfMainWindow(QApplication::activeWindow()))
        return area;
    for (const QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (QMdiArea *area = areaOfMainWindow(top))
                return area;
    return nullptr;
}

void fillWorkArea(QWidget *window)
{
    QMdiArea *area = workAreaOf(window);
    if (!area) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    const QRect work = workAreaRect(area);
    const QSize margins = window->frameGeometry().size() - window->size();
    window->resize((work.size() - margins).expandedTo(window->minimumSize()));
    window->move(work.topLeft());
}

void CenterInMDIOnFirstShow(QWidget *window, std::function<QMdiArea *()> area)
{
    new FirstShowCentring(window, std::move(area));
}

void closeWorkWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void showChildWindow(QWidget *opener, QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        frame->show();
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        frame->raise();
        return;
    }
    QMdiArea *area = nullptr;
    for (QWidget *w = opener; w && !area; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            area = sub->mdiArea();
    if (!area) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    const QSize wanted = window->size();
    QMdiSubWindow *frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    fitIntoArea(frame, wanted);
    area->setActiveSubWindow(frame);
    frame->raise();
}

void fitIntoArea(QMdiSubWindow *frame, const QSize &wanted)
{
    QMdiArea *area = frame->mdiArea();
    if (!area || !frame->widget())
        return;
    // A window of a fixed size keeps it: it is not maximised along with a maximised
    // neighbour, which would leave its controls in a corner of an empty frame.
    const QWidget *window = frame->widget();
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (fixed)
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    changeNormalGeometry(frame, !fixed, [frame, area, window, wanted] {
        const QSize client = area->viewport()->size();
        const QSize margins = frame->size() - window->size();
        const QSize size = (wanted + margins).boundedTo(client).expandedTo(frame->minimumSizeHint());
        frame->resize(size);
        const QPoint at(qBound(0, frame->x(), qMax(0, client.width() - size.width())),
                        qBound(0, frame->y(), qMax(0, client.height() - size.height())));
        frame->move(at);
    });
}
