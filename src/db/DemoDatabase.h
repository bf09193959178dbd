#pragma once

#include <QString>

class Database;

// The embedded demo company that `--demo` opens.
namespace DemoDatabase {

// Returns the demo database file in the given folder, creating it with the schema and
// the demo rows when it is missing or was made by a build with other tables or rows.
// Throws DbError when it cannot be made.
QString ensure(const QString &folder);

// The demo company's name, for page headers.
QString companyName();

// Fills a database that holds the bare schema with the demo rows, in one transaction.
void populate(Database &db);

} // namespace DemoDatabase
