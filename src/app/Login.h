#pragma once

#include "AppSettings.h"
#include "LoginContext.h"

#include <QList>
#include <QString>

#include <functional>

class Session;

// One line of the login window's post list and the login values it stands for.
struct PostChoice {
    QString line;        // "department post(主要)" or "(兼职)"
    LoginFields record;  // the user name as typed, then the nine post values
};

// What the login window does, without the window: opening the shared database,
// checking credentials against the employee records, listing the employee's current
// posts and taking the one chosen, and confirming a hand-over.
class Login {
public:
    using SettingsSource = std::function<AppSettings()>;

    Login(Session &session, SettingsSource settings);

    // Opens the shared connection from a hand-over's connection string and company
    // name, or from the settings when the connection text is empty. A failure shows
    // the connection's error and then "数据库连接失败!".
    bool openDatabase(const QString &connectionText, const QString &companyNameText);

    // Takes the login of a hand-over line once the database confirms that its employee
    // has not left and holds its post through a current assignment. Nothing is taken
    // from a line that is malformed or not confirmed. A hand-over taken stays the
    // session's database: later logins (after log-off) open its connection and company
    // name again, not the settings' (only the super-user is still the settings').
    bool takeHandOver(const QString &line);

    struct Outcome {
        enum class Kind { Stay, EndProgram, SuperUser, ChoosePost };
        Kind kind = Kind::Stay;
        QList<PostChoice> posts; // ChoosePost: one or more
    };
    // The OK press: checks, connection (the session's: see takeHandOver), super-user,
    // credentials, posts. Every message is shown here; the caller only acts on the
    // outcome.
    Outcome ok(const QString &user, const QString &password);

    void takePost(const PostChoice &choice);

private:
    bool credentialsMatch(const QString &user, const QString &password);
    QList<PostChoice> currentPosts(const QString &user);
    bool handOverConfirmed(const LoginFields &fields);

    Session &session_;
    SettingsSource settings_;
    SuperUser superUser_;
    // The taken hand-over's connection text and company name; empty for the settings.
    QString connectionText_;
    QString companyNameText_;
};
