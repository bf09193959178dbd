#pragma once

#include "ConnectionTarget.h"
#include "SuperUser.h"

#include <QString>

#include <memory>

class QSettings;

// What the program reads from the settings of application "Norvane2011": the per-user
// store for all but the super-user, which only the machine's store defines (users
// cannot write it; an entry in the user's own store grants nothing).
//
//   [DBConfig]     Edition  "SQLite" for the embedded file, anything else (default
//                           "2000") for SQL Server through ODBC
//                  DBname   the database name, or the embedded file's path
//                  Svr      SQL Server's host or host\instance, with ",port" or not
//                  UID, PWD the login on SQL Server
//                  Driver   the ODBC driver's name (default "FreeTDS")
//   [CompanyName]  Name, Name_ENG, FullName (the fixed header of some reports)
//   [SuperUser]    Name, PasswordHash (see SuperUser::hashPassword), machine's store only
// Every value is read as one text, whatever the store made of it.
struct AppSettings {
    ConnectionTarget connection;
    QString companyName;
    QString companyNameEng;
    QString companyFullName;
    SuperUser superUser;

    // The user's store and the machine's super-user.
    static AppSettings load();
    // Everything but the super-user.
    static AppSettings read(QSettings &store);
    static SuperUser readSuperUser(QSettings &machineStore);
    // One value of the store as a whole text ("section/key"), or the fallback.
    static QString text(QSettings &store, const QString &key, const QString &fallback = {});

    // The per-user store: on Windows the registry key that earlier installations use,
    // elsewhere an INI file in the user's configuration folder.
    static std::unique_ptr<QSettings> userStore();
    // The machine's store, which only administrators write: on Windows under
    // HKEY_LOCAL_MACHINE, elsewhere an INI file in the system's configuration folder.
    static std::unique_ptr<QSettings> machineStore();
};
