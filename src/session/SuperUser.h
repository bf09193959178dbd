#pragma once

#include <QString>

// The built-in super-user of a site: its name and a salted PBKDF2 hash of its
// password, both from the machine's settings. Without them there is no super-user login.
class SuperUser {
public:
    SuperUser() = default;
    SuperUser(QString name, QString passwordHash)
        : name_(std::move(name)), passwordHash_(std::move(passwordHash)) {}

    bool isConfigured() const { return !name_.isEmpty() && !passwordHash_.isEmpty(); }
    // Exact, case-sensitive comparison of the name; the password against the hash.
    bool matches(const QString &name, const QString &password) const;

    // The setting value for a password: "pbkdf2-sha256:<iterations>:<salt>:<key>",
    // salt and key in base64, with a fresh random salt.
    static QString hashPassword(const QString &password);
    // A hash with fewer iterations, a shorter salt or a shorter key than hashPassword
    // writes matches no password.
    static bool verify(const QString &password, const QString &hash);

private:
    QString name_;
    QString passwordHash_;
};
