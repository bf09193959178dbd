/*
 * Builds the main frame from the menu table and turns each menu click into a child window, a
 * log-off signal, an exit or a message. The actions sit in a list parallel to MenuTree::entries(),
 * so one index means the same entry in the menu bar, the grants and the enabled states. Until
 * applyPrivileges runs, which needs a post or the super-user in the login context, every item with
 * a registered window is enabled. Child windows are remembered by menu name through guarded
 * pointers, so a destroyed one reads as null and is built anew at the next click.
 */
#include "MainWindow.h"

#include "AboutWindow.h"
#include "AppInfo.h"
#include "BannerStrip.h"
#include "PostPrivileges.h"
#include "Prompt.h"
#include "Session.h"
#include "Shell.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace {

// The restored size: big enough for the largest work window (the manager-group
// settings) with its frame.
constexpr QSize DesignedSize(1200, 800);

} // namespace

// The work area starts without a parent; adding it to the frame's layout gives it to the frame,
// and setCentralWidget gives the frame to this window, so Qt's parent chain frees them.
MainWindow::MainWindow(Session &session, const WindowRegistry &windows, QWidget *parent)
    : QMainWindow(parent), session_(session), windows_(windows), mdi_(new QMdiArea)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(AppInfo::title());
    auto *frame = new QWidget(this);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new BannerStrip(true, frame));
    layout->addWidget(mdi_, 1);
    setCentralWidget(frame);
    // The picture is looked up beside the executable, whatever the working directory. If it cannot
    // be loaded the pixmap stays null and eventFilter leaves the background alone.
    background_.load(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MDI.BMP")));
    mdi_->viewport()->installEventFilter(this);
    // A child larger than the work area is reached by scrolling.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buildMenus();
    fitScreen();
}

// The bound applies to width and height separately: with 1366 x 728 available, the restored size
// becomes 1200 x 728.
void MainWindow::fitScreen()
{
    // It opens maximised, the work area as large as the screen allows; restored, it
    // takes the designed size where the screen has room for it.
    resize(DesignedSize.boundedTo(screen()->availableGeometry().size()));
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Items are added to the last top-level menu met, so the table must begin with a TopMenu entry;
// otherwise current would still be null at the first item.
void MainWindow::buildMenus()
{
    QMenu *current = nullptr;
    for (const MenuEntry &entry : MenuTree::entries()) {
        QAction *action = nullptr;
        if (entry.kind == MenuEntry::Kind::TopMenu) {
            current = menuBar()->addMenu(entry.caption);
            current->setObjectName(entry.name);
            // A menu is represented by its own action, so switching that off disables the whole
            // menu.
            action = current->menuAction();
        } else if (entry.isSeparator()) {
            action = current->addSeparator();
        } else {
            action = current->addAction(entry.caption);
            connect(action, &QAction::triggered, this, [this, entry] { trigger(entry); });
        }
        action->setObjectName(entry.name);
        // Separators are stored too; skipping any kind here would shift every later index against
        // the table.
        actions_ << action;
    }
    QList<bool> all(actions_.size(), true);
    setItemStates(all);
}

QAction *MainWindow::menuItem(const QString &name) const
{
    const QList<MenuEntry> &entries = MenuTree::entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return actions_[i];
    return nullptr;
}

// The list must hold one value per menu entry, in table order. A grant alone is not enough for a
// window item: granted but unregistered gives true && false, so it stays disabled. Commands, menus
// and separators count as built.
void MainWindow::setItemStates(const QList<bool> &granted)
{
    const QList<MenuEntry> &entries = MenuTree::entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MenuEntry &e = entries[i];
        const bool built = e.action != MenuEntry::Action::OpenWindow || windows_.contains(e.name);
        actions_[i]->setEnabled(granted[i] && built);
    }
}

void MainWindow::applyPrivileges()
{
    // The super-user needs no grants, so the database is not asked.
    if (session_.context().isSuperUser()) {
        setItemStates(QList<bool>(actions_.size(), true));
        return;
    }
    const auto grants = PostPrivileges::load(session_.db(), session_.context().gPostCode);
    if (const auto *failure = std::get_if<PostPrivileges::Failure>(&grants)) {
        // Applying an empty grant list leaves only the never-disabled entries usable, and this
        // happens before the message appears. Log-off and exit therefore still work after a failed
        // load.
        setItemStates(PostPrivileges::apply(MenuTree::entries(), {}));
        session_.prompt().message(failure->text(), QStringLiteral("提示"), Prompt::Icon::Information);
        return;
    }
    setItemStates(PostPrivileges::apply(MenuTree::entries(), std::get<QList<PostPrivileges::Grant>>(grants)));
}

