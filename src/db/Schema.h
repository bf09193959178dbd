#pragma once

#include <QString>
#include <QStringList>

class Database;

// The embedded database's tables, from the schema script built into the program.
namespace Schema {

// Creates every table and index of the embedded schema, in one transaction.
void create(Database &db);

// Brings an embedded file made by an earlier version up to the schema, in one
// transaction: the tables it lacks are created with their indexes, and the plain
// (not unique) indexes it lacks on its existing tables. Nothing else is changed: an
// existing table keeps its columns and rows, and a unique index its rows may not
// allow is not added.
void upgrade(Database &db);

// The script's statements, split at semicolons outside quotes and "--" comments.
QStringList statements(const QString &script);

// The text of a script built into the program (":/schema/sqlite.sql" and the like).
QString resourceText(const QString &path);

} // namespace Schema
