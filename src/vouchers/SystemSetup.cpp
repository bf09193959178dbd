/*
 * Looks up one setting by its code, keeping a missing row apart from a row that stores Null.
 */
#include "SystemSetup.h"

#include "Database.h"

#include <QSqlQuery>

std::optional<QVariant> SystemSetup::value(Database &db, const QString &code)
{
    QSqlQuery q = db.exec(QStringLiteral(R"(SELECT "Value" FROM "SystemSetup" WHERE "Code" = ?)"), {code});
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}
