#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

class QCloseEvent;

// A top-level window outside the main window's client area (the export window, the
// print preview, About): log-off leaves it open, and closing it deletes it. Its first
// showing centres it over the main window's work area, no larger than the area.
class FreeStandingWindow : public QWidget {
    Q_OBJECT
public:
    explicit FreeStandingWindow(QWidget *parent = nullptr);

    // Closed and waiting for its deletion: not to be handed out again.
    bool isClosed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closed_ = false;
};

namespace detail {
// Kept apart from singleInstance, whose arguments' types would otherwise make one
// window per way of calling it.
template <class Window>
QPointer<Window> &singleInstanceSlot()
{
    static QPointer<Window> window;
    return window;
}
} // namespace detail

// The program's one window of a kind, made with the given arguments on first use and
// made anew once the previous one was closed.
template <class Window, class... Args>
Window &singleInstance(Args &&...args)
{
    QPointer<Window> &window = detail::singleInstanceSlot<Window>();
    if (!window || window->isClosed())
        window = new Window(std::forward<Args>(args)...);
    return *window;
}
