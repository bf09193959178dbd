#pragma once

#include "ConnectionTarget.h"
#include "SuperUser.h"

#include <QString>

#include <memory>

class QSettings;

// What the program reads from the per-user settings of application "Norvane2011".
//
//   [DBConfig]     Edition  "SQLite" for the embedded file, anything else (default
//                           "2000") for SQL Server through ODBC
//                  DBname   the database name, or the embedded file's path
//                  Svr      SQL Server's host or host\instance, with ",port" or not
//                  UID, PWD the login on SQL Server
//                  Driver   the ODBC driver's name (default "FreeTDS")
//   [CompanyName]  Name, Name_ENG, FullName (the fixed header of some reports)
//   [SuperUser]    Name, PasswordHash (see SuperUser::hashPassword)
// Every value is read as one text, whatever the store made of it.
struct AppSettings {
    ConnectionTarget connection;
    QString companyName;
    QString companyNameEng;
    QString companyFullName;
    SuperUser superUser;

    static AppSettings read(QSettings &store);
    // One value of the store as a whole text ("section/key"), or the fallback.
    static QString text(QSettings &store, const QString &key, const QString &fallback = {});

    // The per-user store: on Windows the registry key that earlier installations use,
    // elsewhere an INI file in the user's configuration folder.
    static std::unique_ptr<QSettings> userStore();
};
