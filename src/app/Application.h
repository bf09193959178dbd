#pragma once

#include "Login.h"
#include "LoginWindow.h"
#include "WindowRegistry.h"

#include <QObject>

#include <memory>

class MainWindow;

// The program's course: a hand-over or the login window, then the main window; log-off
// shows the login window again to switch user or post.
class Application : public QObject {
public:
    Application(Session &session, Login::SettingsSource settings);
    ~Application() override;

    WindowRegistry &windows() { return windows_; }
    LoginWindow &loginWindow() { return loginWindow_; }
    MainWindow *mainWindow() const { return main_.get(); }

    // Logs in from the hand-over line or through the login window, then shows the main
    // window. False when the program is to end instead.
    bool start(const QString &handOverLine);
    void logOff();

private:
    Session &session_;
    Login login_;
    LoginWindow loginWindow_;
    WindowRegistry windows_;
    std::unique_ptr<MainWindow> main_;
};
