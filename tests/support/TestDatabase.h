#pragma once

#include "ConnectionTarget.h"
#include "Database.h"

#include <QTemporaryDir>

#include <memory>

// A fresh embedded database for one test: the program's schema in a temporary file,
// plus whatever fixture rows the test runs into it.
class TestDatabase {
public:
    explicit TestDatabase(const QString &fixture = {});

    QString path() const;
    ConnectionTarget target() const { return ConnectionTarget::sqlite(path()); }
    Database &db() { return *db_; }

    // Runs a script of statements separated by semicolons.
    void run(const QString &script);
    // Another client on the same file, as a second workstation would have.
    std::unique_ptr<Database> secondClient() const;
    // The number of rows a query returns through its COUNT(*).
    int count(const QString &table);

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};
