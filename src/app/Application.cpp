/*
 * Runs the login first and creates the main window only once it succeeds. Log-off keeps that same
 * window, closes its children and applies the privileges again after the next login.
 */
#include "Application.h"

#include "EnterClicksButton.h"
#include "MainWindow.h"

#include <QCoreApplication>

Application::Application(Session &session, Login::SettingsSource settings)
    : session_(session), login_(session, std::move(settings)), loginWindow_(login_)
{
    EnterClicksButton::install();
    registerWorkWindows(windows_);
}

// Defined here because the header only forward-declares MainWindow, and unique_ptr needs the
// complete type to delete it.
Application::~Application() = default;

bool Application::start(const QString &handOverLine)
{
    if (handOverLine.isEmpty() || !login_.takeHandOver(handOverLine)) {
        if (loginWindow_.exec() != QDialog::Accepted)
            return false;
    }
    main_ = std::make_unique<MainWindow>(session_, windows_);
    connect(main_.get(), &MainWindow::logOffRequested, this, &Application::logOff);
    main_->applyPrivileges();
    main_->show();
    main_->raise();
    main_->activateWindow();
    return true;
}

void Application::logOff()
{
    main_->closeChildren();
    loginWindow_.prepareForSwitch();
    if (loginWindow_.exec() != QDialog::Accepted) {
        QCoreApplication::quit();
        return;
    }
    main_->applyPrivileges();
}
