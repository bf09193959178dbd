#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class Database;

// The settings of the SystemSetup table, by their code.
namespace SystemSetup {

// A setting's value: none without its row, a null QVariant when it is stored Null.
// Throws DbError.
std::optional<QVariant> value(Database &db, const QString &code);

} // namespace SystemSetup
