#include "TestDatabase.h"

#include "Schema.h"
#include "ServerTexts.h"
#include "SqlDialect.h"

#include <stdexcept>

TestDatabase::TestDatabase(const QString &fixture)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    db_ = std::make_unique<Database>(target());
    if (!db_->open())
        throw std::runtime_error(db_->lastError().toStdString());
    ServerTexts::watch(*db_);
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
    auto other = std::make_unique<Database>(target());
    if (!other->open())
        throw std::runtime_error(other->lastError().toStdString());
    ServerTexts::watch(*other);
    return other;
}

int TestDatabase::count(const QString &table)
{
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + SqlDialect::quoted(table)).toInt();
}
