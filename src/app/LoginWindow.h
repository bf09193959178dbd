#pragma once

#include "Login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The start window: employee number and password, then the choice of a post. It
// ends accepted once the login context holds a login, rejected when the program is
// to end (Cancel, Esc, or no database at OK).
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(Login &login, QWidget *parent = nullptr);

    // Log-off shows the window again in switch mode, with the post list hidden and
    // the password cleared.
    void prepareForSwitch();
    bool isSwitchMode() const { return !tag_.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onOk();
    void takeSelectedPost();
    void showPostList(bool visible);

    Login &login_;
    QString tag_; // "切换" in switch mode
    QList<PostChoice> posts_;
    QLineEdit *user_;        // TxtUser
    QLineEdit *password_;    // txtPassword
    QPushButton *ok_;        // cmdOK
    QPushButton *cancel_;    // cmdCancel
    QListWidget *postList_;  // List1
    QLabel *postLabel_;      // Label2
    QLabel *version_;        // Label1
};
