#pragma once

#include "MenuTree.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class AboutWindow;
class QMdiArea;
class QMdiSubWindow;
class Session;
class WindowRegistry;

// The main window: its menu bar opens the work windows as children, one instance
// each; a post sees only the items its privileges grant.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Session &session, const WindowRegistry &windows, QWidget *parent = nullptr);

    // The post's privileges, or every item for the super-user.
    void applyPrivileges();
    // Closes every child window, whichever window opened it.
    void closeChildren();

    QMdiArea *mdiArea() const { return mdi_; }
    // The action of a menu entry (a top-level menu's own action for a menu).
    QAction *menuItem(const QString &name) const;
    // Shows the item's window, creating it the first time; nullptr if not registered.
    QWidget *openWindow(const QString &menuItem);
    AboutWindow *showAbout();

signals:
    void logOffRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void fitScreen();
    void trigger(const MenuEntry &entry);
    void setItemStates(const QList<bool> &granted);
    void contactMaker();
    void paintBackground();

    Session &session_;
    const WindowRegistry &windows_;
    QMdiArea *mdi_;
    QList<QAction *> actions_; // one per MenuTree entry
    QHash<QString, QPointer<QMdiSubWindow>> open_;
    QPixmap background_;
};
