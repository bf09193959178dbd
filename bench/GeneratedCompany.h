#pragma once

#include "CompanyGenerator.h"
#include "Database.h"

#include <QTemporaryDir>

// A generated company in a fresh embedded file, for the benchmarks that read it. Its
// rows and how long they took are printed once it is made; a file that cannot be
// opened ends the process.
struct GeneratedCompany {
    explicit GeneratedCompany(const CompanyGenerator::Size &size);

    QTemporaryDir dir;
    Database db{ConnectionTarget::sqlite(dir.filePath(QStringLiteral("company.sqlite")))};
    CompanyGenerator::Company company;
};
