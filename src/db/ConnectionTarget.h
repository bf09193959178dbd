#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the shared database lives: the embedded SQLite file, or a SQL Server reached
// through an ODBC driver. Built from the per-user settings or parsed from the ADO
// connection string of a hand-over; never pasted together as text.
struct ConnectionTarget {
    enum class Engine { Sqlite, SqlServer };

    Engine engine = Engine::SqlServer;
    QString file;                      // SQLite: the database file
    // SQLite: the most memory, in MB, the connection keeps of the file's pages. The
    // library's own 2 MB would read a company's file of a gigabyte again and again;
    // pages are only taken as they are read.
    static constexpr int DefaultCacheMB = 256;
    int cacheMB = DefaultCacheMB;
    QString driver = QStringLiteral("FreeTDS"); // SQL Server: the ODBC driver's name
    QString server;                    // host, host\instance
    QString port;                      // from "host,port"; empty for the driver's default
    QString database;
    QString user;
    QString password;

    static ConnectionTarget sqlite(const QString &file);

    // Parses an ADO/OLE DB connection string ("Provider=SQLOLEDB.1;Password=…;
    // User ID=…;Initial Catalog='…';Data Source='…'"). Values may be quoted with ' or "
    // (a doubled quote inside stands for one); keys are case-insensitive. A provider
    // whose name starts with "SQLite" names the embedded file in Data Source.
    static ConnectionTarget fromAdoString(const QString &ado, const QString &driver = QStringLiteral("FreeTDS"));

    // Takes server and port from "host", "host\instance", "host,port" or
    // "host\instance,port"; blanks around either part do not count.
    void setAddress(const QString &address);

    // The ODBC connection string for SQL Server. Every value is braced, so no value can
    // end its property or add another. FreeTDS reads a braced value as it stands up to
    // its first "};", so for FreeTDS a value is written unchanged and one holding "};"
    // cannot be written at all (nothing then); other drivers follow the ODBC rule that
    // doubles a "}" inside the braces.
    std::optional<QString> odbcString() const;
};

// Hides the value of every password field of a connection string ("PWD={…}",
// "Password='…'") that a text quotes, up to the field's end or the end of its line.
// The rest of the text, the driver's own words, stays as it is.
QString redactPasswords(const QString &text);
