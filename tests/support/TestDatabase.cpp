#include "TestDatabase.h"

#include "Schema.h"
#include "SqlDialect.h"

#include <stdexcept>

namespace {

// CTest runs some test classes a second time with NORVANE_STATEMENT_PATH=driver: their
// reads and bulk writes then take Qt's driver, the path every statement takes on the server.
Database::StatementPath statementPath()
{
    return qEnvironmentVariable("NORVANE_STATEMENT_PATH") == u"driver" ? Database::StatementPath::Driver
                                                                       : Database::StatementPath::Native;
}

} // namespace

TestDatabase::TestDatabase(const QString &fixture)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    db_ = std::make_unique<Database>(target(), statementPath());
    if (!db_->open())
        throw std::runtime_error(db_->lastError().toStdString());
    run(fixture);
}

QString TestDatabase::path() const
{
    return dir_.filePath(QStringLiteral("test.sqlite"));
}

void TestDatabase::run(const QString &script)
{
    for (const QString &statement : Schema::statements(script))
        db_->exec(statement);
}

std::unique_ptr<Database> TestDatabase::secondClient() const
{
    auto other = std::make_unique<Database>(target(), statementPath());
    if (!other->open())
        throw std::runtime_error(other->lastError().toStdString());
    return other;
}

int TestDatabase::count(const QString &table)
{
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + SqlDialect::quoted(table)).toInt();
}