void MainWindow::trigger(const MenuEntry &entry)
{
    switch (entry.action) {
    case MenuEntry::Action::OpenWindow:
        openWindow(entry.name);
        break;
    case MenuEntry::Action::Exit:
        QCoreApplication::quit();
        break;
    // Log-off is only announced here; the receiver of the signal carries it out.
    case MenuEntry::Action::LogOff:
        emit logOffRequested();
        break;
    case MenuEntry::Action::About:
        showAbout();
        break;
    case MenuEntry::Action::Contact:
        contactMaker();
        break;
    case MenuEntry::Action::None:
        break;
    }
}

QWidget *MainWindow::openWindow(const QString &menuItem)
{
    // The lookup gives null both for a name never opened and for a frame destroyed since, so both
    // cases go on to creation.
    if (QMdiSubWindow *sub = open_.value(menuItem)) {
        mdi_->setActiveSubWindow(sub);
        sub->raise();
        return sub->widget();
    }
    if (!windows_.contains(menuItem))
        return nullptr;
    const MenuEntry *entry = nullptr;
    for (const MenuEntry &e : MenuTree::entries())
        if (e.name == menuItem)
            entry = &e;
    // The optional makes the wait cursor conditional yet keeps the object alive to the end of the
    // function, through creation, showing and placing.
    std::optional<WaitCursor> wait;
    if (entry && entry->waitCursor)
        wait.emplace();
    QWidget *window = windows_.create(menuItem, session_);
    // A window another work window opened already sits in a frame of its own.
    if (auto *framed = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        // Such a window keeps its frame, size and attributes; it is only recorded under this menu
        // name, so the next click finds it directly.
        open_.insert(menuItem, framed);
        mdi_->setActiveSubWindow(framed);
        framed->raise();
        return window;
    }
    // The size is read before the window gets its frame, because framing and showing may change
    // it, and fitIntoArea needs the size the window asked for.
    const QSize wanted = window->size();
    QMdiSubWindow *sub = mdi_->addSubWindow(window);
    // Closing must destroy the frame and its window; that clears the guarded pointer in open_, and
    // the next click starts with a fresh window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    open_.insert(menuItem, sub);
    window->show();
    fitIntoArea(sub, wanted);
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    return window;
}

void MainWindow::closeChildren()
{
    mdi_->closeAllSubWindows();
    // Delete-on-close is deferred to the event loop, so the pointers may still be set here.
    // Forgetting them keeps openWindow from activating a window about to be deleted.
    open_.clear();
    // A maximised child adds its title to the main window's; closing them all at once
    // does not always take it off again.
    setWindowTitle(AppInfo::title());
}

AboutWindow *MainWindow::showAbout()
{
    // One shared instance is used, and it is shown before centring so that its size is settled by
    // then.
    AboutWindow &about = AboutWindow::instance(session_.prompt());
    about.show();
    CenterInMDI(&about, mdi_);
    about.raise();
    about.activateWindow();
    return &about;
}

void MainWindow::contactMaker()
{
    if (!session_.shell().open(AppInfo::makerAddress()))
        session_.prompt().message(QStringLiteral("无法打开网页 ") + AppInfo::makerAddress(), AppInfo::title(),
                                  Prompt::Icon::Information);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The explicit quit ends the event loop without depending on whether another top-level window
    // is still visible.
    event->accept();
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize && !background_.isNull())
        paintBackground();
    // The resize is only observed, never swallowed, so the viewport still does its own layout.
    return QMainWindow::eventFilter(watched, event);
}

// The picture is stretched to the viewport exactly, ignoring its proportions, so that one copy
// fills the area and the brush has nothing to tile.
void MainWindow::paintBackground()
{
    const QSize size = mdi_->viewport()->size();
    if (!size.isEmpty())
        mdi_->setBackground(background_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
