#pragma once

#include <QString>
#include <QStringList>

// Where the shared database lives: the embedded SQLite file, or a SQL Server reached
// through an ODBC driver. Built from the per-user settings or parsed from the ADO
// connection string of a hand-over; never pasted together as text.
struct ConnectionSpec {
    enum class Engine { Sqlite, SqlServer };

    Engine engine = Engine::SqlServer;
    QString file;                      // SQLite: the database file
    QString driver = QStringLiteral("FreeTDS"); // SQL Server: the ODBC driver's name
    QString server;                    // host, host\instance
    QString port;                      // from "host,port"; empty for the driver's default
    QString database;
    QString user;
    QString password;

    static ConnectionSpec sqlite(const QString &file);

    // Parses an ADO/OLE DB connection string ("Provider=SQLOLEDB.1;Password=…;
    // User ID=…;Initial Catalog='…';Data Source='…'"). Values may be quoted with ' or "
    // (a doubled quote inside stands for one); keys are case-insensitive. A provider
    // whose name starts with "SQLite" names the embedded file in Data Source.
    static ConnectionSpec fromAdoString(const QString &ado, const QString &driver = QStringLiteral("FreeTDS"));

    // The ODBC connection string for SQL Server. Every value is braced and a "}" in it
    // doubled, so no value can end its property or add another.
    QString odbcString() const;

    // Texts that must never appear in a message: the password.
    QStringList secrets() const;
};

// Replaces every occurrence of the secrets in a text shown to the user.
QString redactSecrets(QString text, const QStringList &secrets);
