#pragma once

#include <QString>
#include <QStringList>

class Database;

// SQL Server's statements, checked where no SQL Server runs. A watched database builds
// its statements with a dialect that writes each piece in the embedded file's form,
// marked with the form SQL Server's dialect gives for the same call; a decision the
// dialect makes (how many rows one statement carries) is the server's. The statement
// runs on the embedded file as usual, and its server text (each marked piece in its
// server form, the rest as written) is checked for T-SQL that SQL Server 2000 lacks.
namespace ServerTexts {

// The constructs of `sql` that SQL Server 2000 does not know (or that are no T-SQL at
// all), by name; none for a text it runs. Literals, quoted names and comments are
// passed over.
QStringList newerThan2000(const QString &sql);

// The text SQL Server's dialect builds for a statement built by the watching dialect.
QString serverText(const QString &builtSql);

// From now on `db` builds its statements as above and refuses (DbError) each one the
// program's own code (src/) sends whose server text newerThan2000 finds anything in,
// before it runs. A test's own checks and fixtures, written for the embedded file
// alone, run unchecked.
void watch(Database &db);

// The server texts refused so far in this process, each once: the test run fails on
// them even where the program passed over the failed statement.
QStringList refused();

} // namespace ServerTexts
